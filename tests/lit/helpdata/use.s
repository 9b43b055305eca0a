// Help and data definitions named as arguments of built-in commands: their code positions
// as LDLITINT operands. Both are declared forward and placed after Main, so the operands are
// patched once they are known. D has no lines and takes no bytes: it and Later share the
// address 13, right after Main's 13 bytes.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// CHECK-LABEL: code: 42 bytes
// CHECK-NEXT: 0000: LDLITINT 13
// CHECK-NEXT: 0003: PUSHINT
// CHECK-NEXT: 0004: CMD 349 QuickHelp
// CHECK-NEXT: 0006: LDLITINT 13
// CHECK-NEXT: 0009: PUSHINT
// CHECK-NEXT: 000A: CMD 503 InsertData
// CHECK-NEXT: 000C: RET
// CHECK-NEXT: 000D: CMD 0
forward helpdef Later
forward datadef D
proc Main()
  QuickHelp(Later)
  InsertData(D)
end
datadef D
end
helpdef Later
  'x'
end
