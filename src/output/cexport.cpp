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
  int cFile = -1;
  int hFile = -1;
  bool ok = true;

  void toC(const std::string& text) { ok = writeFile(files, cFile, text.data(), long(text.size())) != 0 && ok; }
  void toH(const std::string& text) { ok = writeFile(files, hFile, text.data(), long(text.size())) != 0 && ok; }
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

int openExportFile(const std::string& path) {
  int slot = createFile(files, path, 'w');
  if (slot >= 0) setDeleteOnClose(files, slot, true);
  return slot;
}

}  // namespace

void exportCSource(const std::string& cPath, const std::string& hPath) {
  ExportFiles out;
  out.cFile = openExportFile(cPath);
  if (out.cFile < 0) return;
  out.hFile = openExportFile(hPath);
  if (out.hFile < 0) return;
  outputOpened = true;
  printMessageLine(diag, formatMessage("Writing output to file '%s'", {cPath}));
  int32_t codeSize = codeBuffer.codePos;
  if (codeSize > OFFSET_LIMIT)
    printMessageLine(diag, 
        formatMessage("warning: burned-in code is %ld bytes, past the 32767 offset limit", {codeSize}));

  std::vector<Member> units, sets;
  for (const Symbol* s = globalTable.first; s; s = s->next) {
    if (s->flags & SF_PUBLIC) units.push_back({s->name, s->address});
    if (s->kind == SK_KEYDEF && s->address >= 0) sets.push_back({s->name, s->address});
  }
  // One empty set alone is no block at all, as in the compiled macro file.
  const std::vector<uint8_t>& keys = keyBlock();
  int32_t keySize = keys.size() == size_t(KEY_BLOCK_EMPTY) ? 0 : int32_t(keys.size());

  out.toC("#include \"../local.h\"\r\n");
  out.toC("#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n");
  out.toH("typedef struct {\r\n");
  writeRegion(out, regionMembers("BuiltInMacroBase", units, codeSize), codeBuffer.codeBytes.get(), codeSize,
              true);
  writeRegion(out, regionMembers("KeyDefBase", sets, keySize), keys.data(), keySize, false);
  out.toC("};\r\n");
  out.toH("} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n");

  if (out.ok) {
    setDeleteOnClose(files, out.cFile, false);
    setDeleteOnClose(files, out.hFile, false);
  }
  closeFile(files, out.hFile);
  closeFile(files, out.cFile);
}
