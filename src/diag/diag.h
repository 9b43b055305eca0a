// Console output and numbered diagnostics. Every line the compiler prints goes through
// here, on standard output; nothing is written to standard error.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of formatMessage: a text or a 32-bit number.
struct FmtArg {
  const char* text = nullptr;
  int32_t number = 0;
  FmtArg(const char* s) : text(s ? s : "") {}
  FmtArg(const std::string& s) : text(s.c_str()) {}
  FmtArg(int v) : number(v) {}
  FmtArg(unsigned v) : number(int32_t(v)) {}
  FmtArg(long v) : number(int32_t(v)) {}
};

// The compiler's own small printf: %s, %d, %i, %x, %ld, %li, %lx with an optional width
// (a leading 0 pads with zeros); a result wider than its width becomes that many "*".
// The result is not limited in length.
std::string formatMessage(std::string_view format, std::initializer_list<FmtArg> args = {});

// Every diagnostic text the compiler reports, with its number. Rows sit at the index of
// their enumerator (checked at compile time in diag.cpp).
enum DiagId {
  // notes
  DIAG_DECLARED_NEVER_USED,     // 1
  DIAG_ASSIGNED_NEVER_USED,     // 2
  DIAG_INFINITE_LOOP,           // 3
  DIAG_MENU_WIDTH,              // 4
  DIAG_UFE_KEY_NAME,            // 5
  DIAG_MESSAGE_DIRECTIVE,       // 7
  DIAG_UNKNOWN_DIRECTIVE_NOTE,  // 7
  DIAG_INFINITE_LOOP_BY,        // 8
  // warnings
  DIAG_USED_BEFORE_INIT,       // 101
  DIAG_DIVIDE_BY_ZERO,         // 103
  DIAG_RETURN_VALUE_EXPECTED,  // 104
  DIAG_STRING_TRUNCATED,       // 105
  DIAG_DUPLICATE_KEY,          // 106
  DIAG_TOO_MANY_ELEMENTS,      // 107
  DIAG_NOT_USED_WIN32,         // 108
  DIAG_WARN_DIRECTIVE,         // 109
  // errors
  DIAG_INVALID_OPTION,         // 201
  DIAG_PUBLIC_PARAMS,          // 202
  DIAG_UNKNOWN_KEYWORD,        // 203
  DIAG_UNKNOWN_OPERAND,        // 204
  DIAG_INVALID_NUMBER,         // 205
  DIAG_INVALID_CHARSET,        // 206
  DIAG_INVALID_TABSET,         // 206
  DIAG_UNKNOWN_MENU_OPTION,    // 207
  DIAG_BREAK_OUTSIDE_LOOP,     // 208
  DIAG_CONSTANT_NOT_ALLOWED,   // 210
  DIAG_CONSTANT_EXPECTED,      // 211
  DIAG_CONSTANT_STRING,        // 212
  DIAG_UNKNOWN_KEY,            // 213
  DIAG_UNKNOWN_KEY_IN,         // 213
  DIAG_DUPLICATE_LABEL,        // 214
  DIAG_TOO_MANY_KEYS,          // 216
  DIAG_REDECLARATION,          // 217
  DIAG_NO_MENU_OPTIONS,        // 220
  DIAG_NOT_YET_DECLARED,       // 221
  DIAG_SIZE_NOT_KNOWN,         // 222
  DIAG_VALUE_OUT_OF_RANGE,     // 223
  DIAG_DECLARED_NOT_DEFINED,   // 224
  DIAG_UNDEFINED_FIXUP,        // 225
  DIAG_COMPARISON_REQUIRED,    // 226
  DIAG_NOT_SUPPORTED_WIN32,    // 227
  DIAG_BURN_IN_ERROR,          // 228
  DIAG_UNKNOWN_WARNING,        // 229
  DIAG_INCOMPATIBLE_MODIFIER,  // 230
  // fatal errors
  DIAG_TIME_OF_DAY,                 // 300
  DIAG_CANNOT,                      // 301
  DIAG_TYPE_MISMATCH,               // 302
  DIAG_DECLARATIONS_BEFORE_CONFIG,  // 303
  DIAG_OUT_OF_MEMORY,               // 304
  DIAG_OPEN_ERROR,                  // 305
  DIAG_CREATE_ERROR,                // 306
  DIAG_CLOSE_ERROR,                 // 307
  DIAG_WRITE_ERROR,                 // 308
  DIAG_READ_ERROR,                  // 309
  DIAG_SEEK_ERROR,                  // 310
  DIAG_RENAME_ERROR,                // 311
  DIAG_ERASE_ERROR,                 // 312
  DIAG_NO_FILES_MATCHING,           // 313
  DIAG_DISK_FULL,                   // 314
  DIAG_TOO_MANY_PUBLICS,            // 315
  DIAG_TOO_MANY_MENU_OPTIONS,       // 316
  DIAG_TOO_MANY_FILES_OPEN,         // 317
  DIAG_VARIABLE_NOT_FOUND,          // 318
  DIAG_MOUSE_BLOCK_TYPE,            // 319
  DIAG_OPTION_IN_CONFIG,            // 319
  DIAG_CONFIG_AREA_NOT_FOUND,       // 320
  DIAG_VERSION_MISMATCH,            // 321
  DIAG_FILENAME_EXPECTED,           // 322
  DIAG_UNKNOWN_DIRECTIVE,           // 323
  DIAG_NO_IF_DIRECTIVE,             // 323
  DIAG_UNMATCHED_IF,                // 323
  DIAG_INVALID_PARAMETER_TYPE,      // 325
  DIAG_UNEXPECTED_EOF,              // 326
  DIAG_EOF_INSIDE,                  // 326
  DIAG_DUPLICATE_IDENTIFIER,        // 327
  DIAG_INVALID_USE,                 // 328
  DIAG_INVALID_STRING_LENGTH,       // 329
  DIAG_STRING_NOT_TERMINATED,       // 330
  DIAG_KEY_NOT_CLOSED,              // 331
  DIAG_MACRO_TOO_LONG,              // 332
  DIAG_SYNTAX_ERROR,                // 333
  DIAG_INVALID_OPERATION,           // 333
  DIAG_UNKNOWN_COMMAND,             // 334
  DIAG_UNDEFINED_SYMBOL,            // 335
  DIAG_EXPECTED,                    // 336 "%s expected"
  DIAG_KEYWORD_EXPECTED,            // 336
  DIAG_TYPE_EXPECTED,               // 336
  DIAG_IDENTIFIER_EXPECTED,         // 336
  DIAG_RESULT_TYPE_EXPECTED,        // 336
  DIAG_CONFIG_VARIABLE_EXPECTED,    // 336
  DIAG_LOCAL_STRING_LENGTH,         // 336
  DIAG_NUMERIC_EXPECTED,            // 336
  DIAG_FIXUP_OVERFLOW,              // 337
  DIAG_CONST_STRING_PARAM,          // 338
  DIAG_WORK_FILE,                   // 339
  DIAG_OUT_OF_RANGE,                // 340
  DIAG_CONSTANT_OUT_OF_RANGE,       // 340
  DIAG_PROC_MENU_KEYDEF_EXPECTED,   // 341
  DIAG_RESERVED_KEYWORD,            // 342
  DIAG_PROC_OR_MENU_NOT_FOUND,      // 343
  DIAG_STRING_OR_NUMERIC,           // 345
  DIAG_INVALID_CHARACTER,           // 346
  // internal errors (347)
  DIAG_INCLUDE_ERROR,
  DIAG_INVALID_FILE_HANDLE,
  DIAG_TOO_MANY_FILES,
  DIAG_WARNING_INDEX,
  DIAG_FIXUP_ERROR,
  DIAG_JUMP_RANGE,
  DIAG_LOCAL_DATA_SIZE,
  DIAG_INVALID_ASSIGNMENT,
  DIAG_INVALID_UNARY,
  DIAG_INVALID_CONSTANT_OPERATOR,
  DIAG_INVALID_CONFIG_TYPE,
  DIAG_INVALID_CONFIG_STRING,
  DIAG_INVALID_MENU_OPTION,
  DIAG_UNKNOWN_KEYWORD_INTERNAL,
  DIAG_LDLITINT_OFFSET,
  DIAG_FOLLOWED_BY_PUSHINT,
  DIAG_NESTING_TOO_DEEP,  // expressions or statements nested beyond the parser's limit
  // jumps
  DIAG_INVALID_JUMP,     // 348
  DIAG_JUMP_TOO_FAR,     // 349
  DIAG_ERROR_DIRECTIVE,  // 350
  DIAG_COUNT
};

struct DiagRow {
  DiagId id;
  int code;
  const char* text;
};
const DiagRow& diagRow(DiagId id);

// Code under which "Too many warnings/errors" ends the run, after this many reports.
constexpr int DIAG_CODE_TOO_MANY = 324;
constexpr int DIAG_MESSAGE_LIMIT = 256;
constexpr int WARNING_SLOTS = 18;  // warningDisabled is indexed by warning index 0..17

// Where a run's lines go and where its answers come from: standard output and input for the
// command line, anything a caller of the library provides.
struct Console {
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() {}
  // One line of input without its line end; false at the end of the input.
  virtual bool readLine(std::string& line) {
    line.clear();
    return false;
  }
  // True when a person may be asked (a terminal).
  virtual bool isTerminal() const { return false; }
};

// One diagnostic as the reporter printed it, for callers that want them as data.
struct Report {
  int category;  // 0 note, 1 warning, 2 error (a fatal one too)
  int number;    // as printed: the code, 1000 + code for warnings, 2000 + code for errors
  int file;      // source file number (the file header's), line and column
  int line;
  int column;
  std::string text;
};

// Thrown by a fatal report to end the run; the run's entry point catches it and runs the
// exit routine. It carries nothing: the report has been made.
struct RunStopped {};

// The diagnostics of a run: counters, the worst category, the switched-off warnings, and
// what the reporter needs from higher layers.
struct Diag {
  Console* console = nullptr;
  int reportMode = 2;  // 2 normal, 1 downgraded (burn-in): errors shown as warnings
  int errorCount = 0;
  int messageCount = 0;
  int worstCategory = 0;  // 0 note, 1 warning, 2 error: the exit status
  int lastReportedFile = 0;
  bool progressLineOpen = false;
  bool bannerShown = false;
  bool stopping = false;  // the exit routine runs: a fatal report no longer stops the run
  bool warningDisabled[WARNING_SLOTS] = {};

  // Installed by the run. The position of the current token; the name of a source file
  // by its number; the banner (empty when none is printed).
  std::function<void(int& file, int& line, int& column)> tokenPosition;
  std::function<std::string(int fileNumber)> fileName;
  std::function<std::string()> bannerText;
  // Called with every diagnostic that is printed (optional).
  std::function<void(const Report&)> onReport;
};

// Ends the run from anywhere below its entry point (see RunStopped). While the exit
// routine runs, it returns instead.
void stopRun(Diag& d);

// Console output; each call first produces the banner if it has not been shown.
void printText(Diag& d, std::string_view text);
void printChar(Diag& d, char c);
void printNewLine(Diag& d);
void printPlainLine(Diag& d, std::string_view text);
void printMessage(Diag& d, std::string_view text);
void printMessageLine(Diag& d, std::string_view text);
void printProgressDot(Diag& d);
void printFileHeader(Diag& d, int fileNumber);
void flushOutput(Diag& d);

// Warning table lookups: the index into warningDisabled, 0 when there is no row.
int warningIndexOfCode(int code);
int warningIndexOfName(std::string_view name);

// Reporting. Codes of 300 and up end the run in normal mode.
void report(Diag& d, int code, int file, int line, int column, std::string_view text);
void reportAt(Diag& d, DiagId id, int file, int line, int column, std::initializer_list<FmtArg> args = {});
void reportAtToken(Diag& d, DiagId id, std::initializer_list<FmtArg> args = {});
void reportInFile(Diag& d, DiagId id, std::initializer_list<FmtArg> args = {});
void reportInternal(Diag& d, DiagId id, std::initializer_list<FmtArg> args = {});
