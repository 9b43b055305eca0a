// Calls and frames: recursion with integer, var integer and var string parameters, the
// parameter order (the last parameter nearest the frame), the maximum length that comes
// with a var string, string results handed back from the callee's frame, and a forward
// declared procedure.
// RUN: rm -rf %t && mkdir %t && cp %s %t/a.s && %kv32 -q %t/a.s > %t/compile.txt; test $? -eq 0
// RUN: %macrun %t/a.mac > %t/out.txt; test $? -eq 0
// RUN: FileCheck %s --match-full-lines < %t/out.txt

// CHECK: fib 0 1 1 2 55 610
// CHECK-NEXT: countdown 11 [10987654] 8
// CHECK-NEXT: mix 1 [abc] 3
// CHECK-NEXT: after [abc!] 40
// CHECK-NEXT: strings [ababab] [xx-xx-xx-] [olleh] []
// CHECK-NEXT: var-for 5 10
// CHECK-NEXT: global 3 [g1]
// CHECK-NEXT: forward 14

forward integer proc Twice(integer n)

integer total
string gs[2] = 'g'

integer proc Fib(integer n)
  if n < 2
    return(n)
  endif
  return(Fib(n - 1) + Fib(n - 2))
end

proc CountDown(integer n, var integer calls, var string trail)
  calls = calls + 1
  trail = trail + str(n)
  if n > 0
    CountDown(n - 1, calls, trail)
  endif
end

proc Mix(integer a, var string s, integer b)
  Message('mix ', a, ' [', s, '] ', b)
  s = s + '!'
end

string proc Copies(string s, integer n)
  string r[100]
  r = ''
  do n times
    r = r + s
  enddo
  return(r)
end

string proc Reverse(string s)
  if length(s) <= 1
    return(s)
  endif
  return(Reverse(s[2:length(s) - 1]) + s[1])
end

proc SumTo4(var integer v)
  integer t
  t = 0
  for v = 1 to 4
    t = t + v
  endfor
  Message('var-for ', v, ' ', t)
end

proc Main()
  integer c, k
  string s[8], t[40]
  Message('fib ', Fib(0), ' ', Fib(1), ' ', Fib(2), ' ', Fib(3), ' ', Fib(10), ' ', Fib(15))
  c = 0
  s = ''
  CountDown(10, c, s)
  Message('countdown ', c, ' [', s, '] ', sizeof(s))
  t = 'abc'
  Mix(1, t, 3)
  Message('after [', t, '] ', sizeof(t))
  Message('strings [', Copies('ab', 3), '] [', Copies(Copies('x', 2) + '-', 3), '] [', Reverse('hello'),
          '] [', Copies('z', 0), ']')
  SumTo4(k)
  total = 0
  CountDown(1, total, gs)
  total = total + 1
  Message('global ', total, ' [', gs, ']')
  Message('forward ', Twice(7))
end

integer proc Twice(integer n)
  return(n * 2)
end
