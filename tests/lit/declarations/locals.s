// Local variables take frame bytes below 0 in declaration order (an integer 4, a string of
// length n n + 2, a register 40 with its members upward from its address). An initial value
// is an assignment where the declaration stands; a string without one is cleared with
// CLRLSTR; an integer without one costs no code and is reported when it is read.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning < %t/out
// RUN: FileCheck %s --check-prefix=NOTE --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s

proc Main()
  // i -4, j -8, s -30, t -37, q -77 (flags -77, ax -73, bx -69, ..., ds -41), k -81, w -85.
  integer i = 5, j
  string s[20], t[5] = 'ab'
  register q
  integer k = i + 1
  // An initial value is no use of the variable.
  // NOTE: Note    0002  ([[@LINE+1]],11)     'w' is assigned a value but never used
  integer w = 1
  // CHECK:      FRAME 85
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: CLRLSTR -30
  // CHECK-NEXT: LDLADDR -37
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "ab"
  // CHECK-NEXT: STSTR 5
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: INC
  // CHECK-NEXT: STLOCB -81
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -85

  // DIAG: Warning 1101  ([[@LINE+3]],10)     Variable 'j' possibly used before initialization
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: STLOCB -69
  q.bx = j
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: STLOCB -8
  j = 2
  // CHECK-NEXT: LDLOCB -41
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -77
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -81
  k = q.ds + q.flags
  // CHECK-NEXT: LDLADDR -30
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -37
  // CHECK-NEXT: STSTR 20
  s = t
  k = length(s) + k
end
