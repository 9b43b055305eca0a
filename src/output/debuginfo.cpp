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

using namespace layout;

constexpr size_t RECORD_MAX_CHARS = DEBUG_RECORD_MAX;

void putRecord(std::vector<uint8_t>& out, std::string text) {
  if (text.size() > RECORD_MAX_CHARS) text.resize(RECORD_MAX_CHARS);
  out.push_back(uint8_t(text.size()));  // record length
  out.insert(out.end(), text.begin(), text.end());
}

// A source file record; a path too long for one record keeps its last characters, where
// the file's own name is.
std::string sourceFileRecord(int32_t number, const SourceFileRecord& s) {
  std::string head = formatMessage(DEBUG_FILE_FORMAT, {number, unsigned(s.date), unsigned(s.time), ""});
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
  if (name.size() > DEBUG_VARIABLE_NAME_MAX) name.resize(DEBUG_VARIABLE_NAME_MAX);
  o.variables.push_back({symbol->debugFile, procNumber, symbol->type, symbol->address, symbol->size, name});
}

std::vector<uint8_t> debugInfoBytes(Output& o) {
  const std::vector<SourceFileRecord>& sources = o.src.fileRecords;
  const std::vector<LineRecord>& lines = o.code.lines;
  // The 50-byte head: the template with the debugger block's kind, then zeros.
  std::vector<uint8_t> out(TEMPLATE, TEMPLATE + TEMPLATE_SIZE);
  out[KIND_OFFSET] = KIND_DEBUG_BLOCK;
  out.insert(out.end(), DEBUG_HEAD_SIZE - TEMPLATE_SIZE, 0);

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

  putRecord(out,
            formatMessage(DEBUG_SUMMARY_FORMAT, {procedures, int32_t(ordered.size()) - counts[0], counts[0],
                                                 int32_t(lines.size()), int32_t(sources.size())}));

  for (size_t i = 0; i < sources.size(); ++i) putRecord(out, sourceFileRecord(int32_t(i + 1), sources[i]));

  int32_t firstVariable = 0;
  for (int32_t n = 1; n <= procedures; ++n) {
    const Symbol* s = procs[size_t(n)];
    int32_t count = counts[size_t(n)];
    if (s)
      putRecord(out, formatMessage(DEBUG_PROC_FORMAT, {s->debugFile, n, s->address, s->codeEnd, count,
                                                       firstVariable, s->type, s->kind, s->name}));
    firstVariable += count;
  }

  for (const VariableRecord* v : ordered)
    putRecord(out, formatMessage(DEBUG_VARIABLE_FORMAT, {v->file, v->address, v->type, v->size, v->name}));

  for (const LineRecord& l : lines)
    putRecord(out, formatMessage(DEBUG_LINE_FORMAT, {l.file, l.offset, l.line}));
  return out;
}

bool writeDebugInfo(Output& o, int slot) {
  std::vector<uint8_t> bytes = debugInfoBytes(o);
  return writeFile(o.files, slot, bytes.data(), long(bytes.size())) != 0;
}
