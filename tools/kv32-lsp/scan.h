// A light lexical view of a document for positions: which piece of a line a column falls
// in (word, string, key literal, comment), where a reported token ends, and the file name
// of an #include line. It follows the lexer's rules for these pieces but builds no tokens
// for the parser: the compiler itself reads the text for every diagnostic.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document.h"

namespace lsp {

enum class Piece {
  WORD,     // letters, digits and "_", starting with a letter or "_"
  NUMBER,   // the same, starting with a digit
  STRING,   // a quoted string, with its quotes
  KEY,      // a key literal, with its angle brackets
  COMMENT,  // a line comment or (a part of) a block comment
  RAW,      // the text of a "$" line after the "$"
  PUNCT,    // an operator or punctuation, one or two characters
};

struct LinePiece {
  Piece piece;
  size_t begin, end;  // byte columns within the line, end exclusive
};

// For each line of the text: whether a block comment is open at its start.
std::vector<char> blockCommentStates(const Text& text);

// The pieces of one line (white space left out), given whether a block comment is open at
// its start; `openAtEnd` (optional) tells whether one is still open at its end.
std::vector<LinePiece> scanLine(std::string_view line, bool inComment, bool* openAtEnd = nullptr);

// The piece that holds byte `column` of the line, or the one that ends right at it (a word
// being typed); null when there is none.
const LinePiece* pieceAt(const std::vector<LinePiece>& pieces, size_t column);

// The byte column just past the token that starts at `column` (0-based): the end of a word,
// number, string or key literal, else one character on.
size_t tokenEnd(std::string_view line, size_t column);

// The text between the quotes of the file name on an "#include" line, with the byte columns
// of the name; false for any other line.
bool includeFileName(std::string_view line, std::string& name, size_t& begin, size_t& end);

}  // namespace lsp
