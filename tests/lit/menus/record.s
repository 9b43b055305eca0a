// A menu record, byte for byte. Entries: "&Open" gives the quick key o at position 1 and
// the text "Open"; "Save &&Exit" becomes "Save &Exit" without a quick key; a divider is
// not selectable and has quick-key position 0; "E\&xit" makes the ampersand its quick key;
// a numeric value field and computed flags are code units of their own (LDGLBB n, RET);
// the call of a procedure not yet placed stays a block (CALL with a chain, RET) and the
// entry names it by its position + 256. One-command actions leave no code.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q -m %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: od -An -tx1 -v -j76 %t/a.mac | FileCheck %s
// RUN: sed -e 's/\r$//' %t/a.map | FileCheck --check-prefix=MAP %s

// DIAG: File: {{.*}}a.s..
integer n = 3
forward proc Later()
menu Files()
// DIAG: Note 0001 ([[@LINE-1]],6) 'Files' declared but never used
  title = 'Files'
  x = 5
  '&Open', BegFile()
  'Save &&Exit', EndFile(), closeafter, 'Leave'
  '', , divide
  'E\&xit' [n : -6], , n
  'Later', Later()
end
proc Later()
end

// n at 0; the value field's unit at 4, the flags' unit at 7, the block of Later() at 10;
// the record at 14: kind 247, flags 0x198 (keys shown, escape, no y, a help text), 5
// entries, width 16 (the value-field entry: 5 + 2 + 6 + 3), history 0, x 5, y 0; name and
// title; the quick keys o, -, -, &, -; the entries (flags, [flags code], quick-key
// position, text, [help], [value code and width], [action and the key-name placeholder]).
// Later's RET at 0x76 receives the call.
// CHECK:      03 00 00 00 ad 00 97 ad 00 97 99 76 00 97 f7 98
// CHECK-NEXT: 01 05 10 00 05 00 00 00 05 46 69 6c 65 73 05 46
// CHECK-NEXT: 69 6c 65 73 6f 00 00 26 00 00 00 05 02 01 04 4f
// CHECK-NEXT: 70 65 6e 17 00 ff ff 00 00 02 03 00 0a 53 61 76
// CHECK-NEXT: 65 20 26 45 78 69 74 05 4c 65 61 76 65 4c 00 ff
// CHECK-NEXT: ff 00 00 08 00 00 00 00 00 00 1c 07 00 02 05 45
// CHECK-NEXT: 26 78 69 74 04 00 fa 00 00 05 02 00 05 4c 61 74
// CHECK-NEXT: 65 72 0a 01 ff ff 97
// CHECK-EMPTY:

// The menu's map line counts from its first code unit to the end of its record.
// MAP: Menu: Files 114 0
