// Frames: parameters get addresses from the last one upward (a var string takes two slots,
// its length slot below its address), PARAMS carries their bytes, FRAME the locals and
// temporaries and disappears when that is 0.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: PARAMS 16
// CHECK-NEXT: 0003: LDLOCB 24
// CHECK-NEXT: 0005: PUSH
// CHECK-NEXT: 0006: LDLOCB 12
// CHECK-NEXT: 0008: ADD
// CHECK-NEXT: 0009: PUSH
// CHECK-NEXT: 000A: LDLOCB 16
// CHECK-NEXT: 000C: ADD
// CHECK-NEXT: 000D: STLOCB 24
// CHECK-NEXT: 000F: RET
proc p(integer a, var string s, integer b)
  a = a + b + sizeof(s)
end

// One integer parameter and one local: PARAMS 4, FRAME 4.
// CHECK-NEXT: 0010: PARAMS 4
// CHECK-NEXT: 0013: FRAME 4
// CHECK-NEXT: 0016: LDLOCB 12
// CHECK-NEXT: 0018: STLOCB -4
// CHECK-NEXT: 001A: RET
proc q(integer n)
  integer held
  held = n
end

string s[10] = 'x'
proc Main()
  p(1, s, 2)
  q(3)
end
