// POSIX implementation of the platform layer.
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>
#include <thread>

// POSIX leaves this declaration to the program; runSelf walks the array up to its null entry to
// build the child's environment.
extern char** environ;

namespace platform {

namespace {

// Folds ASCII letters only, whatever the locale, so bytes of multi-byte characters must match
// exactly.
char foldLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldLower(a[i]) != foldLower(b[i])) return false;
  return true;
}

std::string withSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// Windows ignores dots that end a file name ("out." names "out").
void dropFinalDots(std::string& name) {
  // Only the last component is trimmed, and never past its start: "a.b/out.." becomes "a.b/out",
  // while "." and ".." keep their meaning as directories.
  size_t slash = name.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string last = name.substr(start);
  if (last.empty() || last == "." || last == "..") return;
  while (name.size() > start && name.back() == '.') name.pop_back();
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as an existing name.
  return lstat(path.c_str(), &st) == 0;
}

// Sorting makes the choice repeatable where several entries differ only in case, since readdir
// promises no order. A directory that cannot be opened gives an empty list.
std::vector<std::string> sortedEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool wildcardMatch(const char* pattern, const char* name) {
  // Iterative matcher with backtracking to the last "*".
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    // The test against '*' keeps a star in the pattern from being used up as a plain character
    // when the name itself contains one.
    if (*pattern == '?' || (*pattern != '*' && foldLower(*pattern) == foldLower(*name))) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (star) {
      // On a mismatch the last star takes one more character and matching restarts behind it. With
      // "a*c" and "abcc" the star first takes "b", then "bc", and the final "c" matches. Earlier
      // stars need no second try.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == 0;
}

// Packs the date as day, month * 32 and years since 1980 * 512, and the time in two-second steps.
// 15 March 2024, 13:45:30 gives 15 + 96 + 44 * 512 = 22639 and 15 + 1440 + 26624 = 28079. Years
// before 1980 count as 1980.
void toDos(const struct tm& t, uint16_t& date, uint16_t& time) {
  int year = t.tm_year + 1900 - 1980;
  if (year < 0) year = 0;
  date = uint16_t(t.tm_mday + (t.tm_mon + 1) * 32 + year * 512);
  time = uint16_t(t.tm_sec / 2 + t.tm_min * 32 + t.tm_hour * 2048);
}

// The entry of a match, false when it vanished meanwhile.
bool describeEntry(const std::string& dir, const std::string& name, FoundEntry& entry) {
  std::string full = dir.empty() ? name : dir + "/" + name;
  struct stat st;
  // stat follows links, so the type and time are those of the target, and a link without a target
  // is reported as vanished.
  if (stat(full.c_str(), &st) != 0) return false;
  entry.name = name;
  entry.isDirectory = S_ISDIR(st.st_mode);
  entry.isHidden = !name.empty() && name[0] == '.';
  struct tm local;
  time_t mtime = st.st_mtime;
  localtime_r(&mtime, &local);
  toDos(local, entry.dosDate, entry.dosTime);
  return true;
}

}  // namespace

// Maps a name written with backslashes or in another case to the spelling on disk: "SRC\Main.c"
// gives "src/main.c" if that exists. An exact match wins at once; otherwise each component is
// looked up in the directory resolved so far, and the first fitting entry in sort order is taken.
std::string nativeName(const std::string& name) {
  std::string path = withSlashes(name);
  dropFinalDots(path);
  if (path.empty() || exists(path)) return path;
  // Resolve component by component; the first one missing under any spelling ends it.
  size_t pos = path[0] == '/' ? 1 : 0;
  std::string result(pos, '/');
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string comp = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    std::string candidate =
        result.empty() ? comp : (result.back() == '/' ? result + comp : result + "/" + comp);
    if (!comp.empty() && comp != "." && comp != ".." && !exists(candidate)) {
      std::string dir = result.empty() ? "." : result;
      for (const std::string& entry : sortedEntries(dir)) {
        if (equalsIgnoringCase(entry, comp)) {
          candidate = result.empty() ? entry : (result.back() == '/' ? result + entry : result + "/" + entry);
          break;
        }
      }
      if (!exists(candidate)) {
        // No spelling of this component exists (a file about to be made): the part found so
        // far keeps its corrected spelling, the rest stays as given.
        std::string rest = path.substr(pos);
        if (result.empty()) return rest;
        return result.back() == '/' ? result + rest : result + "/" + rest;
      }
    }
    result = candidate;
    if (slash == std::string::npos) break;
    pos = slash + 1;
    if (pos == path.size()) {
      result += "/";
      break;
    }
  }
  return result;
}

// Returns a descriptor the caller must close, or -1. Modes 'w' and 'n' both refuse an existing
// file through O_EXCL. They differ in the name: with "out.txt" present, 'w' resolves "OUT.TXT" to
// it and fails, while 'n' takes the spelling literally, final dots included.
int openFile(const std::string& name, char mode) {
  // Without O_NONBLOCK opening a pipe would wait for a writer; the mode is set back once the
  // file is known to be a regular one.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case 'r': flags |= O_RDONLY; break;
    case 'u': flags |= O_RDWR; break;
    case 'w':
    case 'n': flags |= O_RDWR | O_CREAT | O_EXCL; break;
    default: return -1;
  }
  std::string native = mode == 'n' ? withSlashes(name) : nativeName(name);
  if (native.empty()) return -1;
  int fd = open(native.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Repeats short reads until count bytes have arrived, so a smaller result means end of file. An
// error gives -1 even after some bytes were read.
long readFile(int handle, void* buffer, long count) {
  long total = 0;
  char* p = static_cast<char*>(buffer);
  while (total < count) {
    ssize_t n = read(handle, p + total, size_t(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

long writeFile(int handle, const void* data, long count) {
  long total = 0;
  const char* p = static_cast<const char*>(data);
  while (total < count) {
    ssize_t n = write(handle, p + total, size_t(count - total));
    if (n < 0) {
      if (errno == EINTR) continue;
      // An error after a partial write returns the bytes already written, so callers must compare
      // the result with count and not only look for -1.
      return total > 0 ? total : -1;
    }
    if (n == 0) break;
    total += n;
  }
  return total;
}

long seekFile(int handle, long offset, int origin) {
  // Origin 0 is the start and 1 the current position; other values count from the end.
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t r = lseek(handle, off_t(offset), whence);
  return r < 0 ? -1 : long(r);
}

bool closeFile(int handle) { return close(handle) == 0; }

bool deleteFile(const std::string& name, bool* missing) {
  std::string native = nativeName(name);
  FileInfo info = fileInfo(native);
  if (missing) *missing = !info.exists;
  // unlink asks for write permission on the directory, not on the file, so write-protected files
  // have to be refused here.
  if (!info.exists || !info.regular || info.readOnly) return false;
  return unlink(native.c_str()) == 0;
}

FileInfo fileInfo(const std::string& name) {
  FileInfo info;
  struct stat st;
  std::string native = nativeName(name);
  if (native.empty() || stat(native.c_str(), &st) != 0) return info;
  info.exists = true;
  info.regular = S_ISREG(st.st_mode);
  // The mode bits are tested as well because access grants the superuser writing even where no
  // write bit is set.
  info.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(native.c_str(), W_OK) != 0;
  info.size = uint64_t(st.st_size);
  // Device and inode together identify the file itself, whichever name or link led to it.
  info.device = uint64_t(st.st_dev);
  info.inode = uint64_t(st.st_ino);
  return info;
}

bool renameFile(const std::string& from, const std::string& to) {
  return rename(nativeName(from).c_str(), nativeName(to).c_str()) == 0;
}

bool isDirectory(const std::string& name) {
  struct stat st;
  std::string native = nativeName(name);
  return !native.empty() && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string currentDirectory() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    // Only ERANGE means the buffer was too small and is worth another try; other failures fall
    // back to the root.
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

// Works on the text alone, without asking the disk, so links are not resolved. "..\b" in "/work/a"
// gives "/work/b", and ".." at the root is dropped. A final slash is kept.
std::string absolutePath(const std::string& directory, const std::string& name) {
  std::string path = withSlashes(name);
  bool trailingSlash = !path.empty() && path.back() == '/';
  if (path.empty() || path[0] != '/') path = withSlashes(directory) + "/" + path;
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string comp = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!comp.empty() && comp != ".") {
      parts.push_back(comp);
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  std::string result;
  for (const std::string& p : parts) result += "/" + p;
  if (result.empty()) return "/";
  if (trailingSlash) {
    result += "/";
  } else {
    dropFinalDots(result);
  }
  return result;
}

std::vector<FoundEntry> findFiles(const std::string& pattern) {
  std::string path = withSlashes(pattern);
  size_t slash = path.find_last_of('/');
  std::string dir, filePattern = path;
  if (slash != std::string::npos) {
    dir = nativeName(path.substr(0, slash + 1));
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    filePattern = path.substr(slash + 1);
  }
  dropFinalDots(filePattern);
  std::vector<FoundEntry> found;
  // A name without wildcards that exists as spelt is that file: no listing is needed.
  FoundEntry exact;
  if (!filePattern.empty() && filePattern.find_first_of("*?") == std::string::npos &&
      describeEntry(dir, filePattern, exact)) {
    found.push_back(std::move(exact));
    return found;
  }
  // "*.*" stands for all names here; matched literally it would miss those without a dot.
  bool anyName = filePattern == "*.*";
  for (const std::string& n : sortedEntries(dir)) {
    FoundEntry entry;
    if ((anyName || wildcardMatch(filePattern.c_str(), n.c_str())) && describeEntry(dir, n, entry))
      found.push_back(std::move(entry));
  }
  return found;
}

void currentDosDateTimeUtc(uint16_t& date, uint16_t& time) {
  time_t now = ::time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  toDos(utc, date, time);
}

bool stdoutIsConsole() { return isatty(1) != 0; }

// Runs this program again and waits for it. args must begin with the program name, and setting
// must have the form NAME=value. Returns the exit code, or -1 with errorNumber set when starting
// or waiting fails.
int runSelf(const std::vector<std::string>& args, const std::string& setting, int& errorNumber) {
  // Text still buffered here would otherwise appear after the child's output.
  std::fflush(stdout);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The environment with the setting replacing one of the same name.
  std::string prefix = setting.substr(0, setting.find('=') + 1);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, prefix.size()) != prefix) envp.push_back(*e);
  envp.push_back(const_cast<char*>(setting.c_str()));
  envp.push_back(nullptr);
  // The child starts with no signal blocked and the stop signals at their default action.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, stops;
  sigemptyset(&none);
  sigemptyset(&stops);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
  // A spawned process inherits the signal mask, and cleanUpOnStopSignals blocks the stop signals
  // in this one; without the empty mask the child could not be interrupted.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &stops);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  // posix_spawn returns its error number directly, so errno is not consulted. The argument and
  // environment pointers borrow from args, setting and environ, which outlive the call.
  int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) {
    errorNumber = rc;
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      errorNumber = errno;
      return -1;
    }
  }
  // A child ended by a signal is reported the way shells do: SIGKILL, 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int processId() { return int(getpid()); }

const char* environment(const char* name) { return std::getenv(name); }

void yieldProcessor() {}

void Cleanup::undo() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Files go before moves are reversed: in the other order a file just put back under a registered
  // name would be deleted again.
  for (const std::string& f : files_) unlink(f.c_str());
  for (const auto& [from, back] : moves_) rename(from.c_str(), back.c_str());
  files_.clear();
  moves_.clear();
}

// Call this before other threads start, because a new thread inherits the mask of its creator and
// an unblocked one could take the signal with its default action. The waiting thread shares
// ownership of the registry, so it stays valid whatever the caller does with its pointer.
std::shared_ptr<Cleanup> cleanUpOnStopSignals() {
  auto cleanup = std::make_shared<Cleanup>();
  // The signals are blocked in every thread and taken by one that only waits for them, so
  // the cleanup runs as ordinary code and needs no state that a handler could reach.
  sigset_t stops;
  sigemptyset(&stops);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([cleanup, stops] {
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    cleanup->undo();
    // _Exit ends the process without running destructors or exit handlers while other threads may
    // still be working. SIGINT, 2, gives exit code 130.
    std::_Exit(128 + signal);
  }).detach();
  return cleanup;
}

}  // namespace platform
