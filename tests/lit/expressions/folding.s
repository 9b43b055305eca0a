// Constant folding: binding levels with left association, unary operators on one factor,
// 32-bit wrap, truncating division, mod with the dividend's sign, the shift count rule,
// truth results, and/or without a jump left behind, and division by zero (warning 103 at
// the divisor, value 0). Every folded value is one literal load in its shortest form.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --check-prefix=DIAG -DFILE=%t/a.s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s --implicit-check-not=JZ --implicit-check-not=JNZ --implicit-check-not=PUSH

proc Main()
  integer x
  // Binding levels: * before +, + before shl, == before &, & before ^ before |.
  // CHECK:      FRAME 4
  // CHECK-NEXT: LDLITBYTE 14
  // CHECK-NEXT: STLOCB -4
  x = 2 + 3 * 4
  // CHECK-NEXT: LDLITBYTE 20
  // CHECK-NEXT: STLOCB -4
  x = (2 + 3) * 4
  // CHECK-NEXT: LDLITBYTE 32
  // CHECK-NEXT: STLOCB -4
  x = 1 shl 2 + 3
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 6 & 3 == 2
  // CHECK-NEXT: LDLITBYTE 7
  // CHECK-NEXT: STLOCB -4
  x = 1 | 6 ^ 3 & 5

  // Equal levels associate to the left.
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: STLOCB -4
  x = 10 - 4 - 3
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: STLOCB -4
  x = 100 / 10 / 5

  // A unary operator takes one factor: (not 0) + 2, (~5) + 1, (-2) * 3.
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: STLOCB -4
  x = not 0 + 2
  // CHECK-NEXT: LDLITBYTE -5
  // CHECK-NEXT: STLOCB -4
  x = ~5 + 1
  // CHECK-NEXT: LDLITBYTE -6
  // CHECK-NEXT: STLOCB -4
  x = -2 * 3
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: STLOCB -4
  x = - -5
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: STLOCB -4
  x = +5
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = not 7

  // Division truncates toward zero; mod keeps the sign of the dividend.
  // CHECK-NEXT: LDLITBYTE -3
  // CHECK-NEXT: STLOCB -4
  x = -7 / 2
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: STLOCB -4
  x = -7 mod 2
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = 7 mod -2

  // 32-bit wrap, also for the one quotient that does not fit.
  // CHECK-NEXT: LDLITLONG -2147483648
  // CHECK-NEXT: STLOCB -4
  x = 2147483647 + 1
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 65536 * 65536
  // CHECK-NEXT: LDLITLONG -2147483648
  // CHECK-NEXT: STLOCB -4
  x = (-2147483647 - 1) / -1
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = (-2147483647 - 1) mod -1

  // Shift counts: min(c, 32) modulo 32, so 32 and more and 0 leave the value alone and a
  // negative count uses its low five bits; shr is arithmetic.
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = 1 shl 32
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = 1 shl 40
  // CHECK-NEXT: LDLITLONG -2147483648
  // CHECK-NEXT: STLOCB -4
  x = 1 shl 31
  // CHECK-NEXT: LDLITBYTE -4
  // CHECK-NEXT: STLOCB -4
  x = -8 shr 1
  // CHECK-NEXT: LDLITLONG -2147483648
  // CHECK-NEXT: STLOCB -4
  x = 1 shl -1
  // CHECK-NEXT: LDLITBYTE 16
  // CHECK-NEXT: STLOCB -4
  x = 256 shr -28

  // Comparisons, and, or: 1 or 0; and/or leave no jump behind.
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = -1 < 1
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 3 >= 4
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = 2 and 3
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 2 and 0
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = 0 or 5
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 0 or 0

  // Division by zero: warning 103 at the divisor, and the value 0.
  // DIAG: Warning 1103  ([[@LINE+3]],11)      Division by zero
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 7 / 0
  // DIAG: Warning 1103  ([[@LINE+4]],5)      Division by zero
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -4
  x = 7 mod
    0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: RET
  x = x
end
