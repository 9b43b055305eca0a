// Key literals in expressions are integer constants: the key code of the text between the
// angle brackets, a declared constant's value when the text names one, 0xFFFF for a text
// without words. A key written as a number that has a name draws note 5.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s

constant MyKey = 0x1234

proc Main()
  integer x
  // CHECK:      LDLITINT 4208
  // CHECK-NEXT: STLOCB -4
  x = <F1>
  // CHECK-NEXT: LDLITINT 5232
  // CHECK-NEXT: STLOCB -4
  x = <Alt F1>
  // CHECK-NEXT: LDLITINT 4621
  // CHECK-NEXT: STLOCB -4
  x = <ctrl enter>
  // CHECK-NEXT: LDLITBYTE 65
  // CHECK-NEXT: STLOCB -4
  x = <Shift a>
  // CHECK-NEXT: LDLITINT 4660
  // CHECK-NEXT: STLOCB -4
  x = <MyKey>
  // DIAG: Note    0005  ([[@LINE+3]],7)      UFE name for key <53> is <5>
  // CHECK-NEXT: LDLITBYTE 53
  // CHECK-NEXT: STLOCB -4
  x = <53>
  // DIAG: Note    0005  ([[@LINE+3]],7)      UFE name for key <0x100d> is <Enter>
  // CHECK-NEXT: LDLITINT 4109
  // CHECK-NEXT: STLOCB -4
  x = <0x100d>
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: STLOCB -4
  x = <0x5>
  // CHECK-NEXT: LDLITLONG 65535
  // CHECK-NEXT: STLOCB -4
  x = < >
  // After "<=" a key literal; "<=" itself begins one whose text starts with "=".
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITINT 4209
  // CHECK-NEXT: LE
  // CHECK-NEXT: STLOCB -4
  x = x <= <F2>
  // CHECK-NEXT: LDLITBYTE 61
  // CHECK-NEXT: STLOCB -4
  x = <=>
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITINT 4109
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: RET
  x = x + <Enter>
end
