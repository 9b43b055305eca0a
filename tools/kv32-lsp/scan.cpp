// The pieces of a line, after the lexer's rules: strings end at their quote or the line end
// and know no escapes, block comments do not nest, "<" opens a key literal at the start of
// a line, after another key and where an operand is expected, and "$" takes the rest of its
// line as text.
#include "scan.h"

#include "source/source.h"

namespace lsp {

namespace {

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == 26; }

// Characters after which "<" stands where an operand is expected.
constexpr std::string_view OPERAND_BEFORE = "(,=[:+-*/&|^~<>";

bool isReservedWord(std::string_view word) {
  for (int code = 0; code < TK_EOF; ++code) {
    const char* text = keywordText(code);
    if (!text || code == KW_DEFINED) continue;
    std::string_view w(text);
    if (w.size() != word.size()) continue;
    bool same = true;
    for (size_t i = 0; i < w.size() && same; ++i) same = (w[i] | 0x20) == (word[i] | 0x20);
    if (same) return true;
  }
  return false;
}

// True when a "<" after the pieces so far begins a key literal.
bool keyMayStart(std::string_view line, const std::vector<LinePiece>& pieces) {
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it->piece == Piece::COMMENT) continue;
    if (it->piece == Piece::KEY) return true;
    if (it->piece == Piece::PUNCT) return OPERAND_BEFORE.find(line[it->end - 1]) != std::string_view::npos;
    if (it->piece == Piece::WORD) return isReservedWord(line.substr(it->begin, it->end - it->begin));
    return false;
  }
  return true;  // nothing before it on the line
}

// The end of a key literal whose "<" is at `at`: the first character is part of the name
// even when it is ">", then up to and with the closing ">".
size_t keyLiteralEnd(std::string_view line, size_t at) {
  size_t j = at + 1;
  if (j < line.size()) ++j;
  while (j < line.size() && line[j] != '>') ++j;
  return j < line.size() ? j + 1 : line.size();
}

}  // namespace

std::vector<char> blockCommentStates(const Text& text) {
  std::vector<char> states(size_t(text.lineCount()), 0);
  bool open = false;
  for (int n = 0; n < text.lineCount(); ++n) {
    states[size_t(n)] = open;
    scanLine(text.line(n), open, &open);
  }
  return states;
}

std::vector<LinePiece> scanLine(std::string_view line, bool inComment, bool* openAtEnd) {
  std::vector<LinePiece> pieces;
  size_t i = 0, n = line.size();
  bool open = false;
  if (inComment) {
    size_t close = line.find("*/");
    size_t end = close == std::string_view::npos ? n : close + 2;
    open = close == std::string_view::npos;
    pieces.push_back({Piece::COMMENT, 0, end});
    i = end;
  }
  while (i < n) {
    char c = line[i];
    if (isBlank(c)) {
      ++i;
      continue;
    }
    size_t start = i;
    if (c == '/' && i + 1 < n && line[i + 1] == '/') {
      pieces.push_back({Piece::COMMENT, start, n});
      break;
    }
    if (c == '/' && i + 1 < n && line[i + 1] == '*') {
      size_t close = line.find("*/", i + 2);
      size_t end = close == std::string_view::npos ? n : close + 2;
      open = close == std::string_view::npos;
      pieces.push_back({Piece::COMMENT, start, end});
      i = end;
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t close = line.find(c, i + 1);
      i = close == std::string_view::npos ? n : close + 1;
      pieces.push_back({Piece::STRING, start, i});
      continue;
    }
    if (c == '$') {
      pieces.push_back({Piece::PUNCT, start, start + 1});
      if (start + 1 < n) pieces.push_back({Piece::RAW, start + 1, n});
      break;
    }
    if (c == '<') {
      // "<>" is "not equal" unless a second ">" follows (the key ">"); a key literal still
      // being written reaches the end of the line.
      bool notEqual = i + 1 < n && line[i + 1] == '>' && !(i + 2 < n && line[i + 2] == '>');
      if (!notEqual && keyMayStart(line, pieces)) {
        i = keyLiteralEnd(line, i);
        pieces.push_back({Piece::KEY, start, i});
        continue;
      }
    }
    if (isWordChar(c)) {
      while (i < n && isWordChar(line[i])) ++i;
      pieces.push_back({c >= '0' && c <= '9' ? Piece::NUMBER : Piece::WORD, start, i});
      continue;
    }
    ++i;
    if (i < n && ((c == '<' && (line[i] == '>' || line[i] == '=')) || (c == '>' && line[i] == '=') ||
                  (c == '=' && line[i] == '=') || (c == '.' && line[i] == '.') ||
                  ((c == '+' || c == '-') && line[i] == '=')))
      ++i;
    pieces.push_back({Piece::PUNCT, start, i});
  }
  if (openAtEnd) *openAtEnd = open;
  return pieces;
}

const LinePiece* pieceAt(const std::vector<LinePiece>& pieces, size_t column) {
  const LinePiece* ending = nullptr;
  for (const LinePiece& p : pieces) {
    if (p.begin <= column && column < p.end) return &p;
    if (p.end == column) ending = &p;
  }
  return ending;
}

size_t tokenEnd(std::string_view line, size_t column) {
  if (column >= line.size()) return line.size();
  std::vector<LinePiece> pieces = scanLine(line, false);
  for (const LinePiece& p : pieces)
    if (p.begin == column && p.piece != Piece::COMMENT) return p.end;
  // The column may sit inside something the line scan reads otherwise (a comment's text,
  // the rest of a block comment): take the word or the character there.
  size_t end = column;
  while (end < line.size() && isWordChar(line[end])) ++end;
  return end > column ? end : column + 1;
}

bool includeFileName(std::string_view line, std::string& name, size_t& begin, size_t& end) {
  std::vector<LinePiece> pieces = scanLine(line, false);
  if (pieces.size() < 3 || line[pieces[0].begin] != '#' || pieces[1].begin != pieces[0].end) return false;
  std::string_view word = line.substr(pieces[1].begin, pieces[1].end - pieces[1].begin);
  if (word.size() != 7) return false;
  for (size_t i = 0; i < 7; ++i)
    if ((word[i] | 0x20) != "include"[i]) return false;
  size_t at = 2;
  if (line[pieces[at].begin] == '[' && pieces[at].piece == Piece::PUNCT) ++at;
  if (at >= pieces.size() || pieces[at].piece != Piece::STRING) return false;
  const LinePiece& s = pieces[at];
  begin = s.begin + 1;
  end = s.end > begin && line[s.end - 1] == line[s.begin] && s.end - s.begin >= 2 ? s.end - 1 : s.end;
  name = std::string(line.substr(begin, end - begin));
  return true;
}

}  // namespace lsp
