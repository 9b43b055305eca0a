// The built-in command and configuration-variable tables against the editor's lists, the
// name lookup, and the defaults of the configuration area.
#include <gtest/gtest.h>

#include "fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

// Pins the rows of the built-in command and configuration tables, the name lookup over them, and
// the bytes of the default configuration area. Expected names are written as one list, cut by
// split() and compared as sets with the names namesWhere() picks from the real tables, so a
// missing row and an extra row both fail. command() and variable() fetch rows by exact spelling,
// without the lookup that is under test. Slot helpers read the area by offset, low byte first, and
// the ConfigSection tests use a run's own copy, its token and its messages.
std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < list.size()) {
    // The separator is exactly a comma and one space, so a list spread over several string
    // literals must keep both where the literals join; otherwise two names become one.
    size_t end = list.find(", ", start);
    // The last name has no separator after it. For "Up, Dos" the first pass cuts 0 to 2 and moves
    // to 4; the second takes 7, the size, as its end and moves to 9, which stops the loop. An
    // empty list gives no names.
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return names;
}

// Scans for the exact spelling and returns the address of the table's own row, so callers can
// subtract two results or step to row[1]. An unknown name gives null, so a caller that
// dereferences at once must name an existing row.
const BuiltinCommand* command(const std::string& name) {
  for (const BuiltinCommand& row : builtinCommands())
    if (name == row.name) return &row;
  return nullptr;
}

// The same exact scan over the configuration table. The row's address matters here too: the last
// test compares it with what findConfigVariable() returns.
const ConfigVariable* variable(const std::string& name) {
  for (const ConfigVariable& row : configVariables())
    if (name == row.name) return &row;
  return nullptr;
}

// Gathers names into a set, so the order of the rows has no influence on the comparison. Two rows
// of one name would collapse into one, but the strict ordering checks on both tables rule that
// out.
template <typename Rows>
std::set<std::string> namesWhere(const Rows& rows, auto predicate) {
  std::set<std::string> names;
  for (const auto& row : rows)
    if (predicate(row)) names.insert(row.name);
  return names;
}

// A name written twice in a list disappears here, which is why some tests also assert the size of
// the set.
std::set<std::string> asSet(const std::string& list) {
  std::vector<std::string> v = split(list);
  return std::set<std::string>(v.begin(), v.end());
}

// Orders names by their upper-case letters, with the shorter first when one begins the other.
// "AddrPageSize" against "AddTrailingSlash" differs at the fourth letter, 'R' 82 against 'T' 84,
// giving -2; a case-sensitive comparison would put 'T' before 'r' and reverse them. "AbandonFile"
// against "AbandonFile+" agrees for 11 characters and gives 11 - 12 = -1.
int upperCompare(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    // toupper() is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    int x = std::toupper(static_cast<unsigned char>(a[i])),
        y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return int(a.size()) - int(b.size());
}

// ---- The command table ------------------------------------------------------------

TEST(BuiltinCommands, NamesSitInTableOrder) {
  auto rows = builtinCommands();
  // This must stop the test on a mismatch, since the spots below index up to row 810.
  ASSERT_EQ(rows.size(), 811u);
  const std::pair<int, const char*> spots[] = {
      {0, "AbandonEditor"}, {1, "AbandonFile"},       {2, "AbandonFile+"}, {10, "Addr"},
      {11, "AddrPageSize"}, {12, "AddTrailingSlash"}, {19, "BackSpace"},   {810, "ZoomWindow"},
  };
  for (auto [index, name] : spots) EXPECT_STREQ(rows[index].name, name) << index;
  // Strictly less between neighbours proves the whole table sorted, and also that no two names
  // differ in case alone.
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(upperCompare(rows[i - 1].name, rows[i].name), 0) << rows[i - 1].name << " / " << rows[i].name;
  // isAutoLoaded2 after isAutoLoaded, fRead2 after fRead; the longest name has 30 characters.
  EXPECT_EQ(command("isAutoLoaded2") - command("isAutoLoaded"), 1);
  // Subtracting the row addresses gives the distance in rows, so 1 means directly after.
  EXPECT_EQ(command("fRead2") - command("fRead"), 1);
  ASSERT_NE(command("CurrLineMultiLineDelimiterType"), nullptr);
}

// The comparison covers the whole set: a row that gains or loses its internalOnly mark must be
// added to or taken from this list.
TEST(BuiltinCommands, InternalOnlyRows) {
  EXPECT_EQ(namesWhere(builtinCommands(), [](const BuiltinCommand& r) { return r.internalOnly != 0; }),
            asSet("AddrPageSize, BuildSynhiExtList, CfgRange, DisablePromptKeys, EditorType, EffectiveWidth, "
                  "EnablePromptKeys, ExecCmd, FindInfoPtr, fRead2, GenerateIndex2, GetData, GetFilename, "
                  "GetForcedCmd, GetWindowHandleHack, GotoNextNonWhite, GotoNextWhite, HashStr, "
                  "HelperFunctionOffset, HookDebugger, InsertFileNow, InsertHelp, InsertKeyAssignments, "
                  "InsertTopic, Interp, KBDMacroBegin, lLeftBtn, LoCase, LockMacroId, lProcess, lRightBtn, "
                  "Move, ProcessInWindow, PurgeMacroAt, QueryInt, QueryStr, ReadCompressedLine, ReadFile, "
                  "ReinitVideo, RestoreCursorLineFlag, RestoreMsgLevel, RestoreVideoWindow, SaveVideoWindow, "
                  "SetCurrFilename, SetDosIOResult, SetInt, SetLastFindUnknown, SetMsgLevel, SetPrintMode, "
                  "SetRefreshWorld, SetStr, SetupCompressedRead, ToggleInt, TranslateToLiteralCh, "
                  "TurnOnOkToEraseFlag, UnlockMacroId, UpCase, UpdateDisplayNoBlock, UserHiliteFoundText, "
                  "VerifyHelp, WorkLine, WriteFile, XlatHelp"));
}

// A command with two call forms takes two neighbouring rows. The CF_VARIANT row carries the bare
// name and no argument list, and the row right behind it holds the list under the variant name.
// Inserting a row between the two would break the pair, because the second is reached by position.
TEST(BuiltinCommands, FormOneRowsAreFollowedByTheirVariant) {
  std::vector<std::string> formOne = split(
      "AbandonFile, AddLine, BinaryMode, BrowseMode, BufferType, ChangeCurrFilename, Copy, "
      "CopyAppendToWinClip, CopyBlock, CopyToWinClip, CurrChar, Cut, DisplayMode, Dos, EditFile, "
      "EditThisFile, EmptyBuffer, ExecMacro, FileChanged, FillBlock, Find, Flip, GetBufferId, GetTime, "
      "GotoColumn, GotoLine, GotoMark, GotoWindow, Help, HexEdit, InsertFile, InsertLine, isAlpha, "
      "isAlphaNum, isAutoLoaded, isDigit, isHexDigit, isLower, isUpper, isWhite, isWord, LoadKeyMacro, "
      "LoadMacro, Lower, MarkAll, MarkColumn, MarkLine, Paste, PasteFromWinClip, PlaceMark, PurgeMacro, "
      "RepeatCmd, RepeatFind, Replace, ReplaceFile, ResizeWindow, SaveAs, SaveBlock, SaveKeyMacro, SetFont, "
      "Shell, SwapPosition, UndoMode, Upper");
  ASSERT_EQ(formOne.size(), 64u);
  EXPECT_EQ(namesWhere(builtinCommands(), [](const BuiltinCommand& r) { return r.form == CF_VARIANT; }),
            std::set<std::string>(formOne.begin(), formOne.end()));
  for (const std::string& name : formOne) {
    const BuiltinCommand* row = command(name);
    EXPECT_EQ(row->arguments, nullptr) << name;
    // The variant name is the bare name with a plus, as in "Dos" and "Dos+"; isAutoLoaded is the
    // exception and pairs with isAutoLoaded2.
    std::string variant = name == "isAutoLoaded" ? "isAutoLoaded2" : name + "+";
    EXPECT_STREQ(row[1].name, variant.c_str());
    // The variant needs a list of its own, as the bare row has none to fall back on.
    EXPECT_NE(row[1].arguments, nullptr) << variant;
    EXPECT_EQ(row[1].form, CF_PLAIN) << variant;
  }
}

// The form column packs two things: bit 0x40 marks a repeat-count command, and the low five bits
// number the form. Forms 2 to 9 belong to one command each, while 10 is shared by Format, Message,
// Warn, Write and WriteLine.
TEST(BuiltinCommands, RepeatCountRowsAndSpecialForms) {
  std::set<std::string> repeat = asSet(
      "BackSpace, DelAnyChar, DelChar, DelLeftWord, DelLine, DelRightWord, Down, DupLine, KillLine, Left, "
      "NextChar, PageDown, PageUp, PrevChar, Right, RollDown, RollDown2, RollLeft, RollRight, RollUp, "
      "RollUp2, ScrollDown, ScrollLeft, ScrollRight, ScrollUp, SplitLine, TabLeft, TabRight, Up, WordLeft, "
      "WordRight");
  ASSERT_EQ(repeat.size(), 31u);
  EXPECT_EQ(namesWhere(builtinCommands(), [](const BuiltinCommand& r) { return (r.form & 0x40) != 0; }),
            repeat);
  for (const std::string& name : repeat) {
    // The mask above accepts any low bits beside 0x40; this exact comparison adds that a
    // repeat-count row has none.
    EXPECT_EQ(command(name)->form, 0x40) << name;
    EXPECT_EQ(command(name)->arguments, nullptr) << name;
  }
  const std::pair<const char*, int> special[] = {
      {"Query", 2},  {"Toggle", 3}, {"Set", 4},        {"QueryInt", 5}, {"QueryStr", 6},
      {"SetInt", 7}, {"SetStr", 8}, {"ToggleInt", 9},  {"Format", 10},  {"Message", 10},
      {"Warn", 10},  {"Write", 10}, {"WriteLine", 10},
  };
  std::set<std::string> specialNames;
  for (auto [name, form] : special) {
    EXPECT_EQ(command(name)->form, form) << name;
    EXPECT_EQ(command(name)->arguments, nullptr) << name;
    specialNames.insert(name);
  }
  // Masking with 0x1F turns 0x40 into 0 and leaves CF_VARIANT at 1, so from 2 upwards just the
  // thirteen special rows remain.
  EXPECT_EQ(namesWhere(builtinCommands(), [](const BuiltinCommand& r) { return (r.form & 0x1F) >= 2; }),
            specialNames);
  int plain = 0;
  for (const BuiltinCommand& row : builtinCommands()) plain += row.form == 0;
  // The groups account for the whole table: 703 plain rows, 64 with a variant, 31 with a repeat
  // count and 13 special ones make 811.
  EXPECT_EQ(plain, 703);
}

// Starts each string command at 255 and then lowers fourteen of them, so 66 keep the full size.
// The final comparison of maps checks names and sizes together.
TEST(BuiltinCommands, StringResultsAndTheirSizes) {
  std::map<std::string, int> sizes;
  for (const std::string& name : split(
           "AddTrailingSlash, BrowseDir, ChrSet, CurrDir, CurrExt, CurrFilename, CurrMacroFilename, "
           "DecodeDTA, DecodePickBuffer, DelStr, ExpandPath, ExpandTilde, FFDateStr, FFName, FFSizeStr, "
           "FFTimeStr, FixAndFindPath, Flip+, Format, GetBufferStr, GetData, GetDateStr, GetDir, "
           "GetDirSeparator, GetEnvStr, GetFilename, GetFileToken, GetFoundText, GetGlobalStr, "
           "GetHistoryStr, GetHomePath, GetMarkedText, GetProfileStr, GetShortPath, GetStrFromClipboard, "
           "GetStrFromWinClip, GetSynFilename, GetSynLanguageType, GetTempPath, GetText, GetTimeStr, "
           "GetToken, GetWindowInfo, GetWindowTitle, GetWord, InsStr, KeyName, LeftStr, LoadDir, Lower+, "
           "LTrim, MakeTempName, MenuStr, PBDateStr, PBModeStr, PBName, PBSizeStr, PBTimeStr, PickDrive, "
           "PickFile, QuotePath, ReadLink, RemoveTrailingSlash, RightStr, RootPath, RTrim, SearchPath, "
           "SetOpenFilenameCustomFilter, SetOpenFilenameFilter, SplitPath, SqueezePath, Str, StripFileToken, "
           "StripToken, StrReplace, SubStr, Trim, Upper+, VersionStr, WorkLine"))
    sizes[name] = 255;
  // Counted before the smaller sizes go in: a misspelt name there would add an 81st key and show
  // up in the last comparison.
  ASSERT_EQ(sizes.size(), 80u);
  const std::pair<const char*, int> smaller[] = {
      {"ChrSet", 32},    {"DecodeDTA", 80},  {"DecodePickBuffer", 80}, {"FFDateStr", 12},
      {"FFSizeStr", 15}, {"FFTimeStr", 12},  {"GetDateStr", 12},       {"GetTimeStr", 12},
      {"PBDateStr", 12}, {"PBModeStr", 15},  {"PBSizeStr", 15},        {"PBTimeStr", 12},
      {"Str", 32},       {"VersionStr", 23},
  };
  for (auto [name, size] : smaller) sizes[name] = size;
  std::map<std::string, int> actual;
  for (const BuiltinCommand& row : builtinCommands())
    if (row.resultType == T_STR) actual[row.name] = row.resultMaxLength;
  EXPECT_EQ(actual, sizes);
}

// The five counts add up to the table's 811 rows. A row with some other result type would create a
// sixth key and fail.
TEST(BuiltinCommands, ResultTypeCounts) {
  std::map<int32_t, int> counts;
  for (const BuiltinCommand& row : builtinCommands()) ++counts[row.resultType];
  EXPECT_EQ(counts,
            (std::map<int32_t, int>{{T_NONE, 154}, {T_BOOL, 324}, {T_INT, 252}, {T_CHAR, 1}, {T_STR, 80}}));
  EXPECT_EQ(command("GetDrive")->resultType, T_CHAR);
}

// The advice pointer has three states: null for an ordinary row, an empty text for a command with
// nothing to suggest, and a text naming what to look at. The fourteen rows that have advice carry
// no command code.
TEST(BuiltinCommands, AdviceRows) {
  std::map<std::string, std::string> expected = {
      {"BuildPickBuffer", "See BuildPickBufferEx() command"},
      {"DecodeDTA", "See FFName() and related functions"},
      {"DecodePickBuffer", "See PBName() and related functions"},
      {"FindFirst", "See FindFirstFile() command"},
      {"FindNext", "See FindNextFile() command"},
      {"SetDTA", "See FindFirstFile() and related functions"},
  };
  for (const std::string& name :
       split("AddrPageSize, ExecCmd, GetVideoInfo, InByte, Intr, InWord, OutByte, OutWord"))
    expected[name] = "";
  std::map<std::string, std::string> actual;
  // The test is on the pointer, not on the text, so rows with empty advice are collected as well.
  for (const BuiltinCommand& row : builtinCommands())
    if (row.advice) {
      actual[row.name] = row.advice;
      EXPECT_EQ(row.code, 0) << row.name;
    }
  EXPECT_EQ(actual, expected);
}

// The rows whose every column the editor's interface documents.
struct TellingRow {
  const char* name;
  int internal;
  int32_t result;
  // Compared for string results alone; the 0 in the other rows stands for nothing.
  int size;
  int code;
  int form;
  // How many of the arguments a call may leave out. Str has two and an optional count of 1.
  int optional;
  // An empty vector means that the table row must hold a null list pointer, not a list of length
  // zero.
  std::vector<ArgumentDescriptor> arguments;
};

// Each entry gives the columns in the order of TellingRow's fields, and each argument as a kind
// and mode pair. A changed column order in the struct would need every entry rewritten.
TEST(BuiltinCommands, TellingRowsCarryAllTheirColumns) {
  // clang-format off
  const TellingRow rows[] = {
      {"AbandonEditor", 0, T_BOOL, 0, 291, 0, 1, {{0x12, 3}}},
      {"AbandonFile", 0, T_BOOL, 0, 328, 1, 0, {}},
      {"AbandonFile+", 0, T_BOOL, 0, 345, 0, 0, {{0x12, 4}}},
      {"AddHistoryStr", 0, T_NONE, 0, 1044, 0, 0, {{0x28, 8}, {0x12, 7}}},
      {"AddLine", 0, T_BOOL, 0, 40, 1, 0, {}},
      {"AddLine+", 0, T_BOOL, 0, 331, 0, 1, {{0x28, 5}, {0x12, 4}}},
      {"Addr", 0, T_INT, 0, -1, 0, 0, {{0x800, 1}}},
      {"AddTrailingSlash", 0, T_STR, 255, 862, 0, 0, {{0x28, 0x40FF}}},
      {"BackSpace", 0, T_BOOL, 0, 36, 0x40, 0, {}},
      {"BegFile", 0, T_BOOL, 0, 23, 0, 0, {}},
      {"ChrSet", 0, T_STR, 32, 854, 0, 0, {{0x28, 5}}},
      {"Disable", 0, T_NONE, 0, 1281, 0, 0, {{0x3000, 3}}},
      {"Enable", 0, T_BOOL, 0, 1280, 0, 1, {{0x3000, 3}, {0x12, 4}}},
      {"GetBit", 0, T_INT, 0, 1296, 0, 0, {{0x428, 0xB}, {0x12, 3}}},
      {"GetData", 1, T_STR, 255, 891, 0, 0, {{0x6000, 3}, {0x12, 4}}},
      {"GetDrive", 0, T_CHAR, 0, 260, 0, 0, {}},
      {"GetNextConnection", 0, T_INT, 0, 886, 0, 1, {{0xC28, 0xC}}},
      {"GetStr", 0, T_INT, 0, 430, 0, 0, {{0xC28, 0xC}, {0x12, 3}}},
      {"GetSynhiAttrs", 0, T_INT, 0, 971, 0, 2,
       {{0x12, 3}, {0x12, 4}, {0x12, 3}, {0x28, 0x40FF}, {0x12, 4}, {0xC12, 4}, {0x12, 0x8003}}},
      {"Hook", 0, T_INT, 0, 351, 0, 0, {{0x12, 3}, {0x42, 3}}},
      {"HookDisplay", 0, T_NONE, 0, 821, 0, 0,
       {{0x42, 0x8003}, {0x42, 0x8003}, {0x42, 0x8003}, {0x42, 0x8003}}},
      {"KeyName", 0, T_STR, 255, 833, 0, 0, {{0x12, 3}}},
      {"LogDrive", 0, T_INT, 0, 263, 0, 0, {{0x24, 2}}},
      {"lProcess", 1, T_INT, 0, 1292, 0, 0, {{0x4000, 3}, {0x12, 3}}},
      {"MenuStr", 0, T_STR, 255, 785, 0, 0, {{0x5000, 3}, {0x12, 3}}},
      {"PopWinOpen", 0, T_BOOL, 0, 276, 0, 0,
       {{0x12, 3}, {0x12, 3}, {0x12, 3}, {0x12, 3}, {0x12, 3}, {0x28, 5}, {0x12, 2}}},
      {"QuickHelp", 0, T_BOOL, 0, 349, 0, 0, {{0x7000, 3}}},
      {"Read", 0, T_INT, 0, 1055, 0, 1, {{0xC28, 0x10}, {0x12, 7}}},
      {"SetMenuBar", 0, T_INT, 0, 895, 0, 0, {{0x5C12, 3}}},
      {"Str", 0, T_STR, 32, 780, 0, 1, {{0x12, 4}, {0x12, 3}}},
      {"SubStr", 0, T_STR, 255, 774, 0, 1, {{0x28, 5}, {0x12, 3}, {0x12, 3}}},
      {"Upper", 0, T_NONE, 0, 49, 1, 0, {}},
      {"Upper+", 0, T_STR, 255, 804, 0, 0, {{0x28, 1}}},
      {"ZoomWindow", 0, T_BOOL, 0, 78, 0, 0, {}},
      {"Format", 0, T_STR, 255, 0, 10, 0, {}},
      {"Message", 0, T_NONE, 0, 334, 10, 0, {}},
      {"Warn", 0, T_BOOL, 0, 333, 10, 0, {}},
      {"Write", 0, T_NONE, 0, 274, 10, 0, {}},
      {"WriteLine", 0, T_NONE, 0, 275, 10, 0, {}},
      {"Query", 0, T_NONE, 0, 0, 2, 0, {}},
      {"Toggle", 0, T_INT, 0, 0, 3, 0, {}},
      {"Set", 0, T_NONE, 0, 0, 4, 0, {}},
      {"QueryInt", 1, T_NONE, 0, 0, 5, 0, {}},
      {"QueryStr", 1, T_NONE, 0, 0, 6, 0, {}},
      {"SetInt", 1, T_NONE, 0, 0, 7, 0, {}},
      {"SetStr", 1, T_NONE, 0, 0, 8, 0, {}},
      {"ToggleInt", 1, T_INT, 0, 0, 9, 0, {}},
  };
  // clang-format on
  for (const TellingRow& expected : rows) {
    // The argument checks below print just an index, so the trace adds the command's name to any
    // failure.
    SCOPED_TRACE(expected.name);
    const BuiltinCommand* row = command(expected.name);
    // Stops the test here, because every check that follows reads through this pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->internalOnly, expected.internal);
    EXPECT_EQ(row->resultType, expected.result);
    if (expected.result == T_STR) {
      EXPECT_EQ(row->resultMaxLength, expected.size);
    }
    EXPECT_EQ(row->code, expected.code);
    EXPECT_EQ(row->form, expected.form);
    EXPECT_EQ(row->optionalCount, expected.optional);
    if (expected.arguments.empty()) {
      EXPECT_EQ(row->arguments, nullptr);
      continue;
    }
    ASSERT_NE(row->arguments, nullptr);
    // The count is stored beside the argument vector, so the two can disagree and each is checked.
    // The size check asserts, since the loop indexes both vectors.
    EXPECT_EQ(row->arguments->count, int32_t(expected.arguments.size()));
    ASSERT_EQ(row->arguments->args.size(), expected.arguments.size());
    for (size_t i = 0; i < expected.arguments.size(); ++i) {
      EXPECT_EQ(row->arguments->args[i].kind, expected.arguments[i].kind) << i;
      EXPECT_EQ(row->arguments->args[i].mode, expected.arguments[i].mode) << i;
    }
  }
}

// Gathers the codes already spoken for, then walks the table: each positive code must lie in a
// permitted range, appear once and stay out of that set. When giving a new command a code, pick
// one that passes all three.
TEST(BuiltinCommands, CodesAreDistinctCommandCodesTheCompilerDoesNotUse) {
  std::set<int> taken = {768, 769, 770, 771, 772, 787, 788, 799, 800};
  // Function-form configuration variables, and code + 1 for those that can be set.
  for (int code :
       {525, 796, 526, 797, 940, 575, 865, 878, 588, 555, 556, 363, 364, 306, 307, 941, 311, 312, 326, 327})
    taken.insert(code);
  // A variable that can be set takes two neighbouring codes, so 514 also blocks 515 and 950 also
  // blocks 951.
  for (int code : {514, 950, 936, 447, 394, 549, 551, 316, 962, 938}) taken.insert({code, code + 1});
  std::set<int> seen;
  std::set<std::string> withoutCode;
  for (const BuiltinCommand& row : builtinCommands()) {
    // Rows without a code share 0, and Addr has -1. They leave the loop early, as they would
    // otherwise count as repeats, and are compared by name at the end.
    if (row.code <= 0) {
      withoutCode.insert(row.name);
      continue;
    }
    // Accepts 1 to 143 and 256 to 2303, so a code from 144 to 255 fails.
    EXPECT_TRUE(row.code < 144 || (row.code >= 256 && row.code <= 2303)) << row.name << " " << row.code;
    // insert() reports false in second when the code is already there, which makes the same call
    // both the record and the check.
    EXPECT_TRUE(seen.insert(row.code).second) << row.name << " repeats " << row.code;
    EXPECT_FALSE(taken.count(row.code)) << row.name << " takes " << row.code;
  }
  EXPECT_EQ(withoutCode, asSet("AddrPageSize, Addr, BuildPickBuffer, DecodeDTA, DecodePickBuffer, ExecCmd, "
                               "FindFirst, FindNext, Format, GetVideoInfo, InByte, Intr, InWord, OutByte, "
                               "OutWord, Query, QueryInt, QueryStr, Set, SetDTA, SetInt, SetStr, Toggle, "
                               "ToggleInt"));
  EXPECT_EQ(command("Addr")->code, -1);
}

// Every list holds kinds and modes the call compiler accepts and leaves out only what exists.
TEST(BuiltinCommands, ArgumentListsUseAcceptedKindsAndModes) {
  // Kinds are matched whole, without a mask, so 0x3000 and 0x3400 each need their own entry here.
  const std::set<int32_t> kinds = {0x12,   0x24,   0x28,   0x428,  0x100,  0x800,  0xC12,
                                   0xC28,  0x42,   0x3000, 0x3400, 0x4000, 0x4400, 0x5000,
                                   0x5C12, 0x6000, 0x6400, 0x7000, 0x7400};
  const std::set<int32_t> modes = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14, 15, 16};
  for (const BuiltinCommand& row : builtinCommands()) {
    if (!row.arguments) {
      // Without a list there is nothing to leave out. In turn, a list that exists must hold at
      // least one argument, so "no arguments" has a single representation: null.
      EXPECT_EQ(row.optionalCount, 0) << row.name;
      continue;
    }
    const ArgumentList& list = *row.arguments;
    EXPECT_EQ(list.count, int32_t(list.args.size())) << row.name;
    EXPECT_EQ(list.reserved, 0) << row.name;
    EXPECT_GT(list.count, 0) << row.name;
    EXPECT_LE(row.optionalCount, list.count) << row.name;
    EXPECT_LE(row.optionalCount, 6) << row.name;
    for (const ArgumentDescriptor& a : list.args) {
      EXPECT_TRUE(kinds.count(a.kind)) << row.name << " kind " << a.kind;
      // Drops bit 0x8000, which may accompany a mode: 0x8003 is checked as 3. Bit 0x4000 survives,
      // so 0x40FF and 0x4020 still have to be accepted by name on the next line.
      int32_t mode = a.mode & 0x7FFF;
      bool temporary = mode == 0x40FF || mode == 0x4020;
      EXPECT_TRUE(temporary || modes.count(mode)) << row.name << " mode " << a.mode;
      // Compares addresses to see whether this is the last argument, which works because the loop
      // takes each descriptor by reference. Read fits the rule: its mode 16 argument comes first
      // and its optional one second.
      if (mode == 16) {
        EXPECT_NE(&a, &list.args.back()) << row.name;  // mode 16 is never left out
      }
    }
  }
}

// The lookup by code takes no internalSource argument, so the internal-only lProcess is found too.
// Zero and -1 give null although rows with those values exist, and so do 768, which the test above
// reserves, and 200, which lies between the permitted ranges.
TEST(BuiltinCommands, FindCommandByCode) {
  EXPECT_STREQ(findCommandByCode(40)->name, "AddLine");
  EXPECT_STREQ(findCommandByCode(331)->name, "AddLine+");
  EXPECT_STREQ(findCommandByCode(1292)->name, "lProcess");
  EXPECT_EQ(findCommandByCode(0), nullptr);
  EXPECT_EQ(findCommandByCode(-1), nullptr);
  EXPECT_EQ(findCommandByCode(768), nullptr);
  EXPECT_EQ(findCommandByCode(200), nullptr);
}

// ---- Lookup -------------------------------------------------------------------------

class BuiltinLookup : public ::testing::Test {
 protected:
  // Handed to findBuiltin() with each call; internal-only rows can be found when it is true. The
  // tests set it themselves before their first lookup.
  bool internalSource = true;
};

TEST_F(BuiltinLookup, NamesIgnoreCaseButNotUnderscoresOrPlus) {
  internalSource = false;
  const BuiltinCommand* addLine = findBuiltin("AddLine", BUILTIN_COMMANDS, internalSource);
  ASSERT_NE(addLine, nullptr);
  EXPECT_STREQ(addLine->name, "AddLine");
  // Comparing addresses shows that other spellings reach the same row, not merely one with an
  // equal name.
  EXPECT_EQ(findBuiltin("addline", BUILTIN_COMMANDS, internalSource), addLine);
  EXPECT_EQ(findBuiltin("ADDLINE", BUILTIN_COMMANDS, internalSource), addLine);
  EXPECT_STREQ(findBuiltin("addline+", BUILTIN_COMMANDS, internalSource)->name, "AddLine+");
  EXPECT_EQ(findBuiltin("_AddLine", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("AddLine_", BUILTIN_COMMANDS, internalSource), nullptr);
  // The plus belongs to the name and is not stripped: AbandonEditor has no plus row, so the lookup
  // must not fall back to the bare command.
  EXPECT_EQ(findBuiltin("AbandonEditor+", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("AddLin", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("+", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("2AddLine", BUILTIN_COMMANDS, internalSource), nullptr);
  // Far longer than any name in the table, which ends at 30 characters; such input must give null
  // like any other unknown name.
  EXPECT_EQ(findBuiltin(std::string(300, 'a'), BUILTIN_COMMANDS, internalSource), nullptr);
  const BuiltinCommand* addr = findBuiltin("ADDR", BUILTIN_COMMANDS, internalSource);
  const BuiltinCommand* slash = findBuiltin("addtrailingslash", BUILTIN_COMMANDS, internalSource);
  ASSERT_TRUE(addr && slash);
  EXPECT_STREQ(addr->name, "Addr");
  EXPECT_STREQ(slash->name, "AddTrailingSlash");
  EXPECT_STREQ(findBuiltin("zoomwindow", BUILTIN_COMMANDS, internalSource)->name, "ZoomWindow");
  EXPECT_STREQ(findBuiltin("ISAUTOLOADED2", BUILTIN_COMMANDS, internalSource)->name, "isAutoLoaded2");
}

// Looks up the same names with the flag off and on, so the flag alone explains the difference.
// Query is the control: it is found with the flag off, while QueryInt is not.
TEST_F(BuiltinLookup, InternalOnlyRowsNeedAnInternalSource) {
  internalSource = false;
  EXPECT_EQ(findBuiltin("AddrPageSize", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("QueryInt", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("PathToExe", BUILTIN_CONFIG, internalSource), nullptr);
  EXPECT_NE(findBuiltin("Query", BUILTIN_COMMANDS, internalSource), nullptr);
  internalSource = true;
  EXPECT_STREQ(findBuiltin("addrpagesize", BUILTIN_COMMANDS, internalSource)->name, "AddrPageSize");
  EXPECT_STREQ(findBuiltin("QueryInt", BUILTIN_COMMANDS, internalSource)->name, "QueryInt");
  EXPECT_STREQ(findBuiltin("pathtoexe", BUILTIN_CONFIG, internalSource)->name, "PathToExe");
}

// Each table's index finds every one of its rows, and no name of the other table.
TEST_F(BuiltinLookup, EveryRowIsFoundInItsOwnTable) {
  // Must be true, or the internal-only rows would come back null and fail the comparison of
  // addresses.
  internalSource = true;
  for (const BuiltinCommand& row : builtinCommands())
    EXPECT_EQ(findBuiltin(row.name, BUILTIN_COMMANDS, internalSource), &row);
  for (const ConfigVariable& row : configVariables())
    EXPECT_EQ(findBuiltin(row.name, BUILTIN_CONFIG, internalSource), &row);
  EXPECT_EQ(findBuiltin("TabWidth", BUILTIN_COMMANDS, internalSource), nullptr);
  EXPECT_EQ(findBuiltin("AddLine", BUILTIN_CONFIG, internalSource), nullptr);
  EXPECT_STREQ(findBuiltin("TABWIDTH", BUILTIN_CONFIG, internalSource)->name, "TabWidth");
}

// ---- Configuration variables ------------------------------------------------------

TEST(ConfigVariables, NamesTypesAndInternalRows) {
  auto rows = configVariables();
  // Asserted first because the checks below read up to row 280.
  ASSERT_EQ(rows.size(), 281u);
  EXPECT_STREQ(rows[0].name, "AltBlockAttr");
  EXPECT_STREQ(rows[27].name, "Attr");
  EXPECT_STREQ(rows[280].name, "ZeroBasedTab");
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_LT(upperCompare(rows[i - 1].name, rows[i].name), 0) << rows[i].name;
  EXPECT_EQ(
      namesWhere(rows, [](const ConfigVariable& r) { return r.internalOnly != 0; }),
      asSet("BorderFlags, FooterLen, HelpLevel, HiFind, MenuBarY, PathToExe, ReadInUse, SaveSettingsEnd"));
  EXPECT_EQ(
      namesWhere(rows, [](const ConfigVariable& r) { return r.type == T_BOOL; }),
      asSet("Beep, Break, CenterFinds, ChangeShellPrompt, Cursor, DetabColumnBlocks, DetabOnLoad, "
            "EliminateSnow, EntabOnSave, EquateEnhancedKbd, ExpandTabs, Insert, InsertLineBlocksAbove, "
            "KeepUndoBeyondSave, KeepWinOnTop, LeftHandedMouse, LineDrawing, LoadWildFromDOS, "
            "LoadWildFromInside, MakeBackups, PersistentHistory, PersistentRecentFiles, PickFileChangesDir, "
            "PrintAddFF, PrintLineNumbers, PrintPause, PrintUseFF, PrintUseScreenFont, ProtectedSaves, "
            "QuittingFile, QuitToPrompt, RemoveTrailingWhite, RestoreDirOnExit, ReturnEqNextLine, "
            "SearchCurrentDirectory, ShowEofMarker, ShowHelpLine, ShowLineNumbers, ShowMainMenu, "
            "ShowStatusLine, ShowSyntaxHilite, SingleInstance, StatusLineAtTop, StatusLineUpdating, "
            "SynHiInBlocks, TabShiftsBlock, TemplateExpansion, UnMarkAfterPaste, UseCommonDialogs, "
            "UseCurrLineIfNoBlock, UseEnhancedKbd, UseExtendedKbdDriver, UseMouse, ZeroBasedTab"));
  int strings = 0, integers = 0;
  // The comma operator makes both additions one loop body. With the 54 switches listed above, 29
  // strings and 198 integers account for all 281 rows.
  for (const ConfigVariable& row : rows) strings += row.type == T_STR, integers += row.type == T_INT;
  EXPECT_EQ(strings, 29);
  EXPECT_EQ(integers, 198);
}

// For a variable with flag 0x10, location holds a command code and not an offset into the
// configuration area, so code that reads storage through location must look at the flag first.
TEST(ConfigVariables, FlagsAndFunctionForms) {
  const std::pair<const char*, int> functionForms[] = {
      {"Attr", 514},
      {"BlockBegCol", 525},
      {"CaptureId", 950},
      {"ClipBoardId", 936},
      {"CurrVideoMode", 394},
      {"IdleTime", 865},
      {"KbdMacroRunning", 551},
      {"Marking", 316},
      {"StartupVideoMode", 962},
      {"UIFilename", 941},
      {"ViewFindsId", 938},
      {"WindowY1", 327},
  };
  for (auto [name, code] : functionForms) {
    EXPECT_TRUE(variable(name)->flags & 0x10) << name;
    EXPECT_EQ(variable(name)->location, code) << name;
    // Such a variable normally has no integer slot and gives -1. StartupVideoMode is the exception
    // here, with slot 73 beside its code 962.
    EXPECT_EQ(slotNumber(variable(name)), std::string(name) == "StartupVideoMode" ? 73 : -1) << name;
  }
  // Attr carries 0x08 on top of 0x10, and BlockBegCol does not; in the test of distinct codes Attr
  // takes 514 and 515, BlockBegCol just 525.
  EXPECT_EQ(variable("Attr")->flags, 0x18);
  EXPECT_EQ(variable("BlockBegCol")->flags, 0x10);
  EXPECT_EQ(variable("UIFilename")->type, T_STR);
  EXPECT_EQ(variable("AltTextAttr")->flags, 0x03);
  EXPECT_EQ(variable("HelpFile")->flags, 0x04);
  EXPECT_EQ(variable("CodePage")->flags, 0x05);
  EXPECT_EQ(variable("MouseEnabled")->flags, 0x01);
  EXPECT_EQ(variable("StatusLineRow")->flags, 0x01);
  EXPECT_EQ(variable("TabWidth")->flags, 0);
}

// A variable kept for its advice has location 0 and slot -1, so nothing may be read or written
// through it. As with commands, empty advice still counts as advice: AnsiColor has it.
TEST(ConfigVariables, AdviceRowsHaveNoStorage) {
  std::set<std::string> expected = asSet(
      "AltBlockAttr, AltCurrWinBorderAttr, AltCursorAttr, AltCursorInBlockAttr, AltEOFMarkerAttr, "
      "AltHiLiteAttr, AltMenuBorderAttr, AltMenuGrayAttr, AltMenuSelectAttr, AltMenuSelectGrayAttr, "
      "AltMenuSelectLtrAttr, AltMenuTextAttr, AltMenuTextLtrAttr, AltMsgAttr, AltOtherWinBorderAttr, "
      "AltStatusLineAttr, AltTextAttr, AltHelpBoldAttr, AltHelpInfoAttr, AltHelpItalicsAttr, "
      "AltHelpLinkAttr, AltHelpReplaceAttr, AltHelpSelectAttr, AltHelpSubTopicAttr, AltHelpTextAttr, "
      "AltHelpTopicAttr, AnsiColor, AttrSet, EliminateSnow, MaxEMS, MaxXMS, PrintAddFF, PrintDevice, "
      "PrintInit, PrintUseFF, StartupAttrSet, SwapPath, UseEnhancedKbd, UseExtendedKbdDriver, "
      "LeftHandedMouse");
  ASSERT_EQ(expected.size(), 40u);
  EXPECT_EQ(namesWhere(configVariables(), [](const ConfigVariable& r) { return r.advice != nullptr; }),
            expected);
  for (const std::string& name : expected) {
    EXPECT_EQ(variable(name)->location, 0) << name;
    EXPECT_EQ(slotNumber(variable(name)), -1) << name;
  }
  EXPECT_STREQ(variable("LeftHandedMouse")->advice,
               "Instead, use the Windows Control Panel to set this option");
  EXPECT_STREQ(variable("AnsiColor")->advice, "");
}

// The editor's defaults, as every run's copy of the configuration area starts.
const ConfigArea& configArea = defaultConfigArea();

// Integer slots are two bytes each from offset 3611, low byte first. Slot 123 starts at 3611 + 246
// = 3857, and its 20000 is stored as 32 and 78, since 32 + 78 * 256 = 20000.
int slotValue(int slot) {
  int offset = 3611 + 2 * slot;
  return configArea[offset] | configArea[offset + 1] << 8;
}

// Ties together three views of a slot: its number, the offset in the row's location, and the
// default stored there. Slots need not be unique: four of the help attributes share slot 19, so a
// change to one changes them all.
TEST(ConfigVariables, IntegerSlotsAndDefaults) {
  struct SlotCase {
    const char* name;
    int slot;
    int value;
  };
  const SlotCase cases[] = {
      {"WinClipFormat", 0, 7},
      {"TextAttr", 1, 240},
      {"HelpReplaceAttr", 19, 23},
      {"HelpSubTopicAttr", 19, 23},
      {"HelpTextAttr", 19, 23},
      {"HelpTopicAttr", 19, 23},
      {"HelpSelectAttr", 27, 113},
      {"GuiStartupFlags", 60, 73},
      {"MaxHistorySize", 123, 20000},
      {"KillMax", 120, 1000},
      {"TabWidth", 158, 8},
      {"SpecialEffects", 159, 74},
      {"StatusLineRow", 189, 1},
      {"ThousandsSeparator", 194, 44},
      {"Break", 181, 0},
  };
  for (const SlotCase& c : cases) {
    const ConfigVariable* row = variable(c.name);
    EXPECT_EQ(slotNumber(row), c.slot) << c.name;
    EXPECT_EQ(row->location, 3611 + 2 * c.slot) << c.name;
    EXPECT_EQ(slotValue(c.slot), c.value) << c.name;
  }
  // Reads the two bytes of slot 1 directly, which fixes the byte order without relying on
  // slotValue().
  EXPECT_EQ(configArea[3613], 240);
  EXPECT_EQ(configArea[3614], 0);
  EXPECT_EQ(slotValue(73), 0);  // StartupVideoMode, high and low halves
  EXPECT_EQ(slotValue(74), 0);
}

// The range does not follow from the type alone: LineNumberBorderColor allows 0 to 1 but is not
// among the T_BOOL rows. The upper limit of MaxHistorySize, 65535, is the largest value a two-byte
// slot can hold.
TEST(ConfigVariables, ValueRanges) {
  struct RangeCase {
    const char* name;
    bool ranged;
    int32_t minimum, maximum;
  };
  const RangeCase cases[] = {
      {"TabWidth", true, 1, 255},
      {"Insert", true, 0, 1},
      {"Beep", true, 0, 1},
      {"EOFType", true, 0, 3},
      {"PrintLineSpacing", true, 1, 256},
      {"MaxHistorySize", true, 0, 65535},
      {"LeftMargin", true, 0, 32000},
      {"LineNumberBorderColor", true, 0, 1},
      {"DateFormat", true, 1, 12},
      {"TextAttr", false, 0, 0},
      {"SaveSettingsEnd", false, 0, 0},
      {"Attr", false, 0, 0},
      {"FontName", false, 0, 0},
  };
  for (const RangeCase& c : cases) {
    // No expected limit is -7, so a call that returns true without setting both limits fails.
    int32_t minimum = -7, maximum = -7;
    EXPECT_EQ(valueRange(variable(c.name), minimum, maximum), c.ranged) << c.name;
    // Without a range the two limits mean nothing and are not compared.
    if (!c.ranged) continue;
    EXPECT_EQ(minimum, c.minimum) << c.name;
    EXPECT_EQ(maximum, c.maximum) << c.name;
  }
}

// A string slot holds its capacity in two bytes, its length in two more, and then the text. The
// length is taken from the slot rather than from a terminator, because slots 16 and 17 hold binary
// data with zero bytes inside.
std::string slotText(int number) {
  const ConfigStringSlot& s = configStringSlot(number);
  int length = configArea[s.offset + 2] | configArea[s.offset + 3] << 8;
  return std::string(reinterpret_cast<const char*>(&configArea[s.offset + 4]), length);
}

// HelpFile shows the layout: capacity at 331, length at 333, the seven letters from 335 to 341 and
// a zero at 342. With 65 characters of room and one byte for the zero, the next slot starts at 331
// + 4 + 65 + 1 = 401.
TEST(ConfigVariables, StringSlotsAndDefaults) {
  struct StringCase {
    const char* name;
    int number, offset, capacity;
    const char* text;
  };
  const StringCase cases[] = {
      {"HelpFile", 0, 331, 65, "ufehelp"},
      {"DosCmdLine", 1, 401, 255, ""},
      {"FindOptions", 11, 2651, 6, "I"},
      {"KbdPath", 14, 2933, 65, ""},
      {"DefaultExt", 15, 3003, 128, "ui s si c cpp h java pas inc bat prg txt doc html asm"},
      {"BackupExt", 20, 3228, 32, ".bak"},
      {"PickFileSortOrder", 22, 3525, 7, "f"},
      {"FontName", 23, 3537, 32, "Consolas"},
      {"PrinterFontName", 24, 3574, 32, "Courier New"},
  };
  for (const StringCase& c : cases) {
    const ConfigVariable* row = variable(c.name);
    EXPECT_EQ(row->location, c.offset) << c.name;
    EXPECT_EQ(stringNumber(row), c.number) << c.name;
    // The capacity is kept twice, in the slot description and in the first two bytes of the area,
    // and both must change together.
    EXPECT_EQ(configStringSlot(c.number).capacity, c.capacity) << c.name;
    EXPECT_EQ(configArea[c.offset] | configArea[c.offset + 1] << 8, c.capacity) << c.name;
    EXPECT_EQ(slotText(c.number), c.text) << c.name;
    EXPECT_EQ(configArea[c.offset + 4 + std::string(c.text).size()], 0) << c.name;
  }
  // Slot 16 holds 32 raw bytes, not text, so they are compared by position.
  std::string tabs = slotText(16);
  ASSERT_EQ(tabs.size(), 32u);
  // The explicit length keeps the zero byte in the middle; without it the string would end after
  // four bytes.
  EXPECT_EQ(tabs.substr(0, 6), std::string("\x10\x01\x01\x01\x00\x01", 6));
  EXPECT_EQ(tabs.substr(6), std::string(26, '\0'));
  std::string words = slotText(17);
  ASSERT_EQ(words.size(), 32u);
  // Slot 17 is a set of 256 bits, one for each character code, lowest bit first. 'A' is 65, so it
  // sits in byte 8, bit 1.
  auto inSet = [&](int c) { return (words[c / 8] >> (c % 8) & 1) != 0; };
  for (int c : {'0', '5', '9', 'A', 'Q', 'Z', '_', 'a', 'm', 'z'}) EXPECT_TRUE(inSet(c)) << char(c);
  // Probes the codes just outside each run: 0x2F and 0x3A around the digits, 0x40 and 0x5B around
  // the capitals, 0x5E and 0x60 around the underscore, and 0x7B after 'z'.
  for (int c : {0, 0x20, 0x2F, 0x3A, 0x40, 0x5B, 0x5E, 0x60, 0x7B, 0xE9, 0xFF}) EXPECT_FALSE(inSet(c)) << c;
}

// Covers the bytes 0 to 330 without a gap; the first string slot, HelpFile, starts at 331. Moving
// any part of the header would shift the offsets that the slot tests rely on.
TEST(ConfigVariables, HeaderTemplate) {
  const uint8_t start[] = {0xFF, 0xFF, 'P', 'r', 'u', 'v', 'i', 0xB1, 0x30, 5};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(configArea[i], start[i]) << i;
  for (int i = 10; i < 26; ++i) EXPECT_EQ(configArea[i], 0xFF) << "entry points " << i;
  for (int i = 26; i < 50; ++i) EXPECT_EQ(configArea[i], 0) << "section table " << i;
  for (int i = 50; i < 58; ++i) EXPECT_EQ(configArea[i], 0xFF) << "KeyAssignments, PromptKeys " << i;
  for (int i = 58; i < 331; ++i) EXPECT_EQ(configArea[i], 0) << i;
}

class ConfigSection : public RunTest {
 protected:
  ConfigSection() {
    diag().tokenPosition = [](int& file, int& line, int& column) { file = 0, line = 4, column = 9; };
  }
  void setToken(const std::string& text) {
    // std::string::copy() writes no terminator, so the zero is added by hand and the length set to
    // match. The text must leave room for that zero in the token's buffer.
    text.copy(tok().text, text.size());
    tok().text[text.size()] = 0;
    tok().length = int32_t(text.size());
  }
};

// A run's copy starts with the defaults, whatever the run before did to its own.
TEST_F(ConfigSection, EveryRunStartsWithTheDefaults) {
  EXPECT_EQ(out().configArea, configArea);
  // Changes one byte with a default of 240 and one with a default of 0, so that reset() has to
  // restore both kinds.
  out().configArea[3613] = 7;
  out().configArea[100] = 'x';
  reset();
  EXPECT_EQ(out().configArea, configArea);
}

// Covers two ways to lack a string slot: SwapPath has no storage at all, and TabWidth has an
// integer slot. Each call reports the error and then throws, and the output collects both
// messages.
TEST_F(ConfigSection, StringNumberOfAVariableWithoutStringSlotIsFatal) {
  EXPECT_THROW(configStringNumber(p(), variable("SwapPath")), RunStopped);
  EXPECT_THROW(configStringNumber(p(), variable("TabWidth")), RunStopped);
  EXPECT_EQ(
      output(),
      "Error   2347  (4,9)      Invalid config string\nError   2347  (4,9)      Invalid config string\n");
}

// An unused variable draws a warning but its row is still returned, so compiling goes on; an
// unknown name stops the run. PathToExe counts as unknown because the source is not internal.
TEST_F(ConfigSection, FindConfigVariableReportsUnknownAndUnusedNames) {
  src().internalSource = false;
  setToken("tabwidth");
  const ConfigVariable* tabWidth = findConfigVariable(p());
  setToken("AnsiColor");
  const ConfigVariable* ansiColor = findConfigVariable(p());
  setToken("LeftHandedMouse");
  const ConfigVariable* leftHanded = findConfigVariable(p());
  setToken("PathToExe");
  EXPECT_THROW(findConfigVariable(p()), RunStopped);
  EXPECT_EQ(tabWidth, variable("TabWidth"));
  EXPECT_EQ(ansiColor, variable("AnsiColor"));
  EXPECT_EQ(leftHanded, variable("LeftHandedMouse"));
  // The messages are compared with their exact spacing. The advice follows "version. " directly,
  // so AnsiColor, whose advice is empty, leaves a space at the end of its line.
  EXPECT_EQ(output(),
            "Warning 1108  (4,9)      'AnsiColor' not used in the Win32 version. \nWarning 1108  (4,9)      "
            "'LeftHandedMouse' not used in the Win32 version. Instead, "
            "use the Windows Control Panel to set this option\nError   2336  (4,9)      configuration "
            "variable expected\n");
}

}  // namespace
