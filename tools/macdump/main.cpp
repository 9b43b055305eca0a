// macdump: shows what a compiled macro file holds, for people and for tests to check.
//
//   macdump [OPTIONS] FILE.mac
//
// The listing (no option), the raw view (--raw, --sections), the debugger records
// (--records) or a byte range (--hex START END); --help tells more. A file that cannot be
// read or is no compiled macro file ends with one line "macdump: FILE: message" on standard
// error and exit status 2.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "macdump.h"
#include "run.h"

namespace {

constexpr const char* USAGE =
    "usage: macdump FILE.mac [--hex START END]\n"
    "       macdump [--raw | --sections | --records] [--no-source] FILE.mac\n"
    "       macdump --help\n";

constexpr const char* HELP =
    "Shows what a compiled macro file (.mac) holds.\n"
    "\n"
    "Without an option macdump prints a listing: the entry points, publics, key assignments,\n"
    "settings and texts of the file, then its code section in address order. Code is found by\n"
    "following it from the entry points, the publics, the keys, the menus and command maps, and\n"
    "the calls and jumps it makes; jump targets get labels (L0012:), procedures their names\n"
    "where the file tells them. Everything else in the code section is shown as data: global\n"
    "variables, menu records, help and data texts. When the file carries debugger information\n"
    "(compiled with kv32 -v) the listing names procedures, parameters and variables and shows\n"
    "each source line (file:line and, when the source file is at hand, its text) before the\n"
    "instructions compiled from it.\n"
    "\n"
    "Options:\n"
    "  --raw            every part as stored, the code disassembled from its first byte\n"
    "  --sections       the same without the code\n"
    "  --records        the debugger records, one a line\n"
    "  --hex START END  the bytes START up to END (exclusive) of the file\n"
    "  --no-source      the listing shows file:line only, never source text\n"
    "  --help           this text\n"
    "\n"
    "Exit status: 0 when the file was shown; 2 for a bad command line, a file that cannot be\n"
    "read (a directory, device or FIFO, or a file larger than any compiled macro file), or a\n"
    "file that is not a compiled macro file or whose parts do not fit.\n";

// Ends the program with its exit status: thrown up to runMacdump, which returns it.
struct Exit {
  int status;
};

enum View { VIEW_LISTING, VIEW_RAW, VIEW_SECTIONS, VIEW_RECORDS, VIEW_HEX };

[[noreturn]] void usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "macdump: %s\n", problem.c_str());
  std::fputs(USAGE, stderr);
  throw Exit{2};
}

// The view an argument chooses; VIEW_LISTING when it chooses none.
View viewOption(const std::string& arg) {
  if (arg == "--raw") return VIEW_RAW;
  if (arg == "--sections") return VIEW_SECTIONS;
  if (arg == "--records") return VIEW_RECORDS;
  if (arg == "--hex") return VIEW_HEX;
  return VIEW_LISTING;
}

bool parseOffset(const char* text, size_t& value) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 0);
  if (!*text || *end || text[0] == '-') return false;
  value = size_t(v);
  return true;
}

}  // namespace

void failFile(const std::string& fileName, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "macdump: %s: %s\n", fileName.c_str(), message.c_str());
  throw Exit{2};
}

int runMacdump(const std::vector<std::string>& args, const std::vector<uint8_t>* contents) try {
  int argc = int(args.size());
  View view = VIEW_LISTING;
  ListingOptions options;
  std::string fileName;
  size_t from = 0, to = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string& arg = args[size_t(i)];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      std::fputs("\n", stdout);
      std::fputs(HELP, stdout);
      return 0;
    }
    View chosen = viewOption(arg);
    if (chosen == VIEW_HEX) {
      if (i + 2 >= argc || !parseOffset(args[size_t(i) + 1].c_str(), from) ||
          !parseOffset(args[size_t(i) + 2].c_str(), to))
        usage("--hex needs two offsets");
      i += 2;
    }
    if (chosen != VIEW_LISTING) {
      // Another view given with --raw wins over it (the tests name macdump with --raw).
      if (view != VIEW_LISTING && view != VIEW_RAW && chosen != VIEW_RAW && chosen != view)
        usage("choose one of --sections, --records and --hex");
      if (view == VIEW_LISTING || view == VIEW_RAW) view = chosen;
    } else if (arg == "--no-source") {
      options.sourceText = false;
    } else if (!arg.empty() && arg[0] == '-') {
      usage("unknown option " + arg);
    } else if (fileName.empty()) {
      fileName = arg;
    } else {
      usage("more than one file given");
    }
  }
  if (fileName.empty()) usage("");

  std::vector<uint8_t> data;
  std::string error;
  if (contents) data = *contents;
  else if (!readRegularFile(fileName, layout::MAC_FILE_MAX_SIZE, data, error)) failFile(fileName, error);

  switch (view) {
    case VIEW_HEX: printHexView(fileName, data, from, to); break;
    case VIEW_RAW: printRawView(fileName, data, true); break;
    case VIEW_SECTIONS: printRawView(fileName, data, false); break;
    case VIEW_RECORDS:
    case VIEW_LISTING: {
      MacFile file;
      try {
        file = parseMacFile(std::move(data));
      } catch (const FormatError& e) {
        failFile(fileName, e.message);
      }
      if (view == VIEW_RECORDS) {
        if (!file.hasDebugInfo) failFile(fileName, "has no debugger information");
        printRecordsView(file);
      } else {
        printListing(fileName, file, options);
      }
      break;
    }
  }
  std::fflush(stdout);
  return 0;
} catch (const Exit& e) {
  return e.status;
}
