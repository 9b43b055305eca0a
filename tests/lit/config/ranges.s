// Range checks: booleans take 0..1, the slots 115 to 165 their own ranges (the maximum read
// as unsigned 16-bit), other integers any value. A value outside is error 223 at the value,
// followed by a line with the range and the value; the section goes on.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=min < %t/out
// RUN: test ! -f %t/a.mac

config
  TabWidth = 255
  TabWidth = 1
  // CHECK: Error   2223  ([[@LINE+2]],14)     Value out of range
  // CHECK-NEXT: min 1  max 255  actual 0
  TabWidth = 0
  // CHECK: Error   2223  ([[@LINE+2]],14)     Value out of range
  // CHECK-NEXT: min 1  max 255  actual 256
  TabWidth = 256
  Insert = 1
  // CHECK: Error   2223  ([[@LINE+2]],12)     Value out of range
  // CHECK-NEXT: min 0  max 1  actual 2
  Insert = 2
  MaxHistorySize = 65535
  // CHECK: Error   2223  ([[@LINE+2]],20)     Value out of range
  // CHECK-NEXT: min 0  max 65535  actual 65536
  MaxHistorySize = 65536
  // CHECK: Error   2223  ([[@LINE+2]],16)     Value out of range
  // CHECK-NEXT: min 0  max 32000  actual -1
  LeftMargin = -1
  PrintLineSpacing = 256
  // Slot 60 has no range.
  GuiStartupFlags = -5
  // CHECK: Error   2211  ([[@LINE+1]],21)     constant expression expected
  GuiStartupFlags = CurrLine()
  // CHECK: Error   2212  ([[@LINE+1]],14)     constant string required
  FontName = str(CurrLine())
endconfig
