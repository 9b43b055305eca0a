// A forward-declared procedure called before its definition: the CALL word holds the chain
// until the end, then the definition's address. The caller's FRAME is removed after the
// call was recorded, so the recorded position must move with the code; otherwise the
// address would be written three bytes too far.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: od -An -tx1 -v %t/a.mac | FileCheck --check-prefix=BYTES %s
// RUN: %macdump %t/a.mac | FileCheck %s
// Code bytes at offset 76 (header 50 + publics 26): CALL 0x0004, RET, RET.
// BYTES: 00 00 00 08 2b 2b 6d 61 69 6e 2b 2b 99 04 00 97
// BYTES-NEXT: 97
// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: CALL 0x0004
// CHECK-NEXT: 0003: RET
// CHECK-NEXT: 0004: RET
forward proc f()
proc Main()
  f()
end
proc f()
end
