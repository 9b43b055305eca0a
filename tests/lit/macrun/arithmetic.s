// Integer arithmetic computed at run time next to the same expressions folded by the
// compiler: both must give the values the operators define (32-bit wrap, division toward
// zero, remainder with the sign of the dividend, shift counts of 32 and more shifting
// nothing, a negative count using its low five bits).
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s < %t/out.txt

proc Main()
  integer a, b, z, one, big, c, d
  a = 7
  b = -2
  z = 0
  one = 1
  big = 2147483647

  // CHECK: fold 14 20 3 -3 -1 1
  Message('fold ', 2 + 3 * 4, ' ', (2 + 3) * 4, ' ', 10 - 4 - 3, ' ', -7 / 2, ' ', -7 mod 2, ' ', 7 mod -2)
  // CHECK-NEXT: run -14 -3 1 -3 -1 5 9
  Message('run ', a * b, ' ', a / b, ' ', a mod b, ' ', -a / 2, ' ', -a mod 2, ' ', a + b, ' ', a - b)
  // CHECK-NEXT: wrap -2147483648 -2147483648 -2147483647
  Message('wrap ', 2147483647 + 1, ' ', big + 1, ' ', -big)

  // CHECK-NEXT: shift -2147483648 1 1 -4 -2147483648
  Message('shift ', 1 shl 31, ' ', 1 shl 32, ' ', 1 shl 0, ' ', -8 shr 1, ' ', 1 shl -1)
  c = 31
  d = 32
  // CHECK-NEXT: shift -2147483648 1 -4 -2147483648 1073741824 1
  Message('shift ', one shl c, ' ', one shl d, ' ', -8 shr one, ' ', one shl (b + 1), ' ', one shl b, ' ',
          one shl (d + 1) shr d)

  // CHECK-NEXT: bits 3 15 2 -8 -8
  Message('bits ', a & 3, ' ', a | 8, ' ', a ^ 5, ' ', ~a, ' ', ~7)
  // CHECK-NEXT: compare 1 0 1 0 1 1 0
  Message('compare ', a > b, ' ', a < b, ' ', a >= 7, ' ', a <= 6, ' ', a == 7, ' ', b <> 7, ' ', b == 7)
  // CHECK-NEXT: minmax -2 7 2 5 7
  Message('minmax ', min(a, b), ' ', max(a, b), ' ', abs(b), ' ', abs(-5), ' ', abs(a))

  // The value of `and` and `or` is the last operand evaluated; an assignment and a further
  // operator turn it into a truth value, a print item shows it as it is.
  // CHECK-NEXT: andor 7 8 2 -2 0 -2 0 1
  c = (z and 1) + a
  d = a and b
  Message('andor ', c, ' ', (a and 1) + a, ' ', (a and 5) + 1, ' ', a and b, ' ', z and b, ' ', z or b, ' ',
          z or z, ' ', d)
  // CHECK-NEXT: truth 1 0 1 0 1
  c = a <> 0
  d = a == 0
  Message('truth ', c, ' ', d, ' ', z == 0, ' ', not a, ' ', not z)
  // CHECK-NEXT: iif 10 20 x
  Message('iif ', iif(a > 5, 10, 20), ' ', iif(b > 5, 10, 20), ' ', iif(a, 'x', 'y'))
  // CHECK-NEXT: compound 12 9 -1
  a += 5
  c = a
  a -= 3
  b += one
  Message('compound ', c, ' ', a, ' ', b)
end
