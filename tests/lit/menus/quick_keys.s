// Quick keys at the edges. An "&" that ends the text has no character to mark: it stays in
// the text and gives no quick key, and it does not undo an earlier marker. An entry whose
// flags contain "skip" or "divide" (a flag word or a numeric value) loses the quick key its
// text marks: 0 in the quick-key table and quick-key position 0, the marker still taken
// out of the text.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: od -An -tx1 -v -j76 %t/a.mac | FileCheck %s

// DIAG: File: {{.*}}a.s.
menu Edges()
// DIAG: Note 0001 ([[@LINE-1]],6) 'Edges' declared but never used
  nokeys
  'Go&', BegFile()
  'F&ile&', EndFile()
  '&Skip', , skip
  'Di&vide', , divide
  '&Both', , 0x100000 | 0x20000
end

// The record at 0: kind 247, flags 0xD0 (escape, no x, no y), 5 entries, width 8
// ("Divide" + 2), history 0, x 0, y 0; name "Edges", no title; quick keys -, i, -, -, -.
// Entries: flags 0x2050000 (closeallbefore, an action), position 0, "Go&", BegFile (23);
// the same flags, position 2, "File&", EndFile (76); flags 0x100000, position 0, "Skip";
// 0x80000, position 0, "Divide"; 0x120000, position 0, "Both".
// CHECK:      f7 d0 00 05 08 00 00 00 00 00 05 45 64 67 65 73
// CHECK-NEXT: 00 00 69 00 00 00 00 00 05 02 00 03 47 6f 26 17
// CHECK-NEXT: 00 00 00 05 02 02 05 46 69 6c 65 26 4c 00 00 00
// CHECK-NEXT: 10 00 00 04 53 6b 69 70 00 00 08 00 00 06 44 69
// CHECK-NEXT: 76 69 64 65 00 00 12 00 00 04 42 6f 74 68
// CHECK-EMPTY:
