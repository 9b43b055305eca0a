// The records view: the debugger block behind the code section, one record a line with
// its length byte in brackets and its fields decoded. Numbers keep the base of the record
// (hexadecimal) except line numbers, which are decimal.
//
//   debugger block: 343 bytes at 149, behind the code section      (or "the whole file")
//   head: FF FF "Pruvi" 12465 kind 4, 40 zero bytes
//   summary [20]: 2 procedures, 2 locals, 11 globals, 10 lines, 2 files
//   file 1 [30]: date 0x5B21 (2025-09-01), time 0x6BC1 (13:30:02), /work/a.s
//   procedure 1 [34]: Main, file 1, code 0x002C..0x0040, 1 variables from 0, type 0x0, kind 2
//   variable [19]: i, file 1, procedure 1, address -0x4, type 0x12, size 0x0
//   line [10]: file 1, code 0x002C, line 4
#include <cstdio>

#include "macdump.h"

namespace {

std::string hexNumber(int64_t value) {
  char buffer[24];
  if (value < 0) std::snprintf(buffer, sizeof buffer, "-0x%llX", static_cast<unsigned long long>(-value));
  else std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
  return buffer;
}

// A DOS date and time in the packed forms of the file records.
std::string dosDate(uint16_t d) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", 1980u + (d >> 9), (d >> 5) & 15u, d & 31u);
  return buffer;
}
std::string dosTime(uint16_t t) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", t >> 11, (t >> 5) & 63u, (t & 31u) * 2);
  return buffer;
}

}  // namespace

void printRecordsView(const MacFile& file) {
  const DebugInfo& d = file.debug;
  std::printf("debugger block: %zu bytes at %zu, %s\n", d.size, d.start,
              file.debugOnly ? "the whole file" : "behind the code section");
  std::printf("head: FF FF \"Pruvi\" %u kind %u, %zu zero bytes\n", layout::VERSION, layout::KIND_DEBUG_BLOCK,
              layout::DEBUG_HEAD_SIZE - layout::TEMPLATE_SIZE);
  size_t r = 0;
  auto length = [&]() { return d.records[r++].text.size(); };
  size_t n = length();
  std::printf("summary [%zu]: %d procedures, %d locals, %d globals, %d lines, %d files\n", n,
              d.procedureCount, d.localCount, d.globalCount, d.lineCount, d.fileCount);
  for (const DebugSourceFile& f : d.files) {
    n = length();
    std::printf("file %d [%zu]: date 0x%04X (%s), time 0x%04X (%s), %s\n", f.number, n, f.date,
                dosDate(f.date).c_str(), f.time, dosTime(f.time).c_str(), f.path.c_str());
  }
  for (const DebugProcedure& p : d.procedures) {
    n = length();
    std::printf("procedure %d [%zu]: %s, file %d, code %s..%s, %d variables from %d, type %s, kind %d\n",
                p.number, n, p.name.c_str(), p.file, hex4(p.address).c_str(), hex4(p.codeEnd).c_str(),
                p.variableCount, p.firstVariable, hexNumber(p.type).c_str(), p.kind);
  }
  for (const DebugVariable& v : d.variables) {
    n = length();
    std::string owner = v.procedure > 0    ? "procedure " + std::to_string(v.procedure)
                        : v.procedure == 0 ? "global"
                                           : "no procedure record";
    std::printf("variable [%zu]: %s, file %d, %s, address %s, type %s, size %s\n", n, v.name.c_str(), v.file,
                owner.c_str(), hexNumber(v.address).c_str(), hexNumber(v.type).c_str(),
                hexNumber(v.size).c_str());
  }
  for (const DebugLine& l : d.lines) {
    n = length();
    std::printf("line [%zu]: file %d, code %s, line %d\n", n, l.file, hex4(l.offset).c_str(), l.line);
  }
}
