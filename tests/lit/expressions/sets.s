// Constant character and tab sets are 32-byte texts, bit c mod 8 of byte c div 8 for the
// character code c. As initial values of global strings they land in the code image
// (length word 32, then the set); the code section starts at file offset 54.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: %macdump %t/a.mac --hex 54 88 | FileCheck %s --check-prefix=RANGE
// RUN: %macdump %t/a.mac --hex 88 122 | FileCheck %s --check-prefix=NEGATED
// RUN: %macdump %t/a.mac --hex 122 156 | FileCheck %s --check-prefix=DASH
// RUN: %macdump %t/a.mac --hex 156 190 | FileCheck %s --check-prefix=ESCAPES
// RUN: %macdump %t/a.mac --hex 190 224 | FileCheck %s --check-prefix=BLANK
// RUN: %macdump %t/a.mac --hex 224 258 | FileCheck %s --check-prefix=TABS

// Bits 97 to 122.
// RANGE:      0x0036: 20 00 00 00 00 00 00 00 00 00 00 00 00 00 FE FF
// RANGE-NEXT: 0x0046: FF 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// RANGE-NEXT: 0x0056: 00 00
string range[] = chrset('a-z')

// Every bit but 48 to 57.
// NEGATED:      0x0058: 20 00 FF FF FF FF FF FF 00 FC FF FF FF FF FF FF
// NEGATED-NEXT: 0x0068: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF
// NEGATED-NEXT: 0x0078: FF FF
string negated[] = chrset('~0-9')

// A "-" at the end is a character: bits 97 and 45.
// DASH:      0x007A: 20 00 00 00 00 00 00 20 00 00 00 00 00 00 02 00
// DASH-NEXT: 0x008A: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// DASH-NEXT: 0x009A: 00 00
string dash[] = chrset('a-')

// Escapes: hexadecimal 41, decimal 066, octal 103 (65 to 67), tab (9), and an escaped
// letter without a meaning of its own (Q, 81).
// ESCAPES:      0x009C: 20 00 00 02 00 00 00 00 00 00 0E 00 02 00 00 00
// ESCAPES-NEXT: 0x00AC: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// ESCAPES-NEXT: 0x00BC: 00 00
string escapes[] = chrset('\x41\d066\o103\t\Q')

// A numeric escape counts a leading blank among its characters: \d 32 is the blank.
// BLANK:      0x00BE: 20 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00
// BLANK-NEXT: 0x00CE: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// BLANK-NEXT: 0x00DE: 00 00
string blank[] = chrset('\d 32')

// Tab stops 1, 9 and 17.
// TABS:      0x00E0: 20 00 02 02 02 00 00 00 00 00 00 00 00 00 00 00
// TABS-NEXT: 0x00F0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
// TABS-NEXT: 0x0100: 00 00
string tabs[] = tabset('1 9 17')
