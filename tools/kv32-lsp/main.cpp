// kv32-lsp: the language server of ZEL, speaking the Language Server Protocol on standard
// input and output. This file is the server's only contact with the operating system: it
// reads the input as it comes, lets the server work while nothing new has arrived, and
// writes what the server sends.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "server.h"

namespace {

constexpr size_t READ_CHUNK = 65536;

// True when input (or its end) is waiting, so a read will not block.
bool inputWaiting() {
  pollfd in{0, POLLIN, 0};
  return poll(&in, 1, 0) > 0;
}

// Writes all of a message; false once the output is gone.
bool writeAll(const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(1, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("kv32-lsp 1.0");
    return 0;
  }
  // A client that goes away must not kill the server in the middle of a write.
  signal(SIGPIPE, SIG_IGN);
  lsp::Server server;
  bool outputGone = false;
  server.send = [&outputGone](const std::string& message) {
    if (!outputGone) outputGone = !writeAll(message);
  };
  bool inputEnded = false;
  static char buffer[READ_CHUNK];
  while (server.phase != lsp::Phase::EXITED && !outputGone) {
    bool idle = !lsp::hasWork(server);
    if (idle && inputEnded) break;
    // Wait for input only when there is nothing else to do; otherwise take what has come.
    if (!inputEnded && (idle || inputWaiting())) {
      ssize_t n = read(0, buffer, sizeof buffer);
      if (n > 0) lsp::receive(server, std::string_view(buffer, size_t(n)));
      else if (n == 0 || errno != EINTR) inputEnded = true;
    }
    if (lsp::hasWork(server)) lsp::step(server);
  }
  return lsp::exitStatus(server);
}
