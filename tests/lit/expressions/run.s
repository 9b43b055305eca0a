// Run under macrun: values that depend on code shapes the compiler must get right. After
// an and/or value whose right operand is 0 or 1, the jump from the left operand lands on
// the push or on the + itself, so neither may have been fused with the literal; a set's
// 32-character temporary is not appended to, so the locals above it keep their values
// (y lies right above it).
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s < %t/out.txt

proc Main()
  string s[40] = 'abc', t[40] = 'xyz'
  integer a = 0, x = 5, y
  // CHECK: join 5 5 5
  y = (a > 0 and 1) + x
  Message('join ', y, ' ', x + (a > 0 and 1), ' ', x - (a < 0 or 0))
  a = 1
  // CHECK-NEXT: join 6 6 5
  y = (a > 0 and 1) + x
  Message('join ', y, ' ', x + (a > 0 and 1), ' ', x - (a < 0 or 0))
  // CHECK-NEXT: set 36 6
  t = chrset(s) + 'tail'
  Message('set ', length(t), ' ', y)
end
