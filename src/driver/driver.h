// The compiler driver: run flags and names, the command line, the compile phases and the
// exit routine that ends every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/files.h"

struct RunFlags {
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

  bool sourceOpened = false;  // the main source was opened in this run
};
extern RunFlags run;

// Ends the run: closes all files and deletes outputs still marked. Runs once; reports made
// while it runs no longer stop the run.
void exitRoutine();

// ---- Multi-file runs ---------------------------------------------------------------

void compileMultiple(const std::vector<std::string>& args);
