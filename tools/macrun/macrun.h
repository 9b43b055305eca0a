// macrun: runs the code of a compiled macro file without the editor. The interface between
// the loader (main.cpp), the machine (machine.cpp) and the built-in commands (commands.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/codegen.h"
#include "macfile.h"

// ---- Addresses ------------------------------------------------------------------------

// A string or variable address is a 32-bit value whose bits 28..30 name the memory region
// and whose low 28 bits are the offset inside it, so that the addresses LDGADDR, LDLADDR,
// LDLITSTR and CFGSTR give can be told apart and checked. A plain integer (region 0) is no
// address; 0 is the null address that left-out string arguments carry.
enum Region : uint32_t {
  REGION_NONE = 0,
  REGION_CODE = 1,     // the code section: units, literals and global variables
  REGION_STACK = 2,    // frames and the evaluation stack
  REGION_CONFIG = 3,   // the configuration area
  REGION_SCRATCH = 4,  // strings that formatting and some commands return
  REGION_COUNT = 5,
};
constexpr int ADDRESS_REGION_SHIFT = 28;
constexpr uint32_t ADDRESS_OFFSET_MASK = 0x0FFFFFFF;

inline int32_t makeAddress(Region region, uint32_t offset) {
  return int32_t((uint32_t(region) << ADDRESS_REGION_SHIFT) | (offset & ADDRESS_OFFSET_MASK));
}
inline Region addressRegion(int32_t address) {
  return Region((uint32_t(address) >> ADDRESS_REGION_SHIFT) & 7);
}

// ---- Limits ---------------------------------------------------------------------------

constexpr uint64_t DEFAULT_STEP_LIMIT = 10000000;  // instructions before a run is stopped
constexpr uint32_t STACK_BYTES = 1 << 20;          // frames and evaluation stack together
constexpr int32_t STRING_MAX = 255;                // longest string a temporary holds
constexpr int SCRATCH_STRINGS = 64;                // ring of returned strings
constexpr int32_t SLOT_BYTES = 4;                  // every push takes one 32-bit slot
// Between the frame base and the last parameter: saved frame base, return address and the
// parameter bytes that PARAMS announces.
constexpr int32_t FRAME_LINK_BYTES = 12;

// ---- Where the run is -------------------------------------------------------------------

// What the file tells about code offsets: the names of the units (debugger records,
// publics, entry points) and, with debugger information, the source lines.
class SourceMap {
 public:
  // `reportWhere`: a stopped run shows where it was (the file has debugger information, or
  // --where was given).
  SourceMap(const MacFile& file, const std::string& fileName, bool reportWhere);
  bool reportWhere() const { return reportWhere_; }
  bool hasLines() const { return !lines_.empty(); }
  // The name of the procedure that starts at `entry`, or "proc_XXXX".
  std::string unitName(int32_t entry) const;
  // "a.s:4: text" for the last line record at or before `pc` and not before `unitStart`;
  // empty when there is none.
  std::string lineAt(int32_t pc, int32_t unitStart);
  // The source lines whose code begins at `pc`, as "a.s:4: text".
  std::vector<std::string> linesStartingAt(int32_t pc);

 private:
  std::string lineText(const DebugLine& line);

  bool reportWhere_;
  std::map<int32_t, std::string> names_;
  std::vector<DebugLine> lines_;  // in code order, without the records that close a procedure
  SourceLines sources_;
};

// ---- The machine ----------------------------------------------------------------------

// An instruction as the run loop dispatches it: the values are dense, so that one jump
// table serves the dispatch.
enum StepOp : uint8_t {
  STEP_UNDECODED = 0,          // not decoded yet
  STEP_COMMAND = 1,            // a built-in command; operand: its code
  STEP_END = 2,                // the end of the code section
  STEP_FIRST_INSTRUCTION = 3,  // instruction code c is STEP_FIRST_INSTRUCTION + c - OP_FIRST
};
constexpr uint8_t stepOf(int code) { return uint8_t(STEP_FIRST_INSTRUCTION + code - OP_FIRST); }
struct Step {
  uint8_t op = STEP_UNDECODED;
  uint8_t length = 0;  // bytes of the instruction; 0 for a longer one (a long string literal)
  int32_t operand = 0;
};

// What the machine keeps per active call, besides the copies it writes into the frame.
struct CallRecord {
  int32_t entry;        // the called unit's code offset
  int32_t returnPc;     // -1: the run ends when this call returns
  uint32_t savedFp;     // the caller's frame base
  uint32_t savedFloor;  // the caller's lowest reserved byte
  int32_t paramBytes;   // announced by PARAMS; dropped on return
};

struct Machine {
  std::string fileName;
  std::vector<uint8_t> region[REGION_COUNT];  // indexed by Region; REGION_NONE stays empty
  int32_t acc = 0;
  uint32_t sp = 0;      // stack offset of the topmost pushed slot
  uint32_t fp = 0;      // frame base of the running procedure
  uint32_t floor = 0;   // lowest byte of the running procedure's frame: pops stop here
  int32_t pc = 0;       // code offset of the next instruction
  int32_t current = 0;  // code offset of the instruction being executed
  uint64_t steps = 0;
  uint64_t stepLimit = DEFAULT_STEP_LIMIT;
  std::vector<CallRecord> calls;
  int nextScratch = 0;
  int32_t pendingFill = ' ';  // fill character that code 800 sets for the next item
  int32_t pendingBase = 10;   // number base that code 799 sets for the next item
  bool finished = false;
  bool trace = false;        // show each source line (or instruction) as it runs
  SourceMap* map = nullptr;  // names and lines for reports and the trace
  // The instructions by code offset, each decoded the first time it runs: in full for the
  // instructions `execute` carries out, and as a Step for the run loop's dispatch. A store
  // into a code byte that a decoded instruction covers makes it be decoded again.
  std::vector<DecodedInstruction> decoded;
  std::vector<Step> dispatch;  // one more than the code's bytes: the end of the code
  std::vector<uint8_t> covered;
};

// Exit statuses.
constexpr int EXIT_RUN_STOPPED = 1;  // a fault at run time, or something macrun does not do
constexpr int EXIT_REFUSED = 2;      // bad command line, unreadable file, code that is not code

// Ends the program with its exit status: thrown up to runMacrun, which returns it.
struct ExitStatus {
  int status;
};

// The program, for main and for a caller in the same process (the fuzz harness): runs the
// command line `args` (the program's name first) and returns the exit status. The file the
// command line names is read from `contents` when that is given.
int runMacrun(const std::vector<std::string>& args, const std::vector<uint8_t>* contents = nullptr);

// Print "macrun: FILE: at 0xOFFS: message" on standard error, then where the run was (the
// procedure, its source line, the calls that led there) when the source map reports it,
// and end the program.
[[noreturn]] void stopRun(const Machine& m, const std::string& message);     // EXIT_RUN_STOPPED
[[noreturn]] void refuseCode(const Machine& m, const std::string& message);  // EXIT_REFUSED

// Memory access through addresses; every access is checked against its region.
uint8_t* memoryAt(Machine& m, int32_t address, uint32_t bytes);
int32_t readLong(Machine& m, int32_t address);
void writeLong(Machine& m, int32_t address, int32_t value);
std::string readString(Machine& m, int32_t address);
// Writes a string (16-bit length, characters) cut to maxLength characters.
void writeString(Machine& m, int32_t address, std::string_view text, int32_t maxLength);
// Puts a string into the next slot of the scratch ring and returns its address.
int32_t scratchString(Machine& m, std::string_view text);

// The characters at 1-based positions start .. start + count - 1 that the string has.
std::string substring(const std::string& s, int32_t start, int32_t count);

// Settings: integer slots (16 bits, read unsigned) and string settings by number.
int32_t readSetting(Machine& m, int32_t slot);
void writeSetting(Machine& m, int32_t slot, int32_t value);
int32_t stringSettingAddress(Machine& m, int32_t number);
// Stores a string setting cut to its slot's capacity, with a NUL after the characters.
void writeStringSetting(Machine& m, int32_t number, const std::string& text);

// The evaluation stack.
void push(Machine& m, int32_t value);
int32_t pop(Machine& m);
int32_t top(Machine& m);

// A store changed bytes [offset, offset + bytes) of the code section: instructions decoded
// over them are decoded again when they next run.
void codeChanged(Machine& m, uint32_t offset, uint32_t bytes);

// Starts the unit at `entry` as if it had been called, and runs until it returns or halts.
void runMachine(Machine& m, int32_t entry);

// Executes the built-in command `code` (0..143, 256..2303) with the machine's stack and
// accumulator; stops the run for a command that macrun does not implement.
void runCommand(Machine& m, int code);
// Text for messages: "'Name' (code N)" or "code N".
std::string describeCommand(int code);
