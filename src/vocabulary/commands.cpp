// The built-in command table: the argument lists the rows share, the rows themselves
// (builtins.def) and the checks that keep the table in the order and shape the lookup and
// the call compiler rely on.
#include <iterator>
#include <vector>

#include "vocabulary/namehash.h"
#include "vocabulary/vocabulary.h"

namespace {

// Holds the table of built-in commands and finds its rows by name, by code or by position. The
// rows come from builtins.def through a macro and point to the argument lists defined first, which
// many rows can share. The table and its name index are compile-time constants, and static
// assertions check order, codes and call forms, so a bad row stops the build. The lists own
// vectors filled during dynamic initialization, so static initializers in other source files must
// not rely on their contents.
ArgumentList argumentList(std::vector<ArgumentDescriptor> args) {
  // The size is read before the vector is moved from; braces guarantee this left-to-right order,
  // which parentheses would not.
  return ArgumentList{int32_t(args.size()), 0, std::move(args)};
}

// The argument lists (kind, mode) shared by the rows; named as explained in builtins.def
// (the letter of each kind and the mode in hexadecimal).
// clang-format off
const ArgumentList A_C2 = argumentList({{ARG_CHAR, PASS_BYTE}});
// Descriptors stand in the order the name gives them. Because lists are shared, editing one
// changes every row that points to it; a different signature calls for a new list with a matching
// name.
const ArgumentList A_C2_I4 = argumentList({{ARG_CHAR, PASS_BYTE}, {ARG_INT, PASS_LONG}});
const ArgumentList A_C2_I4_I4 = argumentList({
    {ARG_CHAR, PASS_BYTE}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_D3 = argumentList({{ARG_DATADEF, PASS_INT}});
const ArgumentList A_D3_I4 = argumentList({{ARG_DATADEF, PASS_INT}, {ARG_INT, PASS_LONG}});
const ArgumentList A_H3 = argumentList({{ARG_HELPDEF, PASS_INT}});
const ArgumentList A_H3_S5 = argumentList({{ARG_HELPDEF, PASS_INT}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_I3 = argumentList({{ARG_INT, PASS_INT}});
const ArgumentList A_I3_I3_I3_I3_I3_I3 = argumentList({
    {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT},
    {ARG_INT, PASS_INT}});
// Kind and mode are independent: the last argument is ARG_INT like the first five, but goes as
// PASS_BYTE (I2) instead of PASS_INT (I3).
const ArgumentList A_I3_I3_I3_I3_I3_S5_I2 = argumentList({
    {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT},
    {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_BYTE}});
// S40FF is PASS_COPY_TO_TEMP combined with 255, which is FF in hexadecimal, and I8003 is PASS_INT
// with the PASS_SKIPPABLE flag added. Flags and a number thus share the one mode field.
const ArgumentList A_I3_I4_I3_S40FF_I4_N4_I8003 = argumentList({
    {ARG_INT, PASS_INT}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_INT}, {ARG_STRING, PASS_COPY_TO_TEMP | 255},
    {ARG_INT, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT, PASS_SKIPPABLE | PASS_INT}});
const ArgumentList A_I3_P3 = argumentList({{ARG_INT, PASS_INT}, {ARG_PROC, PASS_INT}});
const ArgumentList A_I4 = argumentList({{ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I3 = argumentList({{ARG_INT, PASS_LONG}, {ARG_INT, PASS_INT}});
const ArgumentList A_I4_I4 = argumentList({{ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_C2 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_CHAR, PASS_BYTE}});
const ArgumentList A_I4_I4_C2_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_CHAR, PASS_BYTE}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_I4_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_I4_I4_S5 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG},
    {ARG_STRING, PASS_STRING}});
const ArgumentList A_I4_I4_S5_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_S5_I4_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG},
    {ARG_INT, PASS_LONG}});
// WC reads as kind W (ARG_STRING_VAR) with mode C (PASS_STRING_REF); this C is a hexadecimal
// digit, not the ARG_CHAR letter of A_C2.
const ArgumentList A_I4_I4_WC_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_I4_WC_WC_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_STRING_VAR, PASS_STRING_REF},
    {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});
// N4 and I4 share the mode PASS_LONG, so only the kind tells an integer variable from an integer
// value.
const ArgumentList A_I4_N4_N4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_I4_N4_N4_N4_N4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG},
    {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_I4_S5 = argumentList({{ARG_INT, PASS_LONG}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_I4_S5_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_WC = argumentList({{ARG_INT, PASS_LONG}, {ARG_STRING_VAR, PASS_STRING_REF}});
const ArgumentList A_I4_WC_I4 = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});
const ArgumentList A_I4_WC_WC = argumentList({
    {ARG_INT, PASS_LONG}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_STRING_VAR, PASS_STRING_REF}});
const ArgumentList A_K3 = argumentList({{ARG_KEYDEF, PASS_INT}});
const ArgumentList A_K3_I4 = argumentList({{ARG_KEYDEF, PASS_INT}, {ARG_INT, PASS_LONG}});
const ArgumentList A_M3_I3 = argumentList({{ARG_CMDMAP, PASS_INT}, {ARG_INT, PASS_INT}});
const ArgumentList A_N4_I4 = argumentList({{ARG_INT_VAR, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_N4_I4_I4 = argumentList({
    {ARG_INT_VAR, PASS_LONG}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_N4_N4 = argumentList({{ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_N4_N4_N4 = argumentList({
    {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_N4_N4_N4_N4 = argumentList({
    {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_P3 = argumentList({{ARG_PROC, PASS_INT}});
// Each of the four procedures carries PASS_SKIPPABLE, unlike the single one of A_P3.
const ArgumentList A_P8003_P8003_P8003_P8003 = argumentList({
    {ARG_PROC, PASS_SKIPPABLE | PASS_INT}, {ARG_PROC, PASS_SKIPPABLE | PASS_INT},
    {ARG_PROC, PASS_SKIPPABLE | PASS_INT}, {ARG_PROC, PASS_SKIPPABLE | PASS_INT}});
const ArgumentList A_Q3 = argumentList({{ARG_MENU_OR_INT, PASS_INT}});
// PASS_IN_ACC occurs only in one-argument lists, here and in A_V1.
const ArgumentList A_S1 = argumentList({{ARG_STRING, PASS_IN_ACC}});
const ArgumentList A_S40FF = argumentList({{ARG_STRING, PASS_COPY_TO_TEMP | 255}});
const ArgumentList A_S5 = argumentList({{ARG_STRING, PASS_STRING}});
const ArgumentList A_S5_I3_I3 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_INT}, {ARG_INT, PASS_INT}});
const ArgumentList A_S5_I4 = argumentList({{ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_I4_I4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}, {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_N4 = argumentList({{ARG_STRING, PASS_STRING}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_S5_S5 = argumentList({{ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_S5_S5_I4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_S5_I4_S5 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_S5_S5_S5 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_S5_S5_S5_I4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_S5_S5_N4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING},
    {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_S5_S5_S5_S5 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING}, {ARG_STRING, PASS_STRING},
    {ARG_STRING, PASS_STRING}});
const ArgumentList A_S5_WC = argumentList({{ARG_STRING, PASS_STRING}, {ARG_STRING_VAR, PASS_STRING_REF}});
const ArgumentList A_S5_WC_I4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_WC_I4_I4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG},
    {ARG_INT, PASS_LONG}});
const ArgumentList A_S5_WC_N4_N4 = argumentList({
    {ARG_STRING, PASS_STRING}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT_VAR, PASS_LONG},
    {ARG_INT_VAR, PASS_LONG}});
// Both arguments use push modes, as in A_W10_I7; no list here mixes a push mode with another way
// of passing.
const ArgumentList A_S8_I7 = argumentList({{ARG_STRING, PASS_PUSH_STRING}, {ARG_INT, PASS_PUSH_INT}});
const ArgumentList A_TB_I3 = argumentList({{ARG_STRING_VALUE, PASS_CHARS}, {ARG_INT, PASS_INT}});
const ArgumentList A_U3_I3 = argumentList({{ARG_MENU, PASS_INT}, {ARG_INT, PASS_INT}});
const ArgumentList A_V1 = argumentList({{ARG_VARIABLE, PASS_IN_ACC}});
// The 10 in W10 is hexadecimal, so the mode PASS_PUSH_STRING_REF is 16.
const ArgumentList A_W10_I7 = argumentList({
    {ARG_STRING_VAR, PASS_PUSH_STRING_REF}, {ARG_INT, PASS_PUSH_INT}});
const ArgumentList A_WC = argumentList({{ARG_STRING_VAR, PASS_STRING_REF}});
const ArgumentList A_WC_I3 = argumentList({{ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_INT}});
const ArgumentList A_WC_I4 = argumentList({{ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});
const ArgumentList A_WC_N4_N4 = argumentList({
    {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT_VAR, PASS_LONG}, {ARG_INT_VAR, PASS_LONG}});
const ArgumentList A_WC_S5 = argumentList({{ARG_STRING_VAR, PASS_STRING_REF}, {ARG_STRING, PASS_STRING}});
const ArgumentList A_WC_WC = argumentList({
    {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_STRING_VAR, PASS_STRING_REF}});
const ArgumentList A_WC_WC_I4 = argumentList({
    {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_STRING_VAR, PASS_STRING_REF}, {ARG_INT, PASS_LONG}});

// The macro fills the fields by position, so its parameter order has to follow the members of
// BuiltinCommand. A row's place in builtins.def is also its index as commandIndex returns it, so
// inserting a row shifts the index of all later ones.
constexpr BuiltinCommand BUILTIN_COMMAND_TABLE[] = {
#define BUILTIN(internal, name, result, size, code, form, optional, arguments, advice) \
  {internal, name, result, size, code, form, optional, arguments, advice},
#include "vocabulary/builtins.def"
#undef BUILTIN
};
// clang-format on

constexpr int TABLE_ROWS = int(std::size(BUILTIN_COMMAND_TABLE));
// Adding or removing a row also requires changing BUILTIN_COMMAND_COUNT.
static_assert(TABLE_ROWS == BUILTIN_COMMAND_COUNT, "the editor offers 811 built-in commands");

// Folds ASCII letters only. The standard toupper depends on the locale and cannot run in a
// constant expression.
constexpr char upperFolded(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Compares two names by upper-case folding, as the lookup does.
constexpr int compareFolded(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Bytes are compared unsigned, so the order does not depend on whether plain char is signed on
    // the platform.
    unsigned char x = static_cast<unsigned char>(upperFolded(*a));
    unsigned char y = static_cast<unsigned char>(upperFolded(*b));
    // The terminating zero is smaller than any other byte, so a name that is a prefix of another
    // sorts first: "Del" against "delete" agrees for three letters, then 0 meets "E" and the
    // result is -1.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Written out because the C library's strlen is not constexpr; the name must be non-null and
// NUL-terminated.
constexpr int nameLength(const char* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

// The lookup bisects within one first letter: rows strictly ascending, names short enough
// for the index slots.
constexpr bool rowsAreSorted() {
  for (int i = 0; i < TABLE_ROWS; ++i) {
    // The limit is inclusive: a name of exactly BUILTIN_NAME_MAX characters passes.
    if (nameLength(BUILTIN_COMMAND_TABLE[i].name) > BUILTIN_NAME_MAX) return false;
    // Equality fails as well, so two rows cannot share a name, not even one that differs only in
    // letter case.
    if (i > 0 && compareFolded(BUILTIN_COMMAND_TABLE[i - 1].name, BUILTIN_COMMAND_TABLE[i].name) >= 0)
      return false;
  }
  return true;
}
static_assert(rowsAreSorted(), "built-in commands must be sorted by upper-case folding");

// Codes the compiler emits on its own and the function-form configuration variables use.
// clang-format off
constexpr int RESERVED_CODES[] = {
    CODE_QUERY_INT, CODE_QUERY_STR, CODE_SET_INT, CODE_SET_STR, CODE_TOGGLE_INT, CODE_FORMAT_STRING,
    CODE_FORMAT_NUMBER, CODE_FORMAT_BASE, CODE_FORMAT_FILL,
    // function-form configuration variables; with CV_SETTABLE also code + 1
    514, 515, 525, 796, 526, 797, 940, 575, 950, 951, 936, 937, 447, 448, 394, 395, 865, 878, 549, 550,
    551, 552, 316, 317, 588, 555, 556, 363, 364, 306, 307, 962, 963, 941, 938, 939, 311, 312, 326, 327};
// clang-format on

constexpr bool isCommandCode(int code) { return (code >= 1 && code < 144) || (code >= 256 && code <= 2303); }

// Every emitted code is a command code, used by one row only and by nothing else.
constexpr bool codesAreDistinct() {
  // Besides keeping codes unique, this lets findCommandByCode stop at its first match. Command
  // codes are 1 to 143 and 256 to 2303, so a row with code 144 or 255 would fail.
  for (int i = 0; i < TABLE_ROWS; ++i) {
    int code = BUILTIN_COMMAND_TABLE[i].code;
    // Any number of rows may carry these two values, so they are exempt from both the range and
    // the uniqueness test.
    if (code == 0 || code == CODE_NOTHING) continue;
    if (!isCommandCode(code)) return false;
    // RESERVED_CODES is written by hand, so a code newly taken outside the table is guarded only
    // once it is listed there.
    for (int reserved : RESERVED_CODES)
      if (code == reserved) return false;
    // Starting at i + 1 compares each pair once; a row would otherwise match itself.
    for (int j = i + 1; j < TABLE_ROWS; ++j)
      if (BUILTIN_COMMAND_TABLE[j].code == code) return false;
  }
  return true;
}
static_assert(codesAreDistinct(), "built-in command codes must be distinct and free");

// A form-1 row has no arguments and is followed by the row with arguments that replaces
// it; repeat-count rows and special forms take no argument list; optional arguments exist.
constexpr bool formsAreConsistent() {
  for (int i = 0; i < TABLE_ROWS; ++i) {
    const BuiltinCommand& row = BUILTIN_COMMAND_TABLE[i];
    // The form field also carries flag bits such as CF_REPEAT_BIT, which must be masked off before
    // forms are compared.
    int form = row.form & CF_FORM_MASK;
    if (form == CF_VARIANT) {
      // The test for the last row also protects the access to row i + 1 that follows. Since names
      // ascend strictly, the replacing row needs a name of its own that sorts directly after this
      // one.
      if (row.arguments != nullptr || i + 1 == TABLE_ROWS) return false;
      if (BUILTIN_COMMAND_TABLE[i + 1].arguments == nullptr) return false;
    }
    if ((row.form & CF_REPEAT_BIT) && (form != CF_PLAIN || row.arguments != nullptr)) return false;
    // Relies on the numeric order of the form constants: a form numbered from CF_QUERY upwards
    // counts as special and may not have an argument list.
    if (form >= CF_QUERY && row.arguments != nullptr) return false;
    // Only the pointer can be tested here, because the count inside a list is filled in at run
    // time and cannot be read in a constant expression.
    if (row.arguments == nullptr && row.optionalCount != 0) return false;
    // Both sides must agree: a T_STR result needs a non-zero maximum length, and any other result
    // type needs 0. A T_INT row with length 80 would fail, as would a T_STR row with 0.
    if ((row.resultType == T_STR) != (row.resultMaxLength != 0)) return false;
  }
  return true;
}
static_assert(formsAreConsistent(), "call forms and argument lists disagree");

}  // namespace

// Computed by the compiler, so lookups by name need no start-up work and follow table changes on
// the next build.
constexpr auto COMMAND_NAME_INDEX = vocabulary::buildNameIndex<2048>(BUILTIN_COMMAND_TABLE);

// The span refers to the static table itself, so it stays valid for the whole run and its rows can
// be kept by address.
std::span<const BuiltinCommand> builtinCommands() { return BUILTIN_COMMAND_TABLE; }

int vocabulary::commandRowNamed(std::string_view name) {
  // The rows passed must be those the index was built from, since the index describes that table.
  // The call is not told whether the source is internal, so a caller that cares has to check the
  // row's `internal` field.
  return findNamedRow(COMMAND_NAME_INDEX, builtinCommands(), name);
}

// Works by pointer difference, so `row` must refer to an element of the table and not to a copy;
// the third row gives 2.
int commandIndex(const BuiltinCommand& row) { return int(&row - BUILTIN_COMMAND_TABLE); }

// Scans the rows in order, so its cost grows with the table, unlike a name lookup through the
// index.
const BuiltinCommand* findCommandByCode(int code) {
  // These values can belong to several rows, so no single row could be the answer. Codes in
  // RESERVED_CODES end in null too, because the assertion above keeps them out of the table.
  if (code == 0 || code == CODE_NOTHING) return nullptr;
  for (const BuiltinCommand& row : BUILTIN_COMMAND_TABLE)
    if (row.code == code) return &row;
  return nullptr;
}
