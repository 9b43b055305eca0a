// The first dollar line is the header text right after the header; later ones form the
// compressed text block ("aaa": count 1, the table with 'a' first and zeros, then the
// length nibbles 0 3 and the run 15 1 0). Section entry 3: offset = header text length,
// size = header text + block. The character right after "$" is skipped.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: od -An -tx1 -v %t/a.mac | FileCheck %s
// CHECK: ff ff 50 72 75 76 69 b1 30 00 00 00 00 00 ff ff
// CHECK-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// CHECK-NEXT: 1a 00 00 00 00 00 01 00 1a 00 00 00 1c 00 09 00
// CHECK-NEXT: 00 00 4d 79 20 6d 61 63 72 6f 73 01 00 61 00 00
// CHECK-NEXT: 00 00 00 00 00 00 00 00 00 00 00 30 1f 00 1a 00
// CHECK-NEXT: 01 00 14 00 00 00 01 00 00 00 00 00 00 00 00 08
// CHECK-NEXT: 2b 2b 6d 61 69 6e 2b 2b 97
// CHECK-EMPTY:
$ My macros
$ aaa
proc Main()
end
