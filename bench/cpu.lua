-- The same program as cpu.s, in Lua: integer arithmetic in loops, function calls and
-- string building. Both print the same three lines.

-- The number of steps of the 3n + 1 sequence from n down to 1.
local function collatz(n)
  local steps = 0
  while n ~= 1 do
    if n % 2 == 0 then
      n = n // 2
    else
      n = 3 * n + 1
    end
    steps = steps + 1
  end
  return steps
end

-- 1 when n is a prime, by trial division.
local function isPrime(n)
  local d = 2
  if n < 2 then
    return 0
  end
  while d * d <= n do
    if n % d == 0 then
      return 0
    end
    d = d + 1
  end
  return 1
end

-- A rolling hash of the characters of s.
local function checksum(s)
  local sum = 0
  for i = 1, #s do
    sum = (sum * 31 + string.byte(s, i)) % 1000003
  end
  return sum
end

local function main()
  local total, primes, check, rounds = 0, 0, 0, 0
  local s = ""
  for i = 1, 10000 do
    total = total + collatz(i)
  end
  for i = 1, 60000 do
    primes = primes + isPrime(i)
  end
  for i = 1, 50000 do
    s = s .. tostring(i % 97) .. ","
    if #s > 200 then
      check = (check + checksum(s)) % 1000003
      s = ""
      rounds = rounds + 1
    end
  end
  print("collatz " .. total)
  print("primes " .. primes)
  print("strings " .. rounds .. " " .. check)
end

main()
