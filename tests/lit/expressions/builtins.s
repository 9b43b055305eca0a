// Built-in functions: constant arguments fold where the function allows it, run-time ones
// get their instruction or built-in command (Str 780, KeyName 833, ChrSet 854).
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

#define Flag 1

// v: address slot 16, length slot 12.
proc P(var string v)
  // s -42, x -46.
  string s[40] = 'abc'
  integer x = -5
  // CHECK-LABEL: PARAMS 8
  // CHECK:      STLOCB -46

  // abs: a negative constant is negated and stays constant; anything else gets ABS.
  // CHECK-NEXT: LDLITBYTE 6
  // CHECK-NEXT: STLOCB -46
  x = abs(-5) + 1
  // CHECK-NEXT: LDLITBYTE 5
  // CHECK-NEXT: ABS
  // CHECK-NEXT: STLOCB -46
  x = abs(5)
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: ABS
  // CHECK-NEXT: STLOCB -46
  x = abs(x)
  // asc: the first character of a constant, else INC INC LDCHAR.
  // CHECK-NEXT: LDLITBYTE 97
  // CHECK-NEXT: STLOCB -46
  x = asc('abc')
  // CHECK-NEXT: LDLITBYTE 98
  // CHECK-NEXT: STLOCB -46
  x = asc('b')
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: INC
  // CHECK-NEXT: INC
  // CHECK-NEXT: LDCHAR
  // CHECK-NEXT: STLOCB -46
  x = asc(s)
  // chr: no code of its own; the result is a character.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: STCHR 40
  s = chr(x)
  // length: constants fold (a one-character literal is a character here), else LENGTH; a
  // run-time character is followed by the literal 1.
  // CHECK-NEXT: LDLITBYTE 4
  // CHECK-NEXT: STLOCB -46
  x = length('abc') + length('a')
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: LENGTH
  // CHECK-NEXT: STLOCB -46
  x = length(s)
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -46
  x = length(chr(x))
  // sizeof: the declared size, or the length slot of a var string.
  // CHECK-NEXT: LDLITBYTE 40
  // CHECK-NEXT: STLOCB -46
  x = sizeof(s)
  // CHECK-NEXT: LDLOCB 12
  // CHECK-NEXT: STLOCB -46
  x = sizeof(v)
  // str: a 255-character temporary, the value as PUSHLONG, the radix (0 for the default).
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITINT 255
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDLITBYTE 16
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 780
  // CHECK-NEXT: STSTR 40
  s = str(255, 16)
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 780
  // CHECK-NEXT: STSTR 40
  s = str(x)
  // min and max are never folded.
  // CHECK-NEXT: PUSHZERO
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: MIN
  // CHECK-NEXT: STLOCB -46
  x = min(0, x)
  // CHECK-NEXT: PUSHONE
  // CHECK-NEXT: LDLITBYTE 2
  // CHECK-NEXT: MAX
  // CHECK-NEXT: STLOCB -46
  x = max(1, 2)
  // keyname: a constant key code becomes its name as a literal (a one-character name is a
  // character here); a run-time code calls KeyName.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "Ctrl Enter"
  // CHECK-NEXT: STSTR 40
  s = keyname(<Ctrl Enter>)
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "GreyEnter"
  // CHECK-NEXT: STSTR 40
  s = keyname(0x900D)
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR ""
  // CHECK-NEXT: STSTR 40
  s = keyname(0)
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITBYTE 65
  // CHECK-NEXT: STCHR 40
  s = keyname(<Shift a>)
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: LDLADDR -303
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CMD 833
  // CHECK-NEXT: STSTR 40
  s = keyname(x)
  // color: 128 for blink or intense, 8 for bright, the foreground, 16 times the background.
  // CHECK-NEXT: LDLITINT 357
  // CHECK-NEXT: STLOCB -46
  x = color(bright yellow on blue) + color(blink white on red) + color(intense black)
  // CHECK-NEXT: LDLITBYTE 14
  // CHECK-NEXT: STLOCB -46
  x = color(BRIGHT Yellow)
  // chrset of a run-time string: a 32-character temporary filled by ChrSet.
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -42
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -80
  // CHECK-NEXT: SWAP
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: CMD 854
  // CHECK-NEXT: STSTR 40
  s = chrset(s)
  // defined, in a condition of #if: non-zero for a declared name.
#if defined(Flag) and defined(P) and not defined(Nothing)
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: STLOCB -46
  x = 1
#endif
#if defined(Nothing)
  x = 2
#endif
  // CHECK-NEXT: LDLOCB -46
  // CHECK-NEXT: STLOCB -46
  // CHECK-NEXT: RET
  x = x
end

proc Main()
  string t[5] = 'abc'
  P(t)
end
