// Diagnostics of expressions and operands that let the compilation go on; nothing is
// written after an error.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning < %t/out
// RUN: test ! -f %t/a.mac

// A comparison of constant strings folds, but its result is no constant.
// CHECK: Error   2211  ([[@LINE+1]],13)     constant expression expected
integer k = 'ab' < 'abc'
string a[5] = 'x'
// CHECK: Error   2212  ([[@LINE+1]],15)     constant string required
string b[5] = a

proc P(string c)
  integer x = 1
  string s[10] = 'abc'
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Character Set
  s = chrset('\x4')
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Character Set
  s = chrset('z-a')
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Character Set
  s = chrset('ab\')
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Tab Set
  s = tabset('0')
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Tab Set
  s = tabset('8 256')
  // CHECK: Error   2206  ([[@LINE+1]],14)     Invalid Tab Set
  s = tabset('1,2')
  // CHECK: Error   2212  ([[@LINE+1]],14)     constant string required
  s = tabset(s)
  // CHECK: Error   2221  ([[@LINE+1]],14)     'Nothing' not yet declared
  x = sizeof(Nothing)
  // CHECK: Error   2222  ([[@LINE+1]],14)     Size of 'x' not known
  x = sizeof(x)
  // A string value parameter has no size of its own.
  // CHECK: Error   2222  ([[@LINE+1]],14)     Size of 'c' not known
  x = sizeof(c)
end

proc Main()
  P('x')
end
