/*
 * Turns diagnostic ids into numbered messages, prints them, keeps the counts and stops the run on
 * serious errors. The reportAt family looks up the row, fills in its text and ends in report(),
 * which applies the warning switches, prints a header when the file changes, passes the message to
 * a callback and then decides whether to go on. All state lives in the caller's Diag, including
 * the open progress line and the last reported file, so the order of prints matters. Text goes out
 * through write(), which shows the banner first.
 */
#include "diag/diag.h"

namespace {

constexpr DiagRow DIAG_TABLE[] = {
    {DIAG_DECLARED_NEVER_USED, 1, "'%s' declared but never used"},
    {DIAG_ASSIGNED_NEVER_USED, 2, "'%s' is assigned a value but never used"},
    {DIAG_INFINITE_LOOP, 3, "Possibly infinite loop"},
    {DIAG_MENU_WIDTH, 4, "Menu width may exceed screen width"},
    {DIAG_UFE_KEY_NAME, 5, "UFE name for key <%s> is <%s>"},
    {DIAG_MESSAGE_DIRECTIVE, 7, "Message directive: %s"},
    {DIAG_UNKNOWN_DIRECTIVE_NOTE, 7, "Unknown compiler directive '#%s'"},
    {DIAG_INFINITE_LOOP_BY, 8, "Possibly infinite loop - 'by' == 0 or 'downto' with 'by' < 0"},
    {DIAG_USED_BEFORE_INIT, 101, "Variable '%s' possibly used before initialization"},
    {DIAG_DIVIDE_BY_ZERO, 103, "Division by zero"},
    {DIAG_RETURN_VALUE_EXPECTED, 104, "Return value expected"},
    {DIAG_STRING_TRUNCATED, 105, "String truncated"},
    {DIAG_DUPLICATE_KEY, 106, "Duplicate key defined... ignored"},
    {DIAG_TOO_MANY_ELEMENTS, 107, "Too many elements in array.... additional elements ignored"},
    {DIAG_NOT_USED_WIN32, 108, "'%s' not used in the Win32 version. %s"},
    {DIAG_WARN_DIRECTIVE, 109, "Warn directive: %s"},
    {DIAG_INVALID_OPTION, 201, "Invalid option '%s'\n"},
    {DIAG_PUBLIC_PARAMS, 202, "Parameters not allowed for 'PUBLIC' procedures"},
    {DIAG_UNKNOWN_KEYWORD, 203, "Unknown keyword '%s'"},
    {DIAG_UNKNOWN_OPERAND, 204, "Unknown operand '%s'"},
    {DIAG_INVALID_NUMBER, 205, "invalid number"},
    {DIAG_INVALID_CHARSET, 206, "Invalid Character Set"},
    {DIAG_INVALID_TABSET, 206, "Invalid Tab Set"},
    {DIAG_UNKNOWN_MENU_OPTION, 207, "Unknown menu option '%s'"},
    {DIAG_BREAK_OUTSIDE_LOOP, 208, "'Break' statement only allowed in loops"},
    {DIAG_CONSTANT_NOT_ALLOWED, 210, "Constant identifier not allowed"},
    {DIAG_CONSTANT_EXPECTED, 211, "constant expression expected"},
    {DIAG_CONSTANT_STRING, 212, "constant string required"},
    {DIAG_UNKNOWN_KEY, 213, "unknown key <%s>"},
    {DIAG_UNKNOWN_KEY_IN, 213, "unknown key '%s' in <%s>"},
    {DIAG_DUPLICATE_LABEL, 214, "duplicate label '%s'"},
    {DIAG_TOO_MANY_KEYS, 216, "Too many keys in definition"},
    {DIAG_REDECLARATION, 217, "Error in redeclaration of '%s'"},
    {DIAG_NO_MENU_OPTIONS, 220, "No selectable menu options defined"},
    {DIAG_NOT_YET_DECLARED, 221, "'%s' not yet declared"},
    {DIAG_SIZE_NOT_KNOWN, 222, "Size of '%s' not known"},
    {DIAG_VALUE_OUT_OF_RANGE, 223, "Value out of range"},
    {DIAG_DECLARED_NOT_DEFINED, 224, "'%s' declared but not defined"},
    {DIAG_UNDEFINED_FIXUP, 225, "Undefined Fixup  Origin: %d   Destination: %d"},
    {DIAG_COMPARISON_REQUIRED, 226, "Comparison required in expression"},
    {DIAG_NOT_SUPPORTED_WIN32, 227, "'%s' not supported in the Win32 version. %s"},
    {DIAG_BURN_IN_ERROR, 228, "Error burning in configuration in '%s'"},
    {DIAG_UNKNOWN_WARNING, 229, "Unknown warning parameter '%s'"},
    {DIAG_INCOMPATIBLE_MODIFIER, 230, "Incompatible modifier '%s'"},
    {DIAG_TIME_OF_DAY, 300, "Unknown error getting current time-of-day"},
    {DIAG_CANNOT, 301, "Cannot %s '%s'"},
    {DIAG_TYPE_MISMATCH, 302, "type mismatch error"},
    {DIAG_DECLARATIONS_BEFORE_CONFIG, 303, "No declarations allowed before configuration"},
    {DIAG_OUT_OF_MEMORY, 304, "Out of Memory"},
    {DIAG_OPEN_ERROR, 305, "Error opening file '%s'"},
    {DIAG_CREATE_ERROR, 306, "Error creating file '%s'"},
    {DIAG_CLOSE_ERROR, 307, "Error closing file '%s'"},
    {DIAG_WRITE_ERROR, 308, "Error writing file '%s'"},
    {DIAG_READ_ERROR, 309, "Error reading file '%s'"},
    {DIAG_SEEK_ERROR, 310, "Seek error in file '%s'"},
    {DIAG_RENAME_ERROR, 311, "Error renaming '%s' to '%s'"},
    {DIAG_ERASE_ERROR, 312, "Error erasing file '%s'"},
    {DIAG_NO_FILES_MATCHING, 313, "No files matching: '%s'"},
    {DIAG_DISK_FULL, 314, "Disk full"},
    {DIAG_TOO_MANY_PUBLICS, 315, "Too many publics"},
    {DIAG_TOO_MANY_MENU_OPTIONS, 316, "Too many menu options"},
    {DIAG_TOO_MANY_FILES_OPEN, 317, "Too many files open"},
    {DIAG_VARIABLE_NOT_FOUND, 318, "Variable '%s' not found"},
    {DIAG_MOUSE_BLOCK_TYPE, 319, "Unrecognized value for MouseBlockType"},
    {DIAG_OPTION_IN_CONFIG, 319, "Option may not be set within Config/EndConfig"},
    {DIAG_CONFIG_AREA_NOT_FOUND, 320, "Configuration area not found"},
    {DIAG_VERSION_MISMATCH, 321, "Version number mismatch"},
    {DIAG_FILENAME_EXPECTED, 322, "filename expected"},
    {DIAG_UNKNOWN_DIRECTIVE, 323, "Unknown compiler directive '#%s'"},
    {DIAG_NO_IF_DIRECTIVE, 323, "No #if directive"},
    {DIAG_UNMATCHED_IF, 323, "Unmatched #if/#endif directives"},
    {DIAG_INVALID_PARAMETER_TYPE, 325, "Invalid parameter type"},
    {DIAG_UNEXPECTED_EOF, 326, "Unexpected end-of-file"},
    {DIAG_EOF_INSIDE, 326, "Unexpected end of file in %s started at (%d,%d)"},
    {DIAG_DUPLICATE_IDENTIFIER, 327, "duplicate identifier '%s'"},
    {DIAG_INVALID_USE, 328, "Invalid use of identifier '%s'"},
    {DIAG_INVALID_STRING_LENGTH, 329, "invalid string length"},
    {DIAG_STRING_NOT_TERMINATED, 330, "String not terminated"},
    {DIAG_KEY_NOT_CLOSED, 331, "Key not closed"},
    {DIAG_MACRO_TOO_LONG, 332, "Macro too long"},
    {DIAG_SYNTAX_ERROR, 333, "syntax error"},
    {DIAG_INVALID_OPERATION, 333, "invalid operation"},
    {DIAG_UNKNOWN_COMMAND, 334, "Unknown command '%s'"},
    {DIAG_UNDEFINED_SYMBOL, 335, "Undefined symbol '%s' encountered"},
    {DIAG_EXPECTED, 336, "%s expected"},
    {DIAG_KEYWORD_EXPECTED, 336, "'%s' keyword expected"},
    {DIAG_TYPE_EXPECTED, 336, "'%s' type expected"},
    {DIAG_IDENTIFIER_EXPECTED, 336, "identifier '%s' expected"},
    {DIAG_RESULT_TYPE_EXPECTED, 336, "'integer', 'string', or 'proc' expected"},
    {DIAG_CONFIG_VARIABLE_EXPECTED, 336, "configuration variable expected"},
    {DIAG_LOCAL_STRING_LENGTH, 336, "length required for local strings"},
    {DIAG_NUMERIC_EXPECTED, 336, "numeric expression expected"},
    {DIAG_FIXUP_OVERFLOW, 337, "Fixup table overflow"},
    {DIAG_CONST_STRING_PARAM, 338, "cannot reassign constant string parameter"},
    {DIAG_WORK_FILE, 339, "Cannot create work file"},
    {DIAG_OUT_OF_RANGE, 340, "Out of range"},
    {DIAG_CONSTANT_OUT_OF_RANGE, 340, "constant out of range"},
    {DIAG_PROC_MENU_KEYDEF_EXPECTED, 341, "Procedure, Menu, or KeyDef expected"},
    {DIAG_RESERVED_KEYWORD, 342, "Reserved keyword '%s'"},
    {DIAG_PROC_OR_MENU_NOT_FOUND, 343, "Procedure or Menu '%s' not found"},
    {DIAG_STRING_OR_NUMERIC, 345, "String or Numeric expression expected"},
    {DIAG_INVALID_CHARACTER, 346, "Invalid character '%s' (0x%x)"},
    {DIAG_INCLUDE_ERROR, 347, "#include error"},
    {DIAG_INVALID_FILE_HANDLE, 347, "Invalid file handle"},
    {DIAG_TOO_MANY_FILES, 347, "Too many files"},
    {DIAG_WARNING_INDEX, 347, "Warning index out of range"},
    {DIAG_FIXUP_ERROR, 347, "Fixup error"},
    {DIAG_JUMP_RANGE, 347, "Range of loop or goto > 32k, please reduce size"},
    {DIAG_LOCAL_DATA_SIZE, 347, "Local data exceeds 32767 bytes"},
    {DIAG_INVALID_ASSIGNMENT, 347, "Invalid assignment"},
    {DIAG_INVALID_UNARY, 347, "Invalid Unary modifier"},
    {DIAG_INVALID_CONSTANT_OPERATOR, 347, "Invalid constant operator"},
    {DIAG_INVALID_CONFIG_TYPE, 347, "Invalid config type"},
    {DIAG_INVALID_CONFIG_STRING, 347, "Invalid config string"},
    {DIAG_INVALID_MENU_OPTION, 347, "Invalid menu option"},
    {DIAG_UNKNOWN_KEYWORD_INTERNAL, 347, "Unknown keyword"},
    {DIAG_LDLITINT_OFFSET, 347, "\n(%s:%d:%d) LDLITINT %s may not work with offset: %d\n"},
    {DIAG_FOLLOWED_BY_PUSHINT, 347, "Followed by PUSHINT\n"},
    {DIAG_NESTING_TOO_DEEP, 347, "Nesting too deep"},
    {DIAG_INVALID_JUMP, 348, "Invalid jump"},
    {DIAG_JUMP_TOO_FAR, 349, "Jump exceeds 32767"},
    {DIAG_ERROR_DIRECTIVE, 350, "Error directive: %s"},
};
// The table takes its size from its rows, so an id added without a row, or a row too many, stops
// the build.
static_assert(sizeof(DIAG_TABLE) / sizeof(DIAG_TABLE[0]) == DIAG_COUNT, "one row per DiagId");
// The table is indexed by id with no search, so two swapped rows would silently exchange their
// messages. Codes cannot serve for this check, as several ids share one, such as 347.
constexpr bool rowsInOrder() {
  for (int i = 0; i < DIAG_COUNT; ++i)
    if (DIAG_TABLE[i].id != i) return false;
  return true;
}
static_assert(rowsInOrder(), "every row sits at the index of its DiagId");

// Warning table: every code below 200 that is reported, with the name the warning
// directive uses and its switch index. The row with index 0 ends it.
struct WarningRow {
  // Null only in the end row; compared without regard to case.
  const char* name;
  // The code as in DIAG_TABLE, before report() adds its offset.
  int code;
  // The slot in warningDisabled, which is not the code: code 101 has slot 8. Zero is kept for "not
  // found" and for the end row.
  int index;
};
// clang-format off
constexpr WarningRow WARNING_TABLE[] = {
    {"DeclaredButNeverUsed", 1, 1},       {"AssignedButNeverUsed", 2, 2},
    {"InfiniteLoop", 3, 3},               {"MenuWidthTooLarge", 4, 4},
    {"UFEKeyName", 5, 5},                 {"CreateLoadableMacros", 6, 6},
    {"MessageDirective", 7, 7},           {"UsedBeforeInitialization", 101, 8},
    {"NotInitialized", 102, 9},           {"DivideByZero", 103, 10},
    {"ReturnValueExpected", 104, 11},     {"StringTruncated", 105, 12},
    {"DuplicateKeyDefined", 106, 13},     {"TooManyElementsInArray", 107, 14},
    {"NotUsed", 108, 15},                 {"WarnDirective", 109, 16},
    {"InfiniteLoopDownToBy", 8, 17},      {nullptr, 0, 0},
};
// clang-format on

// The position field after the number: " (line,column)" filled or cut to 12 characters.
constexpr size_t POSITION_FIELD = 12;

// Folds only the letters a to z, so the result does not depend on the locale; other bytes must
// match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

void produceBanner(Diag& d) {
  if (d.bannerShown) return;
  // Set before the callback runs, so that output made while the banner text is built does not come
  // back here without end.
  d.bannerShown = true;
  if (d.bannerText) {
    std::string banner = d.bannerText();
    if (d.console) d.console->write(banner);
  }
}

// Without a console the text is dropped, but the banner still counts as shown.
void write(Diag& d, std::string_view text) {
  produceBanner(d);
  if (d.console) d.console->write(text);
}

// Digits come out lowest first and go in at the front: 255 in base 16 gives "f", then "ff". The
// loop body runs once even for 0, which yields "0". The base must be 2 to 16.
std::string unsignedText(uint32_t v, int base) {
  const char* digits = "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), digits[v % unsigned(base)]);
    v /= unsigned(base);
  } while (v);
  return out;
}

}  // namespace

// The id is not checked against DIAG_COUNT. The reference stays valid for the whole run.
const DiagRow& diagRow(DiagId id) { return DIAG_TABLE[id]; }

// A small printf of its own: %s, %d, %i and %x, with an optional width and an `l` before the
// number forms. Arguments are taken left to right. A missing one, or one of the wrong kind, prints
// as nothing or 0 instead of being read as something else. A percent sign before any other
// character gives that character, so %% prints one percent sign.
std::string formatMessage(std::string_view format, std::initializer_list<FmtArg> args) {
  std::string out;
  const FmtArg* arg = args.begin();
  auto nextText = [&]() -> std::string {
    if (arg == args.end()) return "";
    const FmtArg& a = *arg++;
    // A non-null `text` is what marks an argument as text. A number given to %s is still used up,
    // so the arguments after it keep their places.
    return a.text ? a.text : "";
  };
  auto nextNumber = [&]() -> int32_t {
    if (arg == args.end()) return 0;
    const FmtArg& a = *arg++;
    return a.text ? 0 : a.number;
  };
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    // A percent sign at the very end is dropped, as is a width with no conversion after it.
    if (i >= format.size()) break;
    char pad = ' ';
    size_t width = 0;
    bool hasWidth = false;
    if (format[i] >= '0' && format[i] <= '9') {
      hasWidth = true;
      // A leading zero chooses the fill and also passes through the width loop, where it adds
      // nothing: "04" gives fill '0' and width 4.
      if (format[i] == '0') pad = '0';
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + size_t(format[i] - '0');
        if (width > 1000) width = 1000;  // a field wider than any line is a format error
        ++i;
      }
    }
    if (i >= format.size()) break;
    char conv = format[i++];
    if (conv == 'l') {
      if (i >= format.size()) break;
      char next = format[i];
      if (next == 'd' || next == 'i' || next == 'x') {
        conv = next;
        ++i;
      } else {
        conv = 0;  // "l" followed by another character inserts that character
      }
    }
    std::string piece;
    switch (conv) {
      case 's': piece = nextText(); break;
      case 'd':
      case 'i': {
        int32_t v = nextNumber();
        // Negated as unsigned because the lowest int32_t has no positive counterpart; this way it
        // prints as -2147483648.
        piece = v < 0 ? "-" + unsignedText(uint32_t(0) - uint32_t(v), 10) : unsignedText(uint32_t(v), 10);
        break;
      }
      case 'x': piece = unsignedText(uint32_t(nextNumber()), 16); break;
      // Reached only after `l`, with a character known to follow; i moves past it here.
      case 0: piece = std::string(1, format[i++]); break;
      default: piece = std::string(1, conv); break;
    }
    if (hasWidth) {
      // Filled on the left, so 3 under %04d becomes 0003. A piece that is too long is replaced by
      // asterisks, not cut: 123 under %2d prints **.
      if (piece.size() < width) piece.insert(piece.begin(), width - piece.size(), pad);
      else if (piece.size() > width) piece.assign(width, '*');
    }
    out += piece;
  }
  return out;
}

// Returns normally when `stopping` is set, so callers must be able to carry on after it.
void stopRun(Diag& d) {
  if (!d.stopping) throw RunStopped();
}

void printText(Diag& d, std::string_view text) { write(d, text); }
void printChar(Diag& d, char c) { write(d, std::string_view(&c, 1)); }
void printNewLine(Diag& d) { write(d, "\n"); }
void printPlainLine(Diag& d, std::string_view text) {
  printText(d, text);
  printNewLine(d);
}
void printMessage(Diag& d, std::string_view text) {
  // Ends a line left open by progress dots or a file header, so that the message starts on a line
  // of its own.
  if (d.progressLineOpen) {
    d.progressLineOpen = false;
    write(d, "\n");
  }
  printText(d, text);
}
void printMessageLine(Diag& d, std::string_view text) {
  printMessage(d, text);
  printNewLine(d);
}
void printProgressDot(Diag& d) {
  write(d, ".");
  d.progressLineOpen = true;
}
void printFileHeader(Diag& d, int fileNumber) {
  printMessage(d, "File: ");
  printText(d, d.fileName ? d.fileName(fileNumber) : std::string());
  // The header is printed without a line end; marking the line open makes the next message supply
  // it.
  d.progressLineOpen = true;
  // Keeps the header from being repeated for further reports in the same file, and gives
  // reportInFile its file.
  d.lastReportedFile = fileNumber;
}
// Goes straight to the console, so flushing alone does not bring up the banner.
void flushOutput(Diag& d) {
  if (d.console) d.console->flush();
}

int warningIndexOfCode(int code) {
  // The end row is recognised by its index 0, so every real row needs a nonzero one.
  for (const WarningRow* r = WARNING_TABLE; r->index; ++r)
    if (r->code == code) return r->index;
  return 0;
}

int warningIndexOfName(std::string_view name) {
  // The loop stops at index 0 before the null name of the end row could be compared. An unknown
  // name gives 0, which the caller has to check.
  for (const WarningRow* r = WARNING_TABLE; r->index; ++r)
    if (equalsIgnoringCase(r->name, name)) return r->index;
  return 0;
}

// Every report passes through here. Codes below 100 are notes, below 200 warnings and the rest
// errors; reportMode 1 shows errors as warnings, and reportMode 2 lets codes from 300 up end the
// run by an exception.
void report(Diag& d, int code, int file, int line, int column, std::string_view text) {
  if (code < 200) {
    int index = warningIndexOfCode(code);
    // A warning code missing from the table is itself reported. That nested call has a code above
    // 200, so it skips this branch and cannot recurse again. If it returns, slot 0 decides on the
    // original warning.
    if (index == 0) reportInternal(d, DIAG_WARNING_INDEX);
    if (d.warningDisabled[index]) return;
  }
  // Comes after the switch test, so a silenced warning leaves no header behind.
  if (file != d.lastReportedFile) printFileHeader(d, file);

  const char* label;
  int category, number;
  // The offset keeps the printed ranges apart: code 3 stays 0003, 101 becomes 1101 and 225 becomes
  // 2225. In reportMode 1 the same 225 prints as 1225 with category 1.
  if (code < 100) {
    label = "Note   ";
    category = 0;
    number = code;
  } else if (code < 200 || d.reportMode == 1) {
    label = "Warning";
    category = 1;
    number = code + 1000;
  } else {
    label = "Error  ";
    category = 2;
    number = code + 2000;
  }
  // Only ever raised here, so it holds the worst category seen and not the latest.
  if (category > d.worstCategory) d.worstCategory = category;
  printMessage(d, formatMessage("%s %04d ", {label, number}));

  std::string position = formatMessage(" (%d,%d)", {line, column});
  // Keeps the texts in one column: " (12,5)" has 7 characters and gets 5 blanks, while a longer
  // position loses its end.
  position.resize(POSITION_FIELD, ' ');
  printText(d, position);
  printPlainLine(d, text);
  d.progressLineOpen = false;
  // The callback receives the printed number, offset included, and its own copy of the text. It
  // runs before any stop, so the message that ends a run is delivered too.
  if (d.onReport) d.onReport(Report{category, number, file, line, column, std::string(text)});

  // The count does not yet include this message, so the first DIAG_MESSAGE_LIMIT reports pass and
  // the next one, itself still printed, sets this off.
  if (d.messageCount >= DIAG_MESSAGE_LIMIT) {
    printPlainLine(d, "Too many warnings/errors");
    // Replaces the message's own code, so the two tests below act on this one.
    code = DIAG_CODE_TOO_MANY;
    // The run stops without its output: a failure, whatever the reports were.
    if (d.reportMode == 2) d.worstCategory = 2;
  }
  // When this throws, the counters below are not raised for this report, though worstCategory
  // already is.
  if (code >= 300 && d.reportMode == 2) stopRun(d);
  // Goes by the code and not the category, so errors shown as warnings in reportMode 1 still count
  // as errors.
  if (code >= 200) ++d.errorCount;
  ++d.messageCount;
}

// Formats the row's text and passes it to report() with the row's code; the id itself goes no
// further.
void reportAt(Diag& d, DiagId id, int file, int line, int column, std::initializer_list<FmtArg> args) {
  const DiagRow& row = DIAG_TABLE[id];
  // A warning that is switched off is dropped before its text is formatted.
  if (row.code < 200) {
    int index = warningIndexOfCode(row.code);
    // Index 0 is let through on purpose of the check in report(), which announces a code missing
    // from the warning table.
    if (index != 0 && d.warningDisabled[index]) return;
  }
  report(d, row.code, file, line, column, formatMessage(row.text, args));
}

void reportAtToken(Diag& d, DiagId id, std::initializer_list<FmtArg> args) {
  // Without a tokenPosition callback the report goes to file 0 at (0,0).
  int file = 0, line = 0, column = 0;
  if (d.tokenPosition) d.tokenPosition(file, line, column);
  reportAt(d, id, file, line, column, args);
}

// For problems with no source position. Reusing the last reported file means that no new header is
// printed; the position shows as (0,0).
void reportInFile(Diag& d, DiagId id, std::initializer_list<FmtArg> args) {
  reportAt(d, id, d.lastReportedFile, 0, 0, args);
}

// Takes the current token's position like reportAtToken, so it too can end the run when the row's
// code is 300 or more.
void reportInternal(Diag& d, DiagId id, std::initializer_list<FmtArg> args) { reportAtToken(d, id, args); }
