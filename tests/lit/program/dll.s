// A dll block: the library record (0x80, or 0xC0 for a name in angle brackets), one record
// per routine (0 for pascal routines, 0x20 otherwise) whose 32-bit words are patched with
// the offsets of the names that follow all records, NUL-terminated.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac --hex 76 120 | FileCheck %s
// The code section starts at 50 + 26 (publics with "++main++").
// Offsets: library record 0, Beep 5, Box 10, then "user32\0" at 15, "Beep\0" at 22,
// "MessageBoxA\0" at 27; Main at 39 calls Beep through EXTFRAME and CALLEXT 5.
// CHECK: 0x004C: 80 0F 00 00 00 00 16 00 00 00 20 1B 00 00 00 75
// CHECK-NEXT: 0x005C: 73 65 72 33 32 00 42 65 65 70 00 4D 65 73 73 61
// CHECK-NEXT: 0x006C: 67 65 42 6F 78 41 00 9B 93 05 00 97
dll 'user32'
  proc pascal Beep()
  integer proc Box(integer a) : 'MessageBoxA'
end
proc Main()
  Beep()
end
