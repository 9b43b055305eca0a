// Splitting the input into messages by their Content-Length headers.
#include "framing.h"

#include <cctype>

namespace lsp {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The value of a Content-Length line: digits after optional blanks; -1 when it is not one
// or exceeds what a size can hold.
long long contentLength(std::string_view line) {
  line.remove_prefix(std::string_view("content-length:").size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  if (line.empty() || line.size() > 18) return -1;
  long long value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The end of the header block (just past its empty line) and where its lines are, or npos.
size_t headerEnd(const std::string& buffer) {
  for (size_t at = buffer.find('\n'); at != std::string::npos; at = buffer.find('\n', at + 1)) {
    // An empty line: "\n" right after the previous line end, with or without "\r".
    if (at >= 1 && buffer[at - 1] == '\n') return at + 1;
    if (at >= 2 && buffer[at - 1] == '\r' && buffer[at - 2] == '\n') return at + 1;
    if (at == 0 || (at == 1 && buffer[0] == '\r')) return at + 1;
  }
  return std::string::npos;
}

}  // namespace

void feedBytes(Framing& f, std::string_view bytes) {
  if (f.skipping > 0) {
    size_t dropped = bytes.size() < f.skipping ? bytes.size() : f.skipping;
    f.skipping -= dropped;
    bytes.remove_prefix(dropped);
  }
  f.buffer.append(bytes);
}

Frame nextFrame(Framing& f, std::string& body, std::string& error) {
  if (f.skipping > 0) return Frame::NONE;
  size_t end = headerEnd(f.buffer);
  if (end == std::string::npos) {
    if (f.buffer.size() <= HEADER_MAX) return Frame::NONE;
    f.buffer.clear();
    error = "header block too long";
    return Frame::ERROR;
  }
  if (end > HEADER_MAX) {
    f.buffer.erase(0, end);
    error = "header block too long";
    return Frame::ERROR;
  }
  long long length = -1;
  bool sawLength = false;
  std::string_view headers(f.buffer.data(), end);
  while (!headers.empty()) {
    size_t eol = headers.find('\n');
    std::string_view line = headers.substr(0, eol);
    headers.remove_prefix(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (startsWithIgnoringCase(line, "content-length:")) {
      long long value = contentLength(line);
      length = sawLength && value != length ? -1 : value;
      sawLength = true;
    }
  }
  if (length < 0) {
    f.buffer.erase(0, end);
    error = sawLength ? "invalid Content-Length" : "no Content-Length header";
    return Frame::ERROR;
  }
  if (size_t(length) > BODY_MAX) {
    size_t available = f.buffer.size() - end;
    size_t drop = available < size_t(length) ? available : size_t(length);
    f.skipping = size_t(length) - drop;
    f.buffer.erase(0, end + drop);
    error = "message too large";
    return Frame::ERROR;
  }
  if (f.buffer.size() - end < size_t(length)) return Frame::NONE;
  body.assign(f.buffer, end, size_t(length));
  f.buffer.erase(0, end + size_t(length));
  return Frame::BODY;
}

std::string framed(std::string_view body) {
  std::string out = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out.append(body);
  return out;
}

}  // namespace lsp
