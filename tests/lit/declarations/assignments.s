// Assignments: the store by the target's type (integer slot; var integer through its
// address with STREF; string STSTR or STCHR with the declared length; substring STSUBSTR;
// var string STSTRREF, STCHRREF or STSUBSTRREF after its length slot), the compound forms
// += and -= continuing the expression after the variable's value, and a var integer that
// a for loop steps (its value is kept while the address is loaded).
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

// g at 0, gs at 4 to 15.
integer g = 1
string gs[10] = 'x'

// i at 12, vs at 20 (its length slot at 16), v at 24; s -12, x -16.
proc P(var integer v, var string vs, integer i)
  string s[10] = ''
  integer x = 0
  // CHECK-LABEL: PARAMS 16
  // CHECK-NEXT: FRAME 273
  // CHECK:      STLOCB -16

  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: STGLBB 0
  g = 2
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: STREF
  v = 5
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: DEREF
  // CHECK-NEXT: INC
  // CHECK-NEXT: STREF
  v += 1
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "ab"
  // CHECK-NEXT: STSTR 10
  s = 'ab'
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 97
  // CHECK-NEXT: STCHR 10
  s = 'a'
  // CHECK-NEXT: LDGADDR 4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: STSTR 10
  gs = s
  // Substring targets: start and length pushed before the target's address; a character
  // value becomes a one-character string.
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "c"
  // CHECK-NEXT: STSUBSTR 10
  s[2] = 'c'
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: STSUBSTR 10
  s[2:3] = s
  // The range form passes start - end - 1.
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: SUB
  // CHECK-NEXT: DEC
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "zz"
  // CHECK-NEXT: STSUBSTR 10
  s[2..3] = 'zz'
  // var string: the address from its slot, the length slot last.
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "ab"
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 16
  // CHECK-NEXT: STSTRREF
  vs = 'ab'
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 97
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 16
  // CHECK-NEXT: STCHRREF
  vs = 'a'
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "a"
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 16
  // CHECK-NEXT: STSUBSTRREF
  vs[1] = 'a'
  // String += appends in a temporary (at -(16 + 257)) and stores the result.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -273
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 116
  // CHECK-NEXT: APPCHR 255
  // CHECK-NEXT: STSTR 10
  s += 't'
  // x -= 1 + 2 continues as x - 1 + 2.
  // CHECK-NEXT: LDLOCB -16
  // CHECK-NEXT: DEC
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: ADD
  // CHECK-NEXT: STLOCB -16
  x -= 1 + 2
  // An and/or value is stored as a truth value.
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: DEREF
  // CHECK-NEXT: JZS -> 0x[[J:[0-9A-F]+]]
  // CHECK-NEXT: LDLOCB 12
  // CHECK-NEXT: [[J]]: TOBOOL
  // CHECK-NEXT: STLOCB -16
  x = v and i
  // CHECK-NEXT: LDLOCB -16
  // CHECK-NEXT: STLOCB 12
  i = x
  // The step of the loop stores through the address and keeps the value for the test.
  // CHECK:      INC
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STREF
  for v = 1 to 2
  endfor
end

proc Main()
  integer n = 1
  string t[5] = 'abc'
  P(n, t, 2)
end
