// The program's entry: start-up, the command line and the interactive menu, the run
// outcomes and the exit routine.
#include <algorithm>
#include <new>

#include "driver/driver.h"
#include "driver/kv32.h"
#include "platform/platform.h"
#include "vocabulary/vocabulary.h"

namespace {

// The last parenthesis pair must hold exactly five characters, because bannerText overwrites five
// characters after it.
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

// Called through diag.bannerText when output is first printed. An empty result stands for no
// banner, as with -q. The search runs from the right because the text has an earlier parenthesis,
// "(rel)"; the last one, "(12345)", becomes "(12465)".
std::string bannerText(const Options& run) {
  if (run.optQuiet) return "";
  std::string banner = BANNER;
  size_t paren = banner.rfind('(');
  banner.replace(paren + 1, 5, std::to_string(INTERNAL_VERSION));
  return banner;
}

std::string cut(const std::string& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

// Drops every double quote, inside the name as well as around it.
void removeQuotes(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); }

// Must run after the names are filled in and before they are used to open files, so runMenu
// repeats it for names typed at its prompts.
void removeQuotesFromNames(Options& run) {
  for (std::string* name : {&run.sourcePath, &run.outputPath, &run.headerPath, &run.mapPath, &run.editorPath})
    removeQuotes(*name);
}

// Converts ASCII letters only, independent of the locale: 'B' (66) becomes 'b' (98).
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool equalsIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  // Both strings must end together; without this test a mere prefix such as "show" would match
  // "show_defines".
  return i == a.size() && b[i] == 0;
}

// Without a terminal nobody can answer, so prompting is switched off before the options are read.
void startUp(Compilation& c) {
  if (!c.diag.console->isTerminal()) c.run.optNoPrompt = true;
}

// Reads the options from the left; returns the index of the first non-option argument.
size_t parseOptions(Compilation& c, const std::vector<std::string>& args) {
  Options& run = c.run;
  Diag& diag = c.diag;
  // Element 0 is skipped; arguments start at index 1.
  size_t i = 1;
  for (; i < args.size() && isOption(args[i]); ++i) {
    const std::string& arg = args[i];
    // A lone "-" gives letter 0, which ends in the default case as an invalid option.
    char letter = arg.size() > 1 ? lower(arg[1]) : 0;
    std::string value = cut(arg.size() > 2 ? arg.substr(2) : std::string(), NAME_MAX_CHARS);
    switch (letter) {
      case 'b':
        run.optBurnIn = true;
        if (!value.empty()) run.editorPath = value;
        break;
      case 's':
        // Splitting is a form of burn-in, so both flags are set, and the optional path shares
        // editorPath with -b.
        run.optSplitFiles = true;
        run.optBurnIn = true;
        if (!value.empty()) run.editorPath = value;
        break;
      case 'm':
        run.optMapFile = true;
        if (!value.empty()) run.mapPath = value;
        break;
      // Takes the uncut text after the letter, so -dSym=5 passes "Sym=5" whole.
      case 'd': defineFromCommandLine(c.parser, arg.substr(2)); break;
      case 'v': run.optDebugInfo = true; break;
      case '!': run.optNoPrompt = true; break;
      case 'q': run.optQuiet = true; break;
      case 'i': run.optForceInternal = true; break;
      case '?':
        run.optShowSyntax = true;
        c.outcome = Outcome::SYNTAX;
        // The early returns set the outcome first; parseCommandLine looks at that, not at the
        // index, to know that it must stop.
        return args.size();
      // For "--show_defines" the second dash is the letter and "show_defines" the value. Other
      // words after "--" are accepted without effect.
      case '-':
        if (equalsIgnoringCase(value, "show_defines")) {
          c.outcome = Outcome::SHOW_DEFINES;
          return args.size();
        }
        break;
      case 'a': run.optCExport = true; break;
      case 'c': run.optInternalConfig = true; break;
      case 'x': break;
      case '~': run.optBurnVariant = true; break;
      default:
        reportInFile(diag, DIAG_INVALID_OPTION, {arg});
        c.outcome = Outcome::SYNTAX;
        return args.size();
    }
  }
  return i;
}

// Only chooses the outcome and fills in the options; runCommandLine acts on it. Each refusal
// prints its reason and selects SYNTAX, which exitRoutine turns into status 2 if nothing worse was
// reported.
void parseCommandLine(Compilation& c, const std::vector<std::string>& args) {
  Options& run = c.run;
  Diag& diag = c.diag;
  if (args.size() <= 1) {
    c.outcome = Outcome::MENU;
    return;
  }
  size_t first = parseOptions(c, args);
  if (c.outcome != Outcome::COMPILE) return;
  if (first >= args.size()) {
    printPlainLine(diag, "No source file specified");
    c.outcome = Outcome::SYNTAX;
    return;
  }
  const std::string& source = args[first];
  if (run.optBurnIn && hasWildcard(source)) {
    printPlainLine(diag, "Can't burnin multiple files\n");
    c.outcome = Outcome::SYNTAX;
    return;
  }
  if (run.optBurnIn && source[0] == '@') {
    printPlainLine(diag, "Option burnin needs a single source file, @ is invalid here\n");
    c.outcome = Outcome::SYNTAX;
    return;
  }
  int sources = 0;
  bool multi = false;
  // Looks at all arguments again, since further sources may follow the first. Options between them
  // are not counted. "-v a.s b.s" gives two sources, while a single "@list" or a wildcard name is
  // enough by itself to select several files.
  for (size_t i = 1; i < args.size(); ++i) {
    if (!args[i].empty() && args[i][0] == '@') multi = true;
    if (isOption(args[i])) continue;
    ++sources;
    if (hasWildcard(args[i])) multi = true;
  }
  if (multi || sources >= 2) {
    // A check handles one source only, so several end in the syntax text.
    c.outcome = run.checkOnly ? Outcome::SYNTAX : Outcome::MULTI_FILE;
    return;
  }
  run.sourcePath = cut(source, NAME_MAX_CHARS);
  c.outcome = Outcome::COMPILE;
}

// Asks a question; an empty answer leaves the target alone and counts as no answer.
bool prompt(Compilation& c, const char* question, std::string& target) {
  Diag& diag = c.diag;
  printText(diag, question);
  if (!target.empty()) printText(diag, "[" + target + "] ");
  flushOutput(diag);
  std::string answer;
  diag.console->readLine(answer);
  if (answer.empty()) return false;
  target = cut(answer, PROMPT_ANSWER_MAX);
  return true;
}

// Repeats the menu until a known letter is typed. It returns only with a source name to compile;
// the other ways out throw RunStopped, so the compile call after it in runCommandLine is skipped.
void runMenu(Compilation& c) {
  Options& run = c.run;
  Diag& diag = c.diag;
  for (;;) {
    printPlainLine(diag, "B - Burnin/Configure editor");
    printPlainLine(diag, "C - Compile stand-alone Macro");
    printPlainLine(diag, "? - Show command-line parameters");
    printNewLine(diag);
    // With prompting off this preset answer shows the syntax and leaves the loop, which would
    // otherwise wait or spin.
    std::string answer = "?";
    if (!run.optNoPrompt) {
      printText(diag, "Choice: ");
      flushOutput(diag);
      if (!diag.console->readLine(answer) || answer.empty()) throw RunStopped();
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
      if (!prompt(c, "Filename of interface file: ", run.sourcePath)) throw RunStopped();
      resolveFileName(c.files, run.editorPath, run.editorBaseName, ".exe", true);
      // The result is ignored on purpose: an empty answer keeps the name shown in brackets. The
      // name is resolved before the question to have a default to show, and again afterwards for a
      // typed one.
      prompt(c, "Filename of The Morlith Editor:  ", run.editorPath);
      resolveFileName(c.files, run.editorPath, run.editorBaseName, ".exe", true);
      break;
    }
    if (choice == 'c') {
      if (!prompt(c, "Name of source file to compile: ", run.sourcePath)) throw RunStopped();
      break;
    }
  }
  removeQuotesFromNames(run);
  if (run.optShowSyntax) {
    printText(diag, SYNTAX_TEXT);
    throw RunStopped();
  }
}

}  // namespace

bool isOption(const std::string& arg) {
  if (arg.empty()) return false;
  // Where a slash does not begin an option, "/src/a.s" is a path, yet "/?" still asks for the
  // syntax.
  return arg[0] == '-' || (arg[0] == '/' && (platform::SLASH_BEGINS_OPTION || arg == "/?"));
}

Compilation::Compilation(Console& console, const std::string& workDir)
    : src(diag, files),
      syms(diag, src),
      code(diag),
      out(diag, files, src, syms, code),
      parser(diag, files, src, syms, code, out) {
  diag.console = &console;
  // These callbacks hold this, so the object must stay at the same address while diag is in use.
  // The banner reads the options when called, so a -q parsed earlier takes effect.
  diag.bannerText = [this] { return bannerText(run); };
  diag.fileName = [this](int fileNumber) { return sourceFileName(src, fileNumber); };
  files.diag = &diag;
  files.workDir = workDir;
}

// Runs after runCommandLine has returned, outside its handlers. Setting stopping first makes fatal
// reports return instead of throwing, and turns a second call into a no-op.
void exitRoutine(Compilation& c) {
  Diag& diag = c.diag;
  if (diag.stopping) return;
  diag.stopping = true;
  if (c.outcome == Outcome::SYNTAX && diag.worstCategory == 0) diag.worstCategory = 2;
  for (int slot = c.files.topSlot; slot >= 0; --slot) closeFile(c.files, slot);
  const Options& run = c.run;
  // After a failed compile that never opened its output, a file left there by an earlier run would
  // look like a fresh result, so it is deleted. A file that does not exist is no error.
  if (!c.out.outputOpened && c.sourceOpened && !run.optBurnIn && !run.checkOnly && diag.worstCategory == 2 &&
      !run.outputPath.empty()) {
    // A source named like its output is no stale output.
    bool missing = false;
    if (!isInput(c.files, run.outputPath) &&
        !platform::deleteFile(systemName(c.files, run.outputPath), &missing) && !missing)
      reportInFile(diag, DIAG_ERASE_ERROR, {run.outputPath});
  }
  if (diag.progressLineOpen) printNewLine(diag);
  flushOutput(diag);
}

void runCommandLine(Compilation& c, const std::vector<std::string>& args) {
  Diag& diag = c.diag;
  // Two levels are needed: the out-of-memory report is fatal and itself throws RunStopped, which a
  // handler beside it on the same try could not catch.
  try {
    try {
      startUp(c);
      parseCommandLine(c, args);
      removeQuotesFromNames(c.run);
      switch (c.outcome) {
        case Outcome::MENU:
          runMenu(c);
          compile(c);
          break;
        case Outcome::COMPILE: compile(c); break;
        case Outcome::MULTI_FILE: compileMultiple(c, args); break;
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
}

// The returned status is the worst category reported: 0 for notes or nothing, 1 for warnings, 2
// for errors.
int runCompiler(const std::vector<std::string>& args, const std::string& workDir, Console& console,
                platform::Cleanup* cleanup) {
  auto c = std::make_unique<Compilation>(console, workDir);
  c->files.cleanup = cleanup;
  runCommandLine(*c, args);
  exitRoutine(*c);
  return c->diag.worstCategory;
}

// The caller keeps the Compilation and can read its results afterwards. checkOnly must be set
// before the command line is parsed, which consults it; compile then writes no output or map file.
int checkSource(Compilation& c, const std::vector<std::string>& args) {
  c.run.checkOnly = true;
  runCommandLine(c, args);
  exitRoutine(c);
  return c.diag.worstCategory;
}
