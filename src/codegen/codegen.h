// Code generation: the instruction set of the editor's interpreter, the code buffer with its
// emission primitives and peephole rules, and jumps with their fixup tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "symbols/types.h"

struct Diag;
struct Symbol;

// ---- Instruction set ------------------------------------------------------------------

// One-byte instructions 144..247. Codes 0..143 and 256..2303 are built-in command codes;
// bytes 248..255 only announce a two-byte command code.
enum Opcode : int {
  OP_PUSHZERO = 144,
  OP_PUSHONE = 145,
  OP_CLRLSTR = 146,
  OP_CALLEXT = 147,
  OP_PARAMS = 149,
  OP_FRAME = 150,
  OP_RET = 151,
  OP_HALT = 152,
  OP_CALL = 153,
  OP_EXTFRAME = 155,
  OP_POP = 156,
  OP_PUSH = 157,
  OP_PUSHBYTE = 158,
  OP_PUSHINT = 159,
  OP_PUSHLONG = 160,
  OP_PUSHSTR = 161,
  OP_PASSTEMP = 162,
  OP_PASSTEMP255 = 163,
  OP_LDZERO = 164,
  OP_LDONE = 165,
  OP_LDLITBYTE = 166,
  OP_LDLITINT = 167,
  OP_LDLITLONG = 168,
  OP_LDLOCW = 169,
  OP_LDLADDR = 170,
  OP_LDLOCB = 171,
  OP_LDGLBW = 172,
  OP_LDGLBB = 173,
  OP_LDGADDR = 174,
  OP_LDCHAR = 175,
  OP_LENGTH = 176,
  OP_DEREF = 178,
  OP_STLOCW = 179,
  OP_STLOCB = 180,
  OP_STGLBW = 181,
  OP_STGLBB = 182,
  OP_STREF = 185,
  OP_LDLITSTR = 186,
  OP_STSTR = 188,
  OP_STSTRREF = 189,
  OP_APPSTR = 190,
  OP_STCHR = 191,
  OP_STCHRREF = 192,
  OP_APPCHR = 193,
  OP_SUBSTR = 194,
  OP_STSUBSTR = 196,
  OP_STSUBSTRREF = 197,
  OP_CFGINT = 198,
  OP_CFGSTR = 199,
  OP_SETCFGINT = 200,
  OP_SETCFGSTR = 201,
  OP_TOGGLECFG = 202,
  OP_DUP = 203,
  OP_REPEAT = 204,
  OP_SWAP = 205,
  OP_JMP = 206,
  OP_JNZ = 207,
  OP_JZ = 208,
  OP_JMPS = 209,
  OP_JNZS = 210,
  OP_JZS = 211,
  OP_MIN = 212,
  OP_MAX = 213,
  OP_INC = 214,
  OP_DEC = 215,
  OP_TOBOOL = 216,
  OP_ABS = 217,
  OP_BITNOT = 218,
  OP_NOT = 219,
  OP_NEG = 220,
  OP_MUL = 221,
  OP_MOD = 222,
  OP_DIV = 223,
  OP_ADD = 224,
  OP_SUB = 225,
  OP_BITAND = 226,
  OP_BITXOR = 227,
  OP_BITOR = 228,
  OP_SHL = 229,
  OP_SHR = 230,
  OP_INDEX = 231,
  OP_CHKINDEX = 232,
  OP_LT = 233,
  OP_GT = 234,
  OP_GE = 235,
  OP_LE = 236,
  OP_SLT = 237,
  OP_SGT = 238,
  OP_SLE = 239,
  OP_SGE = 240,
  OP_EQ = 241,
  OP_NE = 242,
  OP_SEQ = 243,
  OP_SNE = 244,
  OP_MENU = 246,
  OP_MENUSTR = 247,
};

constexpr int OP_FIRST = 144;          // lowest instruction code
constexpr int OP_LAST = 247;           // highest instruction code
constexpr int CODE_PAGE_FIRST = 248;   // first page byte of a two-byte command code
constexpr int CODE_SPACE_SIZE = 2304;  // combined codes run from 0 to 2303
constexpr int CODE_NONE = -1;          // "no code": emits nothing

// What follows an instruction's code byte.
enum OperandLayout : uint8_t {
  OPND_NONE,
  OPND_BYTE,        // unsigned 8 bits
  OPND_SBYTE,       // signed 8 bits
  OPND_WORD,        // unsigned 16 bits (code addresses, global offsets, sizes)
  OPND_SWORD,       // signed 16 bits (frame offsets, literals)
  OPND_LONG,        // signed 32 bits
  OPND_TEXT,        // 16-bit length, then that many characters
  OPND_SWORD_BYTE,  // signed 16-bit frame offset, then an unsigned byte size
  OPND_JUMP_SBYTE,  // signed 8-bit displacement from the operand's position
  OPND_JUMP_SWORD,  // signed 16-bit displacement from the operand's position
};

struct InstructionInfo {
  int code;
  const char* mnemonic;
  OperandLayout layout;
};

// The row of an instruction code 144..247, or null for any other value.
const InstructionInfo* findInstruction(int code);
// Bytes after the code byte for a layout; OPND_TEXT gives 2 (the length word only).
int operandSize(OperandLayout layout);

// One decoded instruction or built-in command code.
struct DecodedInstruction {
  bool complete = false;                  // false: the bytes end inside the instruction
  int code = CODE_NONE;                   // combined code 0..2303
  int length = 0;                         // bytes taken, code byte(s) and operands
  const InstructionInfo* info = nullptr;  // null for a built-in command code
  int32_t operands[2] = {0, 0};           // sign-extended where the layout is signed
  size_t textOffset = 0;                  // OPND_TEXT: where the characters begin
};

// Decodes the instruction at bytes[pos]; never reads at or past bytes[size].
DecodedInstruction decodeInstruction(const uint8_t* bytes, size_t size, size_t pos);

// ---- Code buffer state --------------------------------------------------------------

constexpr int32_t FIXUP_MARK = 148;  // kind of position markers and program-table entries
constexpr int32_t FIRST_CHAIN = -4;  // the first chain identifier a table hands out

// One recorded operand (or, with origin -1, one remembered position).
struct Fixup {
  int32_t active;
  int32_t kind;    // requested jump code, its short form after shortening, or FIXUP_MARK
  int32_t origin;  // position of the operand to patch; -1 for a position marker
  int32_t dest;    // destination position, or a chain identifier while unknown
  int32_t srcFile, srcLine, srcColumn;
};

struct FixupTable {
  std::vector<Fixup> entries;
  int32_t nextChain = FIRST_CHAIN + 1;  // last identifier handed out
  int32_t breakChain = 0;               // unit table: exit chain of the innermost loop
  int32_t continuePos = 0;              // unit table: where `continue` jumps to
  // Entries that go to the same place (chain identifier or position) form a group, and a
  // group moves as a whole: resolving a chain, or threading the jumps that land on a jump,
  // changes one group's destination instead of every entry's. The destination of entry i
  // is groups[groupOf[i]].dest (fixupDest); the entries' own `dest` fields are brought up
  // to date when the table is resolved.
  struct Group {
    int32_t dest;
    std::vector<uint32_t> members;  // may still hold entries that were dropped since
  };
  std::vector<Group> groups;
  std::vector<uint32_t> groupOf;                  // per entry
  std::unordered_map<int32_t, uint32_t> groupAt;  // destination -> its group
  bool positionsMoved = false;  // groups were shifted: groupAt is rebuilt when next used
};

struct LineRecord {
  int32_t file;  // source file record, counted from 1
  int32_t line;
  int32_t offset;  // code offset
};
// The code image of the whole compilation with the memory of the last instruction, the
// jump tables, and the debugger line records that move with the code.
struct CodeBuffer {
  Diag& diag;
  std::unique_ptr<uint8_t[]> codeBytes;
  int32_t codeCapacity = 0;
  int32_t codePos = 0;           // bytes in use; where the next byte goes
  int32_t lastOpPos = -1;        // first byte of the last instruction; -1: nothing to look at
  int32_t unitStart = 0;         // where the current unit began
  int32_t unitSize = 0;          // size of the current unit, set when it is closed
  int32_t framePos = 0;          // the current unit's FRAME instruction
  int compileContext = CTX_TOP;  // which kind of unit is compiled (literal forms, jump tables)
  FixupTable unitFixups;         // relative jumps of the current unit
  FixupTable programFixups;      // absolute code addresses, resolved after compilation
  // Set while the accumulator carries a value across jumps: no NOT folding, no threading.
  bool valueContext = false;
  bool lineRecording = false;  // line records are kept (the debugger-information option)
  std::vector<LineRecord> lines;

  explicit CodeBuffer(Diag& diag) : diag(diag) {}
  CodeBuffer(const CodeBuffer&) = delete;
  CodeBuffer& operator=(const CodeBuffer&) = delete;
};

// Allocates the code buffer (up to CODE_CAPACITY_MAX bytes) and empties it.
void allocCodeBuffer(CodeBuffer& cb);

// ---- Code buffer ----------------------------------------------------------------------

// The largest code buffer (0xFFE0): every code offset must fit an unsigned 16-bit operand.
constexpr int32_t CODE_CAPACITY_MAX = 65504;
// A halving request of this size or less means memory is exhausted.
constexpr int32_t ALLOC_HALVING_FLOOR = 16;

// Asks for size bytes, halving the request while it fails; size receives what was obtained.
// A request of ALLOC_HALVING_FLOOR bytes or less reports "Out of Memory". Zero-filled.
std::unique_ptr<uint8_t[]> allocHalving(Diag& diag, int32_t& size);

// Raw emission: bytes, words (16 bits) and longs, little-endian. A full buffer reports
// "Macro too long" and writes nothing. None of these changes lastOpPos.
void emitByte(CodeBuffer& cb, int32_t v);
void emitWord(CodeBuffer& cb, int32_t v);
void emitWordChecked(CodeBuffer& cb, int32_t v);  // also refuses a value above 65535
void emitLong(CodeBuffer& cb, int32_t v);
void emitBytes(CodeBuffer& cb, const uint8_t* p, int32_t n);  // nothing when p is null
// Rewrite bytes already emitted (positions below codePos).
void patchByte(CodeBuffer& cb, int32_t pos, int32_t v);
void patchWord(CodeBuffer& cb, int32_t pos, int32_t v);

// Instruction emission.
void emitOp(CodeBuffer& cb, int code);  // one code byte; remembers it as the last instruction
// An instruction with its operands in the layout of its row (not for OPND_TEXT).
void emitInstruction(CodeBuffer& cb, int code, int32_t operand = 0, int32_t second = 0);
void emitCode(CodeBuffer& cb, int code);  // combined code 0..2303; CODE_NONE emits nothing
int lastOp(CodeBuffer& cb);               // code byte of the last instruction, or -1
void dropLastOp(CodeBuffer& cb);
void truncateCode(CodeBuffer& cb, int32_t pos);
// Removes n bytes at pos: moves the rest of the code down and shifts every recorded position
// after pos (unit and program fixups, debugger line records) by -n.
void removeCode(CodeBuffer& cb, int32_t pos, int32_t n);

// Replaces the code byte of the last instruction (the operands stay).
void patchLastOp(CodeBuffer& cb, int code);

// Literals: the shortest load of an integer; a string as LDLITSTR (only inside procedures,
// key assignments, menus and command maps) or, elsewhere, as plain length word and text.
void emitIntLiteral(CodeBuffer& cb, int32_t v);
void emitStringLiteral(CodeBuffer& cb, std::string_view text);
// Lengthens the string literal of `text` that emitStringLiteral emitted at `start` by `more`
// (anything after the literal is cut off first): the bytes of emitting the joined text
// there, without writing the first part again. False, with nothing changed, when the code at
// `start` is not that literal.
bool appendStringLiteral(CodeBuffer& cb, int32_t start, std::string_view text, std::string_view more);

// Peephole-aware emission.
void emitPush(CodeBuffer& cb);                // LDZERO/LDONE + PUSH fuse into PUSHZERO/PUSHONE
void emitAddSub(CodeBuffer& cb, bool isAdd);  // right operand 0 or 1 after the pushed left operand
void emitUnary(CodeBuffer& cb, int code);     // BITNOT and NEG cancel a preceding twin; NOT always emits

// Variable access through a symbol's isGlobal, address and type.
void emitLoadSlot(CodeBuffer& cb, const Symbol& sym);
void emitStoreSlot(CodeBuffer& cb, const Symbol& sym);
void emitLoadLengthSlot(CodeBuffer& cb, const Symbol& sym);  // the maximum-length slot 4 bytes below
void emitLoadInt(CodeBuffer& cb, const Symbol& sym);
void emitStoreInt(CodeBuffer& cb, const Symbol& sym);
void emitLoadStringAddress(CodeBuffer& cb, const Symbol& sym);
void emitStoreString(CodeBuffer& cb, int32_t type, int32_t maxLen);
void emitAppendString(CodeBuffer& cb, int32_t type);
void emitStoreStringRef(CodeBuffer& cb, int32_t type);
void emitStoreSubstring(CodeBuffer& cb, int32_t maxLen);
void emitStoreSubstringRef(CodeBuffer& cb);
void emitSubstring(CodeBuffer& cb, int32_t size);
void emitDeref(CodeBuffer& cb);
void emitStoreRef(CodeBuffer& cb);

// ---- Jumps and fixups -----------------------------------------------------------------

// The table that jumps emitted now go to: the unit's, or the program's at top level.
FixupTable& jumpTable(CodeBuffer& cb);
int32_t addFixup(CodeBuffer& cb, FixupTable& table, int32_t kind, int32_t origin, int32_t dest);
int32_t newChain(CodeBuffer& cb, FixupTable& table);
int32_t addProgramFixup(CodeBuffer& cb, int32_t origin, int32_t dest);
// Remembers a position in the unit table; at the current position it is a place a jump
// can reach, so no peephole rule looks across it.
int32_t markPosition(CodeBuffer& cb, int32_t kind, int32_t pos);
void resolveChain(FixupTable& table, int32_t id, int32_t pos);
// Where entry i of the table goes (a position, or a chain identifier while unknown).
int32_t fixupDest(const FixupTable& table, uint32_t i);
// The jumps of a chain land here: a place a jump can reach, so no peephole rule looks
// across it.
void placeChain(CodeBuffer& cb, FixupTable& table, int32_t id);
bool chainHasEntries(CodeBuffer& cb, int32_t pos);  // over the unit table
void shiftPositions(CodeBuffer& cb, FixupTable& table, int32_t after, int32_t delta);
void dropEntriesInside(FixupTable& table, int32_t lo, int32_t hi);
void dropLastFixup(CodeBuffer& cb);
void resetUnitTable(CodeBuffer& cb);
void resetProgramTable(CodeBuffer& cb);
// Drops the current unit's program fixups and code, and sets its size to 0.
void discardUnitCode(CodeBuffer& cb);

// Emits a jump to a known position, a chain identifier, or (-1) a new chain; returns the
// destination to hand to further jumps to the same place and, later, to resolveChain.
int32_t emitJump(CodeBuffer& cb, int op, int32_t target, bool fold);
// End of a unit: check, shorten and patch its jumps. End of compilation: patch addresses.
void resolveUnit(CodeBuffer& cb);
void resolveProgram(CodeBuffer& cb);

// ---- Units ----------------------------------------------------------------------------

// A unit (procedure, key assignment, menu code, handler) begins at the current position:
// its jump table is emptied, and PARAMS (with parameters) and a FRAME are emitted.
void beginUnitCode(CodeBuffer& cb, int32_t paramBytes);
// The unit ends in a RET: one that is there already takes the jumps to the unit's end,
// otherwise one is emitted.
void emitUnitReturn(CodeBuffer& cb);
// Ends the unit: its jumps are checked, shortened and patched, its FRAME gets the frame
// size (or goes when that is 0), and unitSize is set.
void finishUnit(CodeBuffer& cb, int32_t frameSize);

// ---- Debugger line records ------------------------------------------------------------

void addLineRecord(CodeBuffer& cb, int32_t file, int32_t line, int32_t offset);
