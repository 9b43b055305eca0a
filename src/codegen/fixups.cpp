// Jumps and fixups: the unit and program tables, chains of forward references, NOT folding
// and threading when a jump is emitted, and the resolution that shortens and patches.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

namespace {

// Displacements are signed 16-bit words; short forms take a signed byte.
constexpr int64_t JUMP_RANGE = 32767;
constexpr int32_t SHORT_MIN = -128;
constexpr int32_t SHORT_MAX = 127;
// Entries are added in steps of this many, as the tables grow.
constexpr size_t FIXUP_GROWTH = 64;
// A jump's operand before resolution.
constexpr int32_t JUMP_PLACEHOLDER = 2;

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

void reportAtEntry(CodeBuffer& cb, DiagId id, const Fixup& f) {
  reportAt(cb.diag, id, f.srcFile, f.srcLine, f.srcColumn);
}

bool isPatchable(const Fixup& f) { return f.active && f.origin != -1; }

// ---- Groups of entries by destination -------------------------------------------------

bool isPosition(int32_t dest) { return dest >= 0; }

// Moves the members of group `from` into group `into` (both in use); returns the group that
// holds them all, which is the larger one, so that an entry changes groups a few times at
// most however often its group moves. The caller says where the joined group is.
uint32_t joinGroups(FixupTable& t, uint32_t from, uint32_t into) {
  if (from == into) return into;
  if (t.groups[from].members.size() > t.groups[into].members.size()) std::swap(from, into);
  std::vector<uint32_t>& moving = t.groups[from].members;
  std::vector<uint32_t>& staying = t.groups[into].members;
  for (uint32_t i : moving)
    if (t.groupOf[i] == from) {
      t.groupOf[i] = into;
      staying.push_back(i);
    }
  moving.clear();
  moving.shrink_to_fit();
  return into;
}

// After shifts, the groups are found by their destinations anew; groups that came to the
// same place are joined.
void reindexGroups(FixupTable& t) {
  t.groupAt.clear();
  for (uint32_t g = 0; g < t.groups.size(); ++g) {
    if (t.groups[g].members.empty()) continue;
    auto [at, made] = t.groupAt.try_emplace(t.groups[g].dest, g);
    if (!made) at->second = joinGroups(t, g, at->second);
  }
  t.positionsMoved = false;
}

// The group at `dest`, or -1. Chain identifiers never move, so only positions need the
// groups found anew after shifts.
int64_t groupAtDest(FixupTable& t, int32_t dest) {
  if (isPosition(dest) && t.positionsMoved) reindexGroups(t);
  auto found = t.groupAt.find(dest);
  return found == t.groupAt.end() ? -1 : int64_t(found->second);
}

// Puts group g (taken from its place) at `dest`, joining the group already there.
void placeGroup(FixupTable& t, uint32_t g, int32_t dest) {
  if (isPosition(dest) && t.positionsMoved) reindexGroups(t);
  auto [at, made] = t.groupAt.try_emplace(dest, g);
  if (!made) at->second = joinGroups(t, g, at->second);
  t.groups[at->second].dest = dest;
}

// Takes group g away from its destination.
void liftGroup(FixupTable& t, uint32_t g) { t.groupAt.erase(t.groups[g].dest); }

// Adds entry i to the group of its destination.
void groupEntry(FixupTable& t, uint32_t i, int32_t dest) {
  if (isPosition(dest) && t.positionsMoved) reindexGroups(t);
  auto [at, made] = t.groupAt.try_emplace(dest, uint32_t(t.groups.size()));
  if (made) t.groups.push_back({dest, {}});
  t.groups[at->second].members.push_back(i);
  if (t.groupOf.size() <= i) t.groupOf.resize(size_t(i) + 1);
  t.groupOf[i] = at->second;
}

// Brings every entry's `dest` field up to date with its group.
void settleDests(FixupTable& t) {
  for (uint32_t i = 0; i < t.entries.size(); ++i) t.entries[i].dest = t.groups[t.groupOf[i]].dest;
}

// Groups the entries anew from their `dest` fields (after these were changed directly).
void regroup(FixupTable& t) {
  t.groups.clear();
  t.groupAt.clear();
  t.positionsMoved = false;
  for (uint32_t i = 0; i < t.entries.size(); ++i) groupEntry(t, i, t.entries[i].dest);
}

// Shortened jumps so far, by their original origins in the unit (from `first` on), for the
// number of them before a position.
struct RemovedBytes {
  int32_t first;
  std::vector<int32_t> tree;  // Fenwick tree over the unit's positions
  RemovedBytes(int32_t first, int32_t end) : first(first), tree(size_t(std::max(end - first, 0)) + 2, 0) {}
  void add(int32_t pos) {
    for (size_t i = size_t(pos - first) + 1; i < tree.size(); i += i & (~i + 1)) ++tree[i];
  }
  // Shortened origins below `pos`.
  int32_t before(int32_t pos) const {
    if (pos <= first) return 0;
    int32_t n = 0;
    for (size_t i = std::min(size_t(pos - first), tree.size() - 1); i > 0; i -= i & (~i + 1)) n += tree[i];
    return n;
  }
};

// Step by step as the resolution of a table goes: checks, then (relative mode) shortening,
// then patching.
void checkEntries(CodeBuffer& cb, const FixupTable& table) {
  for (const Fixup& f : table.entries)
    if (isPatchable(f) && isJumpKind(f.kind) && std::llabs(int64_t(f.dest) - f.origin) > JUMP_RANGE)
      reportAtEntry(cb, DIAG_JUMP_RANGE, f);
  int32_t prev = 0;
  for (const Fixup& f : table.entries) {
    if (isPatchable(f) && (f.origin < prev || f.dest < 0))
      reportInFile(cb.diag, DIAG_UNDEFINED_FIXUP, {f.origin, f.dest});
    prev = f.origin;
  }
}

// Visits the entries once in table order with the positions as shifted so far, so a jump
// that only comes within reach through later shortenings stays long. Every shortening
// moves the positions after its operand down by one: the moves are counted as they happen
// and made at the end, all at once.
void shortenJumps(CodeBuffer& cb) {
  RemovedBytes removed(cb.unitStart, cb.codePos);
  auto now = [&](int32_t pos) { return isPosition(pos) ? pos - removed.before(pos) : pos; };
  bool any = false;
  for (size_t i = 0; i < cb.unitFixups.entries.size(); ++i) {
    Fixup& f = cb.unitFixups.entries[i];
    if (!isPatchable(f)) continue;
    int64_t distance = int64_t(now(f.dest)) - now(f.origin);
    if (distance < SHORT_MIN || distance > SHORT_MAX) continue;
    int shortKind = shortForm(f.kind);
    if (shortKind < 0) {
      reportAtEntry(cb, DIAG_INVALID_JUMP, f);
      continue;
    }
    f.kind = shortKind;
    if (f.origin >= cb.unitStart && f.origin <= cb.codePos) removed.add(f.origin);
    any = true;
  }
  if (!any) return;
  auto move = [&](int32_t& pos) {
    if (isPosition(pos)) pos -= removed.before(pos);
  };
  for (FixupTable* table : {&cb.unitFixups, &cb.programFixups}) {
    settleDests(*table);
    for (Fixup& f : table->entries) {
      if (!f.active) continue;
      move(f.origin);
      move(f.dest);
    }
    regroup(*table);
  }
  for (LineRecord& l : cb.lines) move(l.offset);
}

// Patches the unit's jumps and closes the gaps the short ones leave: w is where the code is
// written to, r where it is read from (positions before any move).
void patchRelative(CodeBuffer& cb, int32_t oldEnd) {
  uint8_t* bytes = cb.codeBytes.get();
  const int32_t unitStart = cb.unitStart;
  int32_t w = unitStart, r = unitStart, removed = 0;
  for (const Fixup& f : cb.unitFixups.entries) {
    if (!isPatchable(f)) continue;
    int32_t displacement = f.dest - f.origin;
    if (f.kind >= OP_JMPS && f.kind <= OP_JZS) {
      int32_t n = f.origin - w + 1;  // up to and including the first operand byte
      if (f.origin - 1 < unitStart || n < 1 || r + n + 1 > oldEnd) {
        reportAtEntry(cb, DIAG_FIXUP_ERROR, f);
        return;
      }
      cb.unitSize -= 1;
      std::memmove(bytes + w, bytes + r, size_t(n));
      r += n + 1;
      w += n;
      ++removed;
      int shortCode = shortForm(bytes[f.origin - 1]);
      if (shortCode < 0) reportAtEntry(cb, DIAG_INVALID_JUMP, f);
      else bytes[f.origin - 1] = uint8_t(shortCode);
      bytes[f.origin] = uint8_t(displacement);
    } else {
      int32_t at = f.origin + removed;  // the code from w on has not moved yet
      if (at < r || at + 2 > oldEnd) {
        reportAtEntry(cb, DIAG_FIXUP_ERROR, f);
        return;
      }
      bytes[at] = uint8_t(displacement);
      bytes[at + 1] = uint8_t(displacement >> 8);
      if (displacement > JUMP_RANGE) reportAtEntry(cb, DIAG_JUMP_TOO_FAR, f);
    }
  }
  int32_t rest = cb.unitSize + unitStart - w;
  if (rest < 0 || r + rest > oldEnd) {
    reportInternal(cb.diag, DIAG_FIXUP_ERROR);
    return;
  }
  std::memmove(bytes + w, bytes + r, size_t(rest));
  cb.codePos = unitStart + cb.unitSize;
  if (removed > 0) cb.lastOpPos = -1;
}

void patchAbsolute(CodeBuffer& cb) {
  for (const Fixup& f : cb.programFixups.entries) {
    if (!isPatchable(f)) continue;
    if (f.origin < 0 || f.origin + 2 > cb.codePos) {
      reportInFile(cb.diag, DIAG_UNDEFINED_FIXUP, {f.origin, f.dest});
      continue;
    }
    cb.codeBytes[f.origin] = uint8_t(f.dest);
    cb.codeBytes[f.origin + 1] = uint8_t(f.dest >> 8);
  }
}

void resetTable(FixupTable& table) {
  table.entries.clear();
  table.nextChain = FIRST_CHAIN + 1;
  table.breakChain = 0;
  table.groups.clear();
  table.groupOf.clear();
  table.groupAt.clear();
  table.positionsMoved = false;
}

}  // namespace

int32_t newChain(CodeBuffer& cb, FixupTable& table) {
  if (table.nextChain == INT32_MIN) {
    reportAtToken(cb.diag, DIAG_FIXUP_OVERFLOW);
    return table.nextChain;
  }
  return --table.nextChain;
}

// Jumps of units go to the unit table; at top level there is no unit to hold them.
FixupTable& jumpTable(CodeBuffer& cb) {
  return cb.compileContext != CTX_TOP ? cb.unitFixups : cb.programFixups;
}

int32_t addFixup(CodeBuffer& cb, FixupTable& table, int32_t kind, int32_t origin, int32_t dest) {
  if (table.entries.size() == table.entries.capacity())
    table.entries.reserve(table.entries.capacity() + FIXUP_GROWTH);
  if (dest == -1) dest = newChain(cb, table);
  Fixup f{1, kind, origin, dest, 0, 0, 0};
  if (cb.diag.tokenPosition) cb.diag.tokenPosition(f.srcFile, f.srcLine, f.srcColumn);
  table.entries.push_back(f);
  groupEntry(table, uint32_t(table.entries.size() - 1), dest);
  return dest;
}

int32_t addProgramFixup(CodeBuffer& cb, int32_t origin, int32_t dest) {
  return addFixup(cb, cb.programFixups, FIXUP_MARK, origin, dest);
}

int32_t markPosition(CodeBuffer& cb, int32_t kind, int32_t pos) {
  return addFixup(cb, cb.unitFixups, kind, -1, pos);
}

void resolveChain(FixupTable& table, int32_t id, int32_t pos) {
  int64_t g = groupAtDest(table, id);
  if (g < 0 || id == pos) return;
  liftGroup(table, uint32_t(g));
  placeGroup(table, uint32_t(g), pos);
}

int32_t fixupDest(const FixupTable& table, uint32_t i) { return table.groups[table.groupOf[i]].dest; }

void placeChain(CodeBuffer& cb, FixupTable& table, int32_t id) {
  resolveChain(table, id, cb.codePos);
  cb.lastOpPos = -1;
}

bool chainHasEntries(CodeBuffer& cb, int32_t pos) {
  FixupTable& t = cb.unitFixups;
  int64_t g = groupAtDest(t, pos);
  if (g < 0) return false;
  for (uint32_t i : t.groups[size_t(g)].members)
    if (t.groupOf[i] == uint32_t(g) && t.entries[i].active) return true;
  return false;
}

void shiftPositions(CodeBuffer& cb, FixupTable& table, int32_t after, int32_t delta) {
  for (Fixup& f : table.entries)
    if (f.active && f.origin > after) f.origin += delta;
  for (FixupTable::Group& g : table.groups)
    if (!g.members.empty() && g.dest > after) g.dest += delta;
  table.positionsMoved = true;
  if (&table == &cb.unitFixups)
    for (LineRecord& l : cb.lines)
      if (l.offset > after) l.offset += delta;
}

void dropEntriesInside(FixupTable& table, int32_t lo, int32_t hi) {
  for (Fixup& f : table.entries)
    if (f.active && f.origin > lo && f.origin < hi) f.active = 0;
}

void dropLastFixup(CodeBuffer& cb) {
  FixupTable& table = jumpTable(cb);
  if (table.entries.empty()) {
    reportInternal(cb.diag, DIAG_FIXUP_ERROR);
    return;
  }
  uint32_t last = uint32_t(table.entries.size() - 1);
  std::vector<uint32_t>& members = table.groups[table.groupOf[last]].members;
  auto found = std::find(members.rbegin(), members.rend(), last);
  if (found != members.rend()) members.erase(std::next(found).base());
  table.groupOf.pop_back();
  table.entries.pop_back();
}

void resetUnitTable(CodeBuffer& cb) {
  resetTable(cb.unitFixups);
  cb.unitFixups.entries.shrink_to_fit();
}

void resetProgramTable(CodeBuffer& cb) { resetTable(cb.programFixups); }

void discardUnitCode(CodeBuffer& cb) {
  dropEntriesInside(cb.programFixups, cb.unitStart, cb.codePos);
  std::erase_if(cb.lines, [&cb](const LineRecord& l) { return l.offset >= cb.unitStart; });
  truncateCode(cb, cb.unitStart);
  cb.unitSize = 0;
}

int32_t emitJump(CodeBuffer& cb, int op, int32_t target, bool fold) {
  if (target > 0 && std::llabs(int64_t(target) - cb.codePos) > JUMP_RANGE)
    reportAtToken(cb.diag, DIAG_JUMP_RANGE);
  FixupTable& table = jumpTable(cb);
  if (cb.valueContext) {
    emitOp(cb, op);
    int32_t dest = addFixup(cb, table, op, cb.codePos, target);
    emitWord(cb, JUMP_PLACEHOLDER);
    return dest;
  }

  const int32_t start = cb.codePos;
  if (fold && op != OP_JMP && inverseJump(op) >= 0 && lastOp(cb) == OP_NOT) {
    dropLastOp(cb);
    emitOp(cb, inverseJump(op));
    // A known destination behind the dropped NOT has moved down with the code.
    if (target >= 0 && target >= cb.codePos) target -= 1;
  } else {
    emitOp(cb, op);
  }
  int32_t dest = addFixup(cb, table, op, cb.codePos, target);
  emitWord(cb, JUMP_PLACEHOLDER);

  // A jump that lands where this one starts may as well go where this one goes (same
  // condition, or this one always jumps), or just past it (opposite condition).
  int32_t past = cb.codePos;
  FixupTable& unit = cb.unitFixups;
  int64_t landing = groupAtDest(unit, start);
  if (landing >= 0) {
    uint32_t g = uint32_t(landing);
    if (op == OP_JMP) {
      liftGroup(unit, g);
      placeGroup(unit, g, dest);
    } else {
      // Only the jumps of the same condition follow, those of the opposite one go past.
      std::vector<uint32_t> staying, toDest, toPast;
      for (uint32_t i : unit.groups[g].members) {
        if (unit.groupOf[i] != g || !unit.entries[i].active) continue;
        int32_t kind = unit.entries[i].kind;
        if (kind == op) toDest.push_back(i);
        else if (kind == inverseJump(op)) toPast.push_back(i);
        else staying.push_back(i);
      }
      unit.groups[g].members = std::move(staying);
      for (uint32_t i : toDest) groupEntry(unit, i, dest);
      for (uint32_t i : toPast) groupEntry(unit, i, past);
    }
  }
  return dest;
}

void resolveUnit(CodeBuffer& cb) {
  if (cb.diag.errorCount > 0) return;
  const int32_t oldEnd = cb.codePos;
  cb.unitSize = oldEnd - cb.unitStart;
  settleDests(cb.unitFixups);
  checkEntries(cb, cb.unitFixups);
  shortenJumps(cb);
  patchRelative(cb, oldEnd);
}

void resolveProgram(CodeBuffer& cb) {
  if (cb.diag.errorCount > 0) return;
  settleDests(cb.programFixups);
  checkEntries(cb, cb.programFixups);
  patchAbsolute(cb);
}

void addLineRecord(CodeBuffer& cb, int32_t file, int32_t line, int32_t offset) {
  if (cb.lineRecording) cb.lines.push_back({file, line, offset});
}

// ---- Units ----------------------------------------------------------------------------

void beginUnitCode(CodeBuffer& cb, int32_t paramBytes) {
  cb.unitStart = cb.codePos;
  cb.unitSize = 0;
  cb.lastOpPos = -1;
  resetUnitTable(cb);
  if (paramBytes != 0) emitInstruction(cb, OP_PARAMS, paramBytes);
  cb.framePos = cb.codePos;
  emitInstruction(cb, OP_FRAME, 0);
}

void emitUnitReturn(CodeBuffer& cb) {
  if (lastOp(cb) == OP_RET) resolveChain(cb.unitFixups, cb.codePos, cb.codePos - 1);
  else emitOp(cb, OP_RET);
}

void finishUnit(CodeBuffer& cb, int32_t frameSize) {
  resolveUnit(cb);
  if (frameSize == 0) removeCode(cb, cb.framePos, 3);
  else patchWord(cb, cb.framePos + 1, frameSize);
  cb.unitSize = cb.codePos - cb.unitStart;
}
