// A menu bar: flags 0x30 with history 1, x 1 and y 1 to start with; each entry's action is
// a code unit that calls the named menu (MENU and its position, RET), with or without the
// empty parentheses; after two commas an entry takes a help text. The record carries the
// quick keys (lower case) and then the menu-bar keys (upper case); its width is the sum of
// the entries' text lengths plus 2 each. Keys are never shown beside a menu bar's entries.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: od -An -tx1 -v -j76 %t/a.mac | FileCheck %s
menu FileMenu()
  '&New', BegFile()
end
menubar Bar()
// DIAG: Note 0001 ([[@LINE-1]],9) 'Bar' declared but never used
  history = 3
  '&File', FileMenu
  'E&dit', FileMenu(), , 'Edit things'
end

// FileMenu's record at 0: flags 0x1D0 (keys shown, escape, no x, no y), 1 entry, width 5;
// its entry (closeallbefore and an action: BegFile, 23) with the key-name placeholder.
// Then the two units at 34 and 38 (MENU 0, RET); Bar's record at 42: flags 0x39 (history,
// a help text, escape, menu bar), 2 entries, width 12, history 3, x 1, y 1; quick keys f
// and d, menu-bar keys F and D; the entries' actions 34 + 256 and 38 + 256.
// CHECK:      f7 d0 01 01 05 00 00 00 00 00 08 46 69 6c 65 4d
// CHECK-NEXT: 65 6e 75 00 6e 00 00 05 02 01 03 4e 65 77 17 00
// CHECK-NEXT: ff ff f6 00 00 97 f6 00 00 97 f7 39 00 02 0c 03
// CHECK-NEXT: 01 00 01 00 03 42 61 72 00 66 64 46 44 00 00 00
// CHECK-NEXT: 02 01 04 46 69 6c 65 22 01 00 00 00 03 02 04 45
// CHECK-NEXT: 64 69 74 0b 45 64 69 74 20 74 68 69 6e 67 73 26
// CHECK-NEXT: 01
// CHECK-EMPTY:
