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
int32_t readEntryOffset(int32_t blockStart) { return blockStart + (compileConstantInt() & 0xFFFF); }

// Reads the file into the code image at the current position, as much as fits; the file's
// slot is released again. Reaching the end of the code buffer is "Macro too long".
void readBlockFile(const std::string& name, const SourcePos& pos) {
  int before = files.topSlot;
  int slot = openFileAt(files, name, 'r', pos.file, pos.line, pos.column);
  if (slot < 0) {
    files.topSlot = before;
    return;
  }
  int32_t room = codeBuffer.codeCapacity - codeBuffer.codePos;
  std::vector<uint8_t> bytes(size_t(room > 0 ? room : 0));
  long n = readFile(files, slot, bytes.data(), long(bytes.size()));
  closeFile(files, slot);
  if (files.topSlot == slot) --files.topSlot;
  if (n < 0) return;
  if (n >= room) {
    reportAtPos(DIAG_MACRO_TOO_LONG, pos);
    return;
  }
  emitBytes(bytes.data(), int32_t(n));
}

// file-block -> { procedure-heading ":" offset } "end"
void compileFileRoutines(int32_t blockStart) {
  int32_t fileEnd = codeBuffer.codePos;
  while (tok.code != KW_END) {
    if (tok.code == TK_EOF) {
      reportSyntaxError();
      break;
    }
    Symbol* routine = compileProcDecl();
    truncateCode(fileEnd);
    expectSymbol(TK_COLON);
    int32_t entry = readEntryOffset(blockStart);
    if (routine) defineRoutine(routine, blockStart, entry);
  }
  expectKeyword(KW_END);
  truncateCode(fileEnd);
}

// inline-block -> { routine [ ":" offset ] | declaration | number } "end"
void compileInlineBlock(int32_t blockStart) {
  while (tok.code != KW_END) {
    int32_t start = codeBuffer.codePos;
    Symbol* declared = nullptr;
    switch (tok.code) {
      case KW_PROC: declared = compileProcHeading(T_NONE); break;
      case KW_STRING: declared = compileStringDecl(true); break;
      case KW_INTEGER: declared = compileIntegerDecl(true); break;
      case TK_NUMBER:
        emitByte(tok.value);
        nextToken();
        continue;
      case TK_EOF: reportSyntaxError(); return;
      default:
        reportSyntaxError();
        nextToken();
        continue;
    }
    if (!declared || declared->kind != SK_PROC) continue;  // a variable: its storage stays
    truncateCode(start);
    int32_t entry = codeBuffer.codePos;
    if (tok.code == TK_COLON) {
      nextToken();
      entry = readEntryOffset(blockStart);
    }
    defineRoutine(declared, blockStart, entry);
  }
  expectKeyword(KW_END);
}

}  // namespace

// binary-block -> "binary" [ file-name ] ( file-block | inline-block )
void compileBinaryBlock() {
  reportAtToken(diag, DIAG_NOT_SUPPORTED_WIN32, {"Binary", ""});
  nextToken();
  SourcePos pos = tokenPos();
  unit.externalMode = true;
  int32_t padding = (BLOCK_ALIGNMENT - codeBuffer.codePos % BLOCK_ALIGNMENT) % BLOCK_ALIGNMENT;
  for (int32_t i = 0; i < padding; ++i) emitByte(BLOCK_FILLER);
  int32_t blockStart = codeBuffer.codePos;
  std::string fileName;
  if (parseFileName(fileName, false)) {
    readBlockFile(fileName, pos);
    nextToken();  // past the name, or the "]" of a bracketed one
    compileFileRoutines(blockStart);
  } else {
    fileName.clear();
    compileInlineBlock(blockStart);
  }
  unit.externalMode = false;
  writeMapLine(MAP_BINARY, fileName, codeBuffer.codePos - blockStart, unit.localBytes + temps.maxTemp);
}
