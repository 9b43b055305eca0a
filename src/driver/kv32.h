// The compiler as a library.
//
// runCompiler does one run of the command-line compiler inside the calling process:
// `args` is the command line with the program's path first, as `main` receives it;
// relative file names are taken from `workDir` (an absolute path), not from the process's
// current directory; every line the run prints goes to `console`, and its questions read
// their answers from it. The result is the exit status: 0 when nothing worse than notes was
// reported, 1 after warnings, 2 after errors.
//
// Runs share no state: several runs one after the other in one process behave exactly as
// that many processes do. Several sources on one command line still start one child
// process of the running executable per source.
#pragma once

#include <string>
#include <vector>

#include "diag/diag.h"
#include "platform/platform.h"

// `cleanup` (optional) receives the run's work files while they exist, for a process that
// removes them when a stop signal ends it (platform::cleanUpOnStopSignals).
int runCompiler(const std::vector<std::string>& args, const std::string& workDir, Console& console,
                platform::Cleanup* cleanup = nullptr);

// A check of one source, for tools that show a compiler's findings (an editor's language
// server): `args` as above, with one source; the run writes and deletes nothing, so its
// outputs need not be named. Sources given in c.files.memoryFiles are read from there.
// Every report also goes to c.diag.onReport when it is set. The compilation stays as the
// run left it (symbol tables, code), for the caller to look at.
struct Compilation;
int checkSource(Compilation& c, const std::vector<std::string>& args);
