// The machine: memory regions behind tagged addresses, the evaluation stack, frames, and the
// execution of every instruction of the code section.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "codegen/codegen.h"
#include "format/layout.h"
#include "macrun.h"
#include "vocabulary/vocabulary.h"

namespace {

// Region names for messages, in Region order.
constexpr const char* REGION_NAMES[] = {
    "no",             // REGION_NONE
    "code",           // REGION_CODE
    "stack",          // REGION_STACK
    "configuration",  // REGION_CONFIG
    "scratch",        // REGION_SCRATCH
};
static_assert(sizeof REGION_NAMES / sizeof REGION_NAMES[0] == REGION_COUNT, "one name per region");

constexpr int32_t RETURN_TO_HOST = -1;   // return address of the entry unit's call
constexpr int32_t LINK_PARAM_BYTES = 8;  // frame offset of the parameter bytes in the link
constexpr int32_t SHIFT_BITS = 32;       // counts of 32 and more leave the value unchanged
constexpr int32_t CHARACTER_MASK = 0xFF;
// Instruction codes that the compiler never produces; every other code 144..247 is handled.
constexpr int UNUSED_CODES[] = {148, 154, 177, 183, 184, 187, 195, 245};

std::string hex(int64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
  return buffer;
}

constexpr int32_t CALL_LENGTH = 3;        // CALL and its code address
constexpr size_t WHERE_CALLS_SHOWN = 10;  // a deeper chain shows these and the first call

// One line of the report of where a stopped run was: the procedure, the code offset and,
// with debugger information, the source line.
void reportFrame(const Machine& m, const char* how, int32_t entry, int32_t pc) {
  std::string line = m.map->lineAt(pc, entry);
  std::fprintf(stderr, "macrun: %s: %s %s at 0x%04X%s%s\n", m.fileName.c_str(), how,
               m.map->unitName(entry).c_str(), unsigned(pc), line.empty() ? "" : ", ", line.c_str());
}

[[noreturn]] void report(const Machine& m, const std::string& message, int status) {
  std::fflush(stdout);
  std::fprintf(stderr, "macrun: %s: at 0x%04X: %s\n", m.fileName.c_str(), unsigned(m.current),
               message.c_str());
  if (m.map && m.map->reportWhere()) {
    // The innermost calls, and the first one when a deep chain leaves some out.
    int32_t pc = m.current;
    size_t depth = m.calls.size();
    for (size_t i = 0; i < depth; ++i) {
      const CallRecord& call = m.calls[depth - 1 - i];
      if (i < WHERE_CALLS_SHOWN || i + 1 == depth)
        reportFrame(m, i == 0 ? "in" : "called from", call.entry, pc);
      else if (i == WHERE_CALLS_SHOWN)
        std::fprintf(stderr, "macrun: %s: ... %zu more calls\n", m.fileName.c_str(),
                     depth - 1 - WHERE_CALLS_SHOWN);
      pc = call.returnPc - CALL_LENGTH;
    }
  }
  std::exit(status);
}

// ---- Frames and code addresses ---------------------------------------------------------

int32_t frameAddress(const Machine& m, int32_t offset) {
  int64_t at = int64_t(m.fp) + offset;
  if (at < 0 || at >= int64_t(m.region[REGION_STACK].size()))
    stopRun(m, "frame offset " + std::to_string(offset) + " lies outside the stack");
  return makeAddress(REGION_STACK, uint32_t(at));
}

int32_t codeSize(const Machine& m) { return int32_t(m.region[REGION_CODE].size()); }

// A jump target or called unit must lie inside the code section.
int32_t checkedTarget(const Machine& m, int64_t target) {
  if (target < 0 || target >= codeSize(m))
    refuseCode(m, "jump or call to " + hex(target) + " outside the code");
  return int32_t(target);
}

int32_t globalAddress(const Machine& m, int32_t offset) {
  if (offset >= codeSize(m)) stopRun(m, "global offset " + hex(offset) + " lies outside the code");
  return makeAddress(REGION_CODE, uint32_t(offset));
}

// ---- Calls ----------------------------------------------------------------------------

// Pushes the frame link (parameter bytes, return address, caller's frame base) and makes
// the new frame current: the last parameter then sits at frame offset FRAME_LINK_BYTES.
void enterCall(Machine& m, int32_t target, int32_t returnPc) {
  m.calls.push_back({target, returnPc, m.fp, m.floor, 0});
  push(m, 0);
  push(m, returnPc);
  push(m, makeAddress(REGION_STACK, m.fp));
  m.fp = m.sp;
  m.floor = m.sp;
  m.pc = target;
}

void announceParameters(Machine& m, int32_t bytes) {
  CallRecord& call = m.calls.back();
  if (int64_t(m.fp) + FRAME_LINK_BYTES + bytes > int64_t(call.savedFloor))
    stopRun(m, "PARAMS " + std::to_string(bytes) + ": the caller passed only " +
                   std::to_string(int64_t(call.savedFloor) - m.fp - FRAME_LINK_BYTES) + " bytes");
  call.paramBytes = bytes;
  writeLong(m, makeAddress(REGION_STACK, m.fp + LINK_PARAM_BYTES), bytes);
}

void reserveFrame(Machine& m, int32_t bytes) {
  if (bytes > int32_t(m.sp)) stopRun(m, "stack overflow");
  m.sp -= uint32_t(bytes);
  std::fill_n(m.region[REGION_STACK].begin() + m.sp, bytes, uint8_t(0));
  m.floor = m.sp;
}

// The machine's own record decides where a return goes, so a stray store into the frame
// link cannot send the run elsewhere.
void returnFromCall(Machine& m) {
  CallRecord call = m.calls.back();
  m.calls.pop_back();
  m.sp = m.fp + FRAME_LINK_BYTES + uint32_t(call.paramBytes);
  m.fp = call.savedFp;
  m.floor = call.savedFloor;
  if (call.returnPc == RETURN_TO_HOST) m.finished = true;
  else m.pc = call.returnPc;
}

// ---- Arithmetic -------------------------------------------------------------------------

int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Shift counts as the compiler folds them: 32 and more (and 0) shift nothing, a negative
// count uses its low five bits.
int32_t shiftCount(int32_t c) { return c >= SHIFT_BITS ? 0 : (c & (SHIFT_BITS - 1)); }

int32_t binary(Machine& m, int code, int32_t left, int32_t right) {
  switch (code) {
    case OP_ADD: return wrap(int64_t(left) + right);
    case OP_SUB: return wrap(int64_t(left) - right);
    case OP_MUL: return wrap(int64_t(left) * right);
    case OP_DIV:
    case OP_MOD:
      if (right == 0) stopRun(m, "division by zero");
      if (right == -1) return code == OP_DIV ? wrap(-int64_t(left)) : 0;
      return code == OP_DIV ? left / right : left % right;
    case OP_BITAND: return left & right;
    case OP_BITXOR: return left ^ right;
    case OP_BITOR: return left | right;
    case OP_SHL: return int32_t(uint32_t(left) << shiftCount(right));
    case OP_SHR: return left >> shiftCount(right);
    case OP_MIN: return std::min(left, right);
    case OP_MAX: return std::max(left, right);
    case OP_LT: return left < right;
    case OP_GT: return left > right;
    case OP_GE: return left >= right;
    case OP_LE: return left <= right;
    case OP_EQ: return left == right;
    case OP_NE: return left != right;
    default: break;
  }
  // The string comparisons: byte by byte over the shorter length, then the longer is greater.
  std::string a = readString(m, left), b = readString(m, right);
  int order = a.compare(b);
  switch (code) {
    case OP_SLT: return order < 0;
    case OP_SGT: return order > 0;
    case OP_SLE: return order <= 0;
    case OP_SGE: return order >= 0;
    case OP_SEQ: return order == 0;
    default: return order != 0;  // OP_SNE
  }
}

// ---- Strings ----------------------------------------------------------------------------

// Assignment to a substring: positions start .. start + count - 1 of the target (those it
// has) are replaced by the value; a target shorter than start - 1 is first padded with
// blanks; the result is cut to maxLength. A negative count stands for its magnitude: the
// range form s[i..j] passes start - end - 1, that is minus the length. Positions past the
// cut change nothing that is kept, so both ends are held within it.
std::string splice(std::string target, int32_t start, int32_t count, const std::string& value,
                   int32_t maxLength) {
  int64_t keep = int64_t(maxLength) + 1;
  int64_t n = std::min(count < 0 ? -int64_t(count) : int64_t(count), keep);
  int64_t at = std::min(std::max<int64_t>(start, 1), keep);
  if (int64_t(target.size()) < at - 1) target.resize(size_t(at - 1), ' ');
  int64_t removed = std::min(n, int64_t(target.size()) - (at - 1));
  target.replace(size_t(at - 1), size_t(removed), value);
  return target;
}

int32_t maxLengthOperand(int32_t value) { return std::clamp(value, 0, 0xFFFF); }

// ---- Configuration values ---------------------------------------------------------------

uint32_t intSlotOffset(const Machine& m, int32_t slot) {
  if (slot < 0 || slot >= layout::CONFIG_INT_SLOT_COUNT)
    stopRun(m, "no configuration slot " + std::to_string(slot));
  return uint32_t(layout::CONFIG_INT_SLOT_OFFSET + 2 * size_t(slot));
}

const ConfigStringSlot& stringSlot(const Machine& m, int32_t number) {
  if (number < 0 || number >= CONFIG_STRING_SLOT_COUNT)
    stopRun(m, "no configuration string " + std::to_string(number));
  return configStringSlot(number);
}

int32_t configAddress(uint32_t offset) { return makeAddress(REGION_CONFIG, offset); }

// ---- One instruction --------------------------------------------------------------------

void jumpIf(Machine& m, bool taken, int32_t displacement) {
  if (taken) m.pc = checkedTarget(m, int64_t(m.current) + 1 + displacement);
}

void execute(Machine& m, const DecodedInstruction& d) {
  int32_t a = d.operands[0];
  switch (d.code) {
    case OP_LDZERO: m.acc = 0; return;
    case OP_LDONE: m.acc = 1; return;
    case OP_LDLITBYTE:
    case OP_LDLITINT:
    case OP_LDLITLONG: m.acc = a; return;
    case OP_LDLITSTR: m.acc = makeAddress(REGION_CODE, uint32_t(m.current + 1)); return;
    case OP_LDLOCW:
    case OP_LDLOCB: m.acc = readLong(m, frameAddress(m, a)); return;
    case OP_LDGLBW:
    case OP_LDGLBB: m.acc = readLong(m, globalAddress(m, a)); return;
    case OP_LDLADDR: m.acc = frameAddress(m, a); return;
    case OP_LDGADDR: m.acc = globalAddress(m, a); return;
    case OP_DEREF: m.acc = readLong(m, m.acc); return;
    case OP_LDCHAR: m.acc = *memoryAt(m, m.acc, 1); return;
    case OP_LENGTH: m.acc = int32_t(readString(m, m.acc).size()); return;
    case OP_INDEX: {
      int32_t array = pop(m);
      if (m.acc < 0 || m.acc >= a)
        stopRun(m, "index " + std::to_string(m.acc) + " outside 0.." + std::to_string(a - 1));
      m.acc = wrap(int64_t(array) + int64_t(SLOT_BYTES) * m.acc);
      return;
    }
    case OP_CHKINDEX: {
      int32_t string = pop(m);
      if (m.acc < 1 || m.acc > a)
        stopRun(m, "index " + std::to_string(m.acc) + " outside 1.." + std::to_string(a));
      m.acc = wrap(int64_t(string) + 2 + (m.acc - 1));
      return;
    }

    case OP_STLOCW:
    case OP_STLOCB: writeLong(m, frameAddress(m, a), m.acc); return;
    case OP_STGLBW:
    case OP_STGLBB: writeLong(m, globalAddress(m, a), m.acc); return;
    case OP_STREF: writeLong(m, pop(m), m.acc); return;
    case OP_STSTR:
    case OP_STCHR: {
      int32_t target = pop(m);
      std::string value =
          d.code == OP_STSTR ? readString(m, m.acc) : std::string(1, char(m.acc & CHARACTER_MASK));
      writeString(m, target, value, a);
      m.acc = target;
      return;
    }
    case OP_STSTRREF:
    case OP_STCHRREF: {
      int32_t maxLength = maxLengthOperand(m.acc);
      int32_t value = pop(m);
      int32_t target = pop(m);
      std::string text =
          d.code == OP_STSTRREF ? readString(m, value) : std::string(1, char(value & CHARACTER_MASK));
      writeString(m, target, text, maxLength);
      m.acc = target;
      return;
    }
    case OP_APPSTR:
    case OP_APPCHR: {
      int32_t target = pop(m);
      std::string text = readString(m, target);
      text += d.code == OP_APPSTR ? readString(m, m.acc) : std::string(1, char(m.acc & CHARACTER_MASK));
      writeString(m, target, text, a);
      m.acc = target;
      return;
    }
    case OP_SUBSTR: {
      int32_t count = pop(m);
      int32_t start = pop(m);
      std::string source = readString(m, pop(m));
      writeString(m, m.acc, substring(source, start, count), a);
      return;
    }
    case OP_STSUBSTR:
    case OP_STSUBSTRREF: {
      int32_t maxLength = a;
      int32_t value = m.acc;
      if (d.code == OP_STSUBSTRREF) {
        maxLength = maxLengthOperand(m.acc);
        value = pop(m);
      }
      int32_t target = pop(m);
      int32_t count = pop(m);
      int32_t start = pop(m);
      std::string text = splice(readString(m, target), start, count, readString(m, value), maxLength);
      writeString(m, target, text, maxLength);
      m.acc = target;
      return;
    }
    case OP_CLRLSTR: writeString(m, frameAddress(m, a), "", 0); return;

    case OP_PUSH:
    case OP_PUSHINT:
    case OP_PUSHLONG:
    case OP_PUSHSTR: push(m, m.acc); return;
    case OP_PUSHBYTE: push(m, m.acc & CHARACTER_MASK); return;
    // The fused forms of LDZERO and LDONE followed by PUSH: the accumulator holds the value too,
    // as code that pushes it again next relies on.
    case OP_PUSHZERO:
      m.acc = 0;
      push(m, 0);
      return;
    case OP_PUSHONE:
      m.acc = 1;
      push(m, 1);
      return;
    case OP_POP: pop(m); return;
    case OP_DUP: push(m, top(m)); return;
    case OP_SWAP: {
      int32_t value = pop(m);
      push(m, m.acc);
      m.acc = value;
      return;
    }
    case OP_PASSTEMP:
    case OP_PASSTEMP255: {
      int32_t temporary = frameAddress(m, a);
      std::string text = m.acc == 0 ? std::string() : readString(m, m.acc);
      writeString(m, temporary, text, d.operands[1]);
      push(m, temporary);
      return;
    }

    case OP_INC: m.acc = wrap(int64_t(m.acc) + 1); return;
    case OP_DEC: m.acc = wrap(int64_t(m.acc) - 1); return;
    case OP_NEG: m.acc = wrap(-int64_t(m.acc)); return;
    case OP_ABS: m.acc = wrap(m.acc < 0 ? -int64_t(m.acc) : m.acc); return;
    case OP_BITNOT: m.acc = ~m.acc; return;
    case OP_NOT: m.acc = m.acc == 0; return;
    case OP_TOBOOL: m.acc = m.acc != 0; return;

    case OP_JMP:
    case OP_JMPS: jumpIf(m, true, a); return;
    case OP_JNZ:
    case OP_JNZS: jumpIf(m, m.acc != 0, a); return;
    case OP_JZ:
    case OP_JZS: jumpIf(m, m.acc == 0, a); return;
    case OP_REPEAT: {
      // The repeat count sits on the stack while the command runs; count it down.
      int32_t left = wrap(int64_t(pop(m)) - 1);
      if (left > 0) {
        push(m, left);
        jumpIf(m, true, a);
      }
      return;
    }

    case OP_PARAMS: announceParameters(m, a); return;
    case OP_FRAME: reserveFrame(m, a); return;
    case OP_CALL: enterCall(m, checkedTarget(m, a), m.pc); return;
    case OP_RET: returnFromCall(m); return;
    case OP_HALT: m.finished = true; return;
    case OP_EXTFRAME:
    case OP_CALLEXT: stopRun(m, "external library routines are not supported");
    case OP_MENU:
    case OP_MENUSTR: stopRun(m, "menu not supported");

    case OP_CFGINT: m.acc = readSetting(m, a); return;
    case OP_SETCFGINT: writeSetting(m, a, m.acc); return;
    case OP_TOGGLECFG:
      m.acc = readSetting(m, a) == 0;
      writeSetting(m, a, m.acc);
      return;
    case OP_CFGSTR: m.acc = stringSettingAddress(m, a); return;
    case OP_SETCFGSTR: writeStringSetting(m, a, readString(m, m.acc)); return;

    default: {  // the binary operators: left operand popped, right operand in ACC
      int32_t left = pop(m);
      m.acc = binary(m, d.code, left, m.acc);
      return;
    }
  }
}

}  // namespace

void stopRun(const Machine& m, const std::string& message) { report(m, message, EXIT_RUN_STOPPED); }
void refuseCode(const Machine& m, const std::string& message) { report(m, message, EXIT_REFUSED); }

// ---- Memory ----------------------------------------------------------------------------

uint8_t* memoryAt(Machine& m, int32_t address, uint32_t bytes) {
  Region region = addressRegion(address);
  uint32_t offset = uint32_t(address) & ADDRESS_OFFSET_MASK;
  if (region == REGION_NONE || region >= REGION_COUNT || address < 0)
    stopRun(m, hex(uint32_t(address)) + " is not an address");
  std::vector<uint8_t>& memory = m.region[region];
  if (offset > memory.size() || bytes > memory.size() - offset)
    stopRun(m, std::string("access of ") + std::to_string(bytes) + " bytes at " + hex(uint32_t(address)) +
                   " runs past the " + REGION_NAMES[region] + " memory");
  return memory.data() + offset;
}

int32_t readLong(Machine& m, int32_t address) {
  const uint8_t* p = memoryAt(m, address, 4);
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void writeLong(Machine& m, int32_t address, int32_t value) {
  uint8_t* p = memoryAt(m, address, 4);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(value) >> (8 * i));
}

std::string readString(Machine& m, int32_t address) {
  const uint8_t* head = memoryAt(m, address, 2);
  uint32_t length = head[0] | head[1] << 8;
  const uint8_t* text = memoryAt(m, address + 2, length);
  return std::string(reinterpret_cast<const char*>(text), length);
}

void writeString(Machine& m, int32_t address, std::string_view text, int32_t maxLength) {
  size_t length = std::min(text.size(), size_t(std::max(maxLength, 0)));
  uint8_t* p = memoryAt(m, address, uint32_t(2 + length));
  p[0] = uint8_t(length);
  p[1] = uint8_t(length >> 8);
  std::copy_n(text.begin(), length, p + 2);
}

int32_t scratchString(Machine& m, std::string_view text) {
  constexpr uint32_t SLOT = 2 + STRING_MAX;
  int32_t address = makeAddress(REGION_SCRATCH, uint32_t(m.nextScratch) * SLOT);
  m.nextScratch = (m.nextScratch + 1) % SCRATCH_STRINGS;
  writeString(m, address, text, STRING_MAX);
  return address;
}

// ---- Strings and settings --------------------------------------------------------------

// The characters at 1-based positions start .. start + count - 1 that the string has.
std::string substring(const std::string& s, int32_t start, int32_t count) {
  int64_t first = std::max<int64_t>(start, 1);
  int64_t last = std::min<int64_t>(int64_t(start) + count - 1, int64_t(s.size()));
  if (count <= 0 || first > last) return std::string();
  return s.substr(size_t(first - 1), size_t(last - first + 1));
}

int32_t readSetting(Machine& m, int32_t slot) {
  uint8_t* p = memoryAt(m, configAddress(intSlotOffset(m, slot)), 2);
  return p[0] | p[1] << 8;
}

void writeSetting(Machine& m, int32_t slot, int32_t value) {
  uint8_t* p = memoryAt(m, configAddress(intSlotOffset(m, slot)), 2);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

// A string setting's address is that of its 16-bit length, which follows the capacity.
int32_t stringSettingAddress(Machine& m, int32_t number) {
  return configAddress(uint32_t(stringSlot(m, number).offset) + 2);
}

// A string setting keeps its characters within the slot's capacity, followed by a NUL.
void writeStringSetting(Machine& m, int32_t number, const std::string& text) {
  const ConfigStringSlot& slot = stringSlot(m, number);
  int32_t address = stringSettingAddress(m, number);
  int32_t length = std::min<int32_t>(int32_t(text.size()), slot.capacity);
  writeString(m, address, text, length);
  *memoryAt(m, address + 2 + length, 1) = 0;
}

// ---- Stack -----------------------------------------------------------------------------

void push(Machine& m, int32_t value) {
  if (m.sp < uint32_t(SLOT_BYTES)) stopRun(m, "stack overflow");
  m.sp -= SLOT_BYTES;
  writeLong(m, makeAddress(REGION_STACK, m.sp), value);
}

int32_t top(Machine& m) {
  if (m.sp + SLOT_BYTES > m.floor) stopRun(m, "evaluation stack underflow");
  return readLong(m, makeAddress(REGION_STACK, m.sp));
}

int32_t pop(Machine& m) {
  int32_t value = top(m);
  m.sp += SLOT_BYTES;
  return value;
}

// ---- Run -------------------------------------------------------------------------------

namespace {

// One instruction as the trace shows it: offset, mnemonic and operands; a built-in command
// by its name.
std::string instructionText(const Machine& m, int32_t at, const DecodedInstruction& d) {
  char head[16];
  std::snprintf(head, sizeof head, "0x%04X  ", unsigned(at));
  if (!d.info) {
    std::string name = codeName(d.code);
    return head + std::string("CMD ") + (name.empty() ? "" : name + " ") + "(" + std::to_string(d.code) + ")";
  }
  std::string text = head + std::string(d.info->mnemonic);
  int32_t a = d.operands[0];
  switch (d.info->layout) {
    case OPND_NONE: break;
    case OPND_TEXT:
      text +=
          " " + quoted(std::string_view(
                    reinterpret_cast<const char*>(m.region[REGION_CODE].data() + d.textOffset), size_t(a)));
      break;
    case OPND_SWORD_BYTE: text += " " + std::to_string(a) + ", " + std::to_string(d.operands[1]); break;
    case OPND_JUMP_SBYTE:
    case OPND_JUMP_SWORD: text += " -> " + hex4(int64_t(at) + 1 + a); break;
    default: text += " " + std::to_string(a); break;
  }
  return text;
}

// The trace: the source lines that begin at the instruction about to run, or, without
// debugger information, the instruction itself; on standard error, after what the macro
// wrote so far.
void traceStep(Machine& m, const DecodedInstruction& d) {
  std::fflush(stdout);
  if (m.map->hasLines()) {
    for (const std::string& line : m.map->linesStartingAt(m.current))
      std::fprintf(stderr, "trace: %s\n", line.c_str());
  } else {
    std::fprintf(stderr, "trace: %s\n", instructionText(m, m.current, d).c_str());
  }
}

}  // namespace

void runMachine(Machine& m, int32_t entry) {
  m.sp = m.fp = m.floor = uint32_t(m.region[REGION_STACK].size());
  m.current = entry;
  enterCall(m, checkedTarget(m, entry), RETURN_TO_HOST);
  while (!m.finished) {
    m.current = m.pc;
    if (m.pc < 0 || m.pc >= codeSize(m)) refuseCode(m, "the code runs past the end of the code section");
    if (++m.steps > m.stepLimit)
      stopRun(m, "step limit of " + std::to_string(m.stepLimit) + " instructions reached");
    const std::vector<uint8_t>& code = m.region[REGION_CODE];
    DecodedInstruction d = decodeInstruction(code.data(), code.size(), size_t(m.pc));
    if (!d.complete) refuseCode(m, "the code section ends inside an instruction");
    if (m.trace && m.map) traceStep(m, d);
    m.pc += d.length;
    if (!d.info) {
      runCommand(m, d.code);
      continue;
    }
    if (std::find(std::begin(UNUSED_CODES), std::end(UNUSED_CODES), d.code) != std::end(UNUSED_CODES))
      refuseCode(m, "invalid instruction " + std::to_string(d.code));
    execute(m, d);
  }
}
