// Public and protected procedures are listed in case-insensitive name order after
// "++main++", which carries 0xFFFF when there is no Main; protected ones have flag 2.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// CHECK: entry Main: -1
// CHECK: publics: 4 entries
// CHECK-NEXT: "++main++" address 0xFFFF flags 1
// CHECK-NEXT: "alpha" address 0x0001 flags 2
// CHECK-NEXT: "Beta" address 0x0002 flags 0
// CHECK-NEXT: "Zeta" address 0x0000 flags 0
public proc Zeta()
end
protected proc alpha()
end
public proc Beta()
end
