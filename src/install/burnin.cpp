// Burn-in: the settings and the compiled interface written into the editor executable.
// The executable is never patched in place: a complete new copy goes to a work file, which
// then takes the executable's name.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "files/files.h"
#include "install/install.h"
#include "output/output.h"
#include "platform/platform.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

// Offsets in the configuration area (the executable's and the compiler's copy alike).
using namespace layout;

constexpr int NAME_ATTEMPTS = 16;  // temporary and work names tried
constexpr int GUI_STARTUP_FLAGS_SLOT = 60;
constexpr uint8_t GUI_SEPARATE_FILES = 0x04 | 0x10 | 0x80;  // these settings ask for separate files

// Base names tried in turn for an executable that was not named; the last one stays when
// none exists. The one-letter names are those of older editor executables.
constexpr const char* EDITOR_SEARCH_LIST[] = {"r32", "j32", "r", "j", "u"};

struct SectionEntry {
  uint32_t size;
  uint32_t offset;
};
// Section table entries as the finishing step copied them into the configuration copy.
SectionEntry section(Installer& in, int i) {
  const uint8_t* p = in.out.configArea.data() + MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * size_t(i);
  return {get16(p), get32(p + 2)};
}

uint32_t nextRandom(Installer& in) {
  if (!in.generator.seeded) {
    in.generator.state = uint32_t(platform::processId());
    in.generator.seeded = true;
  }
  in.generator.state = in.generator.state * 214013u + 2531011u;
  return (in.generator.state >> 16) & 0x7FFF;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }
char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

std::string homeDirectory() {
  if (const char* profile = platform::environment("USERPROFILE")) return profile;
  const char* drive = platform::environment("HOMEDRIVE");
  const char* path = platform::environment("HOMEPATH");
  if (drive || path) return std::string(drive ? drive : "") + (path ? path : "");
  const char* home = platform::environment("HOME");
  return home ? home : "";
}

void forgetMove(Installer& in) {
  if (in.files.cleanup) in.files.cleanup->dropMove(systemName(in.files, in.editor.temporaryName));
}

// Closes the executable and gives it its own name back.
void restoreEditor(Installer& in) {
  if (in.editor.slot >= 0) closeFile(in.files, in.editor.slot);
  in.editor.slot = -1;
  if (in.editor.moved) {
    renameFile(in.files, in.editor.temporaryName, in.settings.editorPath);
    forgetMove(in);
  }
  in.editor.moved = false;
}

void resolveEditorName(Installer& in) {
  bool search = in.settings.editorPath.empty();
  resolveFileName(in.files, in.settings.editorPath, in.settings.editorBaseName, ".exe", true);
  if (!search) return;
  for (size_t i = 1; i < std::size(EDITOR_SEARCH_LIST) && !fileExists(in.files, in.settings.editorPath);
       ++i) {
    in.settings.editorBaseName = EDITOR_SEARCH_LIST[i];
    in.settings.editorPath.clear();
    resolveFileName(in.files, in.settings.editorPath, in.settings.editorBaseName, ".exe", true);
  }
}

// The executable's bytes, released when they go out of scope.
struct FileImage {
  std::unique_ptr<uint8_t[]> block;
  uint8_t* bytes = nullptr;
  long size = 0;
};

// Reads the whole executable; false when it could not be read completely.
bool readEditor(Installer& in, int slot, FileImage& image) {
  long size = seekFile(in.files, slot, 0, 2);
  seekFile(in.files, slot, 0, 0);
  if (size <= 0) return true;
  image.block.reset(new (std::nothrow) uint8_t[size_t(size)]);
  image.bytes = image.block.get();
  if (!image.bytes) {
    reportInFile(in.diag, DIAG_OUT_OF_MEMORY);
    return false;
  }
  image.size = size;
  return readFile(in.files, slot, image.bytes, size) == size;
}

// Offset of the configuration area in the image, or -1 when it has none. An area cut off
// by the end of the file counts as none: its fields cannot be read.
long findConfigArea(const FileImage& image) {
  if (!image.bytes) return -1;
  const uint8_t* begin = image.bytes;
  const uint8_t* end = begin + image.size;
  const uint8_t* found = std::search(begin, end, std::begin(SIGNATURE), std::end(SIGNATURE));
  if (found == end || size_t(end - found) < CONFIG_AREA_SIZE) return -1;
  return long(found - image.bytes);
}

bool askForSeparateFiles(Installer& in) {
  printText(in.diag, "Create separate automatically-loaded interface file(s) instead? [Y/N] ");
  flushOutput(in.diag);
  std::string answer;
  platform::readConsoleLine(answer);
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

}  // namespace

std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint32_t interfaceSize(Installer& in) {
  SectionEntry keys = section(in, 0), publics = section(in, 1), code = section(in, 2);
  if (keys.size == 0 && publics.size == PUBLICS_HEADER_SIZE && code.size == 0) return 0;
  return code.offset + code.size;
}

std::string makeWorkName(Installer& in, const std::string& extension) {
  uint32_t product = nextRandom(in) * nextRandom(in);
  return formatMessage("%x", {unsigned(product)}) + extension;
}

std::string abbreviateHomePath(const std::string& path) {
  std::string home = homeDirectory();
  while (!home.empty() && isSeparator(home.back())) home.pop_back();
  if (home.empty() || path.size() < home.size()) return path;
  for (size_t i = 0; i < home.size(); ++i) {
    bool same = isSeparator(home[i]) ? isSeparator(path[i]) : foldLower(home[i]) == foldLower(path[i]);
    if (!same) return path;
  }
  // Only a whole directory counts: the home "/home/u" is no part of "/home/user".
  if (path.size() > home.size() && !isSeparator(path[home.size()])) return path;
  return "~" + path.substr(home.size());
}

std::string recordedSourcePath(Installer& in, const std::string& source) {
  std::string path = abbreviateHomePath(source);
  if (!(in.settings.quiet && in.settings.noPrompt)) return path;
  std::string directory = directoryOf(path);
  if (directory.size() < 2) return path;
  size_t previous = directory.find_last_of("/\\", directory.size() - 2);
  size_t start = previous == std::string::npos ? 0 : previous + 1;
  char first = directory[start];
  if (start + 1 >= directory.size() || first < '0' || first > '9') return path;
  return directory.substr(0, start) + "ui" + platform::DIRECTORY_SEPARATOR + path.substr(directory.size());
}

int createWorkFile(Installer& in, const std::string& path, const std::string& extension) {
  std::string directory = directoryOf(path);
  for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
    std::string name = directory + makeWorkName(in, extension);
    if (fileExists(in.files, name)) continue;  // never truncate a file that happens to carry the name
    int before = in.files.topSlot;
    int slot = openSlot(in.files, name, 'w');
    if (slot >= 0) return slot;
    // A failed create leaves its slot taken; give it back so every attempt gets one.
    if (in.files.topSlot == before + 1) --in.files.topSlot;
  }
  reportInFile(in.diag, DIAG_WORK_FILE);
  return -1;
}

uint32_t writeInterface(Installer& in, int slot) {
  std::string path = recordedSourcePath(in, in.settings.sourcePath);
  if (path.size() > CONFIG_SOURCE_PATH_SIZE - 1) path.resize(CONFIG_SOURCE_PATH_SIZE - 1);
  uint8_t* field = in.out.configArea.data() + CONFIG_SOURCE_PATH_OFFSET;
  std::fill(field, field + CONFIG_SOURCE_PATH_SIZE, 0);
  std::memcpy(field, path.data(), path.size());

  SectionEntry keys = section(in, 0), publics = section(in, 1), code = section(in, 2);
  const std::vector<uint8_t>& keyBytes = in.out.keys;
  const std::vector<uint8_t>& publicBytes = in.syms.publics;
  size_t keyLength = std::min<size_t>(publics.offset - keys.offset, keyBytes.size());
  size_t publicsLength = code.offset - publics.offset;  // with the padding before the code
  size_t codeLength = std::min<size_t>(code.size, size_t(in.code.codePos));

  std::vector<uint8_t> bytes(in.out.configArea.begin(), in.out.configArea.begin() + CONFIG_HEADER_SIZE);
  bytes.insert(bytes.end(), keyBytes.begin(), keyBytes.begin() + long(keyLength));
  size_t publicsCopied = std::min(publicsLength, publicBytes.size());
  bytes.insert(bytes.end(), publicBytes.begin(), publicBytes.begin() + long(publicsCopied));
  bytes.insert(bytes.end(), publicsLength - publicsCopied, 0);
  bytes.insert(bytes.end(), in.code.codeBytes.get(), in.code.codeBytes.get() + codeLength);
  if (!writeFile(in.files, slot, bytes.data(), long(bytes.size()))) return 0;
  return interfaceSize(in) + CONFIG_HEADER_SIZE;
}

bool writeSettingsFile(Installer& in, int slot) {
  in.out.configArea[KIND_OFFSET] = KIND_SETTINGS_FILE;
  return writeFile(in.files, slot, in.out.configArea.data(), long(in.out.configArea.size())) != 0;
}

int openEditorForBurnIn(Installer& in) {
  resolveEditorName(in);
  printNewLine(in.diag);
  printMessageLine(in.diag, formatMessage("Burning configuration into file '%s'", {in.settings.editorPath}));
  in.editor = EditorFile();
  std::string directory = directoryOf(in.settings.editorPath);
  std::string temporary;
  for (int attempt = 0; attempt < NAME_ATTEMPTS && temporary.empty(); ++attempt) {
    std::string name = directory + makeWorkName(in, "");
    if (!fileExists(in.files, name)) temporary = name;
  }
  if (temporary.empty()) return -1;
  if (platform::renameFile(in.settings.editorPath, temporary)) {
    in.editor.moved = true;
    in.editor.temporaryName = temporary;
    // A stop signal from here on moves the executable back.
    if (in.files.cleanup)
      in.files.cleanup->addMove(systemName(in.files, temporary),
                                systemName(in.files, in.settings.editorPath));
    in.editor.slot = openFile(in.files, temporary, 'u');
  } else {
    printMessage(in.diag, formatMessage("Could not rename %s to %s\n", {in.settings.editorPath, temporary}));
    in.editor.slot = openFile(in.files, in.settings.editorPath, 'u');
  }
  return in.editor.slot;
}

bool burnIn(Installer& in, uint32_t size) {
  uint16_t date = 0, time = 0;
  currentDosDateTime(date, time);
  if (openEditorForBurnIn(in) < 0) {
    restoreEditor(in);
    return false;
  }
  FileImage image;
  if (!readEditor(in, in.editor.slot, image)) {
    restoreEditor(in);
    return false;
  }
  long areaOffset = findConfigArea(image);
  if (areaOffset < 0) {
    reportInFile(in.diag, DIAG_CONFIG_AREA_NOT_FOUND);
    restoreEditor(in);
    return false;
  }
  uint8_t* area = image.bytes + areaOffset;
  if (get16(area + VERSION_OFFSET) != VERSION) {
    reportInFile(in.diag, DIAG_VERSION_MISMATCH);
    restoreEditor(in);
    stopRun(in.diag);
    return false;
  }
  uint32_t interfaceStart = get32(area + CONFIG_INTERFACE_START_OFFSET);
  if (interfaceStart == 0) {
    interfaceStart = uint32_t(image.size);
    put32(area + CONFIG_INTERFACE_START_OFFSET, interfaceStart);
  } else if (interfaceStart < uint32_t(areaOffset + CONFIG_AREA_SIZE) ||
             interfaceStart > uint32_t(image.size)) {
    // The recorded start lies inside the area or past the end of the file: no sound area.
    reportInFile(in.diag, DIAG_CONFIG_AREA_NOT_FOUND);
    restoreEditor(in);
    return false;
  }
  if (in.out.hasConfiguration) {
    put16(area + CONFIG_SETTINGS_DATE_OFFSET, date);
    put16(area + CONFIG_SETTINGS_TIME_OFFSET, time);
    area[KIND_OFFSET] = in.settings.burnVariant ? KIND_BURN_VARIANT : KIND_CONFIG_AREA;
    std::copy(in.out.configArea.begin() + CONFIG_HEADER_SIZE, in.out.configArea.end(),
              area + CONFIG_HEADER_SIZE);
  }
  if (size == 0 && !in.out.hasConfiguration) {
    restoreEditor(in);
    return false;
  }

  int work = createWorkFile(in, in.settings.editorPath, "");
  if (work < 0) {
    restoreEditor(in);
    return false;
  }
  setDeleteOnClose(in.files, work, true);
  bool written;
  if (size == 0) {
    written = writeFile(in.files, work, image.bytes, image.size) != 0;
  } else {
    put16(area + CONFIG_INTERFACE_DATE_OFFSET, date);
    put16(area + CONFIG_INTERFACE_TIME_OFFSET, time);
    put32(area + CONFIG_INTERFACE_LENGTH_OFFSET, size + CONFIG_HEADER_SIZE);
    // Only the bytes before an interface appended earlier: it is replaced, not kept.
    written =
        writeFile(in.files, work, image.bytes, long(interfaceStart)) != 0 && writeInterface(in, work) != 0;
  }
  if (!written) {
    closeFile(in.files, work);  // still marked: the work file disappears
    restoreEditor(in);
    return false;
  }
  std::string workName = in.files.slots[work].name;
  setDeleteOnClose(in.files, work, false);
  closeFile(in.files, work);
  closeFile(in.files, in.editor.slot);
  in.editor.slot = -1;

  // The work file takes the executable's name. An executable that could not be moved is
  // replaced by the rename itself, so a failed rename leaves it as it was.
  if (!renameFile(in.files, workName, in.settings.editorPath)) {
    deleteFile(in.files, workName);
    restoreEditor(in);
    return false;
  }
  if (in.editor.moved) {
    forgetMove(in);
    deleteFile(in.files, in.editor.temporaryName);
    in.editor.moved = false;
  }
  printMessageLine(in.diag, "Installation successful! Interface burned into editor.");
  return true;
}

bool installInterface(Installer& in) {
  uint32_t size = interfaceSize(in);
  bool burned = false;
  if (in.settings.splitFiles) {
    resolveEditorName(in);  // its directory receives the separate files
  } else {
    int mode = in.diag.reportMode;
    in.diag.reportMode = 1;
    burned = burnIn(in, size);
    in.diag.reportMode = mode;
  }
  uint16_t guiFlags = get16(in.out.configArea.data() + CONFIG_INT_SLOT_OFFSET + 2 * GUI_STARTUP_FLAGS_SLOT);
  bool settingsAskForFiles = (guiFlags & GUI_SEPARATE_FILES) != 0;
  if (settingsAskForFiles) {
    in.settings.splitFiles = true;
    in.settings.noPrompt = true;
  }
  if (burned && !settingsAskForFiles) return true;

  bool separate = in.settings.splitFiles;
  if (!separate) {
    printMessageLine(in.diag, "Unable to burn in interface - continuing...");
    if (!in.settings.noPrompt) separate = askForSeparateFiles(in);
  }
  if (separate) {
    if (size != 0) writeSeparateFile(in, SEPARATE_INTERFACE);
    if (in.out.hasConfiguration) writeSeparateFile(in, SEPARATE_SETTINGS);
    printMessageLine(in.diag, "Installation successful! Separate interface file(s) created.");
    return true;
  }
  // The failure is part of the burn-in's reports: shown as a warning like them.
  int mode = in.diag.reportMode;
  in.diag.reportMode = 1;
  reportInFile(in.diag, DIAG_BURN_IN_ERROR, {in.settings.editorPath});
  in.diag.reportMode = mode;
  return false;
}
