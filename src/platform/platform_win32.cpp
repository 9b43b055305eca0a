// Windows implementation of the platform layer.
//
// The compiler's names are byte strings in the system's ANSI code page, as the command line
// gives them to `main` and as sources written on Windows spell them. Every name is
// converted to UTF-16 for the wide functions of the Windows API, and every name the system
// reports is converted back, exactly as the ANSI functions would do it. The file system
// applies its own rules to names: "\" and "/" both separate, letter case is ignored, a
// final dot is dropped, "*" and "?" match as on the command prompt.
#include "platform/platform.h"

#ifndef NOMINMAX
#define NOMINMAX  // std::min, not the macro of <windows.h>
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <mutex>

namespace platform {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr long LONGEST_TRANSFER = 1L << 30;  // one ReadFile or WriteFile call at most

std::wstring toWide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

// False when a character has no byte in the code page: the text then holds "?" for it.
// No "best fit": a character is never replaced by a similar one, which could name another
// file.
bool fromWide(const wchar_t* wide, size_t count, std::string& text) {
  text.clear();
  if (count == 0) return true;
  BOOL replaced = FALSE;
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(count), nullptr, 0, nullptr, nullptr);
  text.assign(size_t(length), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, int(count), text.data(), length, nullptr, &replaced);
  return !replaced;
}

std::string fromWide(const wchar_t* wide, size_t count) {
  std::string text;
  fromWide(wide, count, text);
  return text;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

char foldUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Length of the root of a path: 2 for "C:", the whole "\\server\share" of a UNC name, 0
// when the path has neither.
size_t rootLength(const std::string& path) {
  if (hasDriveLetter(path)) return 2;
  if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
    size_t server = path.find_first_of("\\/", 2);
    if (server == std::string::npos) return path.size();
    size_t share = path.find_first_of("\\/", server + 1);
    return share == std::string::npos ? path.size() : share;
  }
  return 0;
}

// The current directory of a drive ("C:" gives "C:\work" or "C:\"), as the system keeps it
// for drive-relative names.
std::string currentDirectoryOfDrive(char drive) {
  wchar_t name[] = {wchar_t(drive), L':', L'\0'};
  wchar_t buffer[MAX_PATH];
  DWORD length = GetFullPathNameW(name, MAX_PATH, buffer, nullptr);
  if (length == 0 || length >= MAX_PATH) return std::string(1, drive) + ":\\";
  return fromWide(buffer, length);
}

// Windows ignores dots that end a file name ("out." names "out").
void dropFinalDots(std::string& name) {
  size_t separator = name.find_last_of("\\/");
  size_t start = separator == std::string::npos ? 0 : separator + 1;
  std::string last = name.substr(start);
  if (last.empty() || last == "." || last == "..") return;
  while (name.size() > start && name.back() == '.') name.pop_back();
}

HANDLE handleOf(int handle) { return HANDLE(_get_osfhandle(handle)); }

void toDos(const SYSTEMTIME& t, uint16_t& date, uint16_t& time) {
  int year = int(t.wYear) - 1980;
  if (year < 0) year = 0;
  date = uint16_t(t.wDay + t.wMonth * 32 + year * 512);
  time = uint16_t(t.wSecond / 2 + t.wMinute * 32 + t.wHour * 2048);
}

// A file's last-write time in local time, with the daylight-saving rule of that date.
void localDosStamp(const FILETIME& stamp, uint16_t& date, uint16_t& time) {
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&stamp, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    date = time = 0;
    return;
  }
  toDos(local, date, time);
}

std::wstring modulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// One argument as the C runtime's command-line parser reads it back: quoted when it holds
// a blank, a tab or a quote, or is empty; backslashes doubled only before a quote.
std::string quotedArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    quoted.append(backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

}  // namespace

std::string nativeName(const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

int openFile(const std::string& name, char mode) {
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  int flags = _O_BINARY;
  switch (mode) {
    case 'r': flags |= _O_RDONLY; break;
    case 'u':
      access |= GENERIC_WRITE;
      flags |= _O_RDWR;
      break;
    case 'w':
    case 'n':
      access |= GENERIC_WRITE;
      disposition = CREATE_NEW;
      flags |= _O_RDWR;
      break;
    default: return -1;
  }
  std::wstring wide = toWide(nativeName(name));
  if (wide.empty()) return -1;
  // A directory cannot be opened this way; a console, pipe or device is no regular file.
  HANDLE h = CreateFileW(wide.c_str(), access, SHARE_ALL, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return -1;
  }
  int fd = _open_osfhandle(intptr_t(h), flags);
  if (fd < 0) CloseHandle(h);
  return fd;
}

long readFile(int handle, void* buffer, long count) {
  HANDLE h = handleOf(handle);
  if (h == INVALID_HANDLE_VALUE) return -1;
  long total = 0;
  char* p = static_cast<char*>(buffer);
  while (total < count) {
    DWORD chunk = DWORD(std::min<long>(count - total, LONGEST_TRANSFER));
    DWORD n = 0;
    if (!ReadFile(h, p + total, chunk, &n, nullptr)) return -1;
    if (n == 0) break;
    total += long(n);
  }
  return total;
}

long writeFile(int handle, const void* data, long count) {
  HANDLE h = handleOf(handle);
  if (h == INVALID_HANDLE_VALUE) return -1;
  long total = 0;
  const char* p = static_cast<const char*>(data);
  while (total < count) {
    DWORD chunk = DWORD(std::min<long>(count - total, LONGEST_TRANSFER));
    DWORD n = 0;
    if (!WriteFile(h, p + total, chunk, &n, nullptr)) return total > 0 ? total : -1;
    if (n == 0) break;
    total += long(n);
  }
  return total;
}

long seekFile(int handle, long offset, int origin) {
  HANDLE h = handleOf(handle);
  if (h == INVALID_HANDLE_VALUE) return -1;
  DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(h, distance, &position, method) || position.QuadPart > LONG_MAX) return -1;
  return long(position.QuadPart);
}

bool closeFile(int handle) { return _close(handle) == 0; }

// DeleteFileW itself refuses a read-only file and a directory; a device is no file.
bool deleteFile(const std::string& name, bool* missing) {
  FileInfo info = fileInfo(name);
  if (missing) *missing = !info.exists;
  if (!info.exists || !info.regular || info.readOnly) return false;
  return DeleteFileW(toWide(nativeName(name)).c_str()) != 0;
}

FileInfo fileInfo(const std::string& name) {
  FileInfo info;
  std::wstring wide = toWide(nativeName(name));
  if (wide.empty()) return info;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return info;
  info.exists = true;
  info.readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  info.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // The identity: volume serial number and file index, read through a handle that asks for
  // no access (a directory needs the backup flag to be opened at all).
  HANDLE h = CreateFileW(wide.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return info;
  BY_HANDLE_FILE_INFORMATION identity;
  if (GetFileInformationByHandle(h, &identity)) {
    info.device = identity.dwVolumeSerialNumber;
    info.inode = (uint64_t(identity.nFileIndexHigh) << 32) | identity.nFileIndexLow;
  }
  info.regular = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && GetFileType(h) == FILE_TYPE_DISK;
  CloseHandle(h);
  return info;
}

// The new name may exist: it is replaced, so a work file takes the place of the file it
// was made for in one step.
bool renameFile(const std::string& from, const std::string& to) {
  return MoveFileExW(toWide(nativeName(from)).c_str(), toWide(nativeName(to)).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

bool isDirectory(const std::string& name) {
  if (name.empty()) return false;
  DWORD attributes = GetFileAttributesW(toWide(nativeName(name)).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string currentDirectory() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
    if (length == 0) return "C:\\";
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length);
  }
  std::string directory;
  if (fromWide(buffer.data(), buffer.size(), directory)) return directory;
  // A directory that the code page cannot spell: its short name, where the file system
  // keeps one.
  wchar_t shortName[MAX_PATH];
  DWORD length = GetShortPathNameW(buffer.c_str(), shortName, MAX_PATH);
  if (length > 0 && length < MAX_PATH) fromWide(shortName, length, directory);
  return directory;
}

std::string absolutePath(const std::string& directory, const std::string& name) {
  // Split into the root (drive or UNC share) and the path below it.
  std::string root, below;
  size_t nameRoot = rootLength(name);
  if (nameRoot > 0 && !(nameRoot == 2 && (name.size() == 2 || !isSeparator(name[2])))) {
    root = name.substr(0, nameRoot);  // "C:\x" or "\\server\share\x"
    below = name.substr(nameRoot);
  } else if (nameRoot == 2) {
    // "C:x": relative to the current directory of drive C:, the run's own when it is on C:.
    bool sameDrive = hasDriveLetter(directory) && foldUpper(directory[0]) == foldUpper(name[0]);
    std::string base = sameDrive ? directory : currentDirectoryOfDrive(name[0]);
    root = base.substr(0, rootLength(base));
    below = base.substr(root.size()) + "\\" + name.substr(2);
  } else {
    size_t directoryRoot = rootLength(directory);
    root = directory.substr(0, directoryRoot);
    below = (!name.empty() && isSeparator(name[0])) ? name : directory.substr(directoryRoot) + "\\" + name;
  }
  bool trailingSeparator = !name.empty() && isSeparator(name.back());
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= below.size()) {
    size_t separator = below.find_first_of("\\/", pos);
    std::string part = below.substr(pos, separator == std::string::npos ? std::string::npos : separator - pos);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (separator == std::string::npos) break;
    pos = separator + 1;
  }
  std::string result = root;
  for (const std::string& part : parts) result += "\\" + part;
  if (parts.empty()) return result + "\\";
  if (trailingSeparator) {
    result += "\\";
  } else {
    dropFinalDots(result);
  }
  return result;
}

std::vector<FoundEntry> findFiles(const std::string& pattern) {
  std::vector<FoundEntry> found;
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileExW(toWide(nativeName(pattern)).c_str(), FindExInfoStandard, &data,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    std::wstring wideName = data.cFileName;
    if (wideName == L"." || wideName == L"..") continue;
    FoundEntry entry;
    // A name that the code page cannot spell is reported by its short name, as the ANSI
    // functions do; without one the entry cannot be named and is left out (its "?" would
    // be taken for a wildcard).
    if (!fromWide(wideName.data(), wideName.size(), entry.name) &&
        !(data.cAlternateFileName[0] &&
          fromWide(data.cAlternateFileName, wcslen(data.cAlternateFileName), entry.name)))
      continue;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isHidden = (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    localDosStamp(data.ftLastWriteTime, entry.dosDate, entry.dosTime);
    found.push_back(std::move(entry));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  // The order of the directory is the file system's own; byte order makes runs repeatable.
  std::sort(found.begin(), found.end(),
            [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
  return found;
}

void currentDosDateTimeUtc(uint16_t& date, uint16_t& time) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  toDos(now, date, time);
}

bool stdoutIsConsole() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// The environment block of a child: this process's variables with `setting` ("NAME=value")
// replacing one of the same name (compared ignoring case, as Windows names variables).
std::wstring childEnvironment(const std::string& setting) {
  std::wstring wideSetting = toWide(setting);
  size_t nameLength = wideSetting.find(L'=') + 1;
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* v = strings; v && *v; v += wcslen(v) + 1) {
    if (wcslen(v) >= nameLength && _wcsnicmp(v, wideSetting.c_str(), nameLength) == 0) continue;
    block.append(v, wcslen(v) + 1);
  }
  if (strings) FreeEnvironmentStringsW(strings);
  block.append(wideSetting);
  block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

int runSelf(const std::vector<std::string>& args, const std::string& setting, int& errorNumber) {
  std::fflush(stdout);
  std::wstring self = modulePath();
  if (self.empty()) {
    errorNumber = int(GetLastError());
    return -1;
  }
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    line += i == 0 ? args[i] : quotedArgument(args[i]);
  }
  std::wstring commandLine = toWide(line);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring environmentBlock = childEnvironment(setting);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(self.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                      environmentBlock.data(), nullptr, &startup, &process)) {
    errorNumber = int(GetLastError());
    return -1;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
  CloseHandle(process.hProcess);
  if (!known) {
    errorNumber = int(GetLastError());
    return -1;
  }
  return int(status);
}

int processId() { return int(GetCurrentProcessId()); }

const char* environment(const char* name) { return std::getenv(name); }

// The zero-length sleep after each procedure lets other programs run on the single
// processors of old; a preemptive scheduler needs none, and it only costs time.
void yieldProcessor() {}

void Cleanup::undo() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& f : files_) DeleteFileW(toWide(nativeName(f)).c_str());
  for (const auto& [from, back] : moves_)
    MoveFileExW(toWide(nativeName(from)).c_str(), toWide(nativeName(back)).c_str(), MOVEFILE_REPLACE_EXISTING);
  files_.clear();
  moves_.clear();
}

namespace {

// The cleanup that the console's stop events undo. The system calls the handler on a
// thread of its own; the handler only reaches the cleanup, which locks what it touches.
std::shared_ptr<Cleanup>& stopCleanup() {
  static std::shared_ptr<Cleanup> cleanup;
  return cleanup;
}

// Ctrl+C, Ctrl+Break and closing the console end the process as the stop signals do
// elsewhere: with the work files removed and the status 128 + the signal's number
// (SIGINT 2, SIGTERM 15, SIGHUP 1).
BOOL WINAPI onConsoleStop(DWORD event) {
  int signal = event == CTRL_C_EVENT ? 2 : event == CTRL_BREAK_EVENT ? 15 : 1;
  if (stopCleanup()) stopCleanup()->undo();
  std::_Exit(128 + signal);
}

}  // namespace

std::shared_ptr<Cleanup> cleanUpOnStopSignals() {
  auto cleanup = std::make_shared<Cleanup>();
  stopCleanup() = cleanup;
  SetConsoleCtrlHandler(onConsoleStop, TRUE);
  return cleanup;
}

}  // namespace platform
