// A CPU-bound macro for timing the interpreter: integer arithmetic in loops, procedure
// calls and string building. cpu.lua beside it is the same program in Lua; both print
// the same three lines.

// The number of steps of the 3n + 1 sequence from n down to 1.
integer proc Collatz(integer n)
  integer steps = 0
  while n <> 1
    if n mod 2 == 0
      n = n / 2
    else
      n = 3 * n + 1
    endif
    steps = steps + 1
  endwhile
  return(steps)
end

// 1 when n is a prime, by trial division.
integer proc IsPrime(integer n)
  integer d = 2
  if n < 2
    return(0)
  endif
  while d * d <= n
    if n mod d == 0
      return(0)
    endif
    d = d + 1
  endwhile
  return(1)
end

// A rolling hash of the characters of s.
integer proc Checksum(string s)
  integer i, sum = 0
  for i = 1 to length(s)
    sum = (sum * 31 + asc(s[i])) mod 1000003
  endfor
  return(sum)
end

proc Main()
  integer i, total = 0, primes = 0, check = 0, rounds = 0
  string s[255] = ''
  for i = 1 to 10000
    total = total + Collatz(i)
  endfor
  for i = 1 to 60000
    primes = primes + IsPrime(i)
  endfor
  for i = 1 to 50000
    s = s + str(i mod 97) + ','
    if length(s) > 200
      check = (check + Checksum(s)) mod 1000003
      s = ''
      rounds = rounds + 1
    endif
  endfor
  Message('collatz ', total)
  Message('primes ', primes)
  Message('strings ', rounds, ' ', check)
end
