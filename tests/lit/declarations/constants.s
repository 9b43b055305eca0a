// Constants: without a value a name takes the previous value plus one (the first 1), a
// one-character string gives its character code, any other value is a constant integer
// expression; uses compile to literals. Constants declared in a procedure are its own.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// DIAG: Writing output
// RUN: %macdump %t/a.mac | FileCheck %s

constant A, B = 7, C
constant Q = 'x', R
constant D = A + B * 2, E

proc Main()
  constant L = 3, M
  integer x
  // CHECK:      FRAME 4
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -4
  x = A
  // CHECK-NEXT: LDLITBYTE 7
  // CHECK-NEXT: STLOCB -4
  x = B
  // CHECK-NEXT: LDLITBYTE 8
  // CHECK-NEXT: STLOCB -4
  x = C
  // CHECK-NEXT: LDLITBYTE 120
  // CHECK-NEXT: STLOCB -4
  x = Q
  // CHECK-NEXT: LDLITBYTE 121
  // CHECK-NEXT: STLOCB -4
  x = R
  // CHECK-NEXT: LDLITBYTE 15
  // CHECK-NEXT: STLOCB -4
  x = D
  // CHECK-NEXT: LDLITBYTE 16
  // CHECK-NEXT: STLOCB -4
  x = E
  // Constants fold with each other.
  // CHECK-NEXT: LDLITBYTE 7
  // CHECK-NEXT: STLOCB -4
  x = L + M
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: RET
  x = x
end
