// Diagnostics of declarations and assignments that let the compilation go on.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning < %t/out
// RUN: test ! -f %t/a.mac

// A global string needs a length or an initial text.
// CHECK: Error   2211  ([[@LINE+1]],10)     constant expression expected
string g[]
// A global initial value must be constant.
integer n = 1
// CHECK: Error   2211  ([[@LINE+1]],13)     constant expression expected
integer m = n + 1
constant A = 1

proc Main()
  integer x
  // CHECK: Error   2210  ([[@LINE+1]],3)      Constant identifier not allowed
  A = 2
  // CHECK: Warning 1101  ([[@LINE+1]],5)      Variable 'x' possibly used before initialization
  x += 1
end
