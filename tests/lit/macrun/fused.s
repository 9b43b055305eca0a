// PUSHZERO and PUSHONE stand for LDZERO and LDONE followed by PUSH: they leave 0 or 1 in
// the accumulator as well, which the range form of a substring target pushes a second time
// (start, start again, the end, SUB, DEC: the count start - end - 1).
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck --check-prefix=CODE %s
// RUN: %macrun %t/a.mac | FileCheck %s
// CODE:      PUSHONE
// CODE-NEXT: PUSH
// CODE-NEXT: LDLITBYTE 5
// CODE-NEXT: SUB
// CODE-NEXT: DEC

proc Main()
  string s[20] = 'Hello, world'
  s[1..5] = 'Howdy'
  // CHECK: Howdy, world
  Message(s)
end
