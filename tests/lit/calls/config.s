// Query, Toggle and Set of configuration variables: integer and boolean slots, string
// numbers, function forms (read-only ones by their code, settable ones queried with
// code + 1), and a string queried inside an argument list, which needs a temporary.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/out; test $? -eq 1
// RUN: FileCheck --check-prefix=DIAG --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note %s < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s

// CHECK-LABEL: {{^}}code:
// CHECK-NEXT: 0000: FRAME 283
proc Main()
  integer n = 0
  string s[20] = ''
  // CHECK: CFGINT 158
  // CHECK-NEXT: STLOCB -4
  n = Query(TabWidth)
  // CHECK-NEXT: CFGINT 1
  // CHECK-NEXT: STLOCB -4
  n = Query(TextAttr)
  // Four names share slot 19.
  // CHECK-NEXT: CFGINT 19
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: CFGINT 19
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: CFGINT 19
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: LDLITBYTE 7
  // CHECK-NEXT: SETCFGINT 19
  n = Query(HelpReplaceAttr)
  n = Query(HelpSubTopicAttr)
  n = query(helptextattr)
  Set(HelpTopicAttr, 7)
  // Booleans: slots too, and Toggle.
  // CHECK-NEXT: CFGINT 152
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: TOGGLECFG 152
  // CHECK-NEXT: TOGGLECFG 155
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: SETCFGINT 152
  n = Query(Insert)
  Toggle(Insert)
  n = Toggle(ShowEofMarker)
  Set(Insert, 1)
  // CHECK-NEXT: LDLOCB -4
  // CHECK-NEXT: INC
  // CHECK-NEXT: SETCFGINT 158
  Set(TabWidth, n + 1)
  // Refused only by Set, or only in the configuration section.
  // CHECK-NEXT: CFGINT 175
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: CFGINT 193
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: CFGINT 181
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: SETCFGINT 181
  n = Query(MouseEnabled)
  n = Query(CodePage)
  n = Query(Break)
  Set(Break, 0)
  // Function forms.
  // CHECK-NEXT: CMD 306{{$}}
  // CHECK-NEXT: STLOCB -4
  n = Query(ScreenCols)
  // CHECK-NEXT: CMD 317{{$}}
  // CHECK-NEXT: STLOCB -4
  // CHECK-NEXT: LDONE
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: CMD 316{{$}}
  n = Query(Marking)
  Set(Marking, 1)
  // CHECK-NEXT: CMD 963{{$}}
  // CHECK-NEXT: STLOCB -4
  n = Query(StartupVideoMode)
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CMD 941{{$}}
  // CHECK-NEXT: STSTR 20
  s = Query(UIFilename)
  // Strings: as a statement or operand the string is used where it is.
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CFGSTR 0
  // CHECK-NEXT: STSTR 20
  // CHECK-NEXT: CFGSTR 23
  s = Query(HelpFile)
  Query(FontName)
  // Inside an argument list it is copied into a temporary first.
  // CHECK-NEXT: LDLADDR -283
  // CHECK-NEXT: PUSH
  // CHECK-NEXT: CFGSTR 20
  // CHECK-NEXT: STSTR 255
  // CHECK-NEXT: PUSHSTR
  // CHECK-NEXT: LDZERO
  // CHECK-NEXT: PUSHLONG
  // CHECK-NEXT: CMD 331 AddLine+
  AddLine(Query(BackupExt))
  // Print-like items are no argument list.
  // CHECK-NEXT: CFGSTR 0
  // CHECK-NEXT: CMD 334 Message
  Message(Query(HelpFile))
  // CHECK-NEXT: LDLITSTR ".old"
  // CHECK-NEXT: SETCFGSTR 20
  // CHECK-NEXT: LDLADDR -26
  // CHECK-NEXT: SETCFGSTR 11
  Set(BackupExt, '.old')
  Set(FindOptions, s)
  // A variable the editor no longer uses is still compiled: it has no slot, and the
  // byte 255 stands for that.
  // DIAG: Warning 1108  ([[@LINE+3]],13)    'EliminateSnow' not used in the Win32 version. {{$}}
  // CHECK-NEXT: CFGINT 255
  // CHECK-NEXT: STLOCB -4
  n = Query(EliminateSnow)
  // A truth value in a condition.
  // CHECK-NEXT: CFGINT 152
  // CHECK-NEXT: JZS
  if Query(Insert)
    Message(n)
  endif
end
