// Calls of menus: MENU without argument, MENUSTR with a string; menu names as arguments
// load the menu's position with LDLITINT, while SetMenuBar of an integer variable passes
// the value instead. Menus are not compiled yet, so MainMenu stays undefined here: the
// program table then names the position of every word that waits for it.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck --implicit-check-not=Error --implicit-check-not=Warning %s < %t/out
// Main: FRAME 3 bytes, n = 0 at 3, s = '' at 6, MENU at 0x0F, LDLITSTR "x" at 0x12,
// MENUSTR at 0x16, LDLITINT at 0x19, PUSHINT, CMD 895, STLOCB, LDLOCB at 0x21, PUSHLONG,
// CMD 895, STLOCB, LDLITINT at 0x28, ..., s = MenuStr(...): LDLADDR, PUSH, LDLADDR, PUSH,
// LDLITINT at 0x38.
// CHECK: Error 2225 {{.*}} Undefined Fixup  Origin: 16   Destination: -4
// CHECK-NEXT: Error 2225 {{.*}} Undefined Fixup  Origin: 23   Destination: -4
// CHECK-NEXT: Error 2225 {{.*}} Undefined Fixup  Origin: 26   Destination: -4
// CHECK-NEXT: Error 2225 {{.*}} Undefined Fixup  Origin: 41   Destination: -4
// CHECK-NEXT: Error 2225 {{.*}} Undefined Fixup  Origin: 57   Destination: -4
// CHECK-NOT: Undefined
proc Main()
  integer n = 0
  string s[10] = ''
  MainMenu()
  MainMenu('x')
  n = SetMenuBar(MainMenu)
  n = SetMenuBar(n)
  n = SetMenuBar(MainMenu)
  s = MenuStr(MainMenu, 2)
  Message(s)
end
