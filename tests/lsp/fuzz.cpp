// libFuzzer harness for the language server's message handling: any bytes on its input end
// in answers, never in a crash, a hang or a read out of bounds.
//
// An input that starts with "Content-Length" is the raw input stream. Any other input is a
// list of message bodies separated by the byte 0x1E, each framed here with its correct
// length, so that mutations reach the JSON and the documents inside it rather than only the
// framing. Either way the bytes arrive in two parts, split where the first byte says, as
// reads from a pipe split them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server.h"

namespace {

// Every answer the server writes must be one whole frame of JSON.
void checkFrame(const std::string& frame) {
  std::string body, error;
  lsp::Framing f;
  lsp::feedBytes(f, frame);
  if (lsp::nextFrame(f, body, error) != lsp::Frame::BODY || !f.buffer.empty()) __builtin_trap();
  if (lsp::Json::parse(body, nullptr, false).is_discarded()) __builtin_trap();
}

std::string streamOf(std::string_view input) {
  if (input.substr(0, 14) == "Content-Length") return std::string(input);
  std::string stream;
  for (;;) {
    size_t cut = input.find('\x1e');
    stream += lsp::framed(input.substr(0, cut));
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  return stream;
}

// Steps are bounded: every message and every pending document takes one.
void run(lsp::Server& s) {
  for (int guard = 0; guard < 100000 && lsp::hasWork(s); ++guard) lsp::step(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string stream = streamOf(input);
  size_t split = size == 0 ? 0 : (size_t(data[0]) * stream.size()) / 256;
  lsp::Server s;
  s.send = checkFrame;
  lsp::receive(s, std::string_view(stream).substr(0, split));
  run(s);
  lsp::receive(s, std::string_view(stream).substr(split));
  run(s);
  return 0;
}
