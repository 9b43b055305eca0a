// The parts of the platform layer that standard C++ serves alike on every system: the
// standard streams and the registry of what a stop signal undoes (each system's file has
// the undoing itself).
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

bool readConsoleLine(std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(char(c));
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return any;
}

void writeStdout(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void flushStdout() { std::fflush(stdout); }

void Cleanup::addFile(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_.push_back(name);
}

void Cleanup::dropFile(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase(files_, name);
}

void Cleanup::addMove(const std::string& from, const std::string& back) {
  std::lock_guard<std::mutex> lock(mutex_);
  moves_.emplace_back(from, back);
}

void Cleanup::dropMove(const std::string& from) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(moves_, [&](const auto& m) { return m.first == from; });
}

}  // namespace platform
