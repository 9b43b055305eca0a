// Toggles between two tab widths and reports the change, and offers a command that
// writes a ruler of the current width into the message line.
constant NARROW = 4, WIDE = 8

proc ToggleTabs()
  if Query(TabWidth) == NARROW
    Set(TabWidth, WIDE)
  else
    Set(TabWidth, NARROW)
  endif
  Message("Tab width is now ", Query(TabWidth))
end

string proc Ruler(integer width)
  string line[80]
  integer column
  line = ''
  for column = 1 to width * 8
    if column mod width == 1
      line = line + '|'
    else
      line = line + '.'
    endif
  endfor
  return(line)
end

proc Main()
  ToggleTabs()
  Message(Ruler(Query(TabWidth)))
end
