// The file table: ten slots through which every file is opened, with delete-on-close
// outputs and one report per failure.
#include "files/files.h"

#include <algorithm>

#include "diag/diag.h"
#include "platform/platform.h"

namespace {

bool validSlot(int slot) { return slot >= 0 && slot < FILE_SLOTS; }

// Compares device and inode, not names, so another spelling of an input or a hard link to it is
// recognized too. A file that does not exist matches nothing.
bool inputAmong(const Files& f, const platform::FileInfo& info) {
  return info.exists &&
         std::find(f.inputs.begin(), f.inputs.end(), std::pair(info.device, info.inode)) != f.inputs.end();
}

// An output may take the name of nothing, or of a regular file that is neither read-only
// nor one of the run's inputs.
bool outputMayTake(const Files& f, const std::string& system) {
  platform::FileInfo info = platform::fileInfo(system);
  return !info.exists || (info.regular && !info.readOnly && !inputAmong(f, info));
}

// Keeps the trailing separator, so a file name can be appended directly. A name without a
// directory gives an empty string.
std::string directoryPart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A work name beside the output: hidden (so that no file search finds it), unique to the
// process and the run's count of outputs.
std::string workNameFor(Files& f, const std::string& system) {
  // For the first output "/w/out.mac" of process 812 the result is "/w/.out.mac.812.1.tmp".
  // Staying in the target directory keeps the later rename within one file system.
  size_t slash = system.find_last_of("/\\");
  std::string base = slash == std::string::npos ? system : system.substr(slash + 1);
  // The directory as the file system spells it, so that the work file, named uniquely here,
  // is created without a search of the directory for another spelling.
  std::string directory = directoryPart(system);
  if (!directory.empty()) directory = platform::nativeName(directory);
  // The respelt directory may come back without its separator; without this the work name would
  // run into the directory's own name.
  if (!directory.empty() && directory.back() != '/' && directory.back() != '\\') directory += platform::DIRECTORY_SEPARATOR;
  return directory + "." + base + "." + std::to_string(platform::processId()) + "." +
         std::to_string(++f.workFilesMade) + ".tmp";
}

// Fills a slot without reporting anything: it sets inUse only at the very end, so each early
// return leaves the slot free, and the callers test inUse and choose the report. The slot must be
// closed beforehand, since the reset forgets a handle without closing it.
void takeSlot(Files& f, int slot, const std::string& name, char mode, bool output) {
  FileSlot& s = f.slots[slot];
  s = FileSlot();
  std::string system = systemName(f, name);
  // Only mode 'r' looks here for a text in memory; 'u' reaches memory only through the
  // outputsInMemory branch below.
  auto memory = mode == 'r' ? f.memoryFiles.find(system) : f.memoryFiles.end();
  if (f.outputsInMemory && mode != 'r') {
    // Kept in memory, never written to the disk: 'w' starts the file afresh, 'u' opens only
    // a file kept there.
    if (mode == 'w') f.memoryFiles[system].clear();
    memory = f.memoryFiles.find(system);
    if (memory == f.memoryFiles.end()) return;
    // The pointer stays valid while other entries come and go, because std::map does not move its
    // elements.
    s.memory = &memory->second;
  } else if (memory != f.memoryFiles.end()) {
    s.memory = &memory->second;
  } else if (mode == 'w' && output) {
    // Checked here so that a forbidden name fails before any work is done, and again in
    // closeOutput, since the run may have read that very file in the meantime.
    if (!outputMayTake(f, system)) return;
    std::string work = workNameFor(f, system);
    s.handle = platform::openFile(work, 'n');
    if (s.handle < 0) return;
    s.workName = work;
    if (f.cleanup) f.cleanup->addFile(work);
  } else {
    s.handle = platform::openFile(system, mode);
    if (s.handle < 0) return;
    if (mode == 'w' && f.cleanup) f.cleanup->addFile(system);
    // Files opened with 'r' or 'u' are recorded after the open succeeded; outputMayTake later
    // refuses them as targets.
    if (mode != 'w') {
      platform::FileInfo info = platform::fileInfo(system);
      if (info.exists) f.inputs.emplace_back(info.device, info.inode);
    }
  }
  s.name = name;
  s.inUse = true;
}

// Slots 1 to 9 are handed out in order: with topSlot at 8 slot 9 is still given, at 9 the call is
// refused with a report. If takeSlot fails, topSlot stays raised, which tells callers that nothing
// has been reported yet.
int openOutputSlot(Files& f, const std::string& name, char mode) {
  if (f.topSlot >= FILE_SLOTS - 1) {
    reportInFile(*f.diag, DIAG_TOO_MANY_FILES_OPEN);
    return -1;
  }
  int slot = ++f.topSlot;
  takeSlot(f, slot, name, mode, true);
  return f.slots[slot].inUse ? slot : -1;
}

// Closes an output: a complete one takes its name, one marked for deletion goes, and the
// file of its name with it. False after a report.
bool closeOutput(Files& f, FileSlot& s) {
  std::string work = s.workName;
  std::string system = systemName(f, s.name);
  s.workName.clear();
  bool ok = true;
  if (s.deleteOnClose) {
    platform::deleteFile(work);
    bool missing = false;
    // A file that was never there is no error, and one the output could not have replaced is left
    // alone without a report.
    if (outputMayTake(f, system) && !platform::deleteFile(system, &missing) && !missing) {
      reportInFile(*f.diag, DIAG_ERASE_ERROR, {s.name});
      ok = false;
    }
  } else if (!outputMayTake(f, system) || !platform::renameFile(work, system)) {
    // The output could not take its name, so its work file must not stay behind.
    platform::deleteFile(work);
    reportInFile(*f.diag, DIAG_CREATE_ERROR, {s.name});
    ok = false;
  }
  // Dropped last: until the work file is renamed or deleted, a stop signal must still find it
  // registered.
  if (f.cleanup) f.cleanup->dropFile(work);
  return ok;
}

}  // namespace

// Slots in memory have no handle to close. An output still under its work name was never
// completed, so that work file is removed, while a file bearing the output's real name stays
// untouched whatever deleteOnClose says.
Files::~Files() {
  for (FileSlot& s : slots) {
    if (!s.inUse || s.memory) continue;
    platform::closeFile(s.handle);
    if (!s.workName.empty()) platform::deleteFile(s.workName);
  }
}

// With an empty workDir the name passes unchanged, so a relative one then depends on the process's
// directory. The result is also the key into memoryFiles, so opening and erasing an entry must
// both go through here.
std::string systemName(const Files& f, const std::string& name) {
  // The platform knows which names are absolute (on Windows also "C:\x", "\\server\x").
  if (f.workDir.empty()) return name;
  return platform::absolutePath(f.workDir, name);
}

// Differs from openOutputSlot in passing output as false: on disk, 'w' then writes directly to the
// named file, with no work name and no outputMayTake check. Only a full table is reported here.
int openSlot(Files& f, const std::string& name, char mode) {
  if (f.topSlot >= FILE_SLOTS - 1) {
    reportInFile(*f.diag, DIAG_TOO_MANY_FILES_OPEN);
    return -1;
  }
  int slot = ++f.topSlot;
  takeSlot(f, slot, name, mode, false);
  return f.slots[slot].inUse ? slot : -1;
}

int openFile(Files& f, const std::string& name, char mode) {
  int before = f.topSlot;
  int slot = mode == 'w' ? openOutputSlot(f, name, mode) : openSlot(f, name, mode);
  // An unchanged topSlot means the table was full and that has been reported; a raised one means
  // the open itself failed. This keeps it to one report per failure.
  if (slot < 0 && f.topSlot != before) reportInFile(*f.diag, DIAG_OPEN_ERROR, {name});
  return slot;
}

// Like openFile, but the failure is reported at the given source position, and 'w' gets no work
// name.
int openFileAt(Files& f, const std::string& name, char mode, int file, int line, int column) {
  int before = f.topSlot;
  int slot = openSlot(f, name, mode);
  if (slot < 0 && f.topSlot != before) reportAt(*f.diag, DIAG_OPEN_ERROR, file, line, column, {name});
  return slot;
}

int createFile(Files& f, const std::string& name, char mode) {
  int before = f.topSlot;
  int slot = openOutputSlot(f, name, mode);
  if (slot < 0 && f.topSlot != before) reportInFile(*f.diag, DIAG_CREATE_ERROR, {name});
  return slot;
}

// Does not touch topSlot, so the map file never takes a place in the stack of slots.
int createMapFile(Files& f, const std::string& name) {
  // The map file lives in the reserved slot 0.
  takeSlot(f, 0, name, 'w', true);
  if (!f.slots[0].inUse) {
    reportInFile(*f.diag, DIAG_CREATE_ERROR, {name});
    return -1;
  }
  // The map survives only if setDeleteOnClose clears this mark before the slot is closed.
  f.slots[0].deleteOnClose = true;
  return 0;
}

// Returns 1 on success and 0 after a report. A slot that is already closed counts as success, so
// closing twice does no harm. topSlot is not lowered here.
int closeFile(Files& f, int slot) {
  if (!validSlot(slot)) {
    reportInternal(*f.diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  FileSlot& s = f.slots[slot];
  if (!s.inUse) return 1;
  int result = 1;
  // Cleared before anything can fail, so a failed close still frees the slot and is not tried
  // again.
  s.inUse = false;
  if (s.memory) {
    // The pointer goes first, since erasing the entry destroys the string it points to.
    s.memory = nullptr;
    if (s.deleteOnClose) f.memoryFiles.erase(systemName(f, s.name));
    s.deleteOnClose = false;
    return result;
  }
  if (!platform::closeFile(s.handle)) {
    reportInFile(*f.diag, DIAG_CLOSE_ERROR, {s.name});
    result = 0;
  }
  s.handle = -1;
  if (!s.workName.empty()) {
    if (!closeOutput(f, s)) result = 0;
    s.deleteOnClose = false;
    return result;
  }
  if (f.cleanup) f.cleanup->dropFile(systemName(f, s.name));
  if (s.deleteOnClose) {
    if (!platform::deleteFile(systemName(f, s.name))) {
      // The second attempt goes through deleteFile, which makes the report if it fails as well.
      s.deleteOnClose = false;
      if (!deleteFile(f, s.name)) result = 0;
    }
    s.deleteOnClose = false;
  }
  return result;
}

// An empty write succeeds before the slot is even checked.
int writeFile(Files& f, int slot, const void* data, long count) {
  if (count == 0) return 1;
  if (!validSlot(slot) || !f.slots[slot].inUse) {
    reportInternal(*f.diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  FileSlot& s = f.slots[slot];
  if (s.memory) {
    // Overwrites in place and grows the text as needed: 5 bytes at position 8 of a 10-byte text
    // end at 13, so it is resized to 13. A gap left by seeking past the end is filled with zero
    // bytes.
    size_t end = s.memoryPosition + size_t(count);
    if (s.memory->size() < end) s.memory->resize(end);
    std::copy_n(static_cast<const char*>(data), count, s.memory->begin() + long(s.memoryPosition));
    s.memoryPosition = end;
    return 1;
  }
  long written = platform::writeFile(s.handle, data, count);
  if (written < 0) {
    reportInFile(*f.diag, DIAG_WRITE_ERROR, {s.name});
    return 0;
  }
  // A short count without an error is taken to mean that the disk is full.
  if (written < count) {
    reportInFile(*f.diag, DIAG_DISK_FULL);
    return 0;
  }
  return 1;
}

// Returns the number of bytes read, which may be less than asked for, or a negative value after a
// report.
long readFile(Files& f, int slot, void* buffer, long count) {
  if (!validSlot(slot) || !f.slots[slot].inUse) {
    reportInternal(*f.diag, DIAG_INVALID_FILE_HANDLE);
    return -1;
  }
  FileSlot& s = f.slots[slot];
  if (s.memory) {
    // The inner minimum keeps the unsigned subtraction from wrapping when the position lies past
    // the end. In a 10-byte text, asking for 5 bytes at position 8 gives 2, at position 12 none.
    size_t n = std::min(size_t(count < 0 ? 0 : count),
                        s.memory->size() - std::min(s.memoryPosition, s.memory->size()));
    std::copy_n(s.memory->data() + s.memoryPosition, n, static_cast<char*>(buffer));
    s.memoryPosition += n;
    return long(n);
  }
  long n = platform::readFile(s.handle, buffer, count);
  if (n < 0) reportInFile(*f.diag, DIAG_READ_ERROR, {f.slots[slot].name});
  return n;
}

// Returns the new position, or 0 after a report; 0 is also the start of the file, so the value
// alone does not show a failure.
long seekFile(Files& f, int slot, long offset, int origin) {
  if (!validSlot(slot) || !f.slots[slot].inUse) {
    reportInternal(*f.diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  FileSlot& s = f.slots[slot];
  long pos;
  if (s.memory) {
    long base = origin == 0 ? 0 : origin == 1 ? long(s.memoryPosition) : long(s.memory->size());
    // A target before the start becomes -1 and leaves the position as it was; one past the end is
    // allowed.
    pos = base + offset < 0 ? -1 : base + offset;
    if (pos >= 0) s.memoryPosition = size_t(pos);
  } else {
    pos = platform::seekFile(s.handle, offset, origin);
  }
  if (pos < 0) {
    reportInFile(*f.diag, DIAG_SEEK_ERROR, {f.slots[slot].name});
    return 0;
  }
  return pos;
}

int deleteFile(Files& f, const std::string& name) {
  if (platform::deleteFile(systemName(f, name))) return 1;
  reportInFile(*f.diag, DIAG_ERASE_ERROR, {name});
  return 0;
}

bool isInput(const Files& f, const std::string& name) {
  return inputAmong(f, platform::fileInfo(systemName(f, name)));
}

int renameFile(Files& f, const std::string& from, const std::string& to) {
  if (platform::renameFile(systemName(f, from), systemName(f, to))) return 1;
  reportInFile(*f.diag, DIAG_RENAME_ERROR, {from, to});
  return 0;
}

// An invalid slot is ignored silently. The mark takes effect only in closeFile.
void setDeleteOnClose(Files& f, int slot, bool on) {
  if (validSlot(slot)) f.slots[slot].deleteOnClose = on;
}

std::vector<FoundFile> findFiles(const Files& f, const std::string& pattern) {
  std::vector<FoundFile> found;
  for (const platform::FoundEntry& e : platform::findFiles(systemName(f, pattern)))
    if (!e.isDirectory && !e.isHidden) found.push_back({e.name, e.dosDate, e.dosTime});
  return found;
}

bool findFile(const Files& f, const std::string& pattern, FoundFile& found) {
  std::vector<FoundFile> all = findFiles(f, pattern);
  if (all.empty()) return false;
  found = all.front();
  return true;
}

// Follows the rules of the search: a directory or a hidden file does not count, a name with
// wildcards is true for any match, and texts in memoryFiles are not consulted.
bool fileExists(const Files& f, const std::string& name) {
  FoundFile found;
  return findFile(f, name, found);
}

void currentDosDateTime(uint16_t& date, uint16_t& time) { platform::currentDosDateTimeUtc(date, time); }

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }
