// Key definition sets: each keydef block collects its own key assignments (directives may
// stand between them) and is written after the default set, in declaration order, with
// bit 15 in its size word. A set's offset in the block becomes its address: Enable(Editing)
// in Main, compiled before the set, is patched with it. A set without keys is two zero
// words. A set named promptkeys (any case) counts as used; another set that nothing uses
// draws note 1. A sequence whose second key is HelpLine takes a string: Alt x is its prefix.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: %macdump %t/a.mac | FileCheck %s
// RUN: od -An -tx1 -v -j50 -N67 %t/a.mac | FileCheck --check-prefix=BYTES %s

// DIAG: File: {{.*}}a.s....
forward keydef Editing
proc Main()
  Enable(Editing)
end
keydef Editing
  <F5> BegFile()
  #if 1
  <F6> EndFile()
  #endif
end Editing
keydef promptkeys
end
<F7> BegFile()
keydef Unused
// DIAG: Note 0001 ([[@LINE-1]],8) 'Unused' declared but never used
  <Alt x> <HelpLine> 'h' + 'i'
end

// CHECK-LABEL: keydefs: 4 sets, 67 bytes
// CHECK-NEXT: set 1 at 2: size 13 top-level
// CHECK-NEXT: list +0: label 0 "", 1 keys
// CHECK-NEXT: key 0x1076 -> 23 (CMD 23)
// CHECK-NEXT: set 2 at 15: size 19 named
// CHECK-NEXT: list +0: label 0 "", 2 keys
// CHECK-NEXT: key 0x1074 -> 23 (CMD 23)
// CHECK-NEXT: key 0x1075 -> 76 (CMD 76)
// CHECK-NEXT: set 3 at 34: size 8 named
// CHECK-NEXT: list +0: no keys
// CHECK-NEXT: set 4 at 42: size 25 named
// CHECK-NEXT: list +0: label 0 "", 1 keys
// CHECK-NEXT: key 0x0478 -> list +9
// CHECK-NEXT: list +9: label 3 "\x04X\x00", 1 keys
// CHECK-NEXT: key 0x100E -> 265 (code 0x0009)
// CHECK-LABEL: code: 15 bytes
// CHECK-NEXT: 0000: LDLITINT 15
// CHECK-NEXT: 0003: PUSHINT
// CHECK-NEXT: 0004: LDZERO
// CHECK-NEXT: 0005: PUSHLONG
// CHECK-NEXT: 0006: CMD 1280 Enable
// CHECK-NEXT: 0008: RET
// CHECK-NEXT: 0009: LDLITSTR "hi"
// CHECK-NEXT: 000E: RET

// BYTES:      04 00 0d 00 00 00 00 01 00 76 10 17 00 00 00 13
// BYTES-NEXT: 80 00 00 00 02 00 74 10 75 10 17 00 00 00 4c 00
// BYTES-NEXT: 00 00 08 80 00 00 00 00 00 00 19 80 00 00 00 01
// BYTES-NEXT: 00 78 04 09 00 00 80 03 04 58 00 01 00 0e 10 09
// BYTES-NEXT: 01 00 00
