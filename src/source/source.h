// Source input: the reader with its include stack, and the lexer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Diag;
struct Files;
struct HashTable;

// ---- Tokens --------------------------------------------------------------------------

// Token codes. 1 to 26 double as indexes into the operator table of the expression
// parser, so their values are fixed.
enum TokenCode : int32_t {
  TK_INVALID = 0,  // an invalid character, delivered only while lexical errors are not reported
  TK_IDENT = 1,    // an identifier that is no reserved word
  TK_LBRACKET = 2,
  TK_LPAREN = 3,
  TK_TILDE = 4,
  KW_NOT = 5,
  KW_MOD = 6,
  TK_SLASH = 7,
  TK_STAR = 8,
  TK_MINUS = 9,
  TK_PLUS = 10,
  KW_SHR = 11,
  KW_SHL = 12,
  TK_GT = 13,
  TK_GE = 14,
  TK_LE = 15,
  TK_LT = 16,
  TK_NE = 17,  // <>
  TK_EQEQ = 18,
  TK_AMP = 19,
  TK_CARET = 20,
  TK_BAR = 21,
  KW_IN = 22,
  KW_AND = 23,
  KW_OR = 24,
  TK_EQUAL = 25,
  TK_COMMA = 26,
  KW_BY = 28,
  KW_DO,
  KW_IF,
  KW_ABS,
  KW_ASC,
  KW_CHR,
  KW_DLL,
  KW_END,
  KW_FOR,
  KW_IIF,
  KW_MAX,
  KW_MIN,
  KW_STR,
  KW_VAR,
  KW_CASE,
  KW_ELSE,
  KW_GOTO,
  KW_HALT,
  KW_LOOP,
  KW_MENU,
  KW_PROC,
  KW_WHEN,
  KW_BREAK,
  KW_COLOR,
  KW_ENDDO,
  KW_ENDIF,
  KW_UNTIL,
  KW_WHILE,
  KW_BINARY,
  KW_CFGINT,
  KW_CFGSTR,
  KW_CHRSET,
  KW_CMDMAP,
  KW_CONFIG,
  KW_ELSEIF,
  KW_ENDFOR,
  KW_KEYDEF,
  KW_LENGTH,
  KW_PUBLIC,
  KW_REPEAT,
  KW_RETURN,
  KW_SIZEOF,
  KW_STRING,
  KW_TABSET,
  KW_DATADEF,
  KW_ENDCASE,
  KW_ENDLOOP,
  KW_FORWARD,
  KW_HELPDEF,
  KW_INTEGER,
  KW_KEYNAME,
  KW_MENUBAR,
  KW_CONSTANT,
  KW_CONTINUE,
  KW_ENDWHILE,
  KW_REGISTER,
  KW_ENDCONFIG,
  KW_OTHERWISE,
  KW_PROTECTED,     // 86
  KW_DEFINED = 87,  // a reserved word only while a #if condition is read
  TK_EOF = 89,      // end of the main source; delivered again on every later request
  TK_COLON = 90,
  TK_SEMICOLON = 91,
  TK_KEY = 92,  // key literal: "<" at the start of a line, completed by readKeyText
  TK_STRING = 93,
  TK_NUMBER = 94,  // a number, also a _NAME_ predefined constant
  TK_RPAREN = 95,
  TK_RBRACKET = 96,
  TK_DOT = 98,
  TK_DOTDOT = 99,
  TK_DOLLAR = 100,
  TK_HASH = 102,
  TK_PLUSEQ = 105,
  TK_MINUSEQ = 106,
};
static_assert(KW_PROTECTED == 86);

// Limits of the token text.
constexpr int IDENT_MAX_CHARS = 64;       // longer identifiers keep their first 64 characters
constexpr int NUMBER_MAX_CHARS = 33;      // longer number texts are cut before conversion
constexpr int STRING_MAX_CHARS = 1023;    // a string reaching 1024 characters is not terminated
constexpr int KEY_TEXT_LIMIT = 1024;      // a key name reaching 1024 characters is not closed
constexpr int RAW_LINE_MAX_CHARS = 1024;  // the text of a `$` line
constexpr int TOKEN_TEXT_SIZE = 1026;     // the longest text with its NUL, and one to spare

constexpr int RESERVED_WORD_COUNT = 66;

// The current token. text is always NUL-terminated; length counts its characters and is
// 0 for numbers (including predefined constants, whose text stays as written).
struct Token {
  char text[TOKEN_TEXT_SIZE];
  int32_t length;
  int32_t code;       // a TokenCode
  int32_t value;      // of a number or predefined constant; 0 otherwise
  int32_t startFile;  // source file number, line and column of the first character
  int32_t startLine;
  int32_t startColumn;
  int32_t startDebugFile;  // the debugger-information file record current at the start
};
// ---- Source state --------------------------------------------------------------------

constexpr int END_OF_SOURCE = 256;            // the character after the end of the main source
constexpr int READ_BLOCK = 16383;             // bytes read per block
constexpr int BLOCK_BUFFER = READ_BLOCK + 1;  // text occupies positions 1..count

// The reader state of one open source file.
struct ReaderState {
  std::unique_ptr<uint8_t[]> block;  // BLOCK_BUFFER + 1 bytes; null once the file has ended
  uint8_t* buffer = nullptr;         // block.get()
  int position = BLOCK_BUFFER + 1;   // next byte to deliver; past count forces a read
  int count = 0;
  bool lastBlock = false;
  int currentChar = 0;  // 0..255, or END_OF_SOURCE
  bool endOfSource = false;
  int fileNumber = 0;
  int line = 1;
  int column = 0;
  bool atLineStart = true;
  bool savedInternal = false;
  int slot = -1;
};

// How sources are read, set before the main source is opened.
struct SourceSettings {
  bool forceInternal = false;  // every source counts as internal, whatever its extension
  bool debugInfo = false;      // record every source file for the debugger information
};

// A source file as the debugger information names it: full path and last-write time.
struct SourceFileRecord {
  std::string path;
  uint16_t date;
  uint16_t time;
  int32_t includer;  // record number of the file that included it; 0 for the main source
};

// The sources of a run and the lexer reading them: the include stack, the current token
// and the lexer's switches.
struct Source {
  Diag& diag;
  Files& files;
  SourceSettings settings;
  bool internalSource = true;  // the source being read is internal (".si", or the setting)

  ReaderState* reader;  // the file being read: the top of the include stack, or `ended`
  ReaderState ended;    // stands in for the reader once the main source has ended
  std::vector<std::unique_ptr<ReaderState>> openReaders;  // the includer below each file
  std::vector<std::string> sourceNames;                   // by source file number
  std::vector<SourceFileRecord> fileRecords;              // for the debugger information
  int32_t currentFileRecord = 0;                          // counted from 1; 0 before the first

  Token tok{};
  Token savedTok{};  // the token delivered after the inserted number one
  // While false, invalid characters come as TK_INVALID and unknown _NAME_ constants as 0,
  // both without a report (cleared while a directive's condition is evaluated).
  bool reportLexErrors = true;
  // True while a false branch of a conditional is skipped: no lexical error is reported
  // and a string ends at the end of its line.
  bool skippingText = false;
  // Number-one insertion: 2 = the number one comes next, 1 = then the saved token.
  int pendingInsert = 0;
  HashTable* reservedWords;
  uint32_t wordHash = 0;  // of the last word collected, folded as the reserved-word table hashes
  // Called when a source file has been opened, with its number and the position of the name
  // that included it (file -1 for the main source): tools that trace a report in an included
  // file back to its #include line set it. A compiler run leaves it empty.
  std::function<void(int fileNumber, int file, int line, int column)> onSourceOpened;

  Source(Diag& diag, Files& files);
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source();
};

// ---- Source reader ----------------------------------------------------------------

// Opens a source file and makes it current. With a position (file >= 0) an open failure
// is reported there, otherwise at file level. Returns the slot or -1.
int openSource(Source& src, const std::string& name, int file = -1, int line = -1, int column = -1);
void nextCharSlow(Source& src);
// Advances to the next character: in the common case a bounds check and a byte fetch.
inline void nextChar(Source& src) {
  ReaderState* r = src.reader;
  if (r->position <= r->count) {
    r->currentChar = r->buffer[r->position++];
    ++r->column;
  } else {
    nextCharSlow(src);
  }
}
inline int currentChar(const Source& src) { return src.reader->currentChar; }
inline bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
int endOfLine(Source& src);
int skipEndOfLine(Source& src);
// Copies the rest of the current line (at most maxChars characters; a longer line goes
// on in the next call) and consumes its line end.
std::string readRestOfLine(Source& src, size_t maxChars);
// Skips the current character and returns the rest of the line (at most 1024 characters
// kept; the line end is not consumed). The end of the main source does not stop it.
std::string readRawLine(Source& src);
const std::string& sourceFileName(const Source& src, int fileNumber);
int sourceFileCount(const Source& src);
// True while a source file is open (the include stack is not empty).
bool sourceOpen(const Source& src);
// The debugger record of the file being read (counted from 1; 0 before the first).
inline int32_t currentDebugFile(const Source& src) { return src.currentFileRecord; }

// ---- Lexer -------------------------------------------------------------------------

// The current token's text as a string.
inline std::string tokenText(const Source& src) { return std::string(src.tok.text, size_t(src.tok.length)); }

// "defined" is a reserved word (KW_DEFINED) only between these two calls.
void addDefinedKeyword(Source& src);
void removeDefinedKeyword(Source& src);
// The text of a reserved word's code, or null.
const char* keywordText(int code);

// Reads the next token into tok and returns its code.
int nextToken(Source& src);
// With the current token TK_KEY, TK_LT or TK_LE: reads the key name up to the closing ">"
// into the token text and makes the token TK_KEY.
void readKeyText(Source& src);
// Saves the current token; the next two nextToken calls deliver the number 1, then it.
void insertNumberOne(Source& src);
// Collects letters, digits and "_" from the current character into the token text as a
// TK_IDENT; characters after the first `limit` are consumed and dropped.
void collectWord(Source& src, int limit);
// The `$` construct: skips the current character and puts the rest of the line (at most
// RAW_LINE_MAX_CHARS characters) into the token text, with its length.
void readRawLineIntoToken(Source& src);

// The first character whose class delivers a one-character token code (for messages that
// name an expected token).
char tokenCharacter(int code);

// Fixed reporters at the current token.
void reportSyntaxError(Source& src);       // 346, 326 or "syntax error", by the kind of the token
void reportInvalidCharacter(Source& src);  // 346, fatal
void reportUnexpectedEof(Source& src);     // 326, fatal
void reportUnknownKeyword(Source& src);    // 203 with the token text
// 326 "Unexpected end of file in <what> started at (line,column)", reported at the
// reader's current line and column in the current token's file.
void reportEofInside(Source& src, const char* what, int line, int column);
