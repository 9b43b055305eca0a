// Document text: line index, position conversion between protocol units and bytes, edits
// and file URIs.
#include "document.h"

#include <algorithm>
#include <cctype>

namespace lsp {

namespace {

// Length of the well-formed UTF-8 sequence at `at` (1 for a byte that starts none), and how
// many UTF-16 units its character takes.
size_t sequenceAt(std::string_view s, size_t at, size_t& utf16Units) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  // The high bits of the first byte give the length: 0xE2 >> 4 is 0xE, so 3. A continuation byte
  // such as 0x80 matches no case and gives 0, which the next check turns into a single byte.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  utf16Units = 1;
  // A sequence cut off by the end of `s` also counts byte by byte, so stepping by the result never
  // runs past the end.
  if (length <= 1 || at + length > s.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 1;
  // Four-byte characters lie above U+FFFF and need a surrogate pair in UTF-16.
  if (length == 4) utf16Units = 2;
  return length;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Text::Text(std::string text) { assign(std::move(text)); }

void Text::assign(std::string text) {
  bytes = std::move(text);
  lineStarts.assign(1, 0);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Stepping onto the LF makes CR LF a single line end: "a\r\nb" gets the starts 0 and 3.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (bytes[i] == '\r' || bytes[i] == '\n') lineStarts.push_back(i + 1);
  }
}

// The view points into `bytes`, so it must not be used after assign() or replace().
std::string_view Text::line(int n) const {
  if (n < 0 || n >= lineCount()) return {};
  size_t start = lineStarts[size_t(n)];
  size_t end = n + 1 < lineCount() ? lineStarts[size_t(n) + 1] : bytes.size();
  while (end > start && (bytes[end - 1] == '\n' || bytes[end - 1] == '\r')) --end;
  return std::string_view(bytes).substr(start, end - start);
}

size_t Text::columnOf(Position p, Encoding e) const {
  return bytesIn(line(p.line), p.character < 0 ? 0 : size_t(p.character), e);
}

size_t Text::offsetOf(Position p, Encoding e) const {
  if (p.line < 0) return 0;
  if (p.line >= lineCount()) return bytes.size();
  // The column is counted in the line without its line end, so the offset never falls between CR
  // and LF.
  return lineStarts[size_t(p.line)] + columnOf(p, e);
}

Position Text::positionAt(int n, size_t column, Encoding e) const {
  if (n < 0) return Position{0, 0};
  if (n >= lineCount()) return endPosition(e);
  std::string_view text = line(n);
  return Position{n, int(unitsIn(text, std::min(column, text.size()), e))};
}

Position Text::endPosition(Encoding e) const {
  int last = lineCount() - 1;
  std::string_view text = line(last);
  // A text that ends in a line end ends on the empty line after it.
  return Position{last, int(unitsIn(text, text.size(), e))};
}

void Text::replace(const Range* range, std::string_view text, Encoding e) {
  if (!range) {
    assign(std::string(text));
    return;
  }
  size_t from = offsetOf(range->start, e), to = offsetOf(range->end, e);
  // A reversed range is put in order, as the unsigned `to - from` below would wrap around.
  if (to < from) std::swap(from, to);
  // Building a separate string keeps `bytes` intact while it is being read, even if `text` is a
  // view into it.
  std::string next;
  next.reserve(bytes.size() - (to - from) + text.size());
  next.append(bytes, 0, from);
  next.append(text);
  next.append(bytes, to, std::string::npos);
  assign(std::move(next));
}

size_t unitsIn(std::string_view line, size_t bytes, Encoding e) {
  bytes = std::min(bytes, line.size());
  if (e == Encoding::UTF8) return bytes;
  size_t units = 0;
  // A character that `bytes` cuts through counts whole: one byte into a four-byte character gives
  // 2 units.
  for (size_t at = 0; at < bytes;) {
    size_t u16 = 1;
    at += sequenceAt(line, at, u16);
    units += u16;
  }
  return units;
}

size_t bytesIn(std::string_view line, size_t units, Encoding e) {
  if (e == Encoding::UTF8) return std::min(units, line.size());
  size_t at = 0;
  // A count that ends inside a surrogate pair moves past the whole character: 1 unit into a
  // four-byte character gives 4 bytes.
  for (size_t counted = 0; at < line.size() && counted < units;) {
    size_t u16 = 1;
    at += sequenceAt(line, at, u16);
    counted += u16;
  }
  return at;
}

std::string pathOfUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.size() < scheme.size()) return {};
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return {};
  uri.remove_prefix(scheme.size());
  // An authority (a host name) may come before the path; this machine's files have none.
  size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return {};
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // An incomplete or non-hex escape fails this test and its "%" is kept as written; "%41" gives
    // 4 * 16 + 1 = 65, "A".
    if (uri[i] == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0) {
      path.push_back(char(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2])));
      i += 2;
    } else if (uri[i] == '?' || uri[i] == '#') {
      // Only a literal "?" or "#" ends the path; "%3F" was decoded above and stays in the name.
      break;
    } else {
      path.push_back(uri[i]);
    }
  }
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

std::string uriOfPath(std::string_view path) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char ch : path) {
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up; a UTF-8 "é" becomes
    // "%C3%A9".
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri.push_back(ch);
    } else {
      uri.push_back('%');
      uri.push_back(HEX[c >> 4]);
      uri.push_back(HEX[c & 15]);
    }
  }
  return uri;
}

}  // namespace lsp
