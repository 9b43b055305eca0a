// Calls of procedures and external routines: the arguments through the procedure's own
// list, CALL with the procedure's position (patched at the end for one compiled later),
// a string result received in a 255-character temporary and stored with STSTR 255, and
// an external routine between EXTFRAME and CALLEXT with the position of its record.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// DIAG: File:

// Library record at 0, routine records at 5 and 10, then the names up to 0x0021.
dll 'kern.dll'
  proc Beep(integer f, string s, var string t, var integer v)
  integer proc Pick(integer a : byte, integer b : word, string c : cstrval, string d : strptr, string e : strval)
end

forward string proc Later(integer a, string b)

// CHECK-LABEL: {{^}}code:
// CHECK: 0022: FRAME 293
// CHECK-NEXT: 0025: LDLADDR -32
// CHECK-NEXT: 0028: PUSH
// CHECK-NEXT: 0029: LDLITSTR ""
// CHECK-NEXT: 002C: STSTR 30
// CHECK-NEXT: 002E: LDZERO
// CHECK-NEXT: 002F: STLOCB -36
proc Main()
  string r[30] = ''
  integer x = 0
  // External modes: integers and strings as longs, a var string with its size.
  // CHECK-NEXT: 0031: EXTFRAME
  // CHECK-NEXT: 0032: LDONE
  // CHECK-NEXT: 0033: PUSHLONG
  // CHECK-NEXT: 0034: LDLITSTR "ab"
  // CHECK-NEXT: 0039: PUSHLONG
  // CHECK-NEXT: 003A: LDLADDR -32
  // CHECK-NEXT: 003D: PUSHLONG
  // CHECK-NEXT: 003E: LDLITBYTE 30
  // CHECK-NEXT: 0040: PUSHINT
  // CHECK-NEXT: 0041: LDLADDR -36
  // CHECK-NEXT: 0044: PUSHLONG
  // CHECK-NEXT: 0045: CALLEXT 5
  Beep(1, 'ab', r, x)
  // Modifiers: byte, word, cstrval (a 255-character temporary), strptr, strval.
  // CHECK-NEXT: 0048: EXTFRAME
  // CHECK-NEXT: 0049: LDONE
  // CHECK-NEXT: 004A: PUSHBYTE
  // CHECK-NEXT: 004B: LDLITBYTE 2
  // CHECK-NEXT: 004D: PUSHINT
  // CHECK-NEXT: 004E: LDLITSTR "x"
  // CHECK-NEXT: 0052: PASSTEMP255 -293, 255
  // CHECK-NEXT: 0056: LDLADDR -32
  // CHECK-NEXT: 0059: INC
  // CHECK-NEXT: 005A: INC
  // CHECK-NEXT: 005B: PUSHLONG
  // CHECK-NEXT: 005C: LDLITSTR "z"
  // CHECK-NEXT: 0060: PUSHSTR
  // CHECK-NEXT: 0061: CALLEXT 10
  // CHECK-NEXT: 0064: STLOCB -36
  x = Pick(1, 2, 'x', r, 'z')
  // CHECK-NEXT: 0066: LDLADDR -32
  // CHECK-NEXT: 0069: PUSH
  // CHECK-NEXT: 006A: LDLADDR -293
  // CHECK-NEXT: 006D: PUSH
  // CHECK-NEXT: 006E: LDLOCB -36
  // CHECK-NEXT: 0070: PUSH
  // CHECK-NEXT: 0071: LDLADDR -32
  // CHECK-NEXT: 0074: PUSH
  // CHECK-NEXT: 0075: CALL 0x008C
  // CHECK-NEXT: 0078: STSTR 255
  // CHECK-NEXT: 007A: STSTR 30
  r = Later(x, r)
  // CHECK-NEXT: 007C: LDLADDR -293
  // CHECK-NEXT: 007F: PUSH
  // CHECK-NEXT: 0080: PUSHONE
  // CHECK-NEXT: 0081: LDLITSTR "q"
  // CHECK-NEXT: 0085: PUSH
  // CHECK-NEXT: 0086: CALL 0x008C
  // CHECK-NEXT: 0089: STSTR 255
  // CHECK-NEXT: 008B: RET
  Later(1, 'q')
end

// CHECK-NEXT: 008C: PARAMS 8
// CHECK-NEXT: 008F: LDLOCB 12
// CHECK-NEXT: 0091: RET
// CHECK-EMPTY:
string proc Later(integer a, string b)
  return(b)
end
