// Unused-symbol diagnostics: locals at the end of their procedure, globals after the whole
// source, each list in declaration order; constants, public procedures and the special
// units are never reported.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck %s --implicit-check-not=Note < %t/out

constant Limit = 3
integer counter

proc helper()
  integer assignedOnly, untouched
  assignedOnly = 1
end
// CHECK: Note    0002  ([[@LINE-3]],11)     'assignedOnly' is assigned a value but never used
// CHECK-NEXT: Note    0001  ([[@LINE-4]],25)     'untouched' declared but never used
// CHECK: Note    0002  ([[@LINE-8]],9)      'counter' is assigned a value but never used
// CHECK-NEXT: Note    0001  ([[@LINE-7]],6)      'helper' declared but never used

public proc Exported()
end

proc Main()
end
