// Publics whose names are prefixes of one another: a name that is a prefix of another
// comes first, whichever was declared first and whatever the letter case. Names compare
// folded to upper case, so "_" (0x5F) sorts after every letter. The block holds the header
// and name length + 14 bytes per entry: 4 + 22 + 16 + 17 + 18 + 20 + 18 = 115.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// CHECK:      publics: 6 entries, 115 bytes
// CHECK-NEXT: "++main++" address 0xFFFF flags 1
// CHECK-NEXT: "Fo" address 0x0003 flags 0
// CHECK-NEXT: "foo" address 0x0001 flags 0
// CHECK-NEXT: "FOOB" address 0x0002 flags 2
// CHECK-NEXT: "FooBar" address 0x0000 flags 0
// CHECK-NEXT: "Foo_" address 0x0004 flags 0
// CHECK-NEXT: code:
public proc FooBar()
end
public proc foo()
end
protected proc FOOB()
end
public proc Fo()
end
public proc Foo_()
end
