// String temporaries live below the locals at -(locals + bytes allocated so far in the
// statement); every statement starts again from the bottom, the frame takes the largest
// amount one statement needed, and every unit starts from nothing.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

// Other's frame: 12 bytes of locals and one temporary.
// CHECK-LABEL: 0000: FRAME 269
// CHECK:      LDLADDR -269
// CHECK:      RET
proc Other()
  string s[10] = 'a'
  s = s + s
end

proc Main()
  // s -12, t -24, x -28: 28 bytes of locals; the largest statement needs 514 bytes.
  string s[10] = 'a', t[10] = 'b'
  integer x = 1
  // CHECK-NEXT: FRAME 542
  // CHECK:      STLOCB -28

  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -285
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = s + t
  // The next statement uses the same place again.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -285
  s = t + s
  // CHECK:      STSTR 10
  // A parenthesized expression builds its own temporary below the first one.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -285
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -542
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = s + (t + s)
  // A substring's temporary (2 characters, 4 bytes) is no place to append to: the
  // concatenation takes a 255-character temporary of its own.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -32
  // CHECK-NEXT: SUBSTR 2
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -289
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = s[1:2] + t
  // The 255-character result of str is appended to in place.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -285
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -28
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 780
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  s = str(x) + t
  // A character set's temporary holds 32 characters only: appending to it would run into
  // the locals above it, so the concatenation takes a temporary of its own.
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -12
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -62
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: CMD 854
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -319
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -24
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 10
  // CHECK-NEXT: CALL
  // CHECK-NEXT: RET
  s = chrset(s) + t
  Other()
end

// Every unit starts without temporaries: only the 4 bytes of y.
// CHECK-NEXT: FRAME 4
// CHECK-NEXT: LDONE
// CHECK-NEXT: STLOCB -4
proc Small()
  integer y = 1
  Message(y)
end
