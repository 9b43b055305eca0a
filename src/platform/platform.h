// The platform layer: every operating-system service the compiler uses (files, directory
// search, console, processes, environment, time). Nothing outside this folder includes a
// system header for these services. One implementation per operating system is chosen at
// build time: platform.cpp for POSIX, platform_win32.cpp for Windows.
//
// Names given to this layer are Windows-style names: "\" counts as a separator, a final
// "." is ignored, and a component that does not exist under its exact name is looked up
// ignoring case, as the Windows file system would (on Windows, the file system itself).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The conventions of this platform's paths and command lines.
#ifdef _WIN32
constexpr char DIRECTORY_SEPARATOR = '\\';  // written in the paths the compiler builds
constexpr bool SLASH_BEGINS_OPTION = true;   // "/m" is an option, as "-m" is
#else
constexpr char DIRECTORY_SEPARATOR = '/';
constexpr bool SLASH_BEGINS_OPTION = false;  // "/" begins an absolute path; only "/?" is an option
#endif

// Open modes of the file layer: 'r' read only and 'u' read/write of an existing regular
// file (anything else is refused before it could block: a directory, pipe or device);
// 'w' read/write of a new file (an existing one of that name is refused); 'n' the same for
// a name that is already the file system's own (a work file that the compiler names beside
// a found directory), which is never looked up ignoring case.
int openFile(const std::string& name, char mode);          // handle or -1
long readFile(int handle, void* buffer, long count);       // bytes read or -1
long writeFile(int handle, const void* data, long count);  // bytes written or -1
long seekFile(int handle, long offset, int origin);        // new position or -1
bool closeFile(int handle);
// Deletes a regular file that is not read-only (as the native platform refuses to delete a
// read-only file); on failure `missing` (when given) tells whether it did not exist.
bool deleteFile(const std::string& name, bool* missing = nullptr);
// Renames a file, replacing the target.
bool renameFile(const std::string& from, const std::string& to);
bool isDirectory(const std::string& name);

// What a name refers to now (links followed). Two names with the same identity are one file.
struct FileInfo {
  bool exists = false;
  bool regular = false;
  bool readOnly = false;  // no write permission: the native platform's read-only attribute
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};
FileInfo fileInfo(const std::string& name);

// The name as the file system is asked for it. POSIX: separators turned into "/", a final
// dot dropped, each missing component replaced by its case-insensitive match. Windows:
// separators turned into "\"; the file system applies its own rules.
std::string nativeName(const std::string& name);

std::string currentDirectory();
// directory + separator + name with "." and ".." folded; a name starting with a separator
// is already absolute (on Windows: rooted on the directory's drive; a name with a drive
// letter or a "\\server\share" root is absolute, and "C:name" is taken from the current
// directory of drive C:). A final "." of the last component is dropped. The result uses
// DIRECTORY_SEPARATOR.
std::string absolutePath(const std::string& directory, const std::string& name);

// Directory search. Entries are reported in byte order of their names; "*" and "?"
// match within one directory ignoring case (on Windows, by the file system's own rules).
struct FoundEntry {
  std::string name;  // without directory
  bool isDirectory = false;
  bool isHidden = false;  // POSIX: name begins with "."; Windows: hidden or system attribute
  uint16_t dosDate = 0;   // last write, local time
  uint16_t dosTime = 0;
};
std::vector<FoundEntry> findFiles(const std::string& pattern);

void currentDosDateTimeUtc(uint16_t& date, uint16_t& time);

bool stdoutIsConsole();
// Reads one line from standard input without its line end; false at end of input.
bool readConsoleLine(std::string& line);
void writeStdout(std::string_view text);
void flushStdout();

// Starts the running executable with the given arguments (argv[0] included) and the
// environment with `setting` ("NAME=value") added, and waits. Returns the child's exit
// status, 128 + the signal that ended it, or -1 with errorNumber set when it could not start.
// Each argument reaches the child as one argument; on Windows argv[0] is written into the
// command line as it stands (the caller quotes it) and the others are quoted where needed.
int runSelf(const std::vector<std::string>& args, const std::string& setting, int& errorNumber);
int processId();
const char* environment(const char* name);
void yieldProcessor();

// What must be undone when a stop signal ends the process: work files to remove and a file
// moved aside to move back. Shared with the thread that waits for the signals.
class Cleanup {
 public:
  void addFile(const std::string& name);
  void dropFile(const std::string& name);
  void addMove(const std::string& from, const std::string& back);
  void dropMove(const std::string& from);
  // Removes the files and moves the others back.
  void undo();

 private:
  std::mutex mutex_;
  std::vector<std::string> files_;
  std::vector<std::pair<std::string, std::string>> moves_;
};

// From now on SIGINT, SIGTERM and SIGHUP end the process through the returned cleanup: what
// it holds is undone and the process exits with 128 + the signal. Child runs start with the
// signals as they were. The cleanup lives as long as the process.
std::shared_ptr<Cleanup> cleanUpOnStopSignals();

}  // namespace platform
