// The smallest compiled macro file, derived byte by byte: the 50-byte header (template with
// kind 0, Main at 0, the other entry points -1, the section table), no key-definition
// block, the publics block with "++main++", and the code: a lone RET, since a procedure
// without locals or temporaries loses its FRAME.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: od -An -tx1 -v %t/a.mac | FileCheck --match-full-lines --strict-whitespace %s
// CHECK: ff ff 50 72 75 76 69 b1 30 00 00 00 00 00 ff ff
// CHECK-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// CHECK-NEXT: 1a 00 00 00 00 00 01 00 1a 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 1a 00 01 00 14 00 00 00 01 00 00 00 00 00
// CHECK-NEXT: 00 00 00 08 2b 2b 6d 61 69 6e 2b 2b 97
// CHECK-EMPTY:
proc Main()
end
