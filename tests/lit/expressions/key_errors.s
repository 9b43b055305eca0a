// Unknown keys in expressions: error 213 at the key literal, naming the unrecognised word
// when a shift word came first; the literal is consumed once and the expression goes on.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out

proc Main()
  integer x
  // CHECK: Error   2213  ([[@LINE+1]],7)      unknown key 'Enter' in <Ctrl Enter Tab>
  x = <Ctrl Enter Tab> + 1
  // CHECK: Error   2213  ([[@LINE+1]],7)      unknown key <Foo>
  x = <Foo> + x
  // CHECK: Error   2213  ([[@LINE+1]],11)     unknown key 'Foo' in <Alt Foo>
  x = 1 + <Alt Foo>
  // CHECK: Error   2213  ([[@LINE+1]],7)      unknown key <Ctrl>
  x = <Ctrl>
end
