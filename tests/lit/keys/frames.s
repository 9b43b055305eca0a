// A command-map handler and a key assignment are framed as units: a command that needs a
// string temporary gets its frame, and the handler slot names the FRAME instruction.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// RUN: od -An -tx1 -v -j108 -N16 %t/a.mac | FileCheck --check-prefix=RECORD %s
cmdmap Map
  cleanup = Message(Str(5))
end
<F1> Message(Str(6))
// CHECK: key 0x1070 -> 289 (code 0x0021)
// CHECK-LABEL: code: 50 bytes
// CHECK-NEXT: 0000: FRAME [[FRAME:[0-9]+]]
// CHECK-NEXT: 0003: LDLADDR -[[FRAME]]
// CHECK:      000E: CMD 334 Message
// CHECK-NEXT: 0010: RET
// CHECK:      0021: FRAME [[FRAME]]
// CHECK-NEXT: 0024: LDLADDR -[[FRAME]]
// CHECK:      002F: CMD 334 Message
// CHECK-NEXT: 0031: RET
// Map's record at 0x11 (file offset 50 + 15 + 26 + 17): no entries, cleanup at 0.
// RECORD: 00 00 ff ff ff ff ff ff ff ff 00 00 00 00 ff ff
