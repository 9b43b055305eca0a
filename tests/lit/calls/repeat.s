// The repeat count of a command without argument list: a small constant count is unrolled
// when that is shorter than the loop (count, PUSH, code, REPEAT back to the code); a count
// known only at run time is guarded by JZS, which skips the loop for 0.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s
// DIAG: File:

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: FRAME 4
// CHECK-NEXT: 0003: LDLITBYTE 2
// CHECK-NEXT: 0005: STLOCB -4
proc Main()
  integer n = 2
  // CHECK-NEXT: 0007: CMD 36 BackSpace
  BackSpace()
  // 3 bytes against the 6 of the loop.
  // CHECK-NEXT: 0008: CMD 36 BackSpace
  // CHECK-NEXT: 0009: CMD 36 BackSpace
  // CHECK-NEXT: 000A: CMD 36 BackSpace
  BackSpace(3)
  // 5 bytes are still fewer than 6; 6 bytes are not.
  // CHECK-NEXT: 000B: CMD 36 BackSpace
  // CHECK-NEXT: 000C: CMD 36 BackSpace
  // CHECK-NEXT: 000D: CMD 36 BackSpace
  // CHECK-NEXT: 000E: CMD 36 BackSpace
  // CHECK-NEXT: 000F: CMD 36 BackSpace
  BackSpace(5)
  // CHECK-NEXT: 0010: LDLITBYTE 6
  // CHECK-NEXT: 0012: PUSH
  // CHECK-NEXT: 0013: CMD 36 BackSpace
  // CHECK-NEXT: 0014: REPEAT -> 0x0013
  BackSpace(6)
  // The loop of 1 would be PUSHONE, code, REPEAT; the count 0 emits nothing at all.
  // CHECK-NEXT: 0016: CMD 36 BackSpace
  BackSpace(1)
  BackSpace(0)
  // CHECK-NEXT: 0017: LDLITBYTE 10
  // CHECK-NEXT: 0019: PUSH
  // CHECK-NEXT: 001A: CMD 36 BackSpace
  // CHECK-NEXT: 001B: REPEAT -> 0x001A
  BackSpace(10)
  // A folded constant counts as a constant.
  // CHECK-NEXT: 001D: CMD 36 BackSpace
  // CHECK-NEXT: 001E: CMD 36 BackSpace
  BackSpace(3 - 1)
  // Counts outside 0..255 keep the loop.
  // CHECK-NEXT: 001F: LDLITBYTE -1
  // CHECK-NEXT: 0021: PUSH
  // CHECK-NEXT: 0022: CMD 36 BackSpace
  // CHECK-NEXT: 0023: REPEAT -> 0x0022
  BackSpace(-1)
  // CHECK-NEXT: 0025: LDLITINT 256
  // CHECK-NEXT: 0028: PUSH
  // CHECK-NEXT: 0029: CMD 36 BackSpace
  // CHECK-NEXT: 002A: REPEAT -> 0x0029
  BackSpace(256)
  // A variable count: JZS to the end of the loop.
  // CHECK-NEXT: 002C: LDLOCB -4
  // CHECK-NEXT: 002E: JZS -> 0x0034
  // CHECK-NEXT: 0030: PUSH
  // CHECK-NEXT: 0031: CMD 36 BackSpace
  // CHECK-NEXT: 0032: REPEAT -> 0x0031
  BackSpace(n)
  // CHECK-NEXT: 0034: LDLOCB -4
  // CHECK-NEXT: 0036: PUSH
  // CHECK-NEXT: 0037: LDLITBYTE 2
  // CHECK-NEXT: 0039: MUL
  // CHECK-NEXT: 003A: JZS -> 0x[[END:[0-9A-F]+]]
  // CHECK-NEXT: 003C: PUSH
  // CHECK-NEXT: 003D: CMD {{[0-9]+}} Up{{$}}
  // CHECK-NEXT: REPEAT -> 0x003D
  Up(n * 2)
  // CHECK-NEXT: [[END]]: RET
  // CHECK-EMPTY:
end
