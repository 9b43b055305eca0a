// Debugger information: source files, procedures, variables and statement lines are
// collected while compiling and written behind the code section as short text records.
#include <algorithm>
#include <climits>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "files/files.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"

namespace {

constexpr uint8_t DEBUG_TEMPLATE[10] = {0xFF, 0xFF, 'P', 'r', 'u', 'v', 'i', 0xB1, 0x30, 4};
constexpr size_t DEBUG_HEAD_ZEROS = 40;         // the 50-byte block: template and zeros
constexpr size_t RECORD_MAX_CHARS = 255;        // a record's length is one byte
constexpr size_t VARIABLE_NAME_MAX_CHARS = 64;  // a variable record keeps this much of its name

void putRecord(std::vector<uint8_t>& out, std::string text) {
  if (text.size() > RECORD_MAX_CHARS) text.resize(RECORD_MAX_CHARS);
  out.push_back(uint8_t(text.size()));  // record length
  out.insert(out.end(), text.begin(), text.end());
}

// A source file record; a path too long for one record keeps its last characters, where
// the file's own name is.
std::string sourceFileRecord(int32_t number, const SourceFileRecord& s) {
  std::string head = formatMessage("%4x%4lx%4lx", {number, unsigned(s.date), unsigned(s.time)});
  std::string path = s.path;
  if (head.size() + path.size() > RECORD_MAX_CHARS)
    path.erase(0, head.size() + path.size() - RECORD_MAX_CHARS);
  return head + path;
}

bool describesProcedure(const Symbol* s, int32_t procedures) {
  return s->kind == SK_PROC && s->debugProc >= 1 && s->debugProc <= procedures && s->address >= 0 &&
         (s->flags & SF_DEFINED) && !(s->flags & SF_EXTERNAL);
}

}  // namespace

int32_t nextDebugProc(Output& o) { return o.nextProc; }

void countDebugProc(Output& o) { ++o.nextProc; }

void recordVariable(Output& o, int procNumber, const Symbol* symbol) {
  // A local outside any procedure body (parameters of a forward declaration or of an
  // external routine) belongs to no procedure record.
  if (procNumber == 0 && !symbol->isGlobal) return;
  std::string name = qualifiedName(symbol);
  if (name.size() > VARIABLE_NAME_MAX_CHARS) name.resize(VARIABLE_NAME_MAX_CHARS);
  o.variables.push_back({symbol->debugFile, procNumber, symbol->type, symbol->address, symbol->size, name});
}

std::vector<uint8_t> debugInfoBytes(Output& o) {
  const std::vector<SourceFileRecord>& sources = o.src.fileRecords;
  const std::vector<LineRecord>& lines = o.code.lines;
  std::vector<uint8_t> out(DEBUG_TEMPLATE, DEBUG_TEMPLATE + sizeof(DEBUG_TEMPLATE));
  out.insert(out.end(), DEBUG_HEAD_ZEROS, 0);

  // Variable records by procedure number, 1 up to the last, and the globals (0) behind them.
  int32_t procedures = o.nextProc - 1;
  std::vector<int32_t> counts(size_t(procedures) + 1, 0);
  std::vector<const VariableRecord*> ordered;
  for (const VariableRecord& v : o.variables) {
    if (v.proc < 0 || v.proc > procedures) continue;  // a procedure number never given out
    ++counts[size_t(v.proc)];
    ordered.push_back(&v);
  }
  auto rank = [](const VariableRecord* v) { return v->proc == 0 ? INT32_MAX : v->proc; };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const VariableRecord* a, const VariableRecord* b) { return rank(a) < rank(b); });
  std::vector<const Symbol*> procs(size_t(procedures) + 1, nullptr);
  for (const Symbol* s = o.syms.globalTable.first; s; s = s->next)
    if (describesProcedure(s, procedures)) procs[size_t(s->debugProc)] = s;

  putRecord(out, formatMessage("%4x%4x%4x%4x%4x", {procedures, int32_t(ordered.size()) - counts[0], counts[0],
                                                   int32_t(lines.size()), int32_t(sources.size())}));

  for (size_t i = 0; i < sources.size(); ++i) putRecord(out, sourceFileRecord(int32_t(i + 1), sources[i]));

  int32_t firstVariable = 0;
  for (int32_t n = 1; n <= procedures; ++n) {
    const Symbol* s = procs[size_t(n)];
    int32_t count = counts[size_t(n)];
    if (s)
      putRecord(out,
                formatMessage("%2x%4x%4x%4x%4x%4x%4x%4x%s", {s->debugFile, n, s->address, s->codeEnd, count,
                                                             firstVariable, s->type, s->kind, s->name}));
    firstVariable += count;
  }

  for (const VariableRecord* v : ordered)
    putRecord(out, formatMessage("%2x%8x%4x%4x%s", {v->file, v->address, v->type, v->size, v->name}));

  for (const LineRecord& l : lines) putRecord(out, formatMessage("%2x%4x%4x", {l.file, l.offset, l.line}));
  return out;
}

bool writeDebugInfo(Output& o, int slot) {
  std::vector<uint8_t> bytes = debugInfoBytes(o);
  return writeFile(o.files, slot, bytes.data(), long(bytes.size())) != 0;
}
