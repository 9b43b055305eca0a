$ Settings demo
// With a configuration section the compiled file starts with the whole 4003-byte
// configuration image, kind byte 1, carrying the entry points, the section table (the
// publics block counted but not written), -1 for KeyAssignments and PromptKeys, the header
// fields after them at 0, then the editor's settings. The header text and the code follow.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// RUN: od -An -tx1 -v -N 80 %t/a.mac | FileCheck %s --check-prefix=HEAD
// RUN: od -An -tx1 -v -j 320 -N 24 %t/a.mac | FileCheck %s --check-prefix=HELPFILE
// RUN: od -An -tx1 -v -j 4003 %t/a.mac | FileCheck %s --check-prefix=TAIL

// CHECK:      size: 4018 bytes
// CHECK-NEXT: header: 4003 bytes (configuration image)
// CHECK:      kind: 1
// CHECK:      publics: not present (size 45 in the section table)
// CHECK:      code: 2 bytes
// CHECK-NEXT:   0000: RET
// CHECK-NEXT:   0001: RET

// Template, Main at 0, three undefined entries; keys none, publics 45 bytes at 0, code 2
// bytes at 45, text 13 bytes; KeyAssignments, PromptKeys -1; 58..79 zero.
// HEAD:      ff ff 50 72 75 76 69 b1 30 01 00 00 00 00 ff ff
// HEAD-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// HEAD-NEXT: 2d 00 00 00 00 00 02 00 2d 00 00 00 0d 00 0d 00
// HEAD-NEXT: 00 00 ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// HEAD-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00

// The path field ends at 328, 329 and 330 are 0, the first string slot (HelpFile, capacity
// 65) holds its default at 331.
// HELPFILE:      00 00 00 00 00 00 00 00 00 00 00 41 00 07 00 75
// HELPFILE-NEXT: 66 65 68 65 6c 70 00 00

// TAIL:      53 65 74 74 69 6e 67 73 20 64 65 6d 6f 97 97
// TAIL-NOT:  {{.}}

config
  TabWidth = 3
endconfig

proc Main()
end

public proc Extra()
end
