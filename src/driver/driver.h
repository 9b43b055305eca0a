// The compiler driver: the run's options, the compilation that owns every part of a run,
// the command line, the compile phases and the exit routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "files/files.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"

// The command line's options and the names they give.
struct Options {
  bool optBurnIn = false;
  bool optSplitFiles = false;
  bool optNoPrompt = false;
  bool optMapFile = false;
  bool optShowSyntax = false;
  bool optDebugInfo = false;
  bool optQuiet = false;
  bool optForceInternal = false;
  bool optCExport = false;
  bool optInternalConfig = false;
  bool optBurnVariant = false;

  std::string sourcePath, outputPath, headerPath, mapPath, editorPath;
  std::string editorBaseName = "r32";

  // A check for a library caller: nothing is written or deleted (no compiled file, map,
  // export or burn-in), and only one source is compiled.
  bool checkOnly = false;
};

// What the command line asks for.
enum class Outcome { MENU, COMPILE, MULTI_FILE, SHOW_DEFINES, SYNTAX };

// One run of the compiler: its options and every part of its state. A new one is a new
// run; nothing of a run outlives it.
struct Compilation {
  Options run;
  Diag diag;
  Files files;
  Source src;
  Symbols syms;
  CodeBuffer code;
  Output out;
  Parser parser;
  Outcome outcome = Outcome::COMPILE;
  bool sourceOpened = false;  // the main source was opened in this run

  Compilation(Console& console, const std::string& workDir);
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;
};

// Reads the command line (args[0] is the program) and does what it asks; fatal reports
// end up here. The exit routine is left to the caller.
void runCommandLine(Compilation& c, const std::vector<std::string>& args);

// Runs the compile phases for c.run.sourcePath.
void compile(Compilation& c);

// Several sources: one child run of this executable per source.
void compileMultiple(Compilation& c, const std::vector<std::string>& args);

// An argument that begins with "-" is an option. One that begins with "/" is an option on
// Windows; where "/" begins an absolute path it is a file name, except "/?".
bool isOption(const std::string& arg);

// Ends the run: closes all files and deletes outputs still marked. Runs once; reports made
// while it runs no longer stop the run.
void exitRoutine(Compilation& c);
