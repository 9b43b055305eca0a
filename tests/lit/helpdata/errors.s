// Errors that let the compilation go on: a definition whose name was declared as another
// kind (217), option words that help definitions do not take (207; the value after one is
// skipped to the end of its line), a line that is no constant (212), a forward help
// definition that is used but never defined (224, at the end). No output is written.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s < %t/out --implicit-check-not=Note --implicit-check-not=Warning --implicit-check-not=Error
// RUN: test ! -f %t/a.mac
integer n = 3
forward datadef Twice
helpdef Twice
// CHECK: Error   2217  ([[@LINE-1]],9)      Error in redeclaration of 'Twice'
end
helpdef Main
// CHECK: Error   2217  ([[@LINE-1]],9)      Error in redeclaration of 'Main'
end
helpdef Opts
  command = Foo(1, 2)
// CHECK: Error   2207  ([[@LINE-1]],3)      Unknown menu option 'command'
  history
// CHECK: Error   2207  ([[@LINE-1]],3)      Unknown menu option 'history'
  keydef = K
// CHECK: Error   2207  ([[@LINE-1]],3)      Unknown menu option 'keydef'
  Title = 'Options'
  'one'
  str(n)
// CHECK: Error   2212  ([[@LINE-1]],3)      constant string required
  'three'
end Opts
forward helpdef Missing
// CHECK: Error   2224  ([[@LINE-1]],17)     'Missing' declared but not defined
public proc P()
  QuickHelp(Opts)
  InsertData(Twice)
  QuickHelp(Missing)
end
