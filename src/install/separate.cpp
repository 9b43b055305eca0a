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

void writeSeparateFile(Installer& in, SeparateFile which) {
  const SeparateFileRow& row = SEPARATE_FILES[which];
  std::string path = directoryOf(in.settings.editorPath) + row.name;
  printMessageLine(in.diag, formatMessage(row.message, {path}));
  bool existed = fileExists(in.files, path);
  int slot = existed ? createWorkFile(in, in.settings.editorPath, ".mac") : openFile(in.files, path, 'w');
  if (slot < 0) return;
  setDeleteOnClose(in.files, slot, true);
  bool written = which == SEPARATE_INTERFACE ? writeInterface(in, slot) != 0 : writeSettingsFile(in, slot);
  std::string workName = in.files.slots[slot].name;
  if (written) setDeleteOnClose(in.files, slot, false);
  closeFile(in.files, slot);
  if (!written || !existed) return;
  deleteFile(in.files, path);
  renameFile(in.files, workName, path);
}
