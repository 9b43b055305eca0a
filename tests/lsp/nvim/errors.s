// A source with reports of every category, and one in an included file.
#include 'inc.s'
proc Main()
  integer unused
  integer k
	k = LIMIT / 0
  Message('é', k + 'x')
end
