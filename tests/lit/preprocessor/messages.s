// #message prints a note and #warn a warning with the text of the token that follows; an
// unknown directive name is a note at the "#" and stays the current token. #warning
// switches a warning off (value 0) and on again by its name, in any letter case: a
// switched-off warning is neither printed nor counted.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck --check-prefix=CODE %s

// CHECK: Note    0007  ([[@LINE+1]],10)     Message directive: hello
#message 'hello'
// CHECK: Note    0007  ([[@LINE+1]],10)     Message directive: plain
#message plain
// CHECK: Warning 1109  ([[@LINE+1]],7)      Warn directive: careful
#warn 'careful'

#warning MessageDirective 0
#message 'hidden'
#warning WarnDirective 1 - 1
#warn 'hidden'
#warning messagedirective 1
#warning WARNDIRECTIVE 2
// CHECK: Warning 1109  ([[@LINE+1]],7)      Warn directive: again
#warn 'again'

proc helper()
end

#warning DeclaredButNeverUsed 0
proc Main()
  integer quiet
  // The parser meets the name after the note: here a call of helper. The note is
  // switched with the message directive's.
#warning MessageDirective 0
#helper()
#warning MessageDirective 1
  // CHECK: Note    0007  ([[@LINE+1]],1)      Unknown compiler directive '#helper'
#helper()
end
#warning DeclaredButNeverUsed 1
proc noisy()
  integer loud
end
// CHECK: Note    0001  ([[@LINE-2]],11)     'loud' declared but never used
// CHECK: Note    0001  ([[@LINE-4]],6)      'noisy' declared but never used

// CODE-LABEL: {{^}}code:
// CODE-NEXT: 0000: RET
// CODE-NEXT: 0001: FRAME 4
// CODE-NEXT: 0004: CALL 0x0000
// CODE-NEXT: 0007: CALL 0x0000
// CODE-NEXT: 000A: RET
