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
#include <string>
#include <string_view>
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

// Open modes of the file layer: 'r' read only, 'u' read/write of an existing file,
// 'w' read/write, created or truncated.
int openFile(const std::string& name, char mode);          // handle or -1
long readFile(int handle, void* buffer, long count);       // bytes read or -1
long writeFile(int handle, const void* data, long count);  // bytes written or -1
long seekFile(int handle, long offset, int origin);        // new position or -1
bool closeFile(int handle);
// Deletes a file; on failure `missing` (when given) tells whether it did not exist.
bool deleteFile(const std::string& name, bool* missing = nullptr);
bool renameFile(const std::string& from, const std::string& to);
bool isDirectory(const std::string& name);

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

// Starts the running executable with the given arguments (argv[0] included) and waits.
// Returns the child's exit status, or -1 with errorNumber set when it could not start.
// Each argument reaches the child as one argument; on Windows argv[0] is written into the
// command line as it stands (the caller quotes it) and the others are quoted where needed.
int runSelf(const std::vector<std::string>& args, int& errorNumber);
int processId();
const char* environment(const char* name);
void yieldProcessor();

}  // namespace platform
