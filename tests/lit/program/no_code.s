// A source with declarations only: no "++main++", an empty publics block of 4 bytes and
// the variables as the code section.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: od -An -tx1 -v %t/a.mac | FileCheck %s
// CHECK: ff ff 50 72 75 76 69 b1 30 00 ff ff ff ff ff ff
// CHECK-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// CHECK-NEXT: 04 00 00 00 00 00 04 00 04 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 04 00 00 00 2a 00 00 00
// CHECK-EMPTY:
integer answer = 42
constant unused = 1
