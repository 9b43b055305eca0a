// The file table: ten slots through which every file is opened, with delete-on-close
// outputs and one report per failure.
#include <cstdlib>
#include <cstring>

#include "diag/diag.h"
#include "files/files.h"
#include "platform/platform.h"

FileTable files;

namespace {

platform::FoundEntry found;

bool validSlot(int slot) { return slot >= 0 && slot < FILE_SLOTS; }

void takeSlot(int slot, const std::string& name, char mode) {
  FileSlot& s = files.slots[slot];
  s = FileSlot();
  s.handle = platform::openFile(name, mode);
  if (s.handle < 0) return;
  s.name = name;
  s.inUse = true;
}

bool skipEntry(const platform::FoundEntry& e, int mask) {
  if (mask & (ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY)) return false;
  return e.isDirectory || e.isHidden;
}

}  // namespace

int openSlot(const std::string& name, char mode) {
  if (files.topSlot >= FILE_SLOTS - 1) {
    reportInFile(diag, DIAG_TOO_MANY_FILES_OPEN);
    return -1;
  }
  int slot = ++files.topSlot;
  takeSlot(slot, name, mode);
  return files.slots[slot].inUse ? slot : -1;
}

int openFile(const std::string& name, char mode) {
  int before = files.topSlot;
  int slot = openSlot(name, mode);
  if (slot < 0 && files.topSlot != before) reportInFile(diag, DIAG_OPEN_ERROR, {name});
  return slot;
}

int openFileAt(const std::string& name, char mode, int file, int line, int column) {
  int before = files.topSlot;
  int slot = openSlot(name, mode);
  if (slot < 0 && files.topSlot != before) reportAt(diag, DIAG_OPEN_ERROR, file, line, column, {name});
  return slot;
}

int createFile(const std::string& name, char mode) {
  int before = files.topSlot;
  int slot = openSlot(name, mode);
  if (slot < 0 && files.topSlot != before) reportInFile(diag, DIAG_CREATE_ERROR, {name});
  return slot;
}

int createMapFile(const std::string& name) {
  // The map file lives in the reserved slot 0.
  takeSlot(0, name, 'w');
  if (!files.slots[0].inUse) {
    reportInFile(diag, DIAG_CREATE_ERROR, {name});
    return -1;
  }
  files.slots[0].deleteOnClose = true;
  return 0;
}

int closeFile(int slot) {
  if (!validSlot(slot)) {
    reportInternal(diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  FileSlot& s = files.slots[slot];
  if (!s.inUse) return 1;
  int result = 1;
  s.inUse = false;
  if (!platform::closeFile(s.handle)) {
    reportInFile(diag, DIAG_CLOSE_ERROR, {s.name});
    result = 0;
  }
  s.handle = -1;
  if (s.deleteOnClose) {
    if (!platform::deleteFile(s.name)) {
      s.deleteOnClose = false;
      if (!deleteFile(s.name)) result = 0;
    }
    s.deleteOnClose = false;
  }
  return result;
}

int writeFile(int slot, const void* data, long count) {
  if (count == 0) return 1;
  if (!validSlot(slot) || !files.slots[slot].inUse) {
    reportInternal(diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  FileSlot& s = files.slots[slot];
  long written = platform::writeFile(s.handle, data, count);
  if (written < 0) {
    reportInFile(diag, DIAG_WRITE_ERROR, {s.name});
    return 0;
  }
  if (written < count) {
    reportInFile(diag, DIAG_DISK_FULL);
    return 0;
  }
  return 1;
}

long readFile(int slot, void* buffer, long count) {
  if (!validSlot(slot) || !files.slots[slot].inUse) {
    reportInternal(diag, DIAG_INVALID_FILE_HANDLE);
    return -1;
  }
  long n = platform::readFile(files.slots[slot].handle, buffer, count);
  if (n < 0) reportInFile(diag, DIAG_READ_ERROR, {files.slots[slot].name});
  return n;
}

long seekFile(int slot, long offset, int origin) {
  if (!validSlot(slot) || !files.slots[slot].inUse) {
    reportInternal(diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  long pos = platform::seekFile(files.slots[slot].handle, offset, origin);
  if (pos < 0) {
    reportInFile(diag, DIAG_SEEK_ERROR, {files.slots[slot].name});
    return 0;
  }
  return pos;
}

int deleteFile(const std::string& name) {
  if (platform::deleteFile(name)) return 1;
  reportInFile(diag, DIAG_ERASE_ERROR, {name});
  return 0;
}

int renameFile(const std::string& from, const std::string& to) {
  if (platform::renameFile(from, to)) return 1;
  reportInFile(diag, DIAG_RENAME_ERROR, {from, to});
  return 0;
}

int renameSlotFile(int a, int b) {
  if (!validSlot(a) || !validSlot(b)) {
    reportInternal(diag, DIAG_INVALID_FILE_HANDLE);
    return 0;
  }
  return renameFile(files.slots[a].name, files.slots[b].name);
}

void setDeleteOnClose(int slot, bool on) {
  if (validSlot(slot)) files.slots[slot].deleteOnClose = on;
}

bool fileExists(const std::string& name) {
  int search = findFirst(name, 0);
  if (search < 0) return false;
  findClose(search);
  return true;
}

int findFirst(const std::string& pattern, int attributeMask) {
  platform::FoundEntry e;
  int search = platform::findFirst(pattern, e);
  if (search < 0) return -1;
  while (skipEntry(e, attributeMask)) {
    if (!platform::findNext(search, e)) {
      platform::findClose(search);
      return -1;
    }
  }
  found = e;
  return search;
}

int findNext(int search, int attributeMask) {
  platform::FoundEntry e;
  do {
    if (!platform::findNext(search, e)) return 0;
  } while (skipEntry(e, attributeMask));
  found = e;
  return 1;
}

int findClose(int search) { return platform::findClose(search) ? 1 : 0; }
const std::string& foundName() { return found.name; }
uint16_t foundDate() { return found.dosDate; }
uint16_t foundTime() { return found.dosTime; }
void currentDosDateTime(uint16_t& date, uint16_t& time) { platform::currentDosDateTimeUtc(date, time); }

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

void* allocate(long count) {
  if (count == 0) return nullptr;
  void* p = count > 0 ? std::malloc(size_t(count)) : nullptr;
  if (!p) reportInFile(diag, DIAG_OUT_OF_MEMORY);
  return p;
}

void* reallocate(void* block, long count) {
  void* p = count > 0 ? std::realloc(block, size_t(count)) : nullptr;
  if (!p) reportInFile(diag, DIAG_OUT_OF_MEMORY);
  return p;
}

void release(void* block) { std::free(block); }

void* allocateZeroed(long count, long size) {
  if (count <= 0 || size <= 0) return nullptr;
  return std::calloc(size_t(count), size_t(size));
}
