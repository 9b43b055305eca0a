// Call form 1: an empty argument list runs the row itself, any argument the row after it
// (AddLine then AddLine+, isAutoLoaded then isAutoLoaded2, Upper then Upper+). A string
// result is received in a temporary whose address is pushed before the arguments.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --allow-empty --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// The first code bytes (header 50 + publics 26 = offset 76): FRAME 279, CLRLSTR -22,
// AddLine's one-byte code 40, then AddLine+ with its left-out integer and the two-byte
// code 331 (248, 75).
// RUN: %macdump %t/a.mac --hex 76 92 | FileCheck --check-prefix=BYTES %s
// BYTES: 0x004C: 96 17 01 92 EA FF 28 BA 01 00 78 A1 A4 A0 F8 4B
// DIAG: File:

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: FRAME 279
// CHECK-NEXT: 0003: CLRLSTR -22
proc Main()
  string s[20]
  // CHECK-NEXT: 0006: CMD 40 AddLine{{$}}
  AddLine()
  // CHECK-NEXT: 0007: LDLITSTR "x"
  // CHECK-NEXT: 000B: PUSHSTR
  // CHECK-NEXT: 000C: LDZERO
  // CHECK-NEXT: 000D: PUSHLONG
  // CHECK-NEXT: 000E: CMD 331 AddLine+{{$}}
  AddLine('x')
  // CHECK-NEXT: 0010: CMD {{[0-9]+}} isAutoLoaded{{$}}
  isAutoLoaded()
  // CHECK-NEXT: LDLITSTR "m"
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: CMD {{[0-9]+}} isAutoLoaded2{{$}}
  isAutoLoaded('m')
  // The left-out integer of AbandonEditor: LDZERO, then its mode PUSHINT.
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHINT
  // CHECK-NEXT: CMD 291 AbandonEditor{{$}}
  AbandonEditor()
  // Upper+ returns a string: the assignment's target, the 255-character temporary, the
  // argument (mode 1 leaves it in the accumulator), the code; codes below 1024 fill the
  // temporary themselves, so only the assignment stores.
  // CHECK-NEXT: LDLADDR -22
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLADDR -279
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: LDLITSTR "ab"
  // CHECK-NEXT: CMD 804 Upper+{{$}}
  // CHECK-NEXT: STSTR 20
  s = Upper('ab')
  // CHECK-NEXT: CMD 49 Upper{{$}}
  Upper()
  // A command used as an operand in a condition (the NOT folds into the jump).
  // CHECK-NEXT: CMD 40 AddLine{{$}}
  // CHECK-NEXT: JNZS
  if not AddLine()
    // CHECK-NEXT: LDLITSTR "gone"
    // CHECK-NEXT: CMD 334 Message{{$}}
    Message('gone')
  endif
  // CHECK-NEXT: LDLADDR -22
  // CHECK-NEXT: CMD 334 Message{{$}}
  Message(s)
  // CHECK-NEXT: RET
  // CHECK-EMPTY:
end
