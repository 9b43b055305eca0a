// The instruction table and the decoder shared by the emitters and the dump tool.
#include <array>
#include <iterator>

#include "codegen/codegen.h"

namespace {

// Both ends count, so codes 144 to 247 give 247 - 144 + 1 = 104 rows.
constexpr int INSTRUCTION_COUNT = OP_LAST - OP_FIRST + 1;

// One row per code 144..247, at index code - 144. The codes never produced keep a
// placeholder name so that a dump still shows them.
constexpr std::array<InstructionInfo, INSTRUCTION_COUNT> INSTRUCTIONS = {{
    {OP_PUSHZERO, "PUSHZERO", OPND_NONE},
    {OP_PUSHONE, "PUSHONE", OPND_NONE},
    {OP_CLRLSTR, "CLRLSTR", OPND_SWORD},
    {OP_CALLEXT, "CALLEXT", OPND_WORD},
    {148, "OP148", OPND_NONE},
    {OP_PARAMS, "PARAMS", OPND_WORD},
    {OP_FRAME, "FRAME", OPND_WORD},
    {OP_RET, "RET", OPND_NONE},
    {OP_HALT, "HALT", OPND_NONE},
    {OP_CALL, "CALL", OPND_WORD},
    {154, "OP154", OPND_NONE},
    {OP_EXTFRAME, "EXTFRAME", OPND_NONE},
    {OP_POP, "POP", OPND_NONE},
    {OP_PUSH, "PUSH", OPND_NONE},
    {OP_PUSHBYTE, "PUSHBYTE", OPND_NONE},
    {OP_PUSHINT, "PUSHINT", OPND_NONE},
    {OP_PUSHLONG, "PUSHLONG", OPND_NONE},
    {OP_PUSHSTR, "PUSHSTR", OPND_NONE},
    {OP_PASSTEMP, "PASSTEMP", OPND_SWORD_BYTE},
    {OP_PASSTEMP255, "PASSTEMP255", OPND_SWORD_BYTE},
    {OP_LDZERO, "LDZERO", OPND_NONE},
    {OP_LDONE, "LDONE", OPND_NONE},
    {OP_LDLITBYTE, "LDLITBYTE", OPND_SBYTE},
    {OP_LDLITINT, "LDLITINT", OPND_SWORD},
    {OP_LDLITLONG, "LDLITLONG", OPND_LONG},
    {OP_LDLOCW, "LDLOCW", OPND_SWORD},
    {OP_LDLADDR, "LDLADDR", OPND_SWORD},
    {OP_LDLOCB, "LDLOCB", OPND_SBYTE},
    {OP_LDGLBW, "LDGLBW", OPND_WORD},
    {OP_LDGLBB, "LDGLBB", OPND_BYTE},
    {OP_LDGADDR, "LDGADDR", OPND_WORD},
    {OP_LDCHAR, "LDCHAR", OPND_NONE},
    {OP_LENGTH, "LENGTH", OPND_NONE},
    {177, "OP177", OPND_NONE},
    {OP_DEREF, "DEREF", OPND_NONE},
    {OP_STLOCW, "STLOCW", OPND_SWORD},
    {OP_STLOCB, "STLOCB", OPND_SBYTE},
    {OP_STGLBW, "STGLBW", OPND_WORD},
    {OP_STGLBB, "STGLBB", OPND_BYTE},
    {183, "OP183", OPND_NONE},
    {184, "OP184", OPND_NONE},
    {OP_STREF, "STREF", OPND_NONE},
    {OP_LDLITSTR, "LDLITSTR", OPND_TEXT},
    {187, "OP187", OPND_NONE},
    {OP_STSTR, "STSTR", OPND_BYTE},
    {OP_STSTRREF, "STSTRREF", OPND_NONE},
    {OP_APPSTR, "APPSTR", OPND_BYTE},
    {OP_STCHR, "STCHR", OPND_BYTE},
    {OP_STCHRREF, "STCHRREF", OPND_NONE},
    {OP_APPCHR, "APPCHR", OPND_BYTE},
    {OP_SUBSTR, "SUBSTR", OPND_BYTE},
    {195, "OP195", OPND_NONE},
    {OP_STSUBSTR, "STSUBSTR", OPND_BYTE},
    {OP_STSUBSTRREF, "STSUBSTRREF", OPND_NONE},
    {OP_CFGINT, "CFGINT", OPND_BYTE},
    {OP_CFGSTR, "CFGSTR", OPND_BYTE},
    {OP_SETCFGINT, "SETCFGINT", OPND_BYTE},
    {OP_SETCFGSTR, "SETCFGSTR", OPND_BYTE},
    {OP_TOGGLECFG, "TOGGLECFG", OPND_BYTE},
    {OP_DUP, "DUP", OPND_NONE},
    {OP_REPEAT, "REPEAT", OPND_JUMP_SBYTE},
    {OP_SWAP, "SWAP", OPND_NONE},
    {OP_JMP, "JMP", OPND_JUMP_SWORD},
    {OP_JNZ, "JNZ", OPND_JUMP_SWORD},
    {OP_JZ, "JZ", OPND_JUMP_SWORD},
    {OP_JMPS, "JMPS", OPND_JUMP_SBYTE},
    {OP_JNZS, "JNZS", OPND_JUMP_SBYTE},
    {OP_JZS, "JZS", OPND_JUMP_SBYTE},
    {OP_MIN, "MIN", OPND_NONE},
    {OP_MAX, "MAX", OPND_NONE},
    {OP_INC, "INC", OPND_NONE},
    {OP_DEC, "DEC", OPND_NONE},
    {OP_TOBOOL, "TOBOOL", OPND_NONE},
    {OP_ABS, "ABS", OPND_NONE},
    {OP_BITNOT, "BITNOT", OPND_NONE},
    {OP_NOT, "NOT", OPND_NONE},
    {OP_NEG, "NEG", OPND_NONE},
    {OP_MUL, "MUL", OPND_NONE},
    {OP_MOD, "MOD", OPND_NONE},
    {OP_DIV, "DIV", OPND_NONE},
    {OP_ADD, "ADD", OPND_NONE},
    {OP_SUB, "SUB", OPND_NONE},
    {OP_BITAND, "BITAND", OPND_NONE},
    {OP_BITXOR, "BITXOR", OPND_NONE},
    {OP_BITOR, "BITOR", OPND_NONE},
    {OP_SHL, "SHL", OPND_NONE},
    {OP_SHR, "SHR", OPND_NONE},
    {OP_INDEX, "INDEX", OPND_WORD},
    {OP_CHKINDEX, "CHKINDEX", OPND_WORD},
    {OP_LT, "LT", OPND_NONE},
    {OP_GT, "GT", OPND_NONE},
    {OP_GE, "GE", OPND_NONE},
    {OP_LE, "LE", OPND_NONE},
    {OP_SLT, "SLT", OPND_NONE},
    {OP_SGT, "SGT", OPND_NONE},
    {OP_SLE, "SLE", OPND_NONE},
    {OP_SGE, "SGE", OPND_NONE},
    {OP_EQ, "EQ", OPND_NONE},
    {OP_NE, "NE", OPND_NONE},
    {OP_SEQ, "SEQ", OPND_NONE},
    {OP_SNE, "SNE", OPND_NONE},
    {245, "OP245", OPND_NONE},
    {OP_MENU, "MENU", OPND_WORD},
    {OP_MENUSTR, "MENUSTR", OPND_WORD},
}};

// Runs at compile time through the asserts below. It is why an unused code must keep its
// placeholder row: dropping one would move every later row down by one, and findInstruction would
// hand out the neighbour's name and layout.
constexpr bool rowsInCodeOrder() {
  for (int i = 0; i < INSTRUCTION_COUNT; ++i)
    if (INSTRUCTIONS[i].code != OP_FIRST + i) return false;
  return true;
}
// The array takes its length from INSTRUCTION_COUNT, so this fails when OP_FIRST or OP_LAST moves.
// A row left out at the end is zero-filled instead, and the order check below catches that.
static_assert(INSTRUCTIONS.size() == 104, "one row per code 144..247");
static_assert(rowsInCodeOrder(), "every row sits at index code - 144");

// Operand bytes per layout, in OperandLayout order.
constexpr int OPERAND_SIZES[] = {
    0,  // OPND_NONE
    1,  // OPND_BYTE
    1,  // OPND_SBYTE
    2,  // OPND_WORD
    2,  // OPND_SWORD
    4,  // OPND_LONG
    2,  // OPND_TEXT (length word; the characters follow)
    3,  // OPND_SWORD_BYTE
    1,  // OPND_JUMP_SBYTE
    2,  // OPND_JUMP_SWORD
};
// The array is sized by its initialisers, so a layout added to the enum before OPND_JUMP_SWORD
// without a size here stops the build. The order of the sizes is not checked.
static_assert(std::size(OPERAND_SIZES) == OPND_JUMP_SWORD + 1, "one size per layout");

// Low byte first: 0x34 0x12 reads as 0x1234. The result is 0 to 65535, and the caller must have
// made sure that two bytes are there.
int32_t readWord(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The cast to 16 bits brings the sign back: 0xFE 0xFF is 65534 as a word and -2 here.
int32_t readSignedWord(const uint8_t* p) { return int16_t(uint16_t(readWord(p))); }

}  // namespace

// Returns null outside the table's range. Codes that are never produced still get their
// placeholder row, so a non-null result does not mean the code is in use. The row is static and
// must not be freed.
const InstructionInfo* findInstruction(int code) {
  if (code < OP_FIRST || code > OP_LAST) return nullptr;
  return &INSTRUCTIONS[code - OP_FIRST];
}

// For OPND_TEXT this is the length word alone; decodeInstruction adds the characters. The layout
// is used as an index without a check.
int operandSize(OperandLayout layout) { return OPERAND_SIZES[layout]; }

// Decodes the one instruction at pos without reading at or beyond size. `complete` is set only
// when every byte of it was there; a cut instruction returns early, with `length` telling how many
// bytes are needed as far as that is known. At or past the end nothing is filled in.
DecodedInstruction decodeInstruction(const uint8_t* bytes, size_t size, size_t pos) {
  DecodedInstruction d;
  if (pos >= size) return d;
  int first = bytes[pos];
  // Tested before the table lookup, so bytes from here on are the first half of a two-byte code
  // and get no table row.
  if (first >= CODE_PAGE_FIRST) {
    d.length = 2;
    if (size - pos < 2) return d;
    // The first byte picks a page of 256 codes, wrapping round at 256: bytes 250 and 5 give page
    // (250 + 9) % 256 = 3 and code 3 * 256 + 5 = 773.
    d.code = ((first + 9) % 256) * 256 + bytes[pos + 1];
    d.complete = true;
    return d;
  }
  d.code = first;
  d.length = 1;
  d.info = findInstruction(first);
  // A byte without a row counts as a complete instruction of length 1 with null `info`, so a
  // caller can step over it and must test `info` before using it.
  if (!d.info) {
    d.complete = true;
    return d;
  }
  // Cannot wrap, since pos < size was checked on entry.
  size_t available = size - pos - 1;
  size_t need = size_t(operandSize(d.info->layout));
  // Set before the check for missing bytes, so that a cut instruction still reports its full fixed
  // length.
  d.length = 1 + int(need);
  if (available < need) return d;
  // From here the bytes of the fixed operand are known to be present, which is what allows the
  // unchecked reads in the switch.
  const uint8_t* p = bytes + pos + 1;
  switch (d.info->layout) {
    case OPND_NONE: break;
    case OPND_BYTE: d.operands[0] = p[0]; break;
    case OPND_SBYTE:
    // Sign-extended, so a short jump byte of 0xFE is -2.
    case OPND_JUMP_SBYTE: d.operands[0] = int8_t(p[0]); break;
    case OPND_WORD: d.operands[0] = readWord(p); break;
    case OPND_SWORD:
    case OPND_JUMP_SWORD: d.operands[0] = readSignedWord(p); break;
    // Joined as unsigned because shifting a high word into the sign bit is not portable on a
    // signed int. Bytes 78 56 34 12 (hex) give 0x12345678, and four times FF gives -1.
    case OPND_LONG: d.operands[0] = int32_t(uint32_t(readWord(p)) | uint32_t(readWord(p + 2)) << 16); break;
    case OPND_SWORD_BYTE:
      d.operands[0] = readSignedWord(p);
      d.operands[1] = p[2];
      break;
    case OPND_TEXT: {
      d.operands[0] = readWord(p);
      // An offset into `bytes`, past the code byte and the length word. At pos 10 with a length of
      // 5 the text takes 13 to 17 and the instruction is 8 bytes long.
      d.textOffset = pos + 3;
      d.length = 3 + d.operands[0];
      // The length word was already found present, so `available` is at least 2 and the
      // subtraction cannot wrap. On a cut text the length and offset stay filled in, but
      // `complete` is not set.
      if (available - 2 < size_t(d.operands[0])) return d;
      break;
    }
  }
  d.complete = true;
  return d;
}
