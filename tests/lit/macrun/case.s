// case with value lists, ranges, strings, characters and the otherwise path, and the in
// operator with values and ranges, run over a table of selectors.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s --match-full-lines < %t/out.txt

// CHECK: -1 other
// CHECK-NEXT: 0 zero
// CHECK-NEXT: 1 one-or-3..5
// CHECK-NEXT: 2 two
// CHECK-NEXT: 3 one-or-3..5
// CHECK-NEXT: 5 one-or-3..5
// CHECK-NEXT: 6 other
// CHECK-NEXT: 9 8..10
// CHECK-NEXT: 10 8..10
// CHECK-NEXT: 11 other
string proc Kind(integer n)
  case n
    when 0
      return('zero')
    when 1, 3..5
      return('one-or-3..5')
    when 2
      return('two')
    when 8..10
      return('8..10')
  endcase
  return('other')
end

// CHECK-NEXT: apple fruit
// CHECK-NEXT: kiwi fruit
// CHECK-NEXT: leek a..m
// CHECK-NEXT: zebra none
// CHECK-NEXT: b letter
// CHECK-NEXT: B none
string proc Word(string w)
  string k[10]
  case w
    when 'apple', 'kiwi'
      k = 'fruit'
    when 'a'..'m'
      k = 'a..m'
    otherwise
      k = 'none'
  endcase
  return(k)
end

string proc Letter(string w)
  case w[1]
    when 'a'..'z'
      return('letter')
  endcase
  return('none')
end

// A when that matches nothing and has no otherwise falls through to the end.
// CHECK-NEXT: fallthrough 5
// CHECK-NEXT: in 0 1 1 0 1 1 1 0 0
// CHECK-NEXT: in-string 1 0
// A character known only at run time against a range of longer strings compares as a
// one-character string at both bounds.
// CHECK-NEXT: in-character 1 0 1
proc Main()
  integer i, x
  Message(-1, ' ', Kind(-1))
  Message(0, ' ', Kind(0))
  Message(1, ' ', Kind(1))
  Message(2, ' ', Kind(2))
  Message(3, ' ', Kind(3))
  Message(5, ' ', Kind(5))
  Message(6, ' ', Kind(6))
  Message(9, ' ', Kind(9))
  Message(10, ' ', Kind(10))
  Message(11, ' ', Kind(11))
  Message('apple ', Word('apple'))
  Message('kiwi ', Word('kiwi'))
  Message('leek ', Word('leek'))
  Message('zebra ', Word('zebra'))
  Message('b ', Letter('b'))
  Message('B ', Letter('B'))
  x = 5
  case x
    when 1
      x = 100
  endcase
  Message('fallthrough ', x)
  Write('in')
  for i = 1 to 9
    x = i in 2, 3, 5..7
    Write(' ', x)
  endfor
  WriteLine()
  x = 'kiwi' in 'apple', 'kiwi'
  i = 'z' in 'a'..'c'
  Message('in-string ', x, ' ', i)
  i = 98
  x = chr(i) in 'aa'..'bz'
  Write('in-character ', x)
  x = chr(i + 1) in 'aa'..'bz'
  Write(' ', x)
  x = chr(i) in 'ab'..'b'
  WriteLine(' ', x)
end
