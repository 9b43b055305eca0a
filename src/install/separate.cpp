// The separate interface and settings files that the editor loads from its own directory:
// the same bytes burn-in would have put into the executable.
#include <iterator>

#include "diag/diag.h"
#include "files/files.h"
#include "install/install.h"

namespace {

struct SeparateFileRow {
  const char* name;
  const char* message;
};
constexpr SeparateFileRow SEPARATE_FILES[] = {
    {"ufeui.dat", "Creating separate user-interface file '%s'"},  // SEPARATE_INTERFACE
    {"ufecfg.dat", "Creating separate settings files '%s'"},      // SEPARATE_SETTINGS
};
static_assert(std::size(SEPARATE_FILES) == SEPARATE_SETTINGS + 1);

}  // namespace

void writeSeparateFile(SeparateFile which) {
  const SeparateFileRow& row = SEPARATE_FILES[which];
  std::string path = directoryOf(installSettings.editorPath) + row.name;
  printMessageLine(diag, formatMessage(row.message, {path}));
  bool existed = fileExists(files, path);
  int slot = existed ? createWorkFile(installSettings.editorPath, ".mac") : openFile(files, path, 'w');
  if (slot < 0) return;
  setDeleteOnClose(files, slot, true);
  bool written = which == SEPARATE_INTERFACE ? writeInterface(slot) != 0 : writeSettingsFile(slot);
  std::string workName = files.slots[slot].name;
  if (written) setDeleteOnClose(files, slot, false);
  closeFile(files, slot);
  if (!written || !existed) return;
  deleteFile(files, path);
  renameFile(files, workName, path);
}
