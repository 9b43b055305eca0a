// Header options: noescape, nokeys and checkboxes switch flags (directives may stand among
// the options); width and y are constant expressions; a computed history is a code unit
// whose address follows the quick keys (flags 0x03); "command" gives entries without an
// action its action (here one command: EndFile, 76). A menu called before its definition
// gets its position through the program fixups; MainMenu's becomes the header's entry point.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: %macdump %t/a.mac | FileCheck --check-prefix=HEADER %s
// RUN: od -An -tx1 -v -j76 %t/a.mac | FileCheck %s
// DIAG: File: {{.*}}a.s..
proc Main()
  MainMenu()
end
integer h = 2
menu MainMenu()
  #if 1
  noescape
  #endif
  nokeys
  checkboxes
  width = 3 * 4
  y = 7
  history = h
  command = EndFile()
  'One'
  'Two', BegFile()
  '' [ 'v' : 4 ]
end

// HEADER: entry MainMenu: 0x0010

// Main at 0 (MENU 16, RET), h at 4, the history unit at 8 (LDGLBB 4, RET), the value
// field's unit at 11 (LDLITSTR "v", RET); the record at 16: flags 0x243 (check boxes, no
// x, history computed), 3 entries, width 12 (above every entry's: text + 4, the value
// field 4 + 3 more), history byte 0, x 0, y 7; no title; no quick keys; the history
// unit's address; the entries, none with a key-name placeholder.
// CHECK:      f6 10 00 97 02 00 00 00 ad 04 97 ba 01 00 76 97
// CHECK-NEXT: f7 43 02 03 0c 00 00 00 07 00 08 4d 61 69 6e 4d
// CHECK-NEXT: 65 6e 75 00 00 00 00 08 00 00 00 05 02 00 03 4f
// CHECK-NEXT: 6e 65 4c 00 00 00 05 02 00 03 54 77 6f 17 00 00
// CHECK-NEXT: 00 05 06 00 00 0b 00 04 4c 00
// CHECK-EMPTY:
