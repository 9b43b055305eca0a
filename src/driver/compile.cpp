// The compile phases of one source file, in their fixed order.
#include "driver/driver.h"
#include "install/install.h"

namespace {

void resolveSourceName(Compilation& c) {
  Options& run = c.run;
  if (!run.optForceInternal) c.src.internalSource = hasInternalExtension(run.sourcePath);
  const char* extension = run.optBurnIn ? ".ui" : c.src.internalSource ? ".si" : ".s";
  std::string base = run.sourcePath;
  resolveFileName(c.files, run.sourcePath, base, extension, false);
}

void resolveOutputNames(Compilation& c) {
  Options& run = c.run;
  run.outputPath.clear();
  resolveFileName(c.files, run.outputPath, run.sourcePath, run.optCExport ? ".c" : ".mac", true);
  if (run.optCExport) {
    run.headerPath.clear();
    resolveFileName(c.files, run.headerPath, run.sourcePath, ".h", true);
  }
}

// An internal source exported as C with debugger information: the debugger block goes
// alone into the file of the compiled macro file's name.
void writeDebugInfoFile(Compilation& c) {
  std::string path;
  resolveFileName(c.files, path, c.run.sourcePath, ".mac", true);
  int slot = createFile(c.files, path, 'w');
  if (slot >= 0) {
    setDeleteOnClose(c.files, slot, true);
    printMessageLine(c.diag, formatMessage("Writing output to file '%s'", {path}));
    if (writeDebugInfo(c.out, slot)) setDeleteOnClose(c.files, slot, false);
    closeFile(c.files, slot);
  }
}

// Writes the result when no error was counted: the compiled macro file, or with burn-in
// the interface and settings for the editor.
void finish(Compilation& c) {
  const Options& run = c.run;
  if (c.diag.errorCount > 0) return;
  DollarText text{c.parser.headerText, c.parser.dollarLines};
  completeHeader(c.out, text);
  if (!run.optBurnIn) {
    writeCompiledFile(c.out, text, run.outputPath);
    return;
  }
  Installer installer{c.diag, c.files, c.syms, c.code, c.out, {}, {}, {}};
  InstallSettings& settings = installer.settings;
  settings.editorPath = run.editorPath;
  settings.editorBaseName = run.editorBaseName;
  settings.sourcePath = run.sourcePath;
  settings.splitFiles = run.optSplitFiles;
  settings.noPrompt = run.optNoPrompt;
  settings.quiet = run.optQuiet;
  settings.burnVariant = run.optBurnVariant;
  installInterface(installer);
}

}  // namespace

void compile(Compilation& c) {
  const Options& run = c.run;
  Diag& diag = c.diag;
  Parser& p = c.parser;
  c.src.settings.forceInternal = run.optForceInternal;
  c.src.settings.debugInfo = run.optDebugInfo;
  c.out.settings.cExport = run.optCExport;
  c.out.settings.debugInfo = run.optDebugInfo;
  c.out.settings.internalConfig = run.optInternalConfig;
  c.code.lineRecording = run.optDebugInfo;
  if (run.optBurnIn || run.optSplitFiles) setPredefinedValue(c.syms, "_UI_MACRO_", 1);
  allocCodeBuffer(c.code);
  resolveSourceName(c);
  if (openSource(c.src, run.sourcePath) < 0) return;
  c.sourceOpened = true;
  printNewLine(diag);
  printFileHeader(diag, 0);
  resolveOutputNames(c);
  std::string base = run.sourcePath;
  // Only a run that writes a map needs its name (resolving it may search the directory).
  if (run.optMapFile) resolveFileName(c.files, c.run.mapPath, base, ".map", false);
  if (run.optMapFile && !run.checkOnly) createMapFile(c.files, run.mapPath);
  if (run.optDebugInfo)
    c.syms.recordVariable = [&c](int procNumber, const Symbol* symbol) {
      recordVariable(c.out, procNumber, symbol);
    };

  writeMapHeader(c.out, run.sourcePath);
  compileSource(p);
  c.code.compileContext = CTX_TOP;
  buildPublics(c.syms, p.unit.anyHeading || p.unit.hasTopLevelKeys || p.unit.anyInstruction, run.optCExport);
  addToMapTotal(c.out, MAP_PUBLICS, int32_t(c.syms.publics.size()));
  writeKeyTables(p);
  reportUnused(c.syms, true);
  resolveProgram(c.code);
  annotateMenus(p);
  if (c.files.slots[0].inUse) setDeleteOnClose(c.files, 0, false);
  // Erroneous code is never written, as C no more than as a compiled macro file.
  if (run.checkOnly) return;
  if (run.optCExport && diag.errorCount == 0) {
    exportCSource(c.out, run.outputPath, run.headerPath);
    if (c.src.internalSource && run.optDebugInfo) writeDebugInfoFile(c);
  }
  if (run.optMapFile) writeMapSummary(c.out);
  if (!run.optCExport) finish(c);
}
