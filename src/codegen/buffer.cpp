// The code buffer: allocation, raw and instruction emission, literal and variable access
// forms, and the peephole rules that look at the last instruction.
#include <cstring>
#include <new>
#include <utility>

#include "codegen/codegen.h"
#include "diag/diag.h"
#include "symbols/symbols.h"

CodeBuffer codeBuffer;

namespace {

// Offset of the maximum-length slot beside a by-reference string parameter's address slot.
constexpr int32_t LENGTH_SLOT_OFFSET = -4;
// Appending always goes into a temporary of the largest string length.
constexpr int32_t APPEND_TARGET_LENGTH = 255;

// True when n more bytes fit; otherwise reports "Macro too long".
bool haveRoom(int32_t n) {
  if (codeBuffer.codePos <= codeBuffer.codeCapacity - n) return true;
  reportAtToken(diag, DIAG_MACRO_TOO_LONG);
  return false;
}

void storeByte(int32_t v) { codeBuffer.codeBytes[codeBuffer.codePos++] = uint8_t(v); }

// The load or store of an integer slot, in its shortest form.
void emitSlotAccess(bool global, int32_t offset, bool store) {
  if (global) {
    if (offset >= 0 && offset <= 255) emitInstruction(store ? OP_STGLBB : OP_LDGLBB, offset);
    else emitInstruction(store ? OP_STGLBW : OP_LDGLBW, offset);
  } else {
    if (offset >= -128 && offset <= 127) emitInstruction(store ? OP_STLOCB : OP_LDLOCB, offset);
    else emitInstruction(store ? OP_STLOCW : OP_LDLOCW, offset);
  }
}

bool isCharType(int32_t type) { return (type & T_BASE_MASK) == T_CHAR; }

}  // namespace

std::unique_ptr<uint8_t[]> allocHalving(int32_t& size) {
  for (;;) {
    if (size <= ALLOC_HALVING_FLOOR) {
      reportAtToken(diag, DIAG_OUT_OF_MEMORY);
      size = 0;
      return nullptr;
    }
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(size)]());
    if (block) return block;
    size /= 2;
  }
}

void allocCodeBuffer() {
  int32_t size = CODE_CAPACITY_MAX;
  codeBuffer.codeBytes = allocHalving(size);
  codeBuffer.codeCapacity = size;
  codeBuffer.codePos = 0;
  codeBuffer.lastOpPos = -1;
  codeBuffer.unitStart = 0;
  codeBuffer.unitSize = 0;
}

void swapCodeBuffer(SavedCodeBuffer& other) {
  std::swap(codeBuffer.codeBytes, other.codeBytes);
  std::swap(codeBuffer.codeCapacity, other.codeCapacity);
  std::swap(codeBuffer.codePos, other.codePos);
  std::swap(codeBuffer.lastOpPos, other.lastOpPos);
}

// ---- Raw emission ---------------------------------------------------------------------

void emitByte(int32_t v) {
  if (haveRoom(1)) storeByte(v);
}

void emitWord(int32_t v) {
  if (!haveRoom(2)) return;
  storeByte(v);
  storeByte(v >> 8);
}

void emitWordChecked(int32_t v) {
  if (v > 0xFFFF) {
    reportAtToken(diag, DIAG_MACRO_TOO_LONG);
    return;
  }
  emitWord(v);
}

void emitLong(int32_t v) {
  if (!haveRoom(4)) return;
  for (int shift = 0; shift < 32; shift += 8) storeByte(int32_t(uint32_t(v) >> shift));
}

void emitBytes(const uint8_t* p, int32_t n) {
  if (!p) return;
  for (int32_t i = 0; i < n; ++i) {
    if (!haveRoom(1)) return;
    storeByte(p[i]);
  }
}

void patchByte(int32_t pos, int32_t v) {
  if (pos < 0 || pos >= codeBuffer.codePos) {
    reportInternal(diag, DIAG_FIXUP_ERROR);
    return;
  }
  codeBuffer.codeBytes[pos] = uint8_t(v);
}

void patchWord(int32_t pos, int32_t v) {
  patchByte(pos, v);
  patchByte(pos + 1, v >> 8);
}

// ---- Instructions ---------------------------------------------------------------------

void emitOp(int code) {
  if (!haveRoom(1)) return;
  codeBuffer.lastOpPos = codeBuffer.codePos;
  storeByte(code);
}

void emitInstruction(int code, int32_t operand, int32_t second) {
  emitOp(code);
  const InstructionInfo* info = findInstruction(code);
  if (!info) return;
  switch (operandSize(info->layout)) {
    case 1: emitByte(operand); break;
    case 2: emitWord(operand); break;
    case 3:
      emitWord(operand);
      emitByte(second);
      break;
    case 4: emitLong(operand); break;
    default: break;
  }
}

void emitCode(int code) {
  if (code < 0) return;
  if (code < 256) {
    emitOp(code);
    return;
  }
  emitOp(((code >> 8) + 247) % 256);
  emitByte(code % 256);
}

int lastOp() {
  if (codeBuffer.lastOpPos < 0) return -1;
  return codeBuffer.codeBytes[codeBuffer.lastOpPos];
}

void dropLastOp() {
  if (codeBuffer.lastOpPos < 0) return;
  codeBuffer.codePos = codeBuffer.lastOpPos;
  codeBuffer.lastOpPos = -1;
}

void truncateCode(int32_t pos) {
  codeBuffer.codePos = pos;
  codeBuffer.lastOpPos = -1;
}

void removeCode(int32_t pos, int32_t n) {
  if (n <= 0) return;
  if (pos < 0 || pos + n > codeBuffer.codePos) {
    reportInternal(diag, DIAG_FIXUP_ERROR);
    return;
  }
  uint8_t* bytes = codeBuffer.codeBytes.get();
  std::memmove(bytes + pos, bytes + pos + n, size_t(codeBuffer.codePos - pos - n));
  codeBuffer.codePos -= n;
  if (codeBuffer.lastOpPos >= pos + n) codeBuffer.lastOpPos -= n;
  else if (codeBuffer.lastOpPos >= pos) codeBuffer.lastOpPos = -1;
  shiftPositions(unitFixups, pos, -n);
  shiftPositions(programFixups, pos, -n);
}

// ---- Literals -------------------------------------------------------------------------

void emitIntLiteral(int32_t v) {
  if (v == 0) emitOp(OP_LDZERO);
  else if (v == 1) emitOp(OP_LDONE);
  else if (v >= -128 && v <= 127) emitInstruction(OP_LDLITBYTE, v);
  else if (v >= -32768 && v <= 32767) emitInstruction(OP_LDLITINT, v);
  else emitInstruction(OP_LDLITLONG, v);
}

void emitStringLiteral(std::string_view text) {
  if (compileContext >= CTX_PROC) emitOp(OP_LDLITSTR);
  emitWord(int32_t(text.size()));
  emitBytes(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

void reemitConstant(int32_t codeStart, bool isString, std::string_view text, int32_t value) {
  truncateCode(codeStart);
  if (isString) emitStringLiteral(text);
  else emitIntLiteral(value);
}

// ---- Peephole rules -------------------------------------------------------------------

void emitPush() {
  int last = lastOp();
  if (last == OP_LDZERO || last == OP_LDONE) {
    dropLastOp();
    emitOp(last == OP_LDZERO ? OP_PUSHZERO : OP_PUSHONE);
  } else {
    emitOp(OP_PUSH);
  }
}

// The left operand was pushed by the one byte right before the right operand's load, so a
// right operand of 0 or 1 takes that push back with it.
void emitAddSub(bool isAdd) {
  int last = lastOp();
  if ((last == OP_LDZERO || last == OP_LDONE) && codeBuffer.lastOpPos >= 1) {
    truncateCode(codeBuffer.lastOpPos - 1);
    if (last == OP_LDONE) emitOp(isAdd ? OP_INC : OP_DEC);
    return;
  }
  emitOp(isAdd ? OP_ADD : OP_SUB);
}

void emitUnary(int code) {
  if ((code == OP_BITNOT || code == OP_NEG) && lastOp() == code) dropLastOp();
  else emitOp(code);
}

// ---- Variable access ------------------------------------------------------------------

void emitLoadSlot(const Symbol& sym) { emitSlotAccess(sym.isGlobal != 0, sym.address, false); }

void emitStoreSlot(const Symbol& sym) { emitSlotAccess(sym.isGlobal != 0, sym.address, true); }

void emitLoadLengthSlot(const Symbol& sym) {
  emitSlotAccess(sym.isGlobal != 0, sym.address + LENGTH_SLOT_OFFSET, false);
}

void emitLoadInt(const Symbol& sym) {
  emitLoadSlot(sym);
  if (sym.type & TF_BYREF) emitDeref();
}

// Through an address slot the value is parked on the stack while the address is loaded;
// SWAP brings the value back into the accumulator and leaves the address for STREF.
void emitStoreInt(const Symbol& sym) {
  if (sym.type & TF_VAR) {
    emitPush();
    emitLoadSlot(sym);
    emitOp(OP_SWAP);
    emitStoreRef();
  } else {
    emitStoreSlot(sym);
  }
}

void emitLoadStringAddress(const Symbol& sym) {
  emitOp(sym.isGlobal ? OP_LDGADDR : OP_LDLADDR);
  emitWordChecked(sym.address);
}

void emitStoreString(int32_t type, int32_t maxLen) {
  emitInstruction(isCharType(type) ? OP_STCHR : OP_STSTR, maxLen);
}

void emitAppendString(int32_t type) {
  emitInstruction(isCharType(type) ? OP_APPCHR : OP_APPSTR, APPEND_TARGET_LENGTH);
}

void emitStoreStringRef(int32_t type) { emitOp(isCharType(type) ? OP_STCHRREF : OP_STSTRREF); }
void emitStoreSubstring(int32_t maxLen) { emitInstruction(OP_STSUBSTR, maxLen); }
void emitStoreSubstringRef() { emitOp(OP_STSUBSTRREF); }
void emitSubstring(int32_t size) { emitInstruction(OP_SUBSTR, size); }
void emitDeref() { emitOp(OP_DEREF); }
void emitStoreRef() { emitOp(OP_STREF); }
