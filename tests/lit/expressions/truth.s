// Code shapes of run-time operators: the +/- rule with LDZERO and LDONE, cancelling twins
// of unary - and ~, the cut-backs of == 0 and <> 0 (keeping the left operand's type), and
// and/or as jumps whose integer value becomes a truth value (TOBOOL) only when it is used.
// The join after and/or is reached by a jump, so no peephole rule may look across it: the
// LDONE or LDZERO of the right operand must not fuse with a following push, nor with the
// push before it into INC, DEC or nothing.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

proc Main()
  integer x = 1, y = 2
  // CHECK:      LDONE
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: STLOCB -8

  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: INC
  // CHECK-NEXT: STLOCB -8
  y = x + 1
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: DEC
  // CHECK-NEXT: STLOCB -8
  y = x - 1
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -8
  y = x + 0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -8
  y = x - 0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: MUL
  // CHECK-NEXT: STLOCB -8
  y = x * 1
  // CHECK-NEXT: PUSHZERO
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -8
  y = 0 + x

  // Unary operators: twins cancel; - binds to one factor.
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -8
  y = - - x
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: STLOCB -8
  y = ~ ~ x
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: BITNOT
  // CHECK-NEXT: NEG
  // CHECK-NEXT: STLOCB -8
  y = - ~ x
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: NEG
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: MUL
  // CHECK-NEXT: STLOCB -8
  y = -x * y
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: NOT
  // CHECK-NEXT: STLOCB -8
  y = not x

  // == 0 and <> 0 keep only the left operand (and NOT); the result keeps the left type, so
  // an integer left operand is turned into a truth value when it is stored.
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: NOT
  // CHECK-NEXT: TOBOOL
  // CHECK-NEXT: STLOCB -8
  y = x == 0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: TOBOOL
  // CHECK-NEXT: STLOCB -8
  y = x <> 0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: NOT
  // CHECK-NEXT: STLOCB -8
  y = (x > 1) == 0
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: EQ
  // CHECK-NEXT: STLOCB -8
  y = x == 2

  // and/or: the value is the last operand evaluated; T_INT when either operand is T_INT
  // (0 and 1 are T_BOOL, other numbers T_INT), then TOBOOL where the value is used.
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: STLOCB -8
  y = x and y
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: JNZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: STLOCB -8
  y = x or y > 1
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: [[J]]: STLOCB -8
  y = 1 and x > 1
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: STLOCB -8
  y = 2 and x > 1
  // The raw value is normalised before it is pushed, or before not.
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: INC
  // CHECK-NEXT: STLOCB -8
  y = (x and y) + 1
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: NOT
  // CHECK-NEXT: STLOCB -8
  y = not (x and y)

  // The join: a following push stays PUSH, a following + or - stays ADD or SUB.
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: [[J]]: PUSH
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -8
  y = (x > 1 and 1) + y
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: [[J]]: ADD
  // CHECK-NEXT: STLOCB -8
  y = y + (x > 1 and 1)
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: JNZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: [[J]]: SUB
  // CHECK-NEXT: STLOCB -8
  y = y - (x > 1 or 0)
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: GT
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // A unary operator normalises an integer value first, so its twin is never next to it.
  // CHECK-NEXT: LDLOCB -8
  // CHECK-NEXT: NEG
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: NEG
  // CHECK-NEXT: STLOCB -8
  // CHECK-NEXT: RET
  y = -(x > 1 and -y)
end
