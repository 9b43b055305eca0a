// Every binary block is reported as not supported, whatever it holds (an empty one too),
// and is compiled all the same: the errors inside it and after it are still found, its
// routines can be called, and no output file is written. Routines and variables of a
// block draw no unused notes. A routine declared forward before is declared again (217).
// The map file lists each block with no name and the bytes from its start: two numbers
// and the storage of a variable (6), then none.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q -m %t/a.s > %t/out; test $? -eq 2
// RUN: FileCheck --check-prefix=MAP %s < %t/a.map
// MAP: Binary:                                          6       0
// MAP-NEXT: Binary:                                          0       0
// RUN: FileCheck %s < %t/out --implicit-check-not=Note --implicit-check-not=Warning --implicit-check-not=Error
// RUN: test ! -f %t/a.mac
integer n = 3
forward proc Ahead()
binary
// CHECK: Error   2227  ([[@LINE-1]],1)      'Binary' not supported in the Win32 version.
  proc pascal Beep(integer hz : word)
  0x55 0xC3
  integer proc Sum(integer a : strref, string s : strptrref) : 2
// CHECK: Error   2230  ([[@LINE-1]],32)     Incompatible modifier 'strref'
// CHECK: Error   2230  ([[@LINE-2]],51)     Incompatible modifier 'strptrref'
  proc Ahead()
// CHECK: Error   2217  ([[@LINE-1]],8)      Error in redeclaration of 'Ahead'
  proc Late() : n
// CHECK: Error   2211  ([[@LINE-1]],17)     constant expression expected
  integer scratch
end
binary end
// CHECK: Error   2227  ([[@LINE-1]],1)      'Binary' not supported in the Win32 version.
proc Main()
  Beep(440)
  n = Sum(1, 'x')
  Late()
end
helpdef After
  'a'
  str(n)
// CHECK: Error   2212  ([[@LINE-1]],3)      constant string required
end
// CHECK: Note    0001  ([[@LINE-5]],9)      'After' declared but never used
