// The program's entry: start-up, the command line and the interactive menu, the run
// outcomes and the exit routine.
#include <algorithm>
#include <new>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "language/language.h"
#include "output/output.h"
#include "platform/platform.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

RunFlags run;

namespace {

enum class Outcome { MENU, COMPILE, MULTI_FILE, SHOW_DEFINES, SYNTAX };

Outcome outcome = Outcome::COMPILE;

constexpr const char* BANNER = "ZEL Compiler V4.50.33 - Windows 32-bit (rel) 2026 Nov 04 (12345)\n";
constexpr int INTERNAL_VERSION = 12465;
constexpr size_t MENU_ANSWER_MAX = 9;
constexpr size_t PROMPT_ANSWER_MAX = 253;

constexpr const char* SYNTAX_TEXT =
    "\n"
    "Syntax:  KV32 [options] <source> [<source2> <source3> ...]\n"
    "\n"
    "source      - Macro source or interface filename.\n"
    "              If standalone macro, default extension is '.s'\n"
    "              If burning in a new configuration, default extension is '.ui'\n"
    "\n"
    "                               Options\n"
    "\n"
    "-b[Editor]  - Burn-in new interface into the editor\n"
    "              [Editor] is optional filename of UFE executable\n"
    "              Default is 'j32.exe'\n"
    "-s[Path]    - Same as -b, except the interface is written to disk\n"
    "              [Path] is optional path of where to write the interface\n"
    "-m[Mapfile] - Generate map file\n"
    "              [Mapfile] is optional name of map file\n"
    "              Default is <source> with '.map' extension\n"
    "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val\n"
    "-v          - Generate macro debugger information\n"
    "-!          - No prompting\n"
    "-? or /?    - Show Syntax\n";

std::string bannerText() {
  if (run.optQuiet) return "";
  std::string banner = BANNER;
  size_t paren = banner.rfind('(');
  banner.replace(paren + 1, 5, std::to_string(INTERNAL_VERSION));
  return banner;
}

std::string fileNameOf(int fileNumber) { return sourceFileName(fileNumber); }

std::string cut(const std::string& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

void removeQuotes(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); }

void removeQuotesFromNames() {
  for (std::string* name : {&run.sourcePath, &run.outputPath, &run.headerPath, &run.mapPath, &run.editorPath})
    removeQuotes(*name);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

void startUp() {
  diag.bannerText = bannerText;
  diag.fileName = fileNameOf;
  installPredefined();
  installSpecialUnits();
  buildBuiltinIndex();
  createReservedWords();
  resetProgramTable();
  if (!platform::stdoutIsConsole()) run.optNoPrompt = true;
}

// Reads the options from the left; returns the index of the first non-option argument.
size_t parseOptions(const std::vector<std::string>& args) {
  size_t i = 1;
  for (; i < args.size() && isOption(args[i]); ++i) {
    const std::string& arg = args[i];
    char letter = arg.size() > 1 ? lower(arg[1]) : 0;
    std::string value = cut(arg.size() > 2 ? arg.substr(2) : std::string(), NAME_MAX_CHARS);
    switch (letter) {
      case 'b':
        run.optBurnIn = true;
        if (!value.empty()) run.editorPath = value;
        break;
      case 's':
        run.optSplitFiles = true;
        run.optBurnIn = true;
        if (!value.empty()) run.editorPath = value;
        break;
      case 'm':
        run.optMapFile = true;
        if (!value.empty()) run.mapPath = value;
        break;
      case 'd': defineFromCommandLine(arg.substr(2)); break;
      case 'v': run.optDebugInfo = true; break;
      case '!': run.optNoPrompt = true; break;
      case 'q': run.optQuiet = true; break;
      case 'i': run.optForceInternal = true; break;
      case '?':
        run.optShowSyntax = true;
        outcome = Outcome::SYNTAX;
        return args.size();
      case '-':
        if (equalsIgnoringCase(value, "show_defines")) {
          outcome = Outcome::SHOW_DEFINES;
          return args.size();
        }
        break;
      case 'a': run.optCExport = true; break;
      case 'c': run.optInternalConfig = true; break;
      case 'x': break;
      case '~': run.optBurnVariant = true; break;
      default:
        reportInFile(diag, DIAG_INVALID_OPTION, {arg});
        outcome = Outcome::SYNTAX;
        return args.size();
    }
  }
  return i;
}

void parseCommandLine(const std::vector<std::string>& args) {
  if (args.size() <= 1) {
    outcome = Outcome::MENU;
    return;
  }
  size_t first = parseOptions(args);
  if (outcome != Outcome::COMPILE) return;
  if (first >= args.size()) {
    printPlainLine(diag, "No source file specified");
    outcome = Outcome::SYNTAX;
    return;
  }
  const std::string& source = args[first];
  if (run.optBurnIn && hasWildcard(source)) {
    printPlainLine(diag, "Can't burnin multiple files\n");
    outcome = Outcome::SYNTAX;
    return;
  }
  if (run.optBurnIn && source[0] == '@') {
    printPlainLine(diag, "Option burnin needs a single source file, @ is invalid here\n");
    outcome = Outcome::SYNTAX;
    return;
  }
  int sources = 0;
  bool multi = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (!args[i].empty() && args[i][0] == '@') multi = true;
    if (isOption(args[i])) continue;
    ++sources;
    if (hasWildcard(args[i])) multi = true;
  }
  if (multi || sources >= 2) {
    outcome = Outcome::MULTI_FILE;
    return;
  }
  run.sourcePath = cut(source, NAME_MAX_CHARS);
  outcome = Outcome::COMPILE;
}

// Asks a question; an empty answer leaves the target alone and counts as no answer.
bool prompt(const char* question, std::string& target) {
  printText(diag, question);
  if (!target.empty()) printText(diag, "[" + target + "] ");
  flushOutput(diag);
  std::string answer;
  platform::readConsoleLine(answer);
  if (answer.empty()) return false;
  target = cut(answer, PROMPT_ANSWER_MAX);
  return true;
}

void runMenu() {
  for (;;) {
    printPlainLine(diag, "B - Burnin/Configure editor");
    printPlainLine(diag, "C - Compile stand-alone Macro");
    printPlainLine(diag, "? - Show command-line parameters");
    printNewLine(diag);
    std::string answer = "?";
    if (!run.optNoPrompt) {
      printText(diag, "Choice: ");
      flushOutput(diag);
      if (!platform::readConsoleLine(answer) || answer.empty()) throw RunStopped();
      answer = cut(answer, MENU_ANSWER_MAX);
    }
    printNewLine(diag);
    char choice = lower(answer[0]);
    if (choice == '?') {
      run.optShowSyntax = true;
      break;
    }
    if (choice == 'b') {
      run.optBurnIn = true;
      if (!prompt("Filename of interface file: ", run.sourcePath)) throw RunStopped();
      resolveFileName(files, run.editorPath, run.editorBaseName, ".exe", true);
      prompt("Filename of The Morlith Editor:  ", run.editorPath);
      resolveFileName(files, run.editorPath, run.editorBaseName, ".exe", true);
      break;
    }
    if (choice == 'c') {
      if (!prompt("Name of source file to compile: ", run.sourcePath)) throw RunStopped();
      break;
    }
  }
  removeQuotesFromNames();
  if (run.optShowSyntax) {
    printText(diag, SYNTAX_TEXT);
    throw RunStopped();
  }
}

}  // namespace

bool isOption(const std::string& arg) { return (!arg.empty() && arg[0] == '-') || arg == "/?"; }

void exitRoutine() {
  if (diag.stopping) return;
  diag.stopping = true;
  if (outcome == Outcome::SYNTAX && diag.worstCategory == 0) diag.worstCategory = 2;
  for (int slot = files.topSlot; slot >= 0; --slot) closeFile(files, slot);
  if (!outputOpened && run.sourceOpened && !run.optBurnIn && diag.worstCategory == 2 &&
      !run.outputPath.empty()) {
    bool missing = false;
    if (!platform::deleteFile(systemName(files, run.outputPath), &missing) && !missing)
      reportInFile(diag, DIAG_ERASE_ERROR, {run.outputPath});
  }
  if (diag.progressLineOpen) printNewLine(diag);
  flushOutput(diag);
}

int driverMain(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  try {
    try {
      startUp();
      parseCommandLine(args);
      removeQuotesFromNames();
      switch (outcome) {
        case Outcome::MENU:
          runMenu();
          compile();
          break;
        case Outcome::COMPILE: compile(); break;
        case Outcome::MULTI_FILE: compileMultiple(args); break;
        case Outcome::SHOW_DEFINES:
          for (const PredefinedSymbol& p : PREDEFINED_SYMBOLS)
            printText(diag, formatMessage("%s %d\n", {p.name, p.value}));
          break;
        case Outcome::SYNTAX: printText(diag, SYNTAX_TEXT); break;
      }
    } catch (const std::bad_alloc&) {
      reportInFile(diag, DIAG_OUT_OF_MEMORY);
    }
  } catch (const RunStopped&) {
  }
  exitRoutine();
  return diag.worstCategory;
}
