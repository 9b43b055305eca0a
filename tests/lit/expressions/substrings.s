// Substring operands: s[i] is s[i:1]; s[i:n] and s[i..j] push address, start and length
// and copy into a temporary whose size is the constant length (at most 255; 0 unless both
// numbers are positive), else the string's size, or 255 for a string passed by reference.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

// v: address slot 20, length slot 16; c: slot 12. s -42, i -46.
proc P(var string v, string c)
  string s[40] = ''
  integer i = 2
  // CHECK-LABEL: PARAMS 12
  // CHECK:      STLOCB -46

  // s[3] and s[3:1]: the same code, a temporary of one character (3 bytes).
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLADDR -49
  // CHECK-NEXT: SUBSTR 1
  // CHECK-NEXT: STSTR 40
  s = s[3]
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLADDR -49
  // CHECK-NEXT: SUBSTR 1
  // CHECK-NEXT: STSTR 40
  s = s[3:1]
  // A constant range passes its length 3 and takes a 3-character temporary.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -51
  // CHECK-NEXT: SUBSTR 3
  // CHECK-NEXT: STSTR 40
  s = s[3..5]
  // Run-time bounds: the string's size; a run-time range computes end - start + 1.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -88
  // CHECK-NEXT: SUBSTR 40
  // CHECK-NEXT: STSTR 40
  s = s[i:2]
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: SUB
  // CHECK-NEXT: NEG
  // CHECK-NEXT: INC
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -88
  // CHECK-NEXT: SUBSTR 40
  // CHECK-NEXT: STSTR 40
  s = s[2..i]
  // Constant sizes are cut to 255, and are 0 unless both numbers are positive.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLITINT 300
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: SUBSTR 255
  // CHECK-NEXT: STSTR 40
  s = s[1:300]
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHZERO
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -48
  // CHECK-NEXT: SUBSTR 0
  // CHECK-NEXT: STSTR 40
  s = s[0:5]
  // A constant range that ends before it starts passes its negative length and copies
  // nothing: a temporary of 0 characters.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -48
  // CHECK-NEXT: SUBSTR 0
  // CHECK-NEXT: STSTR 40
  s = s[5..3]
  // Strings passed by reference: the slot holds the address; run-time sizes are 255.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: SUBSTR 255
  // CHECK-NEXT: STSTR 40
  s = v[i:2]
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLADDR -49
  // CHECK-NEXT: SUBSTR 1
  // CHECK-NEXT: STSTR 40
  // CHECK-NEXT: RET
  s = c[2]
end

proc Main()
  string t[5] = 'abc'
  P(t, 'xyz')
end
