// Print-like commands join their items into one string: the first item is stored into a
// 255-character temporary when another follows, later items are appended; ";" also stands
// for an item of one blank. Numbers go through code 788, widths, fill characters and
// bases through 787, 800 and 799. WriteLine with items writes them with Write first.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// DIAG: File:

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: FRAME 283
// CHECK-NEXT: 0003: LDLITBYTE 7
// CHECK-NEXT: 0005: STLOCB -4
// CHECK-NEXT: 0007: LDLADDR -26
// CHECK-NEXT: 000A: PUSH
// CHECK-NEXT: 000B: LDLITSTR "ab"
// CHECK-NEXT: 0010: STSTR 20
proc Main()
  integer n = 7
  string s[20] = 'ab'
  // CHECK-NEXT: 0012: LDLITSTR "a"
  // CHECK-NEXT: 0016: PUSH
  // CHECK-NEXT: 0017: LDLADDR -283
  // CHECK-NEXT: 001A: SWAP
  // CHECK-NEXT: 001B: STSTR 255
  // CHECK-NEXT: 001D: PUSH
  // CHECK-NEXT: 001E: LDLITSTR " "
  // CHECK-NEXT: 0022: APPSTR 255
  // CHECK-NEXT: 0024: PUSH
  // CHECK-NEXT: 0025: LDLITSTR "b"
  // CHECK-NEXT: 0029: APPSTR 255
  // CHECK-NEXT: 002B: CMD 274 Write
  Write('a'; 'b')
  // A single item is passed as it is.
  // CHECK-NEXT: 002D: LDLITSTR "a"
  // CHECK-NEXT: 0031: CMD 274 Write
  Write('a')
  // Numbers: no width is LDZERO as width.
  // CHECK-NEXT: 0033: LDLOCB -4
  // CHECK-NEXT: 0035: PUSHLONG
  // CHECK-NEXT: 0036: LDZERO
  // CHECK-NEXT: 0037: CMD 788{{$}}
  // CHECK-NEXT: 0039: CMD 274 Write
  Write(n)
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: CMD 788{{$}}
  // CHECK-NEXT: CMD 274 Write
  Write(n:5)
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 48
  // CHECK-NEXT: CMD 800{{$}}
  // CHECK-NEXT: POP
  // CHECK-NEXT: CMD 788{{$}}
  // CHECK-NEXT: CMD 274 Write
  Write(n:5:'0')
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 48
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 16
  // CHECK-NEXT: CMD 799{{$}}
  // CHECK-NEXT: POP
  // CHECK-NEXT: CMD 800{{$}}
  // CHECK-NEXT: POP
  // CHECK-NEXT: CMD 788{{$}}
  // CHECK-NEXT: CMD 274 Write
  Write(n:5:'0':16)
  // Strings: only with a width do they take code 787; the fill is a character (first of
  // a longer string).
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDLITBYTE 10
  // CHECK-NEXT: CMD 787{{$}}
  // CHECK-NEXT: CMD 274 Write
  Write(s:10)
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDLITBYTE 10
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 42
  // CHECK-NEXT: CMD 800{{$}}
  // CHECK-NEXT: POP
  // CHECK-NEXT: CMD 787{{$}}
  // CHECK-NEXT: CMD 274 Write
  Write(s:10:'*-')
  // ";" alone is one blank item; at the end it adds a blank.
  // CHECK-NEXT: LDLITSTR " "
  // CHECK-NEXT: CMD 274 Write
  Write(;)
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -283
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR " "
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: CMD 274 Write
  Write(s;)
  // Three items separated by commas, a number among them.
  // CHECK-NEXT: LDLITSTR "n="
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -283
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: CMD 788{{$}}
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: CMD 334 Message
  Message('n=', n, s)
  // CHECK-NEXT: CMD 334 Message
  Message()
  // CHECK-NEXT: CMD 275 WriteLine
  WriteLine()
  // CHECK-NEXT: LDLITSTR "x"
  // CHECK-NEXT: CMD 274 Write
  // CHECK-NEXT: CMD 275 WriteLine
  WriteLine('x')
  // Format is the joined string itself: no code of its own.
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "v"
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -283
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: CMD 788{{$}}
  // CHECK-NEXT: APPSTR 255
  // CHECK-NEXT: STSTR 20
  s = Format('v', n:3)
  // Warn answers a truth value.
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: CMD 333 Warn
  // CHECK-NEXT: JZS
  if Warn(s)
    // CHECK-NEXT: HALT
    halt
  endif
  // CHECK-NEXT: RET
  // CHECK-EMPTY:
end
