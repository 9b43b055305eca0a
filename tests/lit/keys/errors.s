// Errors that let the compilation go on. A key sequence with a third key, or with a key
// that cannot be converted, is compiled but not registered: the keys bound afterwards draw
// no duplicate warning. The flags slot of a command map needs a constant. Nothing is
// written.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 2
// RUN: FileCheck --implicit-check-not=Error --implicit-check-not=Warning %s < %t/out.txt
// RUN: test ! -f %t/a.mac
integer n = 1
cmdmap Map
  flags = n
// CHECK: Error 2211 ([[@LINE-1]],11) constant expression expected
end
<F1> <F2> <F3> BegFile()
// CHECK: Error 2216 ([[@LINE-1]],11) Too many keys in definition
<F1> EndFile()
<Ctrl Foo> BegFile()
// CHECK: Error 2213 ([[@LINE-1]],1) unknown key 'Foo' in <Ctrl Foo>
<F2> <Bogus> EndFile()
// CHECK: Error 2213 ([[@LINE-1]],6) unknown key <Bogus>
<F2> BegFile()
< > BegFile()
<F3> BegFile()
<F3> EndFile()
// CHECK: Warning 1106 ([[@LINE-1]],1) Duplicate key defined... ignored
