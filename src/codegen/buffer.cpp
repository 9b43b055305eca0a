// The code buffer: allocation, raw and instruction emission, literal and variable access
// forms, and the peephole rules that look at the last instruction.
#include <cstring>
#include <new>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

namespace {

// Offset of the maximum-length slot beside a by-reference string parameter's address slot.
constexpr int32_t LENGTH_SLOT_OFFSET = -4;
// Appending always goes into a temporary of the largest string length.
constexpr int32_t APPEND_TARGET_LENGTH = 255;

// True when n more bytes fit; otherwise reports "Macro too long".
bool haveRoom(CodeBuffer& cb, int32_t n) {
  // The room is compared by subtracting n, so a capacity of 0, as a failed allocation leaves it,
  // refuses even a single byte.
  if (cb.codePos <= cb.codeCapacity - n) return true;
  reportAtToken(cb.diag, DIAG_MACRO_TOO_LONG);
  return false;
}

// Does no bounds check of its own, so callers must have passed haveRoom for every byte they store.
// Only the low 8 bits of v are kept.
void storeByte(CodeBuffer& cb, int32_t v) { cb.codeBytes[cb.codePos++] = uint8_t(v); }

// The load or store of an integer slot, in its shortest form.
void emitSlotAccess(CodeBuffer& cb, bool global, int32_t offset, bool store) {
  if (global) {
    // Global offsets have an unsigned byte form: 255 still fits it, while 256 takes the word form.
    if (offset >= 0 && offset <= 255) emitInstruction(cb, store ? OP_STGLBB : OP_LDGLBB, offset);
    else emitInstruction(cb, store ? OP_STGLBW : OP_LDGLBW, offset);
  } else {
    // Frame offsets can be negative, so their byte form is signed: -128 and 127 fit it, 128 takes
    // the word form.
    if (offset >= -128 && offset <= 127) emitInstruction(cb, store ? OP_STLOCB : OP_LDLOCB, offset);
    else emitInstruction(cb, store ? OP_STLOCW : OP_LDLOCW, offset);
  }
}

bool isCharType(int32_t type) { return (type & T_BASE_MASK) == T_CHAR; }

}  // namespace

// The request size is both input and result. From 65504, repeated failures ask for 32752, 16376
// and so on down to 31; the next half, 15, is under the floor, so the error is reported, size
// becomes 0 and null is returned.
std::unique_ptr<uint8_t[]> allocHalving(Diag& diag, int32_t& size) {
  for (;;) {
    if (size <= ALLOC_HALVING_FLOOR) {
      reportAtToken(diag, DIAG_OUT_OF_MEMORY);
      size = 0;
      return nullptr;
    }
    // The nothrow form returns null instead of throwing, which is what lets the loop retry with
    // half the size; the trailing parentheses zero the block.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(size)]());
    if (block) return block;
    size /= 2;
  }
}

void allocCodeBuffer(CodeBuffer& cb) {
  int32_t size = CODE_CAPACITY_MAX;
  cb.codeBytes = allocHalving(cb.diag, size);
  // The capacity is what was really obtained, possibly less than the maximum, and haveRoom
  // measures against it.
  cb.codeCapacity = size;
  cb.codePos = 0;
  cb.lastOpPos = -1;
  cb.unitStart = 0;
  cb.unitSize = 0;
}

// ---- Raw emission ---------------------------------------------------------------------

void emitByte(CodeBuffer& cb, int32_t v) {
  if (haveRoom(cb, 1)) storeByte(cb, v);
}

void emitWord(CodeBuffer& cb, int32_t v) {
  // Room for both bytes is checked first, so a word is never left half written.
  if (!haveRoom(cb, 2)) return;
  storeByte(cb, v);
  storeByte(cb, v >> 8);
}

void emitWordChecked(CodeBuffer& cb, int32_t v) {
  // emitWord keeps just the low 16 bits, so without this test 65536 would silently be stored as 0.
  if (v > 0xFFFF) {
    reportAtToken(cb.diag, DIAG_MACRO_TOO_LONG);
    return;
  }
  emitWord(cb, v);
}

void emitLong(CodeBuffer& cb, int32_t v) {
  if (!haveRoom(cb, 4)) return;
  for (int shift = 0; shift < 32; shift += 8) storeByte(cb, int32_t(uint32_t(v) >> shift));
}

void emitBytes(CodeBuffer& cb, const uint8_t* p, int32_t n) {
  if (!p) return;
  for (int32_t i = 0; i < n; ++i) {
    // Room is checked byte by byte, so a run that does not fit is written up to the end of the
    // buffer and then reported once.
    if (!haveRoom(cb, 1)) return;
    storeByte(cb, p[i]);
  }
}

void patchByte(CodeBuffer& cb, int32_t pos, int32_t v) {
  if (pos < 0 || pos >= cb.codePos) {
    reportInternal(cb.diag, DIAG_FIXUP_ERROR);
    return;
  }
  cb.codeBytes[pos] = uint8_t(v);
}

void patchWord(CodeBuffer& cb, int32_t pos, int32_t v) {
  patchByte(cb, pos, v);
  patchByte(cb, pos + 1, v >> 8);
}

// ---- Instructions ---------------------------------------------------------------------

void emitOp(CodeBuffer& cb, int code) {
  if (!haveRoom(cb, 1)) return;
  // Set only after the room check, so lastOpPos never points at a byte that was not written.
  cb.lastOpPos = cb.codePos;
  storeByte(cb, code);
}

void emitInstruction(CodeBuffer& cb, int code, int32_t operand, int32_t second) {
  emitOp(cb, code);
  // A code without a row, such as a built-in command code, ends here as its single byte. The
  // operand emitters below leave lastOpPos alone, so it stays on the code byte.
  const InstructionInfo* info = findInstruction(code);
  if (!info) return;
  switch (operandSize(info->layout)) {
    case 1: emitByte(cb, operand); break;
    case 2: emitWord(cb, operand); break;
    case 3:
      emitWord(cb, operand);
      emitByte(cb, second);
      break;
    case 4: emitLong(cb, operand); break;
    default: break;
  }
}

void emitCode(CodeBuffer& cb, int code) {
  if (code < 0) return;
  if (code < 256) {
    emitOp(cb, code);
    return;
  }
  // The page byte runs from 248 to 255: code 256 becomes 248, 0 and code 2303 becomes 255, 255.
  // lastOpPos stays on the page byte, so no peephole rule mistakes the low byte for an
  // instruction.
  emitOp(cb, ((code >> 8) + 247) % 256);
  emitByte(cb, code % 256);
}

void patchLastOp(CodeBuffer& cb, int code) {
  if (cb.lastOpPos < 0) {
    reportInternal(cb.diag, DIAG_FIXUP_ERROR);
    return;
  }
  // The operands are not touched, so the new code must have the same operand layout as the old
  // one.
  cb.codeBytes[cb.lastOpPos] = uint8_t(code);
}

int lastOp(CodeBuffer& cb) {
  if (cb.lastOpPos < 0) return -1;
  return cb.codeBytes[cb.lastOpPos];
}

void dropLastOp(CodeBuffer& cb) {
  if (cb.lastOpPos < 0) return;
  cb.codePos = cb.lastOpPos;
  // The start of the instruction before is not known, so the peephole rules have nothing to look
  // at until the next emitOp.
  cb.lastOpPos = -1;
}

void truncateCode(CodeBuffer& cb, int32_t pos) {
  // Only the code is cut; fixup entries and line records are left as they are.
  cb.codePos = pos;
  cb.lastOpPos = -1;
}

void removeCode(CodeBuffer& cb, int32_t pos, int32_t n) {
  if (n <= 0) return;
  if (pos < 0 || pos + n > cb.codePos) {
    reportInternal(cb.diag, DIAG_FIXUP_ERROR);
    return;
  }
  uint8_t* bytes = cb.codeBytes.get();
  std::memmove(bytes + pos, bytes + pos + n, size_t(cb.codePos - pos - n));
  cb.codePos -= n;
  // With pos 10 and n 3, a last instruction at 15 moves to 12, one at 11 was removed and is
  // forgotten, and one at 9 stays.
  if (cb.lastOpPos >= pos + n) cb.lastOpPos -= n;
  else if (cb.lastOpPos >= pos) cb.lastOpPos = -1;
  shiftPositions(cb, cb.unitFixups, pos, -n);
  shiftPositions(cb, cb.programFixups, pos, -n);
}

// ---- Literals -------------------------------------------------------------------------

void emitIntLiteral(CodeBuffer& cb, int32_t v) {
  if (v == 0) emitOp(cb, OP_LDZERO);
  else if (v == 1) emitOp(cb, OP_LDONE);
  else if (v >= -128 && v <= 127) emitInstruction(cb, OP_LDLITBYTE, v);
  else if (v >= -32768 && v <= 32767) emitInstruction(cb, OP_LDLITINT, v);
  else emitInstruction(cb, OP_LDLITLONG, v);
}

void emitStringLiteral(CodeBuffer& cb, std::string_view text) {
  if (cb.compileContext >= CTX_PROC) emitOp(cb, OP_LDLITSTR);
  emitWord(cb, int32_t(text.size()));
  emitBytes(cb, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

bool appendStringLiteral(CodeBuffer& cb, int32_t start, std::string_view text, std::string_view more) {
  bool op = cb.compileContext >= CTX_PROC;
  int32_t lengthAt = start + (op ? 1 : 0);
  int32_t end = lengthAt + 2 + int32_t(text.size());
  // These bounds come first because the lines below read the length word in place. Only the code
  // byte and the length are compared, not the characters, so the caller must pass the text that
  // was emitted at start.
  if (start < 0 || end > cb.codePos || (op && cb.codeBytes[size_t(start)] != OP_LDLITSTR)) return false;
  const uint8_t* length = &cb.codeBytes[size_t(lengthAt)];
  if ((length[0] | length[1] << 8) != int32_t(text.size() & 0xFFFF)) return false;
  // For "abc" at 100 with its code byte, the length word is at 101 and the text ends at 106.
  // Appending "de" fills 106 and 107, and the length becomes 5.
  truncateCode(cb, end);
  emitBytes(cb, reinterpret_cast<const uint8_t*>(more.data()), int32_t(more.size()));
  patchWord(cb, lengthAt, int32_t(text.size() + more.size()));
  // Truncating forgot the last instruction, but the lengthened literal is again the last one.
  cb.lastOpPos = op ? start : -1;
  return true;
}

// ---- Peephole rules -------------------------------------------------------------------

void emitPush(CodeBuffer& cb) {
  int last = lastOp(cb);
  if (last == OP_LDZERO || last == OP_LDONE) {
    dropLastOp(cb);
    emitOp(cb, last == OP_LDZERO ? OP_PUSHZERO : OP_PUSHONE);
  } else {
    emitOp(cb, OP_PUSH);
  }
}

// The left operand was pushed by the one byte right before the right operand's load, so a
// right operand of 0 or 1 takes that push back with it.
void emitAddSub(CodeBuffer& cb, bool isAdd) {
  int last = lastOp(cb);
  if ((last == OP_LDZERO || last == OP_LDONE) && cb.lastOpPos >= 1) {
    // Cuts the push and the load together, leaving the left operand in the accumulator: PUSH,
    // LDONE becomes INC or DEC, and PUSH, LDZERO becomes nothing.
    truncateCode(cb, cb.lastOpPos - 1);
    if (last == OP_LDONE) emitOp(cb, isAdd ? OP_INC : OP_DEC);
    return;
  }
  emitOp(cb, isAdd ? OP_ADD : OP_SUB);
}

void emitUnary(CodeBuffer& cb, int code) {
  // Dropping the twin also clears lastOpPos, so a third NEG in a row is emitted again and three
  // leave one.
  if ((code == OP_BITNOT || code == OP_NEG) && lastOp(cb) == code) dropLastOp(cb);
  else emitOp(cb, code);
}

// ---- Variable access ------------------------------------------------------------------

void emitLoadSlot(CodeBuffer& cb, const Symbol& sym) {
  emitSlotAccess(cb, sym.isGlobal != 0, sym.address, false);
}

void emitStoreSlot(CodeBuffer& cb, const Symbol& sym) {
  emitSlotAccess(cb, sym.isGlobal != 0, sym.address, true);
}

void emitLoadLengthSlot(CodeBuffer& cb, const Symbol& sym) {
  emitSlotAccess(cb, sym.isGlobal != 0, sym.address + LENGTH_SLOT_OFFSET, false);
}

void emitLoadInt(CodeBuffer& cb, const Symbol& sym) {
  emitLoadSlot(cb, sym);
  if (sym.type & TF_BYREF) emitDeref(cb);
}

// Through an address slot the value is parked on the stack while the address is loaded;
// SWAP brings the value back into the accumulator and leaves the address for STREF.
void emitStoreInt(CodeBuffer& cb, const Symbol& sym) {
  if (sym.type & TF_VAR) {
    // emitPush can fuse here too: storing 1 gives PUSHONE, the slot load, SWAP and STREF.
    emitPush(cb);
    emitLoadSlot(cb, sym);
    emitOp(cb, OP_SWAP);
    emitStoreRef(cb);
  } else {
    emitStoreSlot(cb, sym);
  }
}

void emitLoadStringAddress(CodeBuffer& cb, const Symbol& sym) {
  emitOp(cb, sym.isGlobal ? OP_LDGADDR : OP_LDLADDR);
  emitWordChecked(cb, sym.address);
}

void emitStoreString(CodeBuffer& cb, int32_t type, int32_t maxLen) {
  emitInstruction(cb, isCharType(type) ? OP_STCHR : OP_STSTR, maxLen);
}

void emitAppendString(CodeBuffer& cb, int32_t type) {
  emitInstruction(cb, isCharType(type) ? OP_APPCHR : OP_APPSTR, APPEND_TARGET_LENGTH);
}

void emitStoreStringRef(CodeBuffer& cb, int32_t type) {
  emitOp(cb, isCharType(type) ? OP_STCHRREF : OP_STSTRREF);
}
void emitStoreSubstring(CodeBuffer& cb, int32_t maxLen) { emitInstruction(cb, OP_STSUBSTR, maxLen); }
void emitStoreSubstringRef(CodeBuffer& cb) { emitOp(cb, OP_STSUBSTRREF); }
void emitSubstring(CodeBuffer& cb, int32_t size) { emitInstruction(cb, OP_SUBSTR, size); }
void emitDeref(CodeBuffer& cb) { emitOp(cb, OP_DEREF); }
void emitStoreRef(CodeBuffer& cb) { emitOp(cb, OP_STREF); }
