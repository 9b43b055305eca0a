// Several sources on one command line: the compiler runs itself once per source, one run
// after the other, each with "-q" and "-!" and the options written before its source.
#include "driver/driver.h"
#include "platform/platform.h"

namespace {

constexpr size_t FIXED_ARGUMENTS = 3;  // the program's own path, "-q", "-!"
constexpr size_t LIST_LINE_MAX = 253;  // a longer line of a list file goes on as the next name

// The names of a list file ("@name") or of a wildcard pattern; false when a pattern
// matches nothing.
bool expandArgument(Compilation& c, const std::string& arg, std::vector<std::string>& names) {
  names.clear();
  if (arg[0] == '@') {
    // The appended dot keeps the name from getting a default extension.
    if (openSource(c.src, arg.substr(1) + ".") < 0) return true;
    while (sourceOpen(c.src) && currentChar(c.src) != END_OF_SOURCE) {
      std::string line = readRestOfLine(c.src, LIST_LINE_MAX);
      if (!line.empty()) names.push_back(line);
    }
    return true;
  }
  std::string directory;
  size_t slash = arg.find_last_of("/\\");
  if (slash != std::string::npos) directory = arg.substr(0, slash + 1);
  std::vector<FoundFile> found = findFiles(c.files, arg);
  if (found.empty()) return false;
  for (const FoundFile& file : found) {
    std::string name = directory + file.name;
    if (file.name.find('.') == std::string::npos) name += ".s";
    names.push_back(name);
  }
  return true;
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Starts one child run; false (after saying why) when it cannot be started.
bool runChild(Compilation& c, const std::vector<std::string>& childArgs, const std::string& self) {
  int errorNumber = 0;
  if (platform::runSelf(childArgs, errorNumber) < 0 && errorNumber != 0) {
    printText(c.diag, formatMessage("error %d on %s\n", {errorNumber, self}));
    return false;
  }
  return true;
}

}  // namespace

void compileMultiple(Compilation& c, const std::vector<std::string>& args) {
  Diag& diag = c.diag;
  printPlainLine(diag, "Compiling multiple files...");
  const std::string& self = args[0];
  std::vector<std::string> child = {"\"" + self + "\"", "-q", "-!"};
  bool burnIn = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    child.push_back(arg);
    if (isOption(arg)) {
      if (arg.size() > 1 && (arg[1] == 'b' || arg[1] == 's')) burnIn = true;
      continue;
    }
    if (arg[0] == '@' || hasWildcard(arg)) {
      if (burnIn) {
        printPlainLine(diag, "Can't burnin multiple files\n");
        return;
      }
      std::vector<std::string> names;
      if (!expandArgument(c, arg, names)) {
        reportInFile(diag, DIAG_NO_FILES_MATCHING, {arg});
        return;
      }
      for (const std::string& name : names) {
        child.resize(FIXED_ARGUMENTS);
        for (const std::string& word : wordsOf(name)) child.push_back(word);
        if (!runChild(c, child, self)) return;
      }
    } else {
      if (!runChild(c, child, self)) return;
      burnIn = false;
    }
    child.resize(FIXED_ARGUMENTS);
  }
}
