// Settings are evaluated at compile time and stored into the configuration image that
// heads the compiled file: integers as the low 16 bits of their slot (slot n at 3611 + 2n),
// strings as capacity, length, characters and NUL. Two sections in a row are compiled
// alike; a constant declared in a section serves the settings after it; directives work.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck %s --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning < %t/out
// RUN: %macdump %t/a.mac --hex 3927 3929 | FileCheck %s --check-prefix=TABWIDTH
// RUN: %macdump %t/a.mac --hex 3923 3925 | FileCheck %s --check-prefix=LINENUMBERS
// RUN: %macdump %t/a.mac --hex 3735 3737 | FileCheck %s --check-prefix=CONFLAGS
// RUN: %macdump %t/a.mac --hex 3853 3859 | FileCheck %s --check-prefix=MARGINS
// RUN: %macdump %t/a.mac --hex 3901 3903 | FileCheck %s --check-prefix=MOUSE
// RUN: %macdump %t/a.mac --hex 3757 3761 | FileCheck %s --check-prefix=VIDEO
// RUN: %macdump %t/a.mac --hex 3649 3651 | FileCheck %s --check-prefix=HELPATTR
// RUN: %macdump %t/a.mac --hex 3228 3237 | FileCheck %s --check-prefix=BACKUP
// RUN: %macdump %t/a.mac --hex 3537 3574 | FileCheck %s --check-prefix=FONT
// RUN: %macdump %t/a.mac --hex 2933 2946 | FileCheck %s --check-prefix=KBD
// RUN: %macdump %t/a.mac --hex 3003 3013 | FileCheck %s --check-prefix=EXT
// RUN: %macdump %t/a.mac --hex 3210 3219 | FileCheck %s --check-prefix=PRINT

config
  constant Tabs = 4, Wide
  // TABWIDTH: 0x0F57: 09 00
  TabWidth = Tabs * 2 + 1
  // LINENUMBERS: 0x0F53: 01 00
  ShowLineNumbers = True
  // No range: the low 16 bits are kept.
  // CONFLAGS: 0x0E97: 45 23
  ConFlags = 0x12345
  // LeftMargin (slot 121) and MaxHistorySize (slot 123) at their maximum; LineDrawType
  // between them keeps its default 1.
  // MARGINS: 0x0F0D: 00 7D 01 00 FF FF
  LeftMargin = 32000
  MaxHistorySize = 65535
#if Wide == 5
  // The four constants map to 0..3: column is 3.
  // MOUSE: 0x0F3D: 03 00
  MouseBlockType = _column_
#else
  MouseBlockType = _INCLUSIVE_
#endif
  // High 16 bits in slot 73, low 16 bits in slot 74.
  // VIDEO: 0x0EAD: 01 00 45 23
  StartupVideoMode = 74565
endconfig
config
  // Four variables share slot 19.
  // HELPATTR: 0x0E41: 1F 00
  HelpTextAttr = 0x1F
  // BACKUP: 0x0C9C: 20 00 04 00 2E 6F 6C 64 00
  BackupExt = '.old'
  // Forty characters: the first 32 are kept.
  // DIAG: Warning 1105  ([[@LINE+4]],14)     String truncated
  // FONT:      0x0DD1: 20 00 20 00 30 31 32 33 34 35 36 37 38 39 30 31
  // FONT-NEXT: 0x0DE1: 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37
  // FONT-NEXT: 0x0DF1: 38 39 30 31 00
  FontName = '0123456789012345678901234567890123456789'
  // Seven characters ending in a letter: a backslash is appended.
  // KBD: 0x0B75: 41 00 08 00 61 62 63 64 65 66 67 5C 00
  KbdPath = 'abcdefg'
  // A constant string expression, stored in lower case.
  // EXT: 0x0BBB: 80 00 05 00 75 69 20 73 69 00
  DefaultExt = 'UI S' + 'I'
  // Capacity 4, exactly full.
  // PRINT: 0x0C8A: 04 00 04 00 26 70 26 66 00
  PrintHeader = '&p&f'
  // DIAG: Warning 1108  ([[@LINE+1]],3)      'EliminateSnow' not used in the Win32 version.
  EliminateSnow = 1
endconfig

proc Main()
end
