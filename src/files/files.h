// The file layer: ten slots through which every file is opened, with delete-on-close
// outputs and one report per failure; file search; file-name resolution.
#pragma once

#include <cstdint>
#include <string>

// Longest name a name buffer holds; longer option values and answers are cut to it.
constexpr size_t NAME_MAX_CHARS = 254;

constexpr int FILE_SLOTS = 10;  // slot 0 is the map file, 1..9 a stack (sources on top)

struct ReaderState;  // the source reader keeps its state in the slot of each source

struct FileSlot {
  std::string name;  // as passed to the open operation
  bool inUse = false;
  int handle = -1;
  bool deleteOnClose = false;
  ReaderState* reader = nullptr;  // owned by the source reader
};

struct FileTable {
  FileSlot slots[FILE_SLOTS];
  int topSlot = 0;
};
extern FileTable files;

int openSlot(const std::string& name, char mode);
int openFile(const std::string& name, char mode);
int openFileAt(const std::string& name, char mode, int file, int line, int column);
int createFile(const std::string& name, char mode);
int createMapFile(const std::string& name);  // slot 0, marked for deletion
int closeFile(int slot);
int writeFile(int slot, const void* data, long count);
long readFile(int slot, void* buffer, long count);
long seekFile(int slot, long offset, int origin);
int deleteFile(const std::string& name);
int renameFile(const std::string& from, const std::string& to);
int renameSlotFile(int a, int b);
void setDeleteOnClose(int slot, bool on);

// File search; directories, hidden and system entries are skipped unless the mask
// asks for them (the compiler always passes 0).
constexpr int ATTR_HIDDEN = 0x02, ATTR_SYSTEM = 0x04, ATTR_DIRECTORY = 0x10;
bool fileExists(const std::string& name);
int findFirst(const std::string& pattern, int attributeMask);
int findNext(int search, int attributeMask);
int findClose(int search);
const std::string& foundName();
uint16_t foundDate();
uint16_t foundTime();
void currentDosDateTime(uint16_t& date, uint16_t& time);
bool hasWildcard(const std::string& name);

// Allocation with the failure report "Out of Memory" (fatal).
void* allocate(long count);
void* reallocate(void* block, long count);
void release(void* block);
void* allocateZeroed(long count, long size);

// ---- File names ----------------------------------------------------------------------

// True for names whose extension is ".si" (ignoring case).
bool hasInternalExtension(const std::string& name);

// Turns `target` into a full file name in place (see the driver for the steps).
void resolveFileName(std::string& target, const std::string& baseName, const char* defaultExtension,
                     bool force);

