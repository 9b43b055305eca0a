// File-name resolution: full paths, default extensions, directories as targets, and the
// spelling under which the file system reports an existing file.
#include <algorithm>

#include "files/files.h"
#include "platform/platform.h"

namespace {

constexpr size_t ABSOLUTE_MAX_CHARS = 255;

// Both separators count on every platform. A path that ends in one gives its own length, meaning
// an empty last component.
size_t nameStart(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the "." that starts the extension of the last component, or npos.
size_t extensionStart(const std::string& path) {
  // A dot in a directory name does not count: in "/a.b/c" the dot is at 2 but the name starts at
  // 5, so there is no extension.
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < nameStart(path)) return std::string::npos;
  return dot;
}

void removeQuotes(std::string& s) { s.erase(std::remove(s.begin(), s.end(), '"'), s.end()); }

}  // namespace

bool hasInternalExtension(const std::string& name) {
  size_t dot = extensionStart(name);
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot);
  return ext.size() == 3 && (ext[1] == 's' || ext[1] == 'S') && (ext[2] == 'i' || ext[2] == 'I');
}

void resolveFileName(const Files& f, std::string& target, const std::string& baseName,
                     const char* defaultExtension, bool force) {
  // Noted first, because the rule concerns the name as given and the steps below rewrite it.
  bool endsWithDot = !target.empty() && target.back() == '.';
  if (target.empty()) {
    target = baseName;
    // The base name usually brings the source's extension, which must be replaced: "prog.s" with
    // the default ".mac" ends as "prog.mac".
    force = true;
  }
  target = platform::absolutePath(f.workDir.empty() ? platform::currentDirectory() : f.workDir, target);
  if (target.size() > ABSOLUTE_MAX_CHARS) target.resize(ABSOLUTE_MAX_CHARS);

  if (platform::isDirectory(target)) {
    // For the directory "/w/out" and the base name "src/prog.s", "prog" is appended, and the
    // forced extension completes "/w/out/prog.mac".
    std::string base = baseName.substr(nameStart(baseName));
    size_t dot = extensionStart(base);
    if (dot != std::string::npos) base.resize(dot);
    bool needsSeparator = !target.empty() && target.back() != platform::DIRECTORY_SEPARATOR;
    if (target.size() + (needsSeparator ? 1 : 0) + base.size() < ABSOLUTE_MAX_CHARS) {
      if (needsSeparator) target += platform::DIRECTORY_SEPARATOR;
      target += base;
    }
    force = true;
  }
  if (!force && extensionStart(target) == std::string::npos && !endsWithDot) force = true;
  if (force) {
    // extensionStart confines the cut to the last component, so a dotted directory stays whole.
    size_t dot = extensionStart(target);
    if (dot != std::string::npos) target.resize(dot);
    target += defaultExtension;
  }
  FoundFile found;
  // Only the last component takes the reported spelling; the directory part stays as it was.
  if (findFile(f, target, found)) target = target.substr(0, nameStart(target)) + found.name;
  removeQuotes(target);
}
