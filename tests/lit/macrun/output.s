// What the output commands write, compared byte for byte: Write without a line end,
// WriteLine with and without items, Message and Warn one line each, ";" standing for a
// blank item.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: printf 'ab c\nx3\nm 3\nw\n1\nt \n-\n' > %t/expected.txt
// RUN: cmp %t/out.txt %t/expected.txt

proc Main()
  integer n
  n = 3
  Write('a')
  Write('b'; 'c')
  WriteLine()
  WriteLine('x', n)
  Message('m'; n)
  n = Warn('w')
  WriteLine(n)
  WriteLine('t';)
  Write('-')
  WriteLine()
end
