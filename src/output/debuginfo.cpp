// Debugger information: the source files and the line records, collected while compiling.
#include "driver/driver.h"
#include "output/output.h"

namespace {

struct SourceRecord {
  std::string path;
  uint16_t date;
  uint16_t time;
  int32_t includer;  // record number of the file that included it; 0 for the main source
};

std::vector<SourceRecord> sources;
std::vector<LineRecord> lines;
int32_t currentFile = 0;

}  // namespace

void recordSourceFile(const std::string& path, uint16_t date, uint16_t time) {
  sources.push_back({path, date, time, currentFile});
  currentFile = int32_t(sources.size());
}

void leaveSourceFile() {
  int32_t includer = currentFile >= 1 && size_t(currentFile) <= sources.size() ? sources[size_t(currentFile) - 1].includer : 0;
  currentFile = includer > 0 ? includer : 1;
}

int32_t currentDebugFile() { return currentFile; }

void recordLine(int line, int32_t codeOffset) {
  if (run.optDebugInfo) lines.push_back({currentFile, line, codeOffset});
}

void shiftLines(int32_t after, int32_t delta) {
  for (LineRecord& l : lines)
    if (l.offset > after) l.offset += delta;
}

const std::vector<LineRecord>& lineRecords() { return lines; }
