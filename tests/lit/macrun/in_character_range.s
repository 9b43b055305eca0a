// XFAIL: *
// A character known only at run time tested with `in` against a range of longer strings:
// the test of the upper bound must compare strings, so the character has to become a
// one-character string there too. The compiler leaves the conversion code of the bound's
// comparison in place with nothing on the stack for it and then compares the bare character
// code as a string, so the run stops with a stack underflow. Expected: 1 0 1.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt 2>&1; test $? -eq 0
// RUN: FileCheck %s --match-full-lines < %t/out.txt
// CHECK: 1 0 1

proc Main()
  integer i, b, c, d
  i = 98
  b = chr(i) in 'aa'..'bz'
  c = chr(i + 1) in 'aa'..'bz'
  d = chr(i) in 'ab'..'b'
  Message(b, ' ', c, ' ', d)
end
