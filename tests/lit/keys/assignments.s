// Key assignments into the default key set. A block that is one one-byte built-in command
// or a call of a procedure already placed leaves no code: the key is bound to the command
// code or to the procedure's position + 256. A key bound again to the same value is
// accepted; bound to another value it draws warning 106 and is left out. Ctrl K is a
// prefix whose second-level list carries its label (byte 2 for Ctrl, then "K"). A second
// key on the next line starts an assignment of its own; a block of a single RET is not
// registered; any shift state of HelpLine takes a string instead of statements.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 1
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: %macdump %t/a.mac | FileCheck %s
// RUN: od -An -tx1 -v -j50 -N63 %t/a.mac | FileCheck --check-prefix=BYTES %s

// Code: Foo's RET at 0; F3's block at 1 (LDLITSTR "x", Message, RET); the RET of the lone
// Ctrl K at 8; the HelpLine text's block at 9.
proc Foo()
end
<F1> BegFile()
<F2> Foo()
<F3> Message('x')
<F1> BegFile()
<F2> EndFile()
// DIAG: Warning 1106 ([[@LINE-1]],1) Duplicate key defined... ignored
<Ctrl K> <B> BegFile()
<Ctrl K> <C> Foo()
<Ctrl K>
<D> EndFile()
<Shift HelpLine> 'help'
<Ctrl K> BegFile()
// DIAG: Warning 1106 ([[@LINE-1]],1) Duplicate key defined... ignored
<F1> <A> EndFile()
// DIAG: Warning 1106 ([[@LINE-1]],1) Duplicate key defined... ignored

// CHECK-LABEL: sections:
// CHECK-NEXT: 0 keydefs: size 63 offset 0
// CHECK-NEXT: 1 publics: size 26 offset 63
// CHECK-NEXT: 2 code: size 17 offset 89
// CHECK-LABEL: keydefs: 1 sets, 63 bytes
// CHECK-NEXT: set 1 at 2: size 61 top-level
// CHECK-NEXT: list +0: label 0 "", 6 keys
// CHECK-NEXT: key 0x1070 -> 23 (CMD 23)
// CHECK-NEXT: key 0x1071 -> 256 (code 0x0000)
// CHECK-NEXT: key 0x1072 -> 257 (code 0x0001)
// CHECK-NEXT: key 0x026B -> list +39
// CHECK-NEXT: key 0x0044 -> 76 (CMD 76)
// CHECK-NEXT: key 0x110E -> 265 (code 0x0009)
// CHECK-NEXT: list +39: label 3 "\x02K\x00", 2 keys
// CHECK-NEXT: key 0x0042 -> 23 (CMD 23)
// CHECK-NEXT: key 0x0043 -> 256 (code 0x0000)
// CHECK-NEXT: publics: 1 entries, 26 bytes
// CHECK-NEXT: "++main++" address 0xFFFF flags 1
// CHECK-NEXT: code: 17 bytes
// CHECK-NEXT: 0000: RET
// CHECK-NEXT: 0001: LDLITSTR "x"
// CHECK-NEXT: 0005: CMD 334 Message
// CHECK-NEXT: 0007: RET
// CHECK-NEXT: 0008: RET
// CHECK-NEXT: 0009: LDLITSTR "help"
// CHECK-NEXT: 0010: RET
// CHECK-EMPTY:

// The whole key-definition block: set count; set size 61 (bit 15 clear), 0; the top-level
// list (no label, 6 keys, their codes, their values: Ctrl K's second level at +39 with bit
// 31); the second-level list (label "\x02K" and its NUL, 2 keys).
// BYTES:      01 00 3d 00 00 00 00 06 00 70 10 71 10 72 10 6b
// BYTES-NEXT: 02 44 00 0e 11 17 00 00 00 00 01 00 00 01 01 00
// BYTES-NEXT: 00 27 00 00 80 4c 00 00 00 09 01 00 00 03 02 4b
// BYTES-NEXT: 00 02 00 42 00 43 00 17 00 00 00 00 01 00 00
