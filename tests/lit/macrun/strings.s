// Strings built at run time: concatenation through temporaries, the three substring forms
// read and assigned, cuts to the declared length, comparisons, conversions, formatted
// items, and the string commands, each checked against a value worked out by hand.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s --match-full-lines --strict-whitespace < %t/out.txt

string glob[12] = 'global'

proc Main()
  integer i, n
  string s[40], t[40], short[3]

  // CHECK:join [abcd] [abcd-abcd!] [global+abcd] [6 11]
  s = 'ab' + 'cd'
  t = s + '-' + s + '!'
  glob = glob + '+' + s
  Message('join [', s, '] [', t, '] [', glob, '] [', length('global'), ' ', length(glob), ']')

  // CHECK-NEXT:cut [abc] [abc] [3]
  short = 'abcdef'
  t = short
  short = short + 'zz'
  Message('cut [', t, '] [', short, '] [', length(short), ']')

  // s[0:3] has constant indices, one not positive: the compiler gives it a temporary of
  // size 0.
  // CHECK-NEXT:read [b] [bcd] [bcd] [cde] [ef] [] [] [cd] [ab]
  s = 'abcdef'
  i = 3
  n = 2
  Message('read [', s[2], '] [', s[2:3], '] [', s[2..4], '] [', s[i:i], '] [', s[5:10], '] [', s[0:3], '] [',
          s[7:2], '] [', s[i..i + 1], '] [', s[i - 3:i], ']')

  // CHECK-NEXT:write [aXcdef] [ayzef] [aQQQef] [aQQQef   Z] [XYb] [XYb]
  s = 'abcdef'
  s[2] = 'X'
  Write('write [', s, '] [')
  s[2:3] = 'yz'
  Write(s, '] [')
  s[n..n + 1] = 'QQQ'
  Write(s, '] [')
  s[10] = 'Z'
  Write(s, '] [')
  short = 'abc'
  short[1:1] = 'XY'
  Write(short, '] [')
  short[1000000000] = 'x'
  WriteLine(short, ']')

  // CHECK-NEXT:compare 1 1 0 1 1 0 1 1
  s = 'abc'
  t = 'abd'
  Message('compare ', s < t, ' ', 'ab' < s, ' ', s > t, ' ', s <= 'abc', ' ', s == 'abc', ' ', s <> 'abc',
          ' ', t >= s, ' ', s[1] == 'a')

  // A character known only at run time on the left of a string comparison.
  // CHECK-NEXT:char-compare 0 1 0 1 1
  i = 98
  Message('char-compare ', chr(i) < 'abc', ' ', chr(i - 1) < 'abc', ' ', chr(i) == 'bb', ' ', chr(i) <> 'bb',
          ' ', chr(i) >= 'b')

  // CHECK-NEXT:convert 97 [c] [xc] 3
  i = 99
  t = 'x' + chr(i)
  Message('convert ', asc(s), ' [', chr(i), '] [', t, '] ', length(t + 'y'))

  // CHECK-NEXT:str [42] [-255] [ff] [ffffffff] [1010] [z]
  i = -1
  Message('str [', str(42), '] [', str(-255), '] [', str(255, 16), '] [', str(i, 16), '] [', str(10, 2),
          '] [', str(35, 36), ']')

  // CHECK-NEXT:format [   42] [42   ] [00042] [00ff] [  ab] [ab..] [-7] [n=5!]
  i = 42
  t = Format('n=', 5, '!')
  Message('format [', i:5, '] [', i:-5, '] [', i:5:'0', '] [', 255:4:'0':16, '] [', 'ab':4, '] [',
          'ab':-4:'.', '] [', -7:1, '] [', t, ']')

  // CHECK-NEXT:substr [bcd] [cdef] [ABC] [abc] [x] [he] [llo] 1 0 1
  s = 'abcdef'
  Message('substr [', SubStr(s, 2, 3), '] [', SubStr(s, 3), '] [', Upper('abc'), '] [', Lower('ABC'), '] [',
          Trim('  x  '), '] [', LeftStr('hello', 2), '] [', RightStr('hello', 3), '] ', isDigit('5'), ' ',
          isDigit('x'), ' ', isWord('_'))

  // The run-time forms give what the compiler gives for the same constants.
  // CHECK-NEXT:sets 32 1 1 1 1 1 1 1
  s = 'a-z'
  t = chrset(s)
  i = 0x241
  n = 0
  Message('sets ', length(t), ' ', t == chrset('a-z'), ' ', chrset(s + '0-9') == chrset('a-z0-9'), ' ',
          ChrSet('~0-9') == chrset('~0-9'), ' ', keyname(i) == keyname(0x241), ' ',
          KeyName(i) == keyname(0x241), ' ', keyname(n) == '', ' ', length(keyname(i)) > 0)
end
