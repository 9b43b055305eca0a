// kv32doc: writes the reference pages for macro authors from the tables the compiler uses
// (built-in commands, configuration variables, predefined constants, key names and the
// instruction set), or checks that the pages in a folder are the ones it writes now.
//
//   kv32doc DIR            write the pages into DIR
//   kv32doc --check DIR    compare; exit 1 naming each page that differs
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pages.h"

namespace {

std::vector<Page> allPages() {
  return {commandsPage(), settingsPage(), constantsPage(), keysPage(), instructionsPage()};
}

bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: kv32doc DIR | --check DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (!check && argc != 2) return usage();
  std::string dir = argv[argc - 1];
  int differing = 0;
  for (const Page& page : allPages()) {
    std::string path = dir + "/" + page.fileName;
    if (check) {
      std::string old;
      if (!readText(path, old) || old != page.text) {
        std::fprintf(stderr, "kv32doc: %s differs from what the compiler's tables give now\n", path.c_str());
        ++differing;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out << page.text;
    if (!out) {
      std::fprintf(stderr, "kv32doc: cannot write %s\n", path.c_str());
      return 2;
    }
  }
  if (differing) std::fprintf(stderr, "kv32doc: regenerate them with: cmake --build build --target docs\n");
  return differing ? 1 : 0;
}
