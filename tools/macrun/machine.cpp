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
  throw ExitStatus{status};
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

// ---- Arithmetic -------------------------------------------------------------------------

int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Shift counts as the compiler folds them: 32 and more (and 0) shift nothing, a negative
// count uses its low five bits.
int32_t shiftCount(int32_t c) { return c >= SHIFT_BITS ? 0 : (c & (SHIFT_BITS - 1)); }

// The string comparisons: byte by byte over the shorter length, then the longer is greater.
int32_t compareStrings(Machine& m, int code, int32_t left, int32_t right) {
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

// ---- Fast paths ---------------------------------------------------------------------------

int32_t load32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void store32(uint8_t* p, int32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(value) >> (8 * i));
}

// The checked paths of the run loop's loads and stores of integer slots, for the slots
// that do not lie inside their memory: they report what is wrong.
int32_t loadLocal(Machine& m, int32_t offset) { return readLong(m, frameAddress(m, offset)); }

void storeLocal(Machine& m, int32_t offset, int32_t value) { writeLong(m, frameAddress(m, offset), value); }

int32_t loadGlobal(Machine& m, int32_t offset) { return readLong(m, globalAddress(m, offset)); }

void storeGlobal(Machine& m, int32_t offset, int32_t value) { writeLong(m, globalAddress(m, offset), value); }

void jumpIf(Machine& m, bool taken, int32_t displacement) {
  if (taken) m.pc = checkedTarget(m, int64_t(m.current) + 1 + displacement);
}

void execute(Machine& m, const DecodedInstruction& d) {
  int32_t a = d.operands[0];
  switch (d.code) {
    case OP_LDLITSTR: m.acc = makeAddress(REGION_CODE, uint32_t(m.current + 1)); return;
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

    case OP_PASSTEMP:
    case OP_PASSTEMP255: {
      int32_t temporary = frameAddress(m, a);
      std::string text = m.acc == 0 ? std::string() : readString(m, m.acc);
      writeString(m, temporary, text, d.operands[1]);
      push(m, temporary);
      return;
    }

    case OP_REPEAT: {
      // The repeat count sits on the stack while the command runs; count it down.
      int32_t left = wrap(int64_t(pop(m)) - 1);
      if (left > 0) {
        push(m, left);
        jumpIf(m, true, a);
      }
      return;
    }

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

    default: {  // the string comparisons: left operand popped, right operand in ACC
      int32_t left = pop(m);
      m.acc = compareStrings(m, d.code, left, m.acc);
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
  if (addressRegion(address) == REGION_CODE) codeChanged(m, uint32_t(address) & ADDRESS_OFFSET_MASK, 4);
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
  if (addressRegion(address) == REGION_CODE)
    codeChanged(m, uint32_t(address) & ADDRESS_OFFSET_MASK, uint32_t(2 + length));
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
  store32(m.region[REGION_STACK].data() + m.sp, value);
}

int32_t top(Machine& m) {
  if (m.sp + SLOT_BYTES > m.floor) stopRun(m, "evaluation stack underflow");
  return load32(m.region[REGION_STACK].data() + m.sp);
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

namespace {

// Decodes the instruction at pc for the first time and keeps it; refuses code that is not
// code.
void decodeAt(Machine& m, int32_t pc) {
  const std::vector<uint8_t>& code = m.region[REGION_CODE];
  DecodedInstruction d = decodeInstruction(code.data(), code.size(), size_t(pc));
  if (!d.complete) refuseCode(m, "the code section ends inside an instruction");
  if (d.info && !isProducedCode(d.code)) refuseCode(m, "invalid instruction " + std::to_string(d.code));
  m.decoded[size_t(pc)] = d;
  // Instructions longer than a Step records (string literals) run through `execute`.
  uint8_t op = d.info ? stepOf(d.code) : uint8_t(STEP_COMMAND);
  if (d.length > UINT8_MAX) op = stepOf(OP_LDLITSTR);
  int32_t operand = d.info ? d.operands[0] : d.code;
  if (d.info && (d.info->layout == OPND_JUMP_SBYTE || d.info->layout == OPND_JUMP_SWORD) &&
      d.code != OP_REPEAT)
    operand = pc + 1 + d.operands[0];  // the target
  m.dispatch[size_t(pc)] = {op, uint8_t(d.length > UINT8_MAX ? 0 : d.length), operand};
  std::fill_n(m.covered.begin() + pc, d.length, uint8_t(1));
}

// The registers the run loop keeps in local variables.
struct Registers {
  int32_t pc, acc;
  uint32_t sp, fp, floor;
  uint64_t steps;
};

// Brings the machine up to date before a checked helper runs: `at` is the instruction being
// executed, registers.pc the next one.
void store(Machine& m, Registers r, int32_t at) {
  m.current = at;
  m.pc = r.pc;
  m.acc = r.acc;
  m.sp = r.sp;
  m.fp = r.fp;
  m.floor = r.floor;
  m.steps = r.steps;
}

// Faults found on the fast path, reported with the machine up to date. Kept out of the run
// loop, whose registers then stay in machine registers.
[[noreturn]] [[gnu::noinline, gnu::cold]] void stopAt(Machine& m, Registers r, int32_t at,
                                                      const char* message) {
  store(m, r, at);
  stopRun(m, message);
}

// Where the run goes on after a call or a return: the stack registers and the code offset.
struct Frame {
  uint32_t sp, fp, floor;
  int32_t pc;
};

// CALL: the frame link pushed, the called unit's frame made current.
[[gnu::noinline]] Frame callFrom(Machine& m, Registers r, int32_t at, int32_t target) {
  store(m, r, at);
  enterCall(m, checkedTarget(m, target), r.pc);
  return {m.sp, m.fp, m.floor, m.pc};
}

// RET: the machine's own record of the call decides where the return goes, so that a stray
// store into the frame link cannot send the run elsewhere; the frame, the arguments and
// whatever the procedure left on the evaluation stack are dropped.
[[gnu::noinline]] Frame returnFrom(Machine& m, uint32_t fp) {
  CallRecord call = m.calls.back();
  m.calls.pop_back();
  return {fp + FRAME_LINK_BYTES + uint32_t(call.paramBytes), call.savedFp, call.savedFloor, call.returnPc};
}

// PARAMS announces more parameter bytes than the caller pushed.
[[noreturn]] [[gnu::noinline, gnu::cold]] void stopAtParams(Machine& m, Registers r, int32_t at,
                                                            int32_t bytes) {
  store(m, r, at);
  stopRun(m, "PARAMS " + std::to_string(bytes) + ": the caller passed only " +
                 std::to_string(int64_t(m.calls.back().savedFloor) - m.fp - FRAME_LINK_BYTES) + " bytes");
}

[[noreturn]] [[gnu::noinline, gnu::cold]] void stopAtLimit(Machine& m, Registers r, int32_t at) {
  store(m, r, at);
  stopRun(m, "step limit of " + std::to_string(m.stepLimit) + " instructions reached");
}

}  // namespace

void codeChanged(Machine& m, uint32_t offset, uint32_t bytes) {
  bool any = false;
  for (uint32_t i = offset; i < offset + bytes && i < m.covered.size(); ++i) any |= m.covered[i] != 0;
  if (!any) return;
  // Forget every decoded instruction that reaches into the changed bytes.
  for (size_t start = 0; start < m.decoded.size(); ++start) {
    DecodedInstruction& d = m.decoded[start];
    if (d.length != 0 && start < offset + bytes && start + size_t(d.length) > offset) {
      d.length = 0;
      m.dispatch[start].op = STEP_UNDECODED;
    }
  }
  std::fill(m.covered.begin(), m.covered.end(), uint8_t(0));
  for (size_t start = 0; start < m.decoded.size(); ++start)
    if (m.decoded[start].length != 0)
      std::fill_n(m.covered.begin() + long(start), m.decoded[start].length, uint8_t(1));
}

// The run loop. The frequent instructions (loads, stores and pushes of integers, arithmetic,
// comparisons, jumps) run here on the registers kept in local variables; everything else
// goes through `execute` or `runCommand`, and every fault through the checked helpers, with
// the machine brought up to date first, so that both paths report alike.
//
// Dispatch, as Lua's interpreter does it: with GCC and Clang every handler ends by fetching
// the next instruction and jumping through a table of label addresses straight to its
// handler, so that each has a branch history of its own; elsewhere one switch serves. The
// step limit is checked the long way, at `fetch`, once the steps approved there have run.
// clang-format off
#if defined(__GNUC__) && !defined(MACRUN_SWITCH_DISPATCH)
#define VM_LABELS 1
#define VM_CASE(name) L_##name:
#define VM_GOTO(target)                         \
  {                                             \
    pc = (target);                              \
    if (--budget == 0) goto fetch;              \
    step = m.dispatch[size_t(pc)];              \
    goto* handlers[step.op];                    \
  }
#else
#define VM_CASE(name) case stepOf(OP_##name):
#define VM_GOTO(target)                         \
  {                                             \
    pc = (target);                              \
    if (--budget == 0) goto fetch;              \
    goto decoded;                               \
  }
#endif
#define VM_NEXT VM_GOTO(pc + step.length)
// The machine as the checked helpers see it: the instruction being executed and the next.
#define VM_REGISTERS(next) Registers{(next), acc, sp, fp, floor, m.steps}
#define VM_FAIL(message) stopAt(m, VM_REGISTERS(pc + step.length), pc, message)
// The left operand of a binary operator, popped off the running procedure's stack.
#define VM_POP_LEFT                                                   \
  if (sp + SLOT_BYTES > floor) VM_FAIL("evaluation stack underflow"); \
  int32_t left = load32(m.region[REGION_STACK].data() + sp);          \
  sp += SLOT_BYTES;

void runMachine(Machine& m, int32_t entry) {
  m.sp = m.fp = m.floor = uint32_t(m.region[REGION_STACK].size());
  size_t codeBytes = m.region[REGION_CODE].size();
  m.decoded.assign(codeBytes, DecodedInstruction());
  m.dispatch.assign(codeBytes + 1, Step());
  m.dispatch[codeBytes].op = STEP_END;
  m.covered.assign(codeBytes, 0);
  m.current = entry;
  enterCall(m, checkedTarget(m, entry), RETURN_TO_HOST);

  // The registers, in local variables of their own so that they stay in machine registers;
  // the memory is reached through the machine where it is needed, which leaves machine
  // registers to them. `budget` counts down the steps that may run before the long way
  // at `fetch`: all of them up to the step limit, or one at a time when tracing.
  const bool trace = m.trace && m.map;
  int32_t pc = m.pc, acc = m.acc;
  uint32_t sp = m.sp, fp = m.fp, floor = m.floor;
  uint64_t budget = 1;
  Step step;
  uint8_t* const stack = m.region[REGION_STACK].data();
  const uint64_t lastSlot = m.region[REGION_STACK].size() - SLOT_BYTES;  // the highest 32-bit slot
  uint8_t* const code = m.region[REGION_CODE].data();
  const int32_t codeSize = int32_t(codeBytes);
  // Offsets below this hold a whole 32-bit global (none when the code is shorter than that).
  const uint32_t globalEnd = codeBytes >= 4 ? uint32_t(codeBytes - 4) + 1 : 0;

#ifdef VM_LABELS
  // The handler of each step value; the instructions the loop leaves to `execute` share one.
  void* handlers[256];
  for (void*& h : handlers) h = &&L_OTHER;
  handlers[STEP_UNDECODED] = &&L_UNDECODED;
  handlers[STEP_END] = &&L_END;
  for (auto [op, handler] : {
           std::pair{OP_LDZERO, &&L_LDZERO}, {OP_LDONE, &&L_LDONE}, {OP_LDLITBYTE, &&L_LDLITBYTE},
           {OP_LDLITINT, &&L_LDLITINT}, {OP_LDLITLONG, &&L_LDLITLONG}, {OP_LDLOCW, &&L_LDLOCW},
           {OP_LDLOCB, &&L_LDLOCB}, {OP_STLOCW, &&L_STLOCW}, {OP_STLOCB, &&L_STLOCB}, {OP_LDGLBW, &&L_LDGLBW},
           {OP_LDGLBB, &&L_LDGLBB}, {OP_STGLBW, &&L_STGLBW}, {OP_STGLBB, &&L_STGLBB},
           {OP_PUSHZERO, &&L_PUSHZERO}, {OP_PUSHONE, &&L_PUSHONE}, {OP_PUSH, &&L_PUSH},
           {OP_PUSHINT, &&L_PUSHINT}, {OP_PUSHLONG, &&L_PUSHLONG}, {OP_PUSHSTR, &&L_PUSHSTR},
           {OP_PUSHBYTE, &&L_PUSHBYTE}, {OP_DUP, &&L_DUP}, {OP_INC, &&L_INC}, {OP_DEC, &&L_DEC},
           {OP_NEG, &&L_NEG}, {OP_ABS, &&L_ABS}, {OP_BITNOT, &&L_BITNOT}, {OP_NOT, &&L_NOT},
           {OP_TOBOOL, &&L_TOBOOL}, {OP_JNZ, &&L_JNZ}, {OP_JNZS, &&L_JNZS}, {OP_JZ, &&L_JZ},
           {OP_JZS, &&L_JZS}, {OP_JMP, &&L_JMP}, {OP_JMPS, &&L_JMPS}, {OP_POP, &&L_POP},
           {OP_SWAP, &&L_SWAP}, {OP_ADD, &&L_ADD}, {OP_SUB, &&L_SUB}, {OP_MUL, &&L_MUL},
           {OP_DIV, &&L_DIV}, {OP_MOD, &&L_MOD}, {OP_BITAND, &&L_BITAND}, {OP_BITXOR, &&L_BITXOR},
           {OP_BITOR, &&L_BITOR}, {OP_SHL, &&L_SHL}, {OP_SHR, &&L_SHR}, {OP_MIN, &&L_MIN},
           {OP_MAX, &&L_MAX}, {OP_LT, &&L_LT}, {OP_GT, &&L_GT}, {OP_GE, &&L_GE}, {OP_LE, &&L_LE},
           {OP_EQ, &&L_EQ}, {OP_NE, &&L_NE}, {OP_CALL, &&L_CALL}, {OP_PARAMS, &&L_PARAMS},
           {OP_FRAME, &&L_FRAME}, {OP_RET, &&L_RET}})
    handlers[stepOf(op)] = handler;
#endif

  for (;;) {
  fetch:
    // The long way: check the step limit and approve the steps up to it (or one).
    if (m.steps >= m.stepLimit) stopAtLimit(m, Registers{pc, acc, sp, fp, floor, m.steps + 1}, pc);
    budget = trace ? 1 : m.stepLimit - m.steps;
    m.steps += budget;
  decoded:
    step = m.dispatch[size_t(pc)];
    if (trace && step.op != STEP_UNDECODED && step.op != STEP_END) {
      store(m, VM_REGISTERS(pc + step.length), pc);
      traceStep(m, m.decoded[size_t(pc)]);
    }
#ifdef VM_LABELS
    goto* handlers[step.op];
    {
#else
    switch (step.op) {
      case STEP_UNDECODED: goto L_UNDECODED;
      case STEP_END: goto L_END;
      default: goto L_OTHER;
#endif
      VM_CASE(LDZERO)
        acc = 0;
        VM_NEXT
      VM_CASE(LDONE)
        acc = 1;
        VM_NEXT
      VM_CASE(LDLITBYTE)
      VM_CASE(LDLITINT)
      VM_CASE(LDLITLONG)
        acc = step.operand;
        VM_NEXT
      VM_CASE(LDLOCW)
      VM_CASE(LDLOCB) {
        uint64_t at = uint64_t(int64_t(fp) + step.operand);  // inside when at <= stackSize - 4
        if (at <= lastSlot) {
          acc = load32(stack + at);
        } else {
          store(m, VM_REGISTERS(pc + step.length), pc);
          acc = loadLocal(m, step.operand);
        }
        VM_NEXT
      }
      VM_CASE(STLOCW)
      VM_CASE(STLOCB) {
        uint64_t at = uint64_t(int64_t(fp) + step.operand);
        if (at <= lastSlot) {
          store32(stack + at, acc);
        } else {
          store(m, VM_REGISTERS(pc + step.length), pc);
          storeLocal(m, step.operand, acc);
        }
        VM_NEXT
      }
      VM_CASE(LDGLBW)
      VM_CASE(LDGLBB) {
        int32_t a = step.operand;
        if (uint32_t(a) < globalEnd) {
          acc = load32(code + a);
        } else {
          store(m, VM_REGISTERS(pc + step.length), pc);
          acc = loadGlobal(m, a);
        }
        VM_NEXT
      }
      VM_CASE(STGLBW)
      VM_CASE(STGLBB) {
        // A store over decoded code makes it be decoded again: the checked path does that.
        int32_t a = step.operand;
        const uint8_t* covered = m.covered.data();
        if (uint32_t(a) < globalEnd && !(covered[a] | covered[a + 1] | covered[a + 2] | covered[a + 3])) {
          store32(code + a, acc);
        } else {
          store(m, VM_REGISTERS(pc + step.length), pc);
          storeGlobal(m, a, acc);
        }
        VM_NEXT
      }
      // The fused PUSHZERO and PUSHONE stand for LDZERO or LDONE and PUSH: the accumulator
      // holds the value too, as code that pushes it again next relies on.
      VM_CASE(PUSHZERO)
        acc = 0;
        goto push;
      VM_CASE(PUSHONE)
        acc = 1;
        goto push;
      VM_CASE(PUSH)
      VM_CASE(PUSHINT)
      VM_CASE(PUSHLONG)
      VM_CASE(PUSHSTR)
      push:
        if (sp < uint32_t(SLOT_BYTES)) VM_FAIL("stack overflow");
        sp -= SLOT_BYTES;
        store32(stack + sp, acc);
        VM_NEXT
      VM_CASE(PUSHBYTE)
        if (sp < uint32_t(SLOT_BYTES)) VM_FAIL("stack overflow");
        sp -= SLOT_BYTES;
        store32(stack + sp, acc & CHARACTER_MASK);
        VM_NEXT
      VM_CASE(DUP)
        if (sp + SLOT_BYTES > floor) VM_FAIL("evaluation stack underflow");
        if (sp < uint32_t(SLOT_BYTES)) VM_FAIL("stack overflow");
        sp -= SLOT_BYTES;
        store32(stack + sp, load32(stack + sp + SLOT_BYTES));
        VM_NEXT
      VM_CASE(INC)
        acc = wrap(int64_t(acc) + 1);
        VM_NEXT
      VM_CASE(DEC)
        acc = wrap(int64_t(acc) - 1);
        VM_NEXT
      VM_CASE(NEG)
        acc = wrap(-int64_t(acc));
        VM_NEXT
      VM_CASE(ABS)
        acc = wrap(acc < 0 ? -int64_t(acc) : acc);
        VM_NEXT
      VM_CASE(BITNOT)
        acc = ~acc;
        VM_NEXT
      VM_CASE(NOT)
        acc = acc == 0;
        VM_NEXT
      VM_CASE(TOBOOL)
        acc = acc != 0;
        VM_NEXT
      // A jump's operand is its target, which the decoding worked out; a target outside the
      // code is refused when the jump is taken.
      VM_CASE(JNZ)
      VM_CASE(JNZS)
        if (acc == 0) VM_NEXT
        goto jump;
      VM_CASE(JZ)
      VM_CASE(JZS)
        if (acc != 0) VM_NEXT
        goto jump;
      VM_CASE(JMP)
      VM_CASE(JMPS)
      jump:
        if (uint32_t(step.operand) >= uint32_t(codeSize)) {
          store(m, VM_REGISTERS(pc + step.length), pc);
          checkedTarget(m, step.operand);
        }
        VM_GOTO(step.operand)
      // Calls. The machine's own record of each call decides where a return goes, so a
      // stray store into the frame link cannot send the run elsewhere.
      VM_CASE(CALL) {
        Frame frame = callFrom(m, VM_REGISTERS(pc + step.length), pc, step.operand);
        sp = frame.sp;
        fp = frame.fp;
        floor = frame.floor;
        VM_GOTO(frame.pc)
      }
      VM_CASE(PARAMS) {
        CallRecord& call = m.calls.back();
        if (int64_t(fp) + FRAME_LINK_BYTES + step.operand > int64_t(call.savedFloor))
          stopAtParams(m, VM_REGISTERS(pc + step.length), pc, step.operand);
        call.paramBytes = step.operand;
        store32(stack + fp + LINK_PARAM_BYTES, step.operand);
        VM_NEXT
      }
      VM_CASE(FRAME)
        if (step.operand > int32_t(sp)) VM_FAIL("stack overflow");
        sp -= uint32_t(step.operand);
        std::fill_n(stack + sp, step.operand, uint8_t(0));
        floor = sp;
        VM_NEXT
      VM_CASE(RET) {
        Frame frame = returnFrom(m, fp);
        sp = frame.sp;
        fp = frame.fp;
        floor = frame.floor;
        if (frame.pc == RETURN_TO_HOST) {
          store(m, VM_REGISTERS(pc + step.length), pc);
          m.finished = true;
          return;
        }
        VM_GOTO(frame.pc)
      }
      // The binary operators: the left operand popped, the right one in the accumulator.
      VM_CASE(POP) {
        VM_POP_LEFT
        (void)left;
        VM_NEXT
      }
      VM_CASE(SWAP) {
        if (sp + SLOT_BYTES > floor) VM_FAIL("evaluation stack underflow");
        int32_t left = load32(stack + sp);
        store32(stack + sp, acc);
        acc = left;
        VM_NEXT
      }
      VM_CASE(ADD) { VM_POP_LEFT acc = wrap(int64_t(left) + acc); VM_NEXT }
      VM_CASE(SUB) { VM_POP_LEFT acc = wrap(int64_t(left) - acc); VM_NEXT }
      VM_CASE(MUL) { VM_POP_LEFT acc = wrap(int64_t(left) * acc); VM_NEXT }
      VM_CASE(DIV) {
        VM_POP_LEFT
        if (acc == 0) VM_FAIL("division by zero");
        acc = acc == -1 ? wrap(-int64_t(left)) : left / acc;
        VM_NEXT
      }
      VM_CASE(MOD) {
        VM_POP_LEFT
        if (acc == 0) VM_FAIL("division by zero");
        acc = acc == -1 ? 0 : left % acc;
        VM_NEXT
      }
      VM_CASE(BITAND) { VM_POP_LEFT acc = left & acc; VM_NEXT }
      VM_CASE(BITXOR) { VM_POP_LEFT acc = left ^ acc; VM_NEXT }
      VM_CASE(BITOR)  { VM_POP_LEFT acc = left | acc; VM_NEXT }
      VM_CASE(SHL)    { VM_POP_LEFT acc = int32_t(uint32_t(left) << shiftCount(acc)); VM_NEXT }
      VM_CASE(SHR)    { VM_POP_LEFT acc = left >> shiftCount(acc); VM_NEXT }
      VM_CASE(MIN)    { VM_POP_LEFT acc = std::min(left, acc); VM_NEXT }
      VM_CASE(MAX)    { VM_POP_LEFT acc = std::max(left, acc); VM_NEXT }
      VM_CASE(LT)     { VM_POP_LEFT acc = left < acc; VM_NEXT }
      VM_CASE(GT)     { VM_POP_LEFT acc = left > acc; VM_NEXT }
      VM_CASE(GE)     { VM_POP_LEFT acc = left >= acc; VM_NEXT }
      VM_CASE(LE)     { VM_POP_LEFT acc = left <= acc; VM_NEXT }
      VM_CASE(EQ)     { VM_POP_LEFT acc = left == acc; VM_NEXT }
      VM_CASE(NE)     { VM_POP_LEFT acc = left != acc; VM_NEXT }
    }
  L_UNDECODED:
    // Decode it, then run it as this same step.
    store(m, VM_REGISTERS(pc), pc);
    decodeAt(m, pc);
    goto decoded;
  L_END:
    store(m, VM_REGISTERS(pc), pc);
    refuseCode(m, "the code runs past the end of the code section");
  L_OTHER:
    // Built-in commands and the other instructions, on the machine itself.
    store(m, VM_REGISTERS(pc + m.decoded[size_t(pc)].length), pc);
    if (step.op == STEP_COMMAND) runCommand(m, step.operand);
    else execute(m, m.decoded[size_t(pc)]);
    if (m.finished) return;
    acc = m.acc;
    sp = m.sp;
    fp = m.fp;
    floor = m.floor;
    VM_GOTO(m.pc)
  }
}

#undef VM_LABELS
#undef VM_CASE
#undef VM_GOTO
#undef VM_NEXT
#undef VM_REGISTERS
#undef VM_FAIL
#undef VM_POP_LEFT
// clang-format on
