// Command maps: handler slots (code of a command, closed by RET, framed like a unit), the
// constant flags slot, the keydef slot (a word that receives the key set's offset), and
// entries whose blocks are valued like key assignments: one one-byte command or the call
// of a placed procedure leave no code. The record follows the code: entry count, the
// seven slots (0xFFFF where none is given, flags 0), the entries' command codes, then
// their values. A command map without entries is 16 bytes.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q -m %t/a.s > %t/out.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out.txt
// RUN: od -An -tx1 -v -j99 %t/a.mac | FileCheck --check-prefix=CODE %s
// RUN: sed -e 's/\r$//' %t/a.map | FileCheck --check-prefix=MAP %s

// DIAG: File: {{.*}}a.s..
proc Handler()
end
keydef Keys
  <F1> BegFile()
end
cmdmap Empty
// DIAG: Note 0001 ([[@LINE-1]],8) 'Empty' declared but never used
end
cmdmap Map
// DIAG: Note 0001 ([[@LINE-1]],8) 'Map' declared but never used
  default = Handler()
  flags = 3 + 4
  keydef = Keys
  #if 1
  startup = Message('s')
  #endif
  [BegFile] EndFile()
  [EndFile]
    Message('e')
  [Left] Handler()
end Map

// The key-definition block is 2 + 8 + 13 bytes, the publics block 26: the code starts at
// 50 + 49. Handler's RET at 0; Empty's record at 1; Map's default handler (CALL 0, RET) at
// 0x11, its keydef word at 0x15 (Keys at 10), its startup handler at 0x17; the block of
// [EndFile] at 0x1E; Map's record at 0x25.
// CODE:      97 00 00 ff ff ff ff ff ff ff ff ff ff 00 00 ff
// CODE-NEXT: ff 99 00 00 97 0a 00 ba 01 00 73 f8 4e 97 ba 01
// CODE-NEXT: 00 65 f8 4e 97 03 00 11 00 ff ff ff ff 17 00 ff
// CODE-NEXT: ff 07 00 15 00 17 4c 09 4c 00 1e 01 00 01

// The map lists the command maps with their bytes (Map: from its first handler to the end
// of its record) and the key sets; the key assignment's block counts towards the
// procedures' total although it left no code.
// MAP:      Proc: Handler 1 0
// MAP-NEXT: CmdMap: Empty 16 0
// MAP-NEXT: CmdMap: Map 45 0
// MAP-NEXT: KeyDef: unnamed 10 0
// MAP-NEXT: KeyDef: Keys 13 0
// MAP:      Proc: 3
