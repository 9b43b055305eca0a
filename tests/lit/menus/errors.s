// Menu errors that let the compilation go on: a menu without a selectable entry (only
// dividers, or none at all), options that are unknown or not allowed in the construct (their
// values are read past), an entry text that is not constant (the entries end there), and an
// entry text that does not fit its length byte. A menu wider than 200 columns draws note 4.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 2
// RUN: FileCheck --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: test ! -f %t/a.mac
string s[5] = 'x'
menu Dividers()
// CHECK: Error 2220 ([[@LINE-1]],1) No selectable menu options defined
  '', , divide
  '-', , skip
end
menu Empty()
// CHECK: Error 2220 ([[@LINE-1]],1) No selectable menu options defined
end
menu Options()
  height = 3
// CHECK: Error 2207 ([[@LINE-1]],3) Unknown menu option 'height'
  bogus = 1 + 2
// CHECK: Error 2207 ([[@LINE-1]],3) Unknown menu option 'bogus'
  title = 'T'
  'a', BegFile()
  s
// CHECK: Error 2212 ([[@LINE-1]],3) constant string required
end
menubar Bar()
  title = 'x'
// CHECK: Error 2207 ([[@LINE-1]],3) Unknown menu option 'title'
  command = BegFile()
// CHECK: Error 2207 ([[@LINE-1]],3) Unknown menu option 'command'
  '&A', Options
end
menu Wide()
// CHECK: Note 0004 ([[@LINE-1]],1) Menu width may exceed screen width
  'x' [ 1 : 200 ]
end
menu Long()
  'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'
// CHECK: Error 2329 ([[@LINE-1]],3) invalid string length
end
