// The text of an open document: its lines, positions in the units the protocol counts in,
// edits, and the file names behind document URIs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lsp {

// How the character of a protocol position is counted: UTF-16 code units (the protocol's
// default) or bytes of the UTF-8 text (when the client offers it).
enum class Encoding { UTF16, UTF8 };

struct Position {
  int line = 0;
  int character = 0;
};

struct Range {
  Position start, end;
};

// A document's text with the offset of every line. Lines end at CR, LF or CR LF, as both the
// compiler and the protocol count them.
struct Text {
  std::string bytes;
  std::vector<size_t> lineStarts;  // offset of the first byte of each line; never empty

  explicit Text(std::string text = std::string());
  void assign(std::string text);
  int lineCount() const { return int(lineStarts.size()); }
  // Line n (0-based) without its line end; empty past the last line.
  std::string_view line(int n) const;
  // The byte offset of a protocol position, clamped into the document (a character past the
  // end of its line stands for the line end).
  size_t offsetOf(Position p, Encoding e) const;
  // The protocol position of byte `column` (0-based, clamped to the line) of line `line`.
  Position positionAt(int line, size_t column, Encoding e) const;
  // The byte column (0-based) of a protocol position within its line.
  size_t columnOf(Position p, Encoding e) const;
  // The position just past the last character.
  Position endPosition(Encoding e) const;
  // Replaces a range (or, without one, the whole text).
  void replace(const Range* range, std::string_view text, Encoding e);
};

// Units of the first `bytes` bytes of a line, and the bytes of its first `units` units. A byte
// that does not start a well-formed UTF-8 sequence counts as one unit.
size_t unitsIn(std::string_view line, size_t bytes, Encoding e);
size_t bytesIn(std::string_view line, size_t units, Encoding e);

// The absolute file name of a "file:" URI (percent escapes decoded), or empty for any other URI.
std::string pathOfUri(std::string_view uri);
// The "file:" URI of an absolute file name.
std::string uriOfPath(std::string_view path);

}  // namespace lsp
