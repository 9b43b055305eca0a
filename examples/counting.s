// Counts the words of a text with a small state machine and reports statistics;
// shows loops, case with ranges, substrings and string building.
string sample[200] = 'The quick brown fox jumps over the lazy dog, twice: 2 times!'

integer proc CountWords(string text)
  integer i, words, insideWord
  words = 0
  insideWord = False
  for i = 1 to length(text)
    case text[i]
      when 'a'..'z', 'A'..'Z', '0'..'9'
        if not insideWord
          words += 1
          insideWord = True
        endif
      otherwise
        insideWord = False
    endcase
  endfor
  return(words)
end

string proc Initials(string text)
  string result[60]
  integer i
  result = ''
  for i = 1 to length(text)
    if i == 1 or text[i - 1] == ' '
      result = result + text[i]
    endif
  endfor
  return(result)
end

proc Main()
  integer n
  n = CountWords(sample)
  WriteLine("words: ", n; "initials: ", Initials(sample))
  if n in 1..5
    Message("a short text")
  elseif n in 6..20
    Message("a medium text of ", n:3, " words")
  else
    Message("a long text")
  endif
end
