// The compile phases of one source file, in their fixed order.
#include "codegen/codegen.h"
#include "diag/diag.h"
#include "driver/driver.h"
#include "driver/internal.h"
#include "install/install.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"

namespace {

void resolveSourceName() {
  if (!run.optForceInternal) internalSource = hasInternalExtension(run.sourcePath);
  const char* extension = run.optBurnIn ? ".ui" : internalSource ? ".si" : ".s";
  std::string base = run.sourcePath;
  resolveFileName(files, run.sourcePath, base, extension, false);
}

void resolveOutputNames() {
  run.outputPath.clear();
  resolveFileName(files, run.outputPath, run.sourcePath, run.optCExport ? ".c" : ".mac", true);
  if (run.optCExport) {
    run.headerPath.clear();
    resolveFileName(files, run.headerPath, run.sourcePath, ".h", true);
  }
}

// An internal source exported as C with debugger information: the debugger block goes
// alone into the file of the compiled macro file's name.
void writeDebugInfoFile() {
  std::string path;
  resolveFileName(files, path, run.sourcePath, ".mac", true);
  int slot = createFile(files, path, 'w');
  if (slot >= 0) {
    setDeleteOnClose(files, slot, true);
    printMessageLine(diag, formatMessage("Writing output to file '%s'", {path}));
    if (writeDebugInfo(slot)) setDeleteOnClose(files, slot, false);
    closeFile(files, slot);
  }
}

// Writes the result when no error was counted: the compiled macro file, or with burn-in
// the interface and settings for the editor.
void finish() {
  if (diag.errorCount > 0) return;
  DollarText text{headerText, dollarLines};
  completeHeader(text);
  if (!run.optBurnIn) {
    writeCompiledFile(text, run.outputPath);
    return;
  }
  installSettings.editorPath = run.editorPath;
  installSettings.editorBaseName = run.editorBaseName;
  installSettings.sourcePath = run.sourcePath;
  installSettings.splitFiles = run.optSplitFiles;
  installSettings.noPrompt = run.optNoPrompt;
  installSettings.quiet = run.optQuiet;
  installSettings.burnVariant = run.optBurnVariant;
  installInterface();
}

}  // namespace

void compile() {
  sourceSettings.forceInternal = run.optForceInternal;
  sourceSettings.debugInfo = run.optDebugInfo;
  outputSettings.cExport = run.optCExport;
  outputSettings.debugInfo = run.optDebugInfo;
  outputSettings.internalConfig = run.optInternalConfig;
  lineRecording = run.optDebugInfo;
  if (run.optBurnIn || run.optSplitFiles) setPredefinedValue("_UI_MACRO_", 1);
  allocCodeBuffer();
  resolveSourceName();
  if (openSource(run.sourcePath) < 0) return;
  run.sourceOpened = true;
  printNewLine(diag);
  printFileHeader(diag, 0);
  resolveOutputNames();
  std::string base = run.sourcePath;
  resolveFileName(files, run.mapPath, base, ".map", false);
  if (run.optMapFile) createMapFile(files, run.mapPath);
  if (run.optDebugInfo) recordVariableHook = recordVariable;

  writeMapHeader(run.sourcePath);
  compileSource();
  compileContext = CTX_TOP;
  buildPublics(unit.anyHeading || unit.hasTopLevelKeys || unit.anyInstruction, run.optCExport);
  addToMapTotal(MAP_PUBLICS, int32_t(publicsBlock().size()));
  writeKeyTables();
  reportUnused(true);
  resolveProgram();
  annotateMenus();
  if (files.slots[0].inUse) setDeleteOnClose(files, 0, false);
  // Erroneous code is never written, as C no more than as a compiled macro file.
  if (run.optCExport && diag.errorCount == 0) {
    exportCSource(run.outputPath, run.headerPath);
    if (internalSource && run.optDebugInfo) writeDebugInfoFile();
  }
  if (run.optMapFile) writeMapSummary();
  if (!run.optCExport) finish();
}
