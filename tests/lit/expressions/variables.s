// Identifier operands: constants are literals, register members and globals are slots of
// the code image (one-byte offset up to 255), locals are frame slots (one-byte offset from
// -128 to 127), an assignment inside an expression keeps the stored value, and reading a
// variable that may not have a value yet draws warning 101 at each reading.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s

constant Seven = 7
// r takes 0 to 39 (ax at 4, bx at 8), pad 40 to 254, g1 255, g2 259.
register r
string pad[213] = ''
integer g1 = 1, g2 = 2

proc Main()
  // s -120, a -124, b -128, c -132, d -136, e -140.
  string s[118] = ''
  integer a, b, c, d, e
  // CHECK:      LDLITBYTE 7
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDGLBB 4
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -124
  a = Seven + r.ax
  // CHECK-NEXT: LDGLBB 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDGLBW 259
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -128
  b = g1 + g2
  // CHECK-NEXT: LDLOCB -128
  // CHECK-NEXT: STLOCW -132
  c = b
  // CHECK-NEXT: LDLOCB -124
  // CHECK-NEXT: STGLBB 8
  r.bx = a

  // DIAG: Warning 1101  ([[@LINE+3]],7)      Variable 'd' possibly used before initialization
  // CHECK-NEXT: LDLOCW -136
  // CHECK-NEXT: STLOCB -124
  a = d
  // DIAG: Warning 1101  ([[@LINE+6]],11)     Variable 'd' possibly used before initialization
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCW -136
  // CHECK-NEXT: MUL
  // CHECK-NEXT: STLOCB -124
  a = 2 * d
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCW -136
  d = 1
  // CHECK-NEXT: LDLOCW -136
  // CHECK-NEXT: STLOCB -124
  a = d
  // A compound assignment reads the variable too.
  // DIAG: Warning 1101  ([[@LINE+4]],5)      Variable 'e' possibly used before initialization
  // CHECK-NEXT: LDLOCW -140
  // CHECK-NEXT: INC
  // CHECK-NEXT: STLOCW -140
  e += 1

  // Assignments inside an expression leave the stored value in the accumulator.
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: STLOCB -128
  // CHECK-NEXT: STLOCB -124
  a = b = 3
  // CHECK-NEXT: LDLITBYTE 4
  // CHECK-NEXT: STLOCB -128
  // CHECK-NEXT: INC
  // CHECK-NEXT: STLOCB -124
  a = (b = 4) + 1
  Message(s, pad, c, e)
end
