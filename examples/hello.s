// A first macro: greets the user when it runs.
proc Main()
  Message("Hello from ZEL")
end
