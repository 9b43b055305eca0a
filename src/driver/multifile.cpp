// Several sources on one command line: the compiler runs itself once per source, one run
// after the other, each with "-q" and "-!" and the options written before its source.
#include <algorithm>

#include "driver/driver.h"
#include "platform/platform.h"

namespace {

constexpr size_t FIXED_ARGUMENTS = 3;  // the program's own path, "-q", "-!"
constexpr size_t LIST_LINE_MAX = 253;  // a longer line of a list file goes on as the next name
// A list file names sources, one per line: a few megabytes hold tens of thousands of them.
constexpr uint64_t LIST_FILE_MAX_BYTES = 4 << 20;
// List files that name list files: the child runs that expand them nest this deep at most.
constexpr size_t LIST_NESTING_MAX = 16;

// The list files whose expansion started this run and its parents, handed to every child
// run through the environment as the identities of the files, one per line.
constexpr const char* LIST_CHAIN_VARIABLE = "KV32_LIST_FILES";

std::vector<std::string> inheritedListChain() {
  std::vector<std::string> chain;
  const char* value = platform::environment(LIST_CHAIN_VARIABLE);
  std::string text = value ? value : "";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) chain.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return chain;
}

std::string chainSetting(const std::vector<std::string>& chain) {
  std::string setting = std::string(LIST_CHAIN_VARIABLE) + "=";
  for (const std::string& id : chain) setting += id + "\n";
  return setting;
}

// Why a list file is not expanded, or null when it may be.
const char* refusedList(const platform::FileInfo& info, const std::vector<std::string>& chain,
                        std::string& id) {
  id = std::to_string(info.device) + ":" + std::to_string(info.inode);
  if (!info.exists || !info.regular) return nullptr;  // opening it reports what it is
  if (std::find(chain.begin(), chain.end(), id) != chain.end() || chain.size() >= LIST_NESTING_MAX)
    return "List file '%s' names itself";
  if (info.size > LIST_FILE_MAX_BYTES) return "List file '%s' is too large";
  return nullptr;
}

// The names of a list file ("@name") or of a wildcard pattern; false when a pattern
// matches nothing or a list file is refused (after saying why). A list file adds its
// identity to the chain its children get.
bool expandArgument(Compilation& c, const std::string& arg, std::vector<std::string>& names,
                    std::vector<std::string>& chain) {
  names.clear();
  if (arg[0] == '@') {
    // The appended dot keeps the name from getting a default extension.
    std::string name = arg.substr(1) + ".";
    std::string id;
    if (const char* refusal = refusedList(platform::fileInfo(systemName(c.files, name)), chain, id)) {
      printPlainLine(c.diag, formatMessage(refusal, {name}));
      c.diag.worstCategory = 2;
      return false;
    }
    if (openSource(c.src, name) < 0) return true;
    chain.push_back(id);
    uint64_t read = 0;
    while (sourceOpen(c.src) && currentChar(c.src) != END_OF_SOURCE) {
      std::string line = readRestOfLine(c.src, LIST_LINE_MAX);
      read += line.size() + 1;
      if (read > LIST_FILE_MAX_BYTES) {  // it grew while it was read
        printPlainLine(c.diag, formatMessage("List file '%s' is too large", {name}));
        c.diag.worstCategory = 2;
        return false;
      }
      if (!line.empty()) names.push_back(line);
    }
    return true;
  }
  std::string directory;
  size_t slash = arg.find_last_of("/\\");
  if (slash != std::string::npos) directory = arg.substr(0, slash + 1);
  std::vector<FoundFile> found = findFiles(c.files, arg);
  if (found.empty()) {
    reportInFile(c.diag, DIAG_NO_FILES_MATCHING, {arg});
    return false;
  }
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

// Starts one child run and waits for it: the worst of the runs' exit statuses becomes the
// status of this one. False (after saying why) when it cannot be started.
bool runChild(Compilation& c, const std::vector<std::string>& childArgs, const std::string& self,
              const std::vector<std::string>& chain) {
  int errorNumber = 0;
  int status = platform::runSelf(childArgs, chainSetting(chain), errorNumber);
  if (status < 0) {
    printText(c.diag, formatMessage("error %d on %s\n", {errorNumber, self}));
    c.diag.worstCategory = 2;
    return false;
  }
  c.diag.worstCategory = std::max(c.diag.worstCategory, std::min(status, 2));
  return true;
}

}  // namespace

void compileMultiple(Compilation& c, const std::vector<std::string>& args) {
  Diag& diag = c.diag;
  printPlainLine(diag, "Compiling multiple files...");
  const std::string& self = args[0];
  std::vector<std::string> child = {"\"" + self + "\"", "-q", "-!"};
  const std::vector<std::string> inherited = inheritedListChain();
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
      std::vector<std::string> chain = inherited;
      if (!expandArgument(c, arg, names, chain)) return;
      for (const std::string& name : names) {
        child.resize(FIXED_ARGUMENTS);
        for (const std::string& word : wordsOf(name)) child.push_back(word);
        if (!runChild(c, child, self, chain)) return;
      }
    } else {
      if (!runChild(c, child, self, inherited)) return;
      burnIn = false;
    }
    child.resize(FIXED_ARGUMENTS);
  }
}
