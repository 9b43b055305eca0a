// A key block that becomes a plain command value is removed from the code; its line record
// goes with it, so no record points into the code that follows.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q -v %t/a.s > %t/out.txt; test $? -eq 0
// RUN: python3 %S/Inputs/debugdump.py %t/a.mac | FileCheck %s
// CHECK:      [20] |   1   0   0   2   1|
// CHECK:      [10] | 1   0   b|
// CHECK-NEXT: [10] | 1   0   c|
// CHECK-NOT:  [10]

proc Main()
end

<F1> BegFile()
