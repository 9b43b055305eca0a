// Diagnostics of procedure headings and blocks; nothing is written after an error.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: test ! -f %t/a.mac

// CHECK: Error   2202  ([[@LINE+1]],1)      Parameters not allowed for 'PUBLIC' procedures
public proc WithParams(integer a)
  a = a + 1
end

forward proc twice(integer a)
// CHECK: Error   2217  ([[@LINE+1]],6)      Error in redeclaration of 'twice'
proc twice(string s)
  Message(s)
end

// CHECK: Error   2230  ([[@LINE+1]],27)     Incompatible modifier 'strref'
dll 'k' proc Lib(string s:strref) end

// CHECK: Warning 1104  ([[@LINE+2]],1)      Return value expected
integer proc noValue()
end

proc Main()
  twice('x')
  noValue()
  Lib('y')
end

// CHECK: Error   2336  ([[@LINE+2]],5)      identifier 'other' expected
proc other()
end wrong
