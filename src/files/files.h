// The file layer: ten slots through which every file is opened, with delete-on-close
// outputs and one report per failure; file search; file-name resolution.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Diag;
namespace platform {
class Cleanup;
}

// Longest name a name buffer holds; longer option values and answers are cut to it.
constexpr size_t NAME_MAX_CHARS = 254;

constexpr int FILE_SLOTS = 10;  // slot 0 is the map file, 1..9 a stack (sources on top)

struct FileSlot {
  std::string name;  // as passed to the open operation
  bool inUse = false;
  int handle = -1;
  bool deleteOnClose = false;
  std::string* memory = nullptr;  // a file kept in memory: its text
  size_t memoryPosition = 0;
  // An output is written under a work name in its target directory; closing it gives the
  // work file the output's name once it is complete, or removes both.
  std::string workName;  // its system name; empty for anything but an output
};

// The files of one run. Relative names are taken from `workDir`, the run's own current
// directory, so that runs in one process never depend on the process's directory.
struct Files {
  Diag* diag = nullptr;
  std::string workDir;
  FileSlot slots[FILE_SLOTS];
  int topSlot = 0;
  // Files that are read from memory instead of the disk, by absolute name (an editor's
  // unsaved buffer): opening one for reading reads this text.
  std::map<std::string, std::string> memoryFiles;
  // Outputs are kept in memoryFiles instead of going to the disk (a caller that wants the
  // written bytes as data): a file opened for writing is the entry of its absolute name, and
  // deleting it on close removes the entry. Deleting or renaming a file by name still acts
  // on the disk.
  bool outputsInMemory = false;
  // The files this run read (device and inode): no output may be one of them.
  std::vector<std::pair<uint64_t, uint64_t>> inputs;
  // Where work files are registered for removal when a stop signal ends the process (none
  // when the caller keeps no such registry).
  platform::Cleanup* cleanup = nullptr;
  int workFilesMade = 0;

  Files() = default;
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;
  ~Files();  // closes what is still open, without reports or deletions
};

// Opening for reading ('r', 'u') takes regular files only and records them as inputs of the
// run. Opening for writing ('w') makes an output: it is written under a work name beside
// it and takes its name when it is closed complete (not marked for deletion); an output is
// refused when its name is that of an input, of anything but a regular file, or of a
// read-only file. openSlot opens exactly the named file, for callers with work files of
// their own.
int openSlot(Files& f, const std::string& name, char mode);
int openFile(Files& f, const std::string& name, char mode);
int openFileAt(Files& f, const std::string& name, char mode, int file, int line, int column);
int createFile(Files& f, const std::string& name, char mode);
int createMapFile(Files& f, const std::string& name);  // slot 0, marked for deletion
// Closes a slot. An output marked for deletion is removed, and the file of its name with it
// (it would have been overwritten); an unmarked one takes its name.
int closeFile(Files& f, int slot);
int writeFile(Files& f, int slot, const void* data, long count);
long readFile(Files& f, int slot, void* buffer, long count);
long seekFile(Files& f, int slot, long offset, int origin);
int deleteFile(Files& f, const std::string& name);
// True when the name is a file this run read.
bool isInput(const Files& f, const std::string& name);
int renameFile(Files& f, const std::string& from, const std::string& to);
void setDeleteOnClose(Files& f, int slot, bool on);

// The name as handed to the operating system: absolute, from the run's directory.
std::string systemName(const Files& f, const std::string& name);

// File search: entries that are neither directories nor hidden, in byte order of their
// names ("*" and "?" match within one directory, ignoring case).
struct FoundFile {
  std::string name;      // without directory, as the file system reports it
  uint16_t dosDate = 0;  // last write, local time
  uint16_t dosTime = 0;
};
std::vector<FoundFile> findFiles(const Files& f, const std::string& pattern);
// The first match of `pattern`; false when there is none.
bool findFile(const Files& f, const std::string& pattern, FoundFile& found);
bool fileExists(const Files& f, const std::string& name);
bool hasWildcard(const std::string& name);
void currentDosDateTime(uint16_t& date, uint16_t& time);

// ---- File names ----------------------------------------------------------------------

// True for names whose extension is ".si" (ignoring case).
bool hasInternalExtension(const std::string& name);

// Turns `target` into a full file name in place: empty takes `baseName` with the default
// extension; the name is made absolute; a directory gets the base name of `baseName`; the
// default extension replaces the extension when `force` is set, and is added to a name
// without one (a name ending in "." keeps none); an existing file's name is spelt as the
// file system reports it.
void resolveFileName(const Files& f, std::string& target, const std::string& baseName,
                     const char* defaultExtension, bool force);
