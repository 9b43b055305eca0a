// Global variables are bytes of the code image, placed where they are declared: integers
// (4 bytes, the constant initial value or 0), strings (length word, the initial text, zeros
// up to the declared length; without a length the text's length; a longer text is cut with
// warning 105), registers (ten zero integers: flags, ax, ... ds). The whole file, byte by
// byte: the header (Main at 0x46), the publics block with "++main++", then the code section:
//   0 a = 0 | 4 b = 5 | 8 s: 5 "hello" and 5 zeros | 20 t: 3 "abc" | 25 u: 3 "abc"
//   30 r: 40 zeros (ax at 34) | 70 Main: LDGLBB 4, STGLBB 34, RET.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning < %t/out
// RUN: od -An -tx1 -v %t/a.mac | FileCheck %s --match-full-lines --strict-whitespace
// CHECK: ff ff 50 72 75 76 69 b1 30 00 46 00 00 00 ff ff
// CHECK-NEXT: ff ff ff ff ff ff ff ff ff ff 00 00 00 00 00 00
// CHECK-NEXT: 1a 00 00 00 00 00 4b 00 1a 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 1a 00 01 00 14 00 46 00 01 00 00 00 00 00
// CHECK-NEXT: 00 00 00 08 2b 2b 6d 61 69 6e 2b 2b 00 00 00 00
// CHECK-NEXT: 05 00 00 00 05 00 68 65 6c 6c 6f 00 00 00 00 00
// CHECK-NEXT: 03 00 61 62 63 03 00 61 62 63 00 00 00 00 00 00
// CHECK-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// CHECK-NEXT: 00 00 ad 04 b6 22 97
// CHECK-EMPTY:

integer a, b = 5
// DIAG: Warning 1105  ([[@LINE+1]],45)     String truncated
string s[10] = 'hello', t[] = 'abc', u[3] = 'abcdef'
register r
proc Main()
  r.ax = b
end
