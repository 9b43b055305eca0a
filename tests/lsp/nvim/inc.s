// Included by errors.s.
constant LIMIT = 10
proc Helper()
  integer spare
end
