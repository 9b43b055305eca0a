// A key block that becomes a plain command value is removed from the code; its line record
// goes with it, so no record points into the code that follows.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q -v %t/a.s > %t/out.txt; test $? -eq 0
// RUN: %macdump --records %t/a.mac | FileCheck %s
// CHECK:      summary [20]: 1 procedures, 0 locals, 0 globals, 2 lines, 1 files
// CHECK:      line [10]: file 1, code 0x0000, line 11
// CHECK-NEXT: line [10]: file 1, code 0x0000, line 12
// CHECK-NOT:  line

proc Main()
end

<F1> BegFile()
