// Key names beside menu entries. After compilation each entry with an action looks for a
// key bound to the same action: in the key set the menu names, else among the top-level
// key assignments; a dropped action (one command, a placed procedure) by its value, a
// kept block by its size and bytes; two-key sequences count. The name (compact form: the
// shift state as a byte) and a NUL are appended to the code, the entry's placeholder gets
// their position, and the menu's width grows to the name's display width + the entry's
// width + 3.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q -m %t/a.s > %t/out.txt; test $? -eq 0
// RUN: od -An -tx1 -v -j128 %t/a.mac | FileCheck %s
// RUN: sed -e 's/\r$//' %t/a.map | FileCheck --check-prefix=MAP %s
proc Save()
  Message('s')
end
<F2> Save()
<Ctrl K> <S> Message('s')
<Ctrl Q> BegFile()
keydef Menus
  <Alt x> EndFile()
end
menu Edit()
  '&Top', BegFile()
  '&Save', Save()
  'Say', Message('s')
  'Nothing', Left()
end
menu Other()
  keydef = Menus
  'E&xit', EndFile()
  'Top', BegFile()
end

// Save at 0 and the Ctrl K S block at 7 (LDLITSTR "s", Message, RET each); the block of
// 'Say' at 14; Edit's record at 21: width 16 after the names (Say: "Ctrl K S" is 8 wide,
// 8 + 5 + 3), placeholders at 52 (0x90), 66 (0x93), 79 (0x96) and 96 (none).
// CHECK:      ba 01 00 73 f8 4e 97 ba 01 00 73 f8 4e 97 ba 01
// CHECK-NEXT: 00 73 f8 4e 97 f7 d0 01 04 10 00 00 00 00 00 04
// CHECK-NEXT: 45 64 69 74 00 74 73 00 00 00 00 05 02 01 03 54
// CHECK-NEXT: 6f 70 17 00 90 00 00 00 05 02 01 04 53 61 76 65
// CHECK-NEXT: 00 01 93 00 00 00 05 02 00 03 53 61 79 0e 01 96
// CHECK-NEXT: 00 00 00 05 02 00 07 4e 6f 74 68 69 6e 67 09 00
// Other's record at 98: width 14 (Alt X: 5 + 6 + 3); its entry Top finds no key in Menus.
// CHECK-NEXT: ff ff f7 d0 01 02 0e 00 00 00 00 00 05 4f 74 68
// CHECK-NEXT: 65 72 00 78 00 00 00 05 02 02 04 45 78 69 74 4c
// CHECK-NEXT: 00 9b 00 00 00 05 02 00 03 54 6f 70 17 00 ff ff
// The names at 144: Ctrl Q, F2, Ctrl K S; Alt X.
// CHECK-NEXT: 02 51 00 46 32 00 02 4b 20 53 00 04 58 00
// CHECK-EMPTY:

// The appended names count towards the menus' total, not towards a line.
// MAP:      Menu: Edit 84 0
// MAP-NEXT: Menu: Other 46 0
// MAP:      Menu: 144
