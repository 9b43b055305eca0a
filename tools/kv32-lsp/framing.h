// The base protocol's framing: each message is a header block ("Content-Length: N", other
// header lines, an empty line) followed by N bytes of JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lsp {

// A body larger than this is skipped unread, so that no message can take memory without
// bound; an editor's largest sources are far below it.
constexpr size_t BODY_MAX = 64u << 20;
// A header block that does not end within this many bytes is no header block.
constexpr size_t HEADER_MAX = 8192;

// Bytes received and not yet taken as messages.
struct Framing {
  std::string buffer;
  size_t skipping = 0;  // bytes of a refused body still to be dropped
};

enum class Frame { NONE, BODY, ERROR };

void feedBytes(Framing& f, std::string_view bytes);
// Takes the next message from the buffer: BODY with its text, ERROR with what was wrong with
// a header block (which is then dropped), or NONE until more bytes arrive.
Frame nextFrame(Framing& f, std::string& body, std::string& error);
// A message as it is sent.
std::string framed(std::string_view body);

}  // namespace lsp
