// Runs the compiler's check on a document's text and copies out what the server answers
// from: the compilation is gone when analyze returns.
#include "analysis.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "driver/driver.h"
#include "driver/kv32.h"
#include "platform/platform.h"

namespace lsp {

namespace {

// The check's reports arrive as data; of its printed lines only those a report prints after
// itself are kept (the allowed range of an out-of-range setting, "Too many warnings/errors"),
// as that report's detail. They end where the next printed item begins: a progress dot, a
// "File:" line or the next report's label.
struct DetailConsole : Console {
  Analysis& a;
  bool afterReport = false;
  explicit DetailConsole(Analysis& a) : a(a) {}
  void write(std::string_view text) override {
    if (!afterReport) return;
    if (text == "." || text.starts_with("File: ") || text.starts_with("Note   ") ||
        text.starts_with("Warning") || text.starts_with("Error  ")) {
      afterReport = false;
      return;
    }
    a.details.back().append(text);
  }
};

bool hasExtension(const std::string& path, const char* extension) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return compareNames(std::string_view(path).substr(dot), extension) == 0;
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return platform::currentDirectory();
  return slash == 0 ? "/" : path.substr(0, slash);
}

Declared copyOf(const Symbol& s) {
  Declared d;
  d.name = s.name;
  if (s.owner) d.owner = s.owner->name;
  d.kind = s.kind;
  d.type = s.type;
  d.flags = s.flags;
  d.value = s.value;
  d.size = s.size;
  d.count = s.count;
  d.address = s.address;
  d.global = s.isGlobal != 0;
  d.at = SourcePlace{s.declFile, s.declLine, s.declColumn};
  return d;
}

// Every name of a table in declaration order, each register followed by its members.
void copyTable(const SymbolTable& table, std::vector<Declared>& into) {
  for (const Symbol* s = table.first; s; s = s->next) {
    into.push_back(copyOf(*s));
    if (s->members)
      for (const Symbol* m = s->members->first; m; m = m->next) into.push_back(copyOf(*m));
  }
}

}  // namespace

Analysis analyze(const std::string& path, const std::string& text, const std::vector<std::string>& options) {
  Analysis a;
  DetailConsole console(a);
  auto c = std::make_unique<Compilation>(console, directoryOf(path));
  c->files.memoryFiles[path] = text;
  c->diag.onReport = [&a, &console](const Report& r) {
    a.reports.push_back(r);
    a.details.emplace_back();
    console.afterReport = true;
  };
  c->src.onSourceOpened = [&a](int fileNumber, int file, int line, int column) {
    if (fileNumber < 0) return;
    if (size_t(fileNumber) >= a.includedFrom.size()) a.includedFrom.resize(size_t(fileNumber) + 1);
    a.includedFrom[size_t(fileNumber)] = SourcePlace{file, line, column};
  };
  const Symbol* lastEnded = nullptr;
  c->parser.onUnitEnd = [&a, &lastEnded](const Parser& p, int file, int line, int column) {
    const Symbol* proc = p.unit.currentProc;
    if (!proc) return;
    if (p.code.compileContext == CTX_PROC) {
      Body body;
      body.name = proc->name;
      body.start = SourcePlace{proc->declFile, proc->declLine, proc->declColumn};
      body.end = SourcePlace{file, line, column};
      copyTable(p.syms.localTable, body.locals);
      a.bodies.push_back(std::move(body));
      lastEnded = proc;
    } else if (p.syms.forwardMode) {
      a.forwards.push_back(copyOf(*proc));
    }
  };

  std::vector<std::string> args{"kv32", "-q", "-!"};
  if (hasExtension(path, ".ui")) args.push_back("-b");
  for (const std::string& option : options) args.push_back(option);
  // A name without an extension would get the default one; a final "." keeps it as it is.
  size_t slash = path.rfind('/');
  bool noExtension = path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos;
  args.push_back(noExtension ? path + "." : path);
  a.status = checkSource(*c, args);

  a.internal = c->src.internalSource;
  for (std::string& detail : a.details)
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r' || detail.back() == ' '))
      detail.pop_back();
  for (int n = 0; n < sourceFileCount(c->src); ++n) {
    const std::string& name = sourceFileName(c->src, n);
    a.files.push_back(n == 0 ? path : platform::nativeName(platform::absolutePath(c->files.workDir, name)));
  }
  a.includedFrom.resize(a.files.size(), SourcePlace{-1, 0, 0});
  // A fatal report (code 300 and up, or the one after which "Too many warnings/errors" came)
  // ends the check: the document's line of it, or of the #include that led to it.
  if (!a.reports.empty()) {
    const Report& last = a.reports.back();
    bool fatal =
        (last.category == 2 && last.number >= 2300) || a.details.back().find("Too many") != std::string::npos;
    SourcePlace at{last.file, last.line, last.column};
    for (size_t guard = 0; guard < a.files.size() && at.file > 0 && size_t(at.file) < a.includedFrom.size();
         ++guard)
      at = a.includedFrom[size_t(at.file)];
    if (fatal && at.file == 0) a.stoppedAt = std::max(at.line, 1);
  }
  // A run stopped inside a procedure body leaves its names in the local table.
  const Symbol* open = c->parser.unit.currentProc;
  if (c->code.compileContext == CTX_PROC && open && open != lastEnded && c->syms.localTable.first) {
    Body body;
    body.name = open->name;
    body.start = SourcePlace{open->declFile, open->declLine, open->declColumn};
    body.end = SourcePlace{open->declFile, INT_MAX, 0};
    body.open = true;
    copyTable(c->syms.localTable, body.locals);
    a.bodies.push_back(std::move(body));
  }
  copyTable(c->syms.globalTable, a.globals);
  return a;
}

}  // namespace lsp
