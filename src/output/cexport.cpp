// The C-source export: the code section and the key-definition block as byte arrays of one
// initialised structure (C file), and the structure's type (header file). The arrays are cut
// at the public units and at the key definition sets so the editor reaches them by name.
#include "codegen/codegen.h"
#include "diag/diag.h"
#include "files/files.h"
#include "output/output.h"
#include "symbols/symbols.h"

namespace {

constexpr int32_t OFFSET_LIMIT = 32767;  // the editor reaches burned-in code by signed 16-bit offsets
constexpr size_t FULL_LINE_CHARS = 70;   // a byte line longer than this is ended (after 12 bytes)

// One member of the structure: its name and where its bytes start.
struct Member {
  std::string name;
  int32_t start;
};

// Writes both files; every write goes through the file layer, which reports failures.
struct ExportFiles {
  Files& files;
  int cFile = -1;
  int hFile = -1;
  bool ok = true;

  void toC(const std::string& text) {
    ok = writeFile(files, cFile, text.data(), long(text.size())) != 0 && ok;
  }
  void toH(const std::string& text) {
    ok = writeFile(files, hFile, text.data(), long(text.size())) != 0 && ok;
  }
};

// The bytes of one member as byte lines. A full line ends with ", "; the region's last byte
// ends its line without it when `closeAtEnd` is set (the code section), and a line left
// unfinished at the member's end is written without a separator.
void writeByteLines(ExportFiles& out, const uint8_t* bytes, int32_t from, int32_t to, bool closeAtEnd,
                    int32_t regionEnd) {
  std::string line;
  for (int32_t i = from; i < to; ++i) {
    line += line.empty() ? "  " : ", ";
    line += formatMessage("0x%02x", {unsigned(bytes[i])});
    if (closeAtEnd && i == regionEnd - 1) {
      out.toC(line + "\r\n");
      line.clear();
    } else if (line.size() > FULL_LINE_CHARS) {
      out.toC(line + ", \r\n");
      line.clear();
    }
  }
  if (!line.empty()) out.toC(line + "\r\n");
}

// The members of one region: the base member, then one per boundary in declaration order.
// A boundary that does not rise above the one before it would give a member of no or of
// negative length; such a boundary starts no member, and its bytes stay with the member
// before it.
std::vector<Member> regionMembers(const char* baseName, const std::vector<Member>& boundaries,
                                  int32_t regionEnd) {
  std::vector<Member> members{{baseName, 0}};
  for (const Member& m : boundaries)
    if (m.start > members.back().start && m.start < regionEnd) members.push_back(m);
  return members;
}

void writeRegion(ExportFiles& out, const std::vector<Member>& members, const uint8_t* bytes,
                 int32_t regionEnd, bool closeAtEnd) {
  for (size_t i = 0; i < members.size(); ++i) {
    int32_t end = i + 1 < members.size() ? members[i + 1].start : regionEnd;
    out.toH("    unsigned char " + members[i].name + formatMessage("[%d];\r\n", {end - members[i].start}));
    out.toC("{\r\n");
    writeByteLines(out, bytes, members[i].start, end, closeAtEnd, regionEnd);
    out.toC("},\r\n");
  }
}

int openExportFile(Output& o, const std::string& path) {
  int slot = createFile(o.files, path, 'w');
  if (slot >= 0) setDeleteOnClose(o.files, slot, true);
  return slot;
}

}  // namespace

void exportCSource(Output& o, const std::string& cPath, const std::string& hPath) {
  ExportFiles out{o.files};
  out.cFile = openExportFile(o, cPath);
  if (out.cFile < 0) return;
  out.hFile = openExportFile(o, hPath);
  if (out.hFile < 0) return;
  o.outputOpened = true;
  printMessageLine(o.diag, formatMessage("Writing output to file '%s'", {cPath}));
  int32_t codeSize = o.code.codePos;
  if (codeSize > OFFSET_LIMIT)
    printMessageLine(
        o.diag,
        formatMessage("warning: burned-in code is %ld bytes, past the 32767 offset limit", {codeSize}));

  std::vector<Member> units, sets;
  for (const Symbol* s = o.syms.globalTable.first; s; s = s->next) {
    if (s->flags & SF_PUBLIC) units.push_back({s->name, s->address});
    if (s->kind == SK_KEYDEF && s->address >= 0) sets.push_back({s->name, s->address});
  }
  // One empty set alone is no block at all, as in the compiled macro file.
  int32_t keySize = o.keys.size() == layout::KEYS_EMPTY_BLOCK_SIZE ? 0 : int32_t(o.keys.size());

  out.toC("#include \"../local.h\"\r\n");
  out.toC("#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n");
  out.toH("typedef struct {\r\n");
  writeRegion(out, regionMembers("BuiltInMacroBase", units, codeSize), o.code.codeBytes.get(), codeSize,
              true);
  writeRegion(out, regionMembers("KeyDefBase", sets, keySize), o.keys.data(), keySize, false);
  out.toC("};\r\n");
  out.toH("} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n");

  if (out.ok) {
    setDeleteOnClose(o.files, out.cFile, false);
    setDeleteOnClose(o.files, out.hFile, false);
  }
  closeFile(o.files, out.hFile);
  closeFile(o.files, out.cFile);
}
