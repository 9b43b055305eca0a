// Jumps and fixups: the unit and program tables, chains of forward references, NOT folding
// and threading when a jump is emitted, and the resolution that shortens and patches.
#include <cstdlib>
#include <cstring>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

FixupTable unitFixups;
FixupTable programFixups;
bool valueContext = false;
bool lineRecording = false;

namespace {

// Displacements are signed 16-bit words; short forms take a signed byte.
constexpr int64_t JUMP_RANGE = 32767;
constexpr int32_t SHORT_MIN = -128;
constexpr int32_t SHORT_MAX = 127;
// Entries are added in steps of this many, as the tables grow.
constexpr size_t FIXUP_GROWTH = 64;
// A jump's operand before resolution.
constexpr int32_t JUMP_PLACEHOLDER = 2;

std::vector<LineRecord> lines;

bool isJumpKind(int32_t kind) { return kind >= OP_JMP && kind <= OP_JZS; }

// JZ for JNZ and JNZ for JZ; -1 for anything else.
int inverseJump(int op) {
  if (op == OP_JZ) return OP_JNZ;
  if (op == OP_JNZ) return OP_JZ;
  return -1;
}

// The short form of a jump code (long or already short), or -1.
int shortForm(int32_t code) {
  switch (code) {
    case OP_JMP:
    case OP_JMPS: return OP_JMPS;
    case OP_JNZ:
    case OP_JNZS: return OP_JNZS;
    case OP_JZ:
    case OP_JZS: return OP_JZS;
    default: return -1;
  }
}

void reportAtEntry(DiagId id, const Fixup& f) { reportAt(diag, id, f.srcFile, f.srcLine, f.srcColumn); }

bool isPatchable(const Fixup& f) { return f.active && f.origin != -1; }

// Step by step as the resolution of a table goes: checks, then (relative mode) shortening,
// then patching.
void checkEntries(const FixupTable& table) {
  for (const Fixup& f : table.entries)
    if (isPatchable(f) && isJumpKind(f.kind) && std::llabs(int64_t(f.dest) - f.origin) > JUMP_RANGE)
      reportAtEntry(DIAG_JUMP_RANGE, f);
  int32_t prev = 0;
  for (const Fixup& f : table.entries) {
    if (isPatchable(f) && (f.origin < prev || f.dest < 0))
      reportInFile(diag, DIAG_UNDEFINED_FIXUP, {f.origin, f.dest});
    prev = f.origin;
  }
}

// Visits the entries once in table order with the positions as shifted so far, so a jump
// that only comes within reach through later shortenings stays long.
void shortenJumps() {
  for (size_t i = 0; i < unitFixups.entries.size(); ++i) {
    Fixup& f = unitFixups.entries[i];
    if (!isPatchable(f)) continue;
    int64_t distance = int64_t(f.dest) - f.origin;
    if (distance < SHORT_MIN || distance > SHORT_MAX) continue;
    int32_t origin = f.origin;
    int shortKind = shortForm(f.kind);
    if (shortKind < 0) {
      reportAtEntry(DIAG_INVALID_JUMP, f);
      continue;
    }
    f.kind = shortKind;
    shiftPositions(unitFixups, origin, -1);
    shiftPositions(programFixups, origin, -1);
  }
}

// Patches the unit's jumps and closes the gaps the short ones leave: w is where the code is
// written to, r where it is read from (positions before any move).
void patchRelative(int32_t oldEnd) {
  uint8_t* bytes = codeBuffer.codeBytes.get();
  const int32_t unitStart = codeBuffer.unitStart;
  int32_t w = unitStart, r = unitStart, removed = 0;
  for (const Fixup& f : unitFixups.entries) {
    if (!isPatchable(f)) continue;
    int32_t displacement = f.dest - f.origin;
    if (f.kind >= OP_JMPS && f.kind <= OP_JZS) {
      int32_t n = f.origin - w + 1;  // up to and including the first operand byte
      if (f.origin - 1 < unitStart || n < 1 || r + n + 1 > oldEnd) {
        reportAtEntry(DIAG_FIXUP_ERROR, f);
        return;
      }
      codeBuffer.unitSize -= 1;
      std::memmove(bytes + w, bytes + r, size_t(n));
      r += n + 1;
      w += n;
      ++removed;
      int shortCode = shortForm(bytes[f.origin - 1]);
      if (shortCode < 0) reportAtEntry(DIAG_INVALID_JUMP, f);
      else bytes[f.origin - 1] = uint8_t(shortCode);
      bytes[f.origin] = uint8_t(displacement);
    } else {
      int32_t at = f.origin + removed;  // the code from w on has not moved yet
      if (at < r || at + 2 > oldEnd) {
        reportAtEntry(DIAG_FIXUP_ERROR, f);
        return;
      }
      bytes[at] = uint8_t(displacement);
      bytes[at + 1] = uint8_t(displacement >> 8);
      if (displacement > JUMP_RANGE) reportAtEntry(DIAG_JUMP_TOO_FAR, f);
    }
  }
  int32_t rest = codeBuffer.unitSize + unitStart - w;
  if (rest < 0 || r + rest > oldEnd) {
    reportInternal(diag, DIAG_FIXUP_ERROR);
    return;
  }
  std::memmove(bytes + w, bytes + r, size_t(rest));
  codeBuffer.codePos = unitStart + codeBuffer.unitSize;
  if (removed > 0) codeBuffer.lastOpPos = -1;
}

void patchAbsolute() {
  for (const Fixup& f : programFixups.entries) {
    if (!isPatchable(f)) continue;
    if (f.origin < 0 || f.origin + 2 > codeBuffer.codePos) {
      reportInFile(diag, DIAG_UNDEFINED_FIXUP, {f.origin, f.dest});
      continue;
    }
    codeBuffer.codeBytes[f.origin] = uint8_t(f.dest);
    codeBuffer.codeBytes[f.origin + 1] = uint8_t(f.dest >> 8);
  }
}

void resetTable(FixupTable& table) {
  table.entries.clear();
  table.nextChain = FIRST_CHAIN + 1;
  table.breakChain = 0;
}

}  // namespace

int32_t newChain(FixupTable& table) {
  if (table.nextChain == INT32_MIN) {
    reportAtToken(diag, DIAG_FIXUP_OVERFLOW);
    return table.nextChain;
  }
  return --table.nextChain;
}

// Jumps of units go to the unit table; at top level there is no unit to hold them.
FixupTable& jumpTable() { return compileContext != CTX_TOP ? unitFixups : programFixups; }

int32_t addFixup(FixupTable& table, int32_t kind, int32_t origin, int32_t dest) {
  if (table.entries.size() == table.entries.capacity())
    table.entries.reserve(table.entries.capacity() + FIXUP_GROWTH);
  if (dest == -1) dest = newChain(table);
  Fixup f{1, kind, origin, dest, 0, 0, 0};
  if (diag.tokenPosition) diag.tokenPosition(f.srcFile, f.srcLine, f.srcColumn);
  table.entries.push_back(f);
  return dest;
}

int32_t addProgramFixup(int32_t origin, int32_t dest) {
  return addFixup(programFixups, FIXUP_MARK, origin, dest);
}

int32_t markPosition(int32_t kind, int32_t pos) { return addFixup(unitFixups, kind, -1, pos); }

void resolveChain(FixupTable& table, int32_t id, int32_t pos) {
  for (Fixup& f : table.entries)
    if (f.active && f.dest == id) f.dest = pos;
}

bool chainHasEntries(int32_t pos) {
  for (const Fixup& f : unitFixups.entries)
    if (f.active && f.dest == pos) return true;
  return false;
}

void shiftPositions(FixupTable& table, int32_t after, int32_t delta) {
  for (Fixup& f : table.entries) {
    if (!f.active) continue;
    if (f.origin > after) f.origin += delta;
    if (f.dest > after) f.dest += delta;
  }
  if (&table == &unitFixups)
    for (LineRecord& l : lines)
      if (l.offset > after) l.offset += delta;
}

void dropEntriesInside(FixupTable& table, int32_t lo, int32_t hi) {
  for (Fixup& f : table.entries)
    if (f.active && f.origin > lo && f.origin < hi) f.active = 0;
}

void dropLastFixup() {
  FixupTable& table = jumpTable();
  if (table.entries.empty()) {
    reportInternal(diag, DIAG_FIXUP_ERROR);
    return;
  }
  table.entries.pop_back();
}

void resetUnitTable() {
  resetTable(unitFixups);
  unitFixups.entries.shrink_to_fit();
}

void resetProgramTable() { resetTable(programFixups); }

void discardUnitCode() {
  dropEntriesInside(programFixups, codeBuffer.unitStart, codeBuffer.codePos);
  std::erase_if(lines, [](const LineRecord& l) { return l.offset >= codeBuffer.unitStart; });
  truncateCode(codeBuffer.unitStart);
  codeBuffer.unitSize = 0;
}

int32_t emitJump(int op, int32_t target, bool fold) {
  if (target > 0 && std::llabs(int64_t(target) - codeBuffer.codePos) > JUMP_RANGE)
    reportAtToken(diag, DIAG_JUMP_RANGE);
  FixupTable& table = jumpTable();
  if (valueContext) {
    emitOp(op);
    int32_t dest = addFixup(table, op, codeBuffer.codePos, target);
    emitWord(JUMP_PLACEHOLDER);
    return dest;
  }

  const int32_t start = codeBuffer.codePos;
  if (fold && op != OP_JMP && inverseJump(op) >= 0 && lastOp() == OP_NOT) {
    dropLastOp();
    emitOp(inverseJump(op));
    // A known destination behind the dropped NOT has moved down with the code.
    if (target >= 0 && target >= codeBuffer.codePos) target -= 1;
  } else {
    emitOp(op);
  }
  int32_t dest = addFixup(table, op, codeBuffer.codePos, target);
  emitWord(JUMP_PLACEHOLDER);

  // A jump that lands where this one starts may as well go where this one goes (same
  // condition, or this one always jumps), or just past it (opposite condition).
  int32_t past = codeBuffer.codePos;
  for (Fixup& f : unitFixups.entries) {
    if (!f.active || f.dest != start) continue;
    if (f.kind == op || op == OP_JMP) f.dest = dest;
    else if (f.kind == inverseJump(op)) f.dest = past;
  }
  return dest;
}

void resolveUnit() {
  if (diag.errorCount > 0) return;
  const int32_t oldEnd = codeBuffer.codePos;
  codeBuffer.unitSize = oldEnd - codeBuffer.unitStart;
  checkEntries(unitFixups);
  shortenJumps();
  patchRelative(oldEnd);
}

void resolveProgram() {
  if (diag.errorCount > 0) return;
  checkEntries(programFixups);
  patchAbsolute();
}

void addLineRecord(int32_t file, int32_t line, int32_t offset) {
  if (lineRecording) lines.push_back({file, line, offset});
}

const std::vector<LineRecord>& lineRecords() { return lines; }
