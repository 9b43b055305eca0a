// The help definition named KeyAssignments (in any case) is the key-assignment help: with a
// configuration section, offset 50 of the configuration image at the head of the file holds
// the code position of its lines, right after its title. Other comes first and takes 11
// bytes (record and empty title, no lines); KeyAssignments' record and the counted title
// "ab" follow, so its lines start at 11 + 10 + 3 = 24. The file starts with the image and
// no publics block; its code begins at 4003.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: od -An -tx1 -v -j 50 -N 4 %t/a.mac | FileCheck %s
// RUN: od -An -tx1 -v -j 4003 -N 24 %t/a.mac | FileCheck %s --check-prefix=CODE
// CHECK: 18 00 00 00
// CODE: 00 c0 00 00 00 00 00 00 00 00 00 00 c0 00 01 01
// CODE-NEXT: 00 00 00 00 00 02 61 62
config
  TabWidth = 3
endconfig
helpdef Other
end
helpdef keyASSIGNMENTS
  title = 'ab'
  'x'
end
proc Main()
  QuickHelp(Other)
end
