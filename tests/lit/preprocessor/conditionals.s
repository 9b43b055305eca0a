// Conditional directives choose what is compiled. A skipped branch is still read token
// by token, but nothing in it is reported, declared, included or compiled; nested
// conditionals inside it are skipped whole, with their #else parts.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s
// RUN: %kv32 -q %t/a.s > %t/out; test $? -eq 0
// RUN: FileCheck --check-prefix=DIAG %s --implicit-check-not=Error --implicit-check-not=Warning --implicit-check-not=Note < %t/out
// RUN: %macdump %t/a.mac | FileCheck %s --implicit-check-not=LDLITSTR
// DIAG: File: {{.*}}a.s....{{$}}
// DIAG-NEXT: Writing output to file

#define ONE 1
#define THREE ONE + 2

// Only looked at by #ifdef, which counts as a use: no unused-symbol note at the end.
integer probed
#ifdef probed
#endif

// CHECK-LABEL: {{^}}code:
// CHECK: LDLITSTR "ifdef-true"
// CHECK: LDLITSTR "ifndef-else"
// CHECK: LDLITSTR "if0-else"
// CHECK: LDLITSTR "outer-else"
// CHECK: LDLITSTR "part2"
// CHECK: LDLITSTR "defined"
// CHECK: LDLITSTR "three"
// CHECK: LDLITSTR "not-defined"
// CHECK: LDLITSTR "unknown-constant-is-0"
// CHECK: LDLITSTR "in-if"
proc Main()
#ifdef ONE
  Message('ifdef-true')
#else
  Message('ifdef-else')
#endif
#ifndef ONE
  Message('ifndef-true')
#else
  Message('ifndef-else')
#endif

#if 0
  Message('if0')
  12abc 0x 1e5 $ % ` \ 'an unterminated string
  "another one
  _NOSUCH_ @ ?
  #include 'missing.s'
  # include 'missing.s'
  #define ONE 2
  #error 'not reached'
  #warning Bogus 1
  #message 'skipped'
  #ifexist ['missing.s'] #endif
#else
  Message('if0-else')
#endif

#ifdef NOSUCH
  #if 1
    Message('nested-if')
  #else
    Message('nested-else')
  #endif
  #ifndef NOSUCH
    Message('nested-ifndef')
  #else
  #endif
#else
  Message('outer-else')
#endif

  // The second #else opens a branch of its own that runs to the #endif: part three is
  // skipped and nothing is reported.
#if 0
  Message('part1')
#else
  Message('part2')
#else
  Message('part3')
#endif

#if defined(ONE)
  Message('defined')
#endif
#if ONE > 2
  Message('one')
#endif
#if THREE > 2
  Message('three')
#endif
#if DEFINED(NOSUCH)
  Message('nosuch')
#endif
#if not defined(NOSUCH) and ONE == 1
  Message('not-defined')
#endif
  // Lexical reports are off in a condition: an unknown _NAME_ is 0 without error 203.
#if _NOSUCH_
  Message('unknown-constant')
#else
  Message('unknown-constant-is-0')
#endif

  // Directives among statements.
  if (ONE)
#ifdef ONE
    Message('in-if')
#endif
  endif
end

// Outside a condition, defined is an ordinary identifier.
integer proc plain()
  integer defined
  defined = 4
  return (defined)
end

// A register member written as register.member counts as declared.
// CHECK: LDLITSTR "member"
#warning AssignedButNeverUsed 0
proc members()
  register regs
#ifdef regs.ax
  Message('member')
#endif
#ifdef regs.nosuch
  Message('no-member')
#endif
#ifndef regs.bx
  Message('no-bx')
#endif
end
#warning AssignedButNeverUsed 1

public proc UseAll()
  plain()
  members()
end
