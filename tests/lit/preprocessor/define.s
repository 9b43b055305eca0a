// #define declares an integer constant: a one-character string gives its character
// code, anything else is a constant expression. At top level the name is global; in a
// procedure (local declarations or statements) it is local, so the same name can be
// declared again after the procedure.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// DIAG: Writing output to file

#define Letter 'A'
#define Twice Letter * 2 + 1
#define Quote "'"

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: LDLITINT 131
// CHECK-NEXT: RET
integer proc letterValue()
  return (Twice)
end

// CHECK-NEXT: LDLITBYTE 39
// CHECK-NEXT: RET
integer proc quoteValue()
  return (Quote)
end

// CHECK-NEXT: LDLITBYTE 10
// CHECK-NEXT: RET
integer proc locals()
#define Local 7
#define AfterDeclaration Local + 1
  return (Local + AfterDeclaration - 5)
end

// CHECK-NEXT: CALL 0x0000
// CHECK-NEXT: LDLITBYTE -3
// CHECK-NEXT: RET
integer proc statementDefine()
  letterValue()
#define InStatements -3
  return (InStatements)
end
constant Local = 2, AfterDeclaration, InStatements

// CHECK-NEXT: LDLITBYTE 3
// CHECK-NEXT: RET
integer proc afterwards()
  return (Local + AfterDeclaration - 2)
end

proc Main()
  letterValue()
  quoteValue()
  locals()
  statementDefine()
  afterwards()
end
