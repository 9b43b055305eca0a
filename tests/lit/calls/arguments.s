// Arguments of built-in commands and procedures: what each kind and passing mode emits,
// defaults of left-out trailing arguments, arguments skipped by two commas or a comma
// before ")", and the maximum length that follows a string passed by reference.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// DIAG: File:

forward proc Later()

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: RET
proc First()
end

// The global string sits between the units: offset 1, 2 + 20 bytes.
// CHECK-NEXT: 0001: CMD 0
string g[20]

// Parameters from the last: vi at 12, ps at 16, vs at 24 with its length slot at 20.
// CHECK: 0017: PARAMS 16
// CHECK-NEXT: 001A: FRAME 4
proc Refs(var string vs, string ps, var integer vi)
  integer k
  // Kind 0x800 passes an address: a by-reference slot holds it already.
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: STLOCB -4
  k = Addr(vs)
  // CHECK-NEXT: LDLOCB 16
  // CHECK-NEXT: STLOCB -4
  k = Addr(ps)
  // CHECK-NEXT: LDLOCB 12
  // CHECK-NEXT: STLOCB -4
  k = Addr(vi)
  // CHECK-NEXT: LDLADDR -4
  // CHECK-NEXT: STLOCB -4
  k = Addr(k)
  // CHECK-NEXT: LDGADDR 1
  // CHECK-NEXT: STLOCB -4
  k = Addr(g)
  // Mode 12: the address, the maximum length, PUSHINT. A var string parameter has a
  // length slot; a plain string parameter is 255 long; a variable has its declared size.
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 430 GetStr{{$}}
  GetStr(vs, 3)
  // CHECK-NEXT: LDLOCB 16
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITINT 255
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 430 GetStr{{$}}
  GetStr(ps, 3)
  // CHECK-NEXT: LDGADDR 1
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 20
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 430 GetStr{{$}}
  GetStr(g, 1)
  // A left-out string variable is LDZERO, and mode 12 then has no length.
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 886 GetNextConnection{{$}}
  // CHECK-NEXT: STLOCB -4
  k = GetNextConnection()
  // Mode 16: PUSH, the maximum length, PUSH; the left-out integer of mode 7 is LDZERO
  // and PUSH, which fuse.
  // CHECK-NEXT: LDLOCB 24
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: PUSHZERO
  // CHECK-NEXT: CMD 1055 Read{{$}}
  Read(vs)
  // CHECK-NEXT: LDGADDR 1
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CMD 1055 Read{{$}}
  Read(g, k)
  // An integer by reference: the slot of a var parameter, the address of a variable.
  // CHECK-NEXT: LDLOCB 12
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: CMD {{[0-9]+}} AdjPtr{{$}}
  AdjPtr(vi, 1)
  // CHECK-NEXT: LDLADDR -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: CMD {{[0-9]+}} AdjPtr{{$}}
  AdjPtr(k, 0)
  // CHECK-NEXT: RET
end

// CHECK-NEXT: FRAME 560
proc Main()
  integer n
  string s[40] = 'abc'
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "abc"
  // CHECK-NEXT: STSTR 40

  // Names of procedures load their code position with LDLITINT, also position 0 and
  // also a procedure not compiled yet (patched at the end: 0x0182).
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITINT 0
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 351 Hook{{$}}
  // CHECK-NEXT: STLOCB -4
  n = Hook(1, First)
  // Bit 15: skipped by a second comma or a comma before ")", the literal -1 instead.
  // CHECK-NEXT: LDLITINT 0
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITINT 386
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 821 HookDisplay{{$}}
  HookDisplay(First, , Later, )
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 821 HookDisplay{{$}}
  HookDisplay(, , , )

  // SubStr's left-out length is 255; the command name is compared ignoring case.
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITINT 255
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 774 SubStr{{$}}
  // CHECK-NEXT: STSTR 40
  s = substr(s, 2)
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 774 SubStr{{$}}
  // CHECK-NEXT: STSTR 40
  s = SubStr(s, 2, 3)
  // Other left-out arguments: the empty string for a string, LDZERO for an integer.
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "a"
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDLITSTR ""
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: CMD {{[0-9]+}} BrowseDir{{$}}
  // CHECK-NEXT: STSTR 40
  s = BrowseDir('a')
  // Two left-out arguments: an integer by reference (LDZERO) and a bit-15 integer (-1).
  // Bit 14 copies the string into a temporary of 255 characters: PASSTEMP.
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PASSTEMP -303, 255
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 971 GetSynhiAttrs{{$}}
  // CHECK-NEXT: STLOCB -4
  n = GetSynhiAttrs(1, 2, 3, s, 5)
  // CHECK: LDLITBYTE 5
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLADDR -4
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE -1
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 971 GetSynhiAttrs{{$}}
  n = GetSynhiAttrs(1, 2, 3, s, 5, n, )
  // A string result and a bit-14 argument each take their own temporary.
  // CHECK: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PASSTEMP -560, 255
  // CHECK-NEXT: CMD 862 AddTrailingSlash{{$}}
  // CHECK-NEXT: STSTR 40
  s = AddTrailingSlash(s)
  // Mode 11: the address of the first character.
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: INC
  // CHECK-NEXT: INC
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 3
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 1296 GetBit{{$}}
  n = GetBit(s, 3)
  // A character argument: a string is reduced to its first character.
  // CHECK: LDLITBYTE 99
  // CHECK-NEXT: PUSHBYTE
  // CHECK-NEXT: CMD 263 LogDrive{{$}}
  n = LogDrive('c')
  // CHECK: LDLADDR -46
  // CHECK-NEXT: INC
  // CHECK-NEXT: INC
  // CHECK-NEXT: LDCHAR
  // CHECK-NEXT: PUSHBYTE
  // CHECK-NEXT: CMD 263 LogDrive{{$}}
  n = LogDrive(s)
  // Modes 8 and 7: plain pushes.
  // CHECK: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CMD 1044 AddHistoryStr{{$}}
  AddHistoryStr(s, n)
  // A procedure's own list: var string (16), string (15) and var integer (14).
  // CHECK-NEXT: LDGADDR 1
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 20
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -46
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -4
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CALL 0x0017
  Refs(g, s, n)
  // CHECK-NEXT: RET
end

// CHECK-NEXT: 0182: RET
// CHECK-EMPTY:
proc Later()
end
