// Help and data definitions in the code section, the whole file compared byte for byte.
// No unit and no instruction: the publics block is its 4-byte header and the code starts
// at file offset 54.
//   Intro at 0: header record (kind 0, flags 0xC0 for no x and no y, height 2 and width 4
//     from the two lines), empty title, then the block: count 2, table a b c d and ten
//     zeros, nibbles 0 2 | 0 1 | 0 4 | 0 1 2 3.
//   Nothing at 0x20: no lines, no bytes; Table at the same address: "ab" (from 'a' + 'b')
//     and "" (the skipped line is no line): count 2, table a b and twelve zeros, nibbles
//     0 2 | 0 1 | 0 0.
//   KeyAssignments at 0x33: flags 0 (x and y given), height 0 replaced by the one line,
//     width 30 kept, x 2, y 3, title "Keys"; "F1" ranks '1' before 'F' (equal counts, lower
//     value first): nibbles 0 2 | 1 0. The name in another case is still the key-assignment
//     help and draws no unused note.
// The map file lists each definition with its bytes and frame 0.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q -m %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=MAP %s < %t/a.map
// MAP: Help:     Intro                                 32       0
// MAP-NEXT: Data:     Nothing                                0       0
// MAP-NEXT: Data:     Table                                 19       0
// MAP-NEXT: Help:     KEYASSIGNMENTS                        33       0
// RUN: FileCheck --check-prefix=DIAG %s < %t/out --implicit-check-not=Note --implicit-check-not=Error
// RUN: od -An -tx1 -v %t/a.mac | FileCheck %s
// CHECK: ff ff 50 72 75 76 69 b1 30 00 ff ff ff ff ff ff
// CHECK-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// CHECK-NEXT: 04 00 00 00 00 00 54 00 04 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 04 00 00 00 00 c0 00 02 04 00 00 00 00 00
// CHECK-NEXT: 00 02 00 61 62 63 64 00 00 00 00 00 00 00 00 00
// CHECK-NEXT: 00 20 10 40 10 32 02 00 61 62 00 00 00 00 00 00
// CHECK-NEXT: 00 00 00 00 00 00 20 10 00 00 00 00 01 1e 00 02
// CHECK-NEXT: 00 03 00 04 4b 65 79 73 01 00 31 46 00 00 00 00
// CHECK-NEXT: 00 00 00 00 00 00 00 00 20 01
// CHECK-EMPTY:
helpdef Intro
// DIAG: Note    0001  ([[@LINE-1]],9)      'Intro' declared but never used
  'ab'
  'abcd'
end Intro
datadef Nothing
// DIAG: Note    0001  ([[@LINE-1]],9)      'Nothing' declared but never used
end
datadef Table
// DIAG: Note    0001  ([[@LINE-1]],9)      'Table' declared but never used
  'a' + 'b'
#if 0
  'skipped'
#endif
  ''
end Table
helpdef KEYASSIGNMENTS
  title = 'Keys'
  width = 30
#ifdef WIN32
  x = 2 y = 3
#endif
  height = 0
  'F1'
end
