// With a configuration section the file starts with the configuration image, which records
// the offset of the key set named PromptKeys (any case) in the key-definition block: here
// the third set, after the 8-byte default set and the 8-byte set Other, at 2 + 8 + 8.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out.txt; test $? -eq 0
// RUN: %macdump %t/a.mac | FileCheck %s
// CHECK: PromptKeys: 18
// CHECK: set 3 at 18: size 13 named
config
endconfig
keydef Other
end
keydef PROMPTKEYS
  <F1> BegFile()
end
proc Main()
  Disable(Other)
end
