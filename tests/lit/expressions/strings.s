// String operators: concatenation into one 255-character temporary per expression, folded
// when both sides are constant; comparisons folded byte by byte (the result is then still
// not a constant), T_CHAR operands (a one-character literal inside a unit) compared as
// integers or turned into one-character strings.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

string g[20] = ''

// Constant texts are joined at compile time, also inside parentheses, and leave no
// temporary behind: the procedure has no FRAME. g takes the bytes 0 to 21.
// CHECK-LABEL: 0016: LDGADDR 0
// CHECK-NEXT: PUSH
// CHECK-NEXT: LDLITSTR "abcd"
// CHECK-NEXT: STSTR 20
// CHECK-NEXT: LDGADDR 0
// CHECK-NEXT: PUSH
// CHECK-NEXT: LDLITSTR "abc"
// CHECK-NEXT: STSTR 20
// CHECK-NEXT: RET
proc Constants()
  g = 'ab' + 'cd'
  g = 'a' + ('b' + 'c')
end

proc Main()
  // s -12, t -24, u -36, x -40; the temporary of 255 characters at -(40 + 257).
  string s[10] = 'a', t[10] = 'b', u[10] = 'c'
  integer x = 1
  // CHECK:      FRAME 297
  // CHECK:      LDONE
  // CHECK-NEXT: STLOCB -40

  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -297
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "xy"
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = s + 'xy'
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -297
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 120
  // CHECK-NEXT: APPCHR 255
  // CHECK-NEXT: STSTR 10
  s = s + 'x'
  // One temporary for the whole chain.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -297
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -36
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = s + t + u
  // A character on the left is stored into the temporary with STCHR.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 120
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -297
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STCHR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = 'x' + s
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -40
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -297
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STCHR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 121
  // CHECK-NEXT: APPCHR 255
  // CHECK-NEXT: STSTR 10
  s = chr(x) + 'y'
  // A character value is stored with STCHR.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 113
  // CHECK-NEXT: STCHR 10
  s = 'q'

  // Constant comparisons fold: the shorter text is less when it is a prefix; a character
  // counts as a one-character text.
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -40
  x = 'abc' < 'abd'
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -40
  x = 'ab' < 'abc'
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -40
  x = 'b' > 'abc'
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -40
  x = 'abc' == 'abd'
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -40
  x = 'ab' >= 'ab'
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: STLOCB -40
  x = 'a' <> 'a'

  // Run-time comparisons use the string instructions...
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: SLT
  // CHECK-NEXT: STLOCB -40
  x = s < t
  // ...with a constant character on the right as a one-character string literal,
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "q"
  // CHECK-NEXT: SEQ
  // CHECK-NEXT: STLOCB -40
  x = s == 'q'
  // ...one on the left swapped for its string literal,
  // CHECK-NEXT: LDLITBYTE 113
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: LDLITSTR "q"
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: SNE
  // CHECK-NEXT: STLOCB -40
  x = 'q' <> s
  // ...and two characters compared as integers.
  // CHECK-NEXT: LDLOCB -40
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 113
  // CHECK-NEXT: LT
  // CHECK-NEXT: STLOCB -40
  x = chr(x) < 'q'
  // A run-time character on the right goes into a one-character temporary (3 bytes).
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -40
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -43
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STCHR 1
  // CHECK-NEXT: SLE
  // CHECK-NEXT: STLOCB -40
  x = s <= chr(x)
  // One on the left likewise, with the string operand parked on the stack meanwhile.
  // CHECK-NEXT: LDLOCB -40
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -43
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STCHR 1
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: SGE
  // CHECK-NEXT: STLOCB -40
  x = chr(x) >= s
  // CHECK-NEXT: CALL 0x0016
  // CHECK-NEXT: RET
  Constants()
end
