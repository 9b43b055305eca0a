// Binary library blocks: machine code read from a file or written inline as numbers, placed
// in the code image, with the routines inside it declared as external procedures. The
// editor no longer runs such code, so every block is reported; it is compiled all the same
// so that the rest of the source is still checked.
#include <vector>

#include "codegen/codegen.h"
#include "files/files.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"

namespace {

constexpr int32_t BLOCK_ALIGNMENT = 16;  // a block starts on a 16-byte boundary
constexpr int32_t BLOCK_FILLER = 0x90;   // the bytes skipped to reach it
constexpr int32_t ROUTINE_FLAGS = SF_EXTERNAL | SF_ASSIGNED | SF_DEFINED | SF_USED;

void defineRoutine(Symbol* routine, int32_t blockStart, int32_t entry) {
  routine->flags |= ROUTINE_FLAGS;
  routine->libOffset = blockStart;
  routine->address = entry;
}

// The block's start plus a constant offset, taken as unsigned 16 bits.
int32_t readEntryOffset(Parser& p, int32_t blockStart) {
  return blockStart + (compileConstantInt(p) & 0xFFFF);
}

// Reads the file into the code image at the current position, as much as fits; the file's
// slot is released again. Reaching the end of the code buffer is "Macro too long".
void readBlockFile(Parser& p, const std::string& name, const SourcePos& pos) {
  int before = p.files.topSlot;
  int slot = openFileAt(p.files, name, 'r', pos.file, pos.line, pos.column);
  if (slot < 0) {
    p.files.topSlot = before;
    return;
  }
  int32_t room = p.code.codeCapacity - p.code.codePos;
  std::vector<uint8_t> bytes(size_t(room > 0 ? room : 0));
  long n = readFile(p.files, slot, bytes.data(), long(bytes.size()));
  closeFile(p.files, slot);
  if (p.files.topSlot == slot) --p.files.topSlot;
  if (n < 0) return;
  if (n >= room) {
    reportAtPos(p, DIAG_MACRO_TOO_LONG, pos);
    return;
  }
  emitBytes(p.code, bytes.data(), int32_t(n));
}

// file-block -> { procedure-heading ":" offset } "end"
void compileFileRoutines(Parser& p, int32_t blockStart) {
  int32_t fileEnd = p.code.codePos;
  while (p.tok.code != KW_END) {
    if (p.tok.code == TK_EOF) {
      reportSyntaxError(p.src);
      break;
    }
    Symbol* routine = compileProcDecl(p);
    truncateCode(p.code, fileEnd);
    expectSymbol(p, TK_COLON);
    int32_t entry = readEntryOffset(p, blockStart);
    if (routine) defineRoutine(routine, blockStart, entry);
  }
  expectKeyword(p, KW_END);
  truncateCode(p.code, fileEnd);
}

// inline-block -> { routine [ ":" offset ] | declaration | number } "end"
void compileInlineBlock(Parser& p, int32_t blockStart) {
  while (p.tok.code != KW_END) {
    int32_t start = p.code.codePos;
    Symbol* declared = nullptr;
    switch (p.tok.code) {
      case KW_PROC: declared = compileProcHeading(p, T_NONE); break;
      case KW_STRING: declared = compileStringDecl(p, true); break;
      case KW_INTEGER: declared = compileIntegerDecl(p, true); break;
      case TK_NUMBER:
        emitByte(p.code, p.tok.value);
        nextToken(p.src);
        continue;
      case TK_EOF: reportSyntaxError(p.src); return;
      default:
        reportSyntaxError(p.src);
        nextToken(p.src);
        continue;
    }
    if (!declared || declared->kind != SK_PROC) continue;  // a variable: its storage stays
    truncateCode(p.code, start);
    int32_t entry = p.code.codePos;
    if (p.tok.code == TK_COLON) {
      nextToken(p.src);
      entry = readEntryOffset(p, blockStart);
    }
    defineRoutine(declared, blockStart, entry);
  }
  expectKeyword(p, KW_END);
}

}  // namespace

// binary-block -> "binary" [ file-name ] ( file-block | inline-block )
void compileBinaryBlock(Parser& p) {
  reportAtToken(p.diag, DIAG_NOT_SUPPORTED_WIN32, {"Binary", ""});
  nextToken(p.src);
  SourcePos pos = tokenPos(p);
  p.unit.externalMode = true;
  int32_t padding = (BLOCK_ALIGNMENT - p.code.codePos % BLOCK_ALIGNMENT) % BLOCK_ALIGNMENT;
  for (int32_t i = 0; i < padding; ++i) emitByte(p.code, BLOCK_FILLER);
  int32_t blockStart = p.code.codePos;
  std::string fileName;
  if (parseFileName(p, fileName, false)) {
    readBlockFile(p, fileName, pos);
    nextToken(p.src);  // past the name, or the "]" of a bracketed one
    compileFileRoutines(p, blockStart);
  } else {
    fileName.clear();
    compileInlineBlock(p, blockStart);
  }
  p.unit.externalMode = false;
  writeMapLine(p.out, MAP_BINARY, fileName, p.code.codePos - blockStart, p.unit.localBytes + p.temps.maxTemp);
}
