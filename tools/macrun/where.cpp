// Where a run is: the names of procedures and the source lines of code offsets, for the
// report of a stopped run and for the trace.
#include <algorithm>
#include <cstdio>

#include "macrun.h"

SourceMap::SourceMap(const MacFile& file, const std::string& fileName, bool reportWhere)
    : reportWhere_(reportWhere), sources_(file.debug, fileName) {
  for (int i = 0; i < layout::MAC_ENTRY_POINT_COUNT; ++i)
    if (i != layout::MAC_ENTRY_MAIN_MENU && file.entries[i] >= 0)
      names_[file.entries[i]] = ENTRY_POINT_NAMES[i];
  for (const PublicEntry& p : file.publics)
    if (p.address != layout::PUBLIC_UNDEFINED && !(p.flags & layout::PUBLIC_FLAG_MAIN))
      names_.emplace(p.address, p.name);
  if (!file.hasDebugInfo) return;
  for (const DebugProcedure& p : file.debug.procedures) names_[p.address] = p.name;
  // A record that closes a procedure points at the next one's start, where it never runs.
  std::vector<bool> closing = closingLineRecords(file.debug, sources_);
  for (size_t i = 0; i < file.debug.lines.size(); ++i)
    if (!closing[i]) lines_.push_back(file.debug.lines[i]);
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const DebugLine& a, const DebugLine& b) { return a.offset < b.offset; });
}

std::string SourceMap::unitName(int32_t entry) const {
  auto name = names_.find(entry);
  if (name != names_.end()) return name->second;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "proc_%04X", unsigned(entry));
  return buffer;
}

std::string SourceMap::lineText(const DebugLine& line) {
  std::string text = sources_.shortName(line.file) + ":" + std::to_string(line.line);
  if (const std::string* source = sources_.line(line.file, line.line)) {
    size_t start = source->find_first_not_of(" \t");
    if (start != std::string::npos) text += ": " + source->substr(start);
  }
  return text;
}

std::string SourceMap::lineAt(int32_t pc, int32_t unitStart) {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), pc,
                                [](int32_t at, const DebugLine& line) { return at < line.offset; });
  if (after == lines_.begin() || (after - 1)->offset < unitStart) return "";
  // Of the records at that offset the last one made is the statement that runs there.
  return lineText(*(after - 1));
}

std::vector<std::string> SourceMap::linesStartingAt(int32_t pc) {
  std::vector<std::string> texts;
  auto first = std::lower_bound(lines_.begin(), lines_.end(), pc,
                                [](const DebugLine& line, int32_t at) { return line.offset < at; });
  for (auto it = first; it != lines_.end() && it->offset == pc; ++it) texts.push_back(lineText(*it));
  return texts;
}
