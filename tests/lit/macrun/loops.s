// Every loop form runs with known results: while, loop, repeat, for (to, downto, by), do
// ... times, with break, continue and goto. A continue in for goes to the step and in
// do ... times to the count, so those loops still count right; a continue inside repeat
// goes to the enclosing loop. LongLoop's back jump is long; Main's first loop jumps back
// short, from its continue and from its end.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s < %t/out.txt
// RUN: %macrun %t/a.mac --proc LongLoop > %t/long.txt; test $? -eq 0
// RUN: FileCheck --check-prefix=LONG %s < %t/long.txt
// RUN: %macdump %t/a.mac | FileCheck --check-prefix=DUMP %s

// CHECK: while 5 13
// CHECK-NEXT: break 4
// CHECK-NEXT: loop 7 9
// CHECK-NEXT: repeat 3 8 -2
// CHECK-NEXT: for 8 23
// CHECK-NEXT: downto -2 22 4
// CHECK-NEXT: by 25 40
// CHECK-NEXT: empty 5 0
// CHECK-NEXT: times 4 4 0
// CHECK-NEXT: continue 5 6
// CHECK-NEXT: nested 6
// CHECK-NEXT: goto 3
// CHECK-NEXT: case 7 11
// CHECK-NEXT: long 3 390

// LONG: long 3 390

// DUMP: "LongLoop" address 0x[[ADDR:[0-9A-F]+]]
// DUMP: [[ADDR]]: FRAME
// DUMP: [[HEAD:[0-9A-F]+]]: LDLOCB -4
// DUMP-NEXT: PUSH
// DUMP-NEXT: LDLITBYTE 3
// DUMP-NEXT: LT
// DUMP-NEXT: JZ -> 0x[[EXIT:[0-9A-F]+]]
// DUMP: JMP -> 0x[[HEAD]]
// DUMP-NEXT: [[EXIT]]: LDLITSTR "long "
// DUMP: STLOCB -16
// DUMP-NEXT: [[SHORT:[0-9A-F]+]]: LDLOCB -4
// DUMP-NEXT: PUSH
// DUMP-NEXT: LDLITBYTE 5
// DUMP-NEXT: LT
// DUMP-NEXT: JZS
// DUMP: JMPS -> 0x[[SHORT]]
// DUMP: JMPS -> 0x[[SHORT]]
// DUMP-NEXT: LDLITSTR "while "

public proc LongLoop()
  integer i, t
  string s[200]
  i = 0
  t = 0
  while i < 3
    i = i + 1
    s = 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'
    t = t + length(s)
  endwhile
  Message('long ', i, ' ', t)
end

// A return from inside a case inside a loop leaves the selector on the stack; the return
// must drop it with the frame.
integer proc FirstOdd(integer from)
  integer i
  for i = from to from + 10
    case i mod 2
      when 1
        return(i)
    endcase
  endfor
  return(-1)
end

proc Main()
  integer i, j, n, total, count

  i = 0
  total = 0
  while i < 5
    i = i + 1
    if i == 2
      continue
    endif
    total = total + i
  endwhile
  Message('while ', i, ' ', total)

  i = 0
  while 1
    i = i + 1
    if i >= 4
      break
    endif
  endwhile
  Message('break ', i)

  i = 0
  total = 0
  loop
    i = i + 1
    if i > 6
      break
    endif
    if i mod 2 == 0
      continue
    endif
    total = total + i
  endloop
  Message('loop ', i, ' ', total)

  n = 0
  total = 0
  while n < 3
    n = n + 1
    j = 0
    repeat
      j = j + 1
      total = total + 1
      if j == 2 and n == 2
        continue
      endif
    until j >= 3
  endwhile
  j = 10
  repeat
    j = j - 3
  until j < 0
  Message('repeat ', n, ' ', total, ' ', j)

  total = 0
  for i = 1 to 10
    if i == 5
      continue
    endif
    if i == 8
      break
    endif
    total = total + i
  endfor
  Message('for ', i, ' ', total)

  total = 0
  count = 0
  for i = 10 downto 1 by 3
    total = total + i
    count = count + 1
  endfor
  Message('downto ', i, ' ', total, ' ', count)

  total = 0
  for i = 0 to 20 by 5
    if i == 10
      continue
    endif
    total = total + i
  endfor
  Message('by ', i, ' ', total)

  count = 0
  for i = 5 to 1
    count = count + 1
  endfor
  Message('empty ', i, ' ', count)

  count = 0
  do 4 times
    count = count + 1
  enddo
  n = count
  do 0 times
    count = 100
  enddo
  j = 0
  i = -3
  do i times
    j = j + 1
  enddo
  Message('times ', n, ' ', count, ' ', j)

  n = 5
  total = 0
  count = 0
  do n times
    count = count + 1
    if count mod 2 == 1
      continue
    endif
    total = total + count
  enddo
  Message('continue ', count, ' ', total)

  total = 0
  for i = 1 to 3
    for j = 1 to 3
      if j > i
        break
      endif
      total = total + 1
    endfor
  endfor
  Message('nested ', total)

  i = 0
again:
  i = i + 1
  if i < 3
    goto again
  endif
  goto done
  i = 100
done:
  Message('goto ', i)

  Message('case ', FirstOdd(6), ' ', FirstOdd(10))
  LongLoop()
end
