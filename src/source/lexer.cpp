// The lexer: one class lookup per character, one handler per class, reserved words
// through the hash table and _NAME_ constants through the vocabulary.
#include <array>
#include <cstring>
#include <iterator>

#include "diag/diag.h"
#include "source/source.h"
#include "source/hash.h"
#include "vocabulary/vocabulary.h"

Token tok;
Token savedTok;
bool reportLexErrors = true;
bool skippingText = false;
int pendingInsert = 0;

namespace {

// ---- Reserved words ----------------------------------------------------------------

struct ReservedWord {
  const char* text;
  int32_t code;
};

// By length, then alphabetically; the table is filled in this order.
// clang-format off
constexpr ReservedWord RESERVED_WORDS[] = {
    {"by",        KW_BY},
    {"do",        KW_DO},
    {"if",        KW_IF},
    {"in",        KW_IN},
    {"or",        KW_OR},
    {"abs",       KW_ABS},
    {"and",       KW_AND},
    {"asc",       KW_ASC},
    {"chr",       KW_CHR},
    {"dll",       KW_DLL},
    {"end",       KW_END},
    {"for",       KW_FOR},
    {"iif",       KW_IIF},
    {"max",       KW_MAX},
    {"min",       KW_MIN},
    {"mod",       KW_MOD},
    {"not",       KW_NOT},
    {"shl",       KW_SHL},
    {"shr",       KW_SHR},
    {"str",       KW_STR},
    {"var",       KW_VAR},
    {"case",      KW_CASE},
    {"else",      KW_ELSE},
    {"goto",      KW_GOTO},
    {"halt",      KW_HALT},
    {"loop",      KW_LOOP},
    {"menu",      KW_MENU},
    {"proc",      KW_PROC},
    {"when",      KW_WHEN},
    {"break",     KW_BREAK},
    {"color",     KW_COLOR},
    {"enddo",     KW_ENDDO},
    {"endif",     KW_ENDIF},
    {"until",     KW_UNTIL},
    {"while",     KW_WHILE},
    {"binary",    KW_BINARY},
    {"cfgint",    KW_CFGINT},
    {"cfgstr",    KW_CFGSTR},
    {"chrset",    KW_CHRSET},
    {"cmdmap",    KW_CMDMAP},
    {"config",    KW_CONFIG},
    {"elseif",    KW_ELSEIF},
    {"endfor",    KW_ENDFOR},
    {"keydef",    KW_KEYDEF},
    {"length",    KW_LENGTH},
    {"public",    KW_PUBLIC},
    {"repeat",    KW_REPEAT},
    {"return",    KW_RETURN},
    {"sizeof",    KW_SIZEOF},
    {"string",    KW_STRING},
    {"tabset",    KW_TABSET},
    {"datadef",   KW_DATADEF},
    {"endcase",   KW_ENDCASE},
    {"endloop",   KW_ENDLOOP},
    {"forward",   KW_FORWARD},
    {"helpdef",   KW_HELPDEF},
    {"integer",   KW_INTEGER},
    {"keyname",   KW_KEYNAME},
    {"menubar",   KW_MENUBAR},
    {"constant",  KW_CONSTANT},
    {"continue",  KW_CONTINUE},
    {"endwhile",  KW_ENDWHILE},
    {"register",  KW_REGISTER},
    {"endconfig", KW_ENDCONFIG},
    {"otherwise", KW_OTHERWISE},
    {"protected", KW_PROTECTED},
};
// clang-format on
static_assert(std::size(RESERVED_WORDS) == RESERVED_WORD_COUNT);

constexpr bool isOperatorWord(int32_t code) { return code < KW_BY; }

// The words that are no operators are numbered from KW_BY upward in list order, and the
// list runs by length, then alphabetically.
constexpr bool reservedWordsInOrder() {
  int32_t expected = KW_BY;
  for (size_t i = 0; i < std::size(RESERVED_WORDS); ++i) {
    if (!isOperatorWord(RESERVED_WORDS[i].code) && RESERVED_WORDS[i].code != expected++) return false;
    if (i == 0) continue;
    std::string_view before = RESERVED_WORDS[i - 1].text, word = RESERVED_WORDS[i].text;
    if (before.size() > word.size() || (before.size() == word.size() && before >= word)) return false;
  }
  return expected == KW_PROTECTED + 1;
}
static_assert(reservedWordsInOrder());

constexpr const char* DEFINED_WORD = "defined";

HashTable* reservedWords = nullptr;

// ---- Character classes -------------------------------------------------------------

enum CharClass : uint8_t {
  CC_AMP,        // 0
  CC_EQUALS,     // 1
  CC_INVALID,    // 2
  CC_CARET,      // 3
  CC_COMMA,      // 4
  CC_DIGIT,      // 5
  CC_HASH,       // 6
  CC_DOLLAR,     // 7
  CC_DOT,        // 8
  CC_GREATER,    // 9
  CC_LETTER,     // 10: letters and "_"
  CC_COLON,      // 11
  CC_LBRACKET,   // 12
  CC_LPAREN,     // 13
  CC_LESS,       // 14
  CC_MINUS,      // 15
  CC_PLUS,       // 16
  CC_QUOTE,      // 17: both quote characters
  CC_RBRACKET,   // 18
  CC_RPAREN,     // 19
  CC_SEMICOLON,  // 20
  CC_BLANK,      // 21: tab, form feed, character 26, space
  CC_TILDE,      // 22
  CC_BAR,        // 23
  CC_STAR,       // 24
  CC_SLASH,      // 25
  CC_END,        // 26: the end of source
  CC_LINE_END,   // 27: line feed and carriage return
  CC_COUNT
};

// Token codes of the classes whose tokens are never delivered.
constexpr int32_t TK_CLASS_INVALID = 97;
constexpr int32_t TK_CLASS_LINE_END = 103;
constexpr int32_t TK_CLASS_BLANK = 104;

constexpr int CHAR_CODES = END_OF_SOURCE + 1;  // 0..255 and the end of source

constexpr std::array<uint8_t, CHAR_CODES> makeCharClasses() {
  std::array<uint8_t, CHAR_CODES> t{};
  for (uint8_t& c : t) c = CC_INVALID;
  for (int c = '0'; c <= '9'; ++c) t[c] = CC_DIGIT;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = CC_LETTER;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = CC_LETTER;
  t['_'] = CC_LETTER;
  t['&'] = CC_AMP;
  t['='] = CC_EQUALS;
  t['^'] = CC_CARET;
  t[','] = CC_COMMA;
  t['#'] = CC_HASH;
  t['$'] = CC_DOLLAR;
  t['.'] = CC_DOT;
  t['>'] = CC_GREATER;
  t[':'] = CC_COLON;
  t['['] = CC_LBRACKET;
  t['('] = CC_LPAREN;
  t['<'] = CC_LESS;
  t['-'] = CC_MINUS;
  t['+'] = CC_PLUS;
  t['"'] = CC_QUOTE;
  t['\''] = CC_QUOTE;
  t[']'] = CC_RBRACKET;
  t[')'] = CC_RPAREN;
  t[';'] = CC_SEMICOLON;
  t['\t'] = CC_BLANK;
  t['\f'] = CC_BLANK;
  t[26] = CC_BLANK;
  t[' '] = CC_BLANK;
  t['~'] = CC_TILDE;
  t['|'] = CC_BAR;
  t['*'] = CC_STAR;
  t['/'] = CC_SLASH;
  t[END_OF_SOURCE] = CC_END;
  t['\n'] = CC_LINE_END;
  t['\r'] = CC_LINE_END;
  return t;
}
constexpr std::array<uint8_t, CHAR_CODES> CHAR_CLASS = makeCharClasses();

inline int charClass(int c) { return CHAR_CLASS[c]; }
inline bool isWordChar(int c) { return charClass(c) == CC_LETTER || charClass(c) == CC_DIGIT; }

// ---- Handlers ----------------------------------------------------------------------

// A handler reads one token starting at the current character. It returns false when it
// only skipped something (blanks, a line end, a comment) and the lexer must go on.
using Handler = bool (*)(int32_t code);

// The current character as a one-character token.
void startSingle(int32_t code) {
  tok.text[0] = char(currentChar());
  tok.text[1] = 0;
  tok.length = 1;
  tok.code = code;
  tok.value = 0;
}

// The next character of the current block, or -1 at the end of the block.
int peekInBlock() {
  const ReaderState* r = reader;
  return r->position <= r->count ? r->buffer[r->position] : -1;
}

bool oneCharacter(int32_t code) {
  startSingle(code);
  nextChar();
  return true;
}

// One character, or a two-character token when `second` follows.
bool pairOr(int32_t code, int second, int32_t pairCode) {
  startSingle(code);
  nextChar();
  if (currentChar() == second) {
    tok.code = pairCode;
    nextChar();
  }
  return true;
}

bool equals(int32_t code) { return pairOr(code, '=', TK_EQEQ); }
bool dot(int32_t code) { return pairOr(code, '.', TK_DOTDOT); }
bool greater(int32_t code) { return pairOr(code, '=', TK_GE); }
bool plus(int32_t code) { return pairOr(code, '=', TK_PLUSEQ); }
bool minus(int32_t code) { return pairOr(code, '=', TK_MINUSEQ); }

// "<": not equal, the start of a key literal at the start of a line, or less (or equal).
// "<>>" at the start of a line is the key ">", elsewhere not equal and greater.
bool less(int32_t code) {
  startSingle(code);
  nextChar();
  int c = currentChar();
  if (c == '>' && peekInBlock() != '>') {
    tok.code = TK_NE;
    nextChar();
  } else if (reader->atLineStart) {
    tok.code = TK_KEY;
  } else if (c == '=') {
    tok.code = TK_LE;
    nextChar();
  } else if (c == '>') {
    tok.code = TK_NE;
    nextChar();
  }
  return true;
}

// An invalid character is reported where it stands (the report ends the run); without a
// report it is consumed and delivered.
bool invalid(int32_t) {
  startSingle(TK_INVALID);
  if (reportLexErrors && !skippingText) {
    reportInvalidCharacter();
    return true;
  }
  nextChar();
  return true;
}

bool word(int32_t) {
  collectWord(IDENT_MAX_CHARS);
  std::string_view text(tok.text, size_t(tok.length));
  if (text.front() == '_' && text.back() == '_') {
    int32_t value = 0;
    if (!findPredefinedConstant(text, value) && reportLexErrors && !skippingText) reportUnknownKeyword();
    tok.code = TK_NUMBER;
    tok.value = value;
    tok.length = 0;
    return true;
  }
  int32_t code = hashLookupInt(reservedWords, text);
  tok.code = code ? code : TK_IDENT;
  return true;
}

bool number(int32_t) {
  collectWord(NUMBER_MAX_CHARS);
  int consumed = 0;
  tok.value = parseNumber(std::string_view(tok.text, size_t(tok.length)), 0, 0, &consumed);
  tok.code = TK_NUMBER;
  if (consumed != tok.length && !skippingText) reportAtToken(diag, DIAG_INVALID_NUMBER);
  tok.length = 0;
  return true;
}

// A string ends at its own quote character; there is no escape. At a line end or after
// STRING_MAX_CHARS + 1 characters it is not terminated; while text is skipped it ends
// silently at the line end instead.
bool string(int32_t) {
  int quote = currentChar();
  nextChar();
  int stored = 0;
  while (currentChar() != quote) {
    int c = currentChar();
    if (c == END_OF_SOURCE) {
      nextChar();  // past the end of the main source: "#include error" ends the run
      break;
    }
    if (stored <= STRING_MAX_CHARS) tok.text[stored++] = char(c);
    nextChar();
    bool lineEnd = isLineEnd(currentChar());
    if (lineEnd || stored > STRING_MAX_CHARS) {
      if (!skippingText) {
        reportAtToken(diag, DIAG_STRING_NOT_TERMINATED);
        break;
      }
      if (lineEnd) break;
    }
  }
  tok.text[stored] = 0;
  tok.length = stored;
  tok.code = TK_STRING;
  tok.value = 0;
  if (currentChar() == quote) nextChar();
  return true;
}

// Skips a block comment after its "/*"; comments do not nest.
void skipBlockComment() {
  int line = reader->line, column = reader->column;  // of the "*"
  nextChar();
  for (;;) {
    int c = currentChar();
    if (c == '*') {
      nextChar();
      if (currentChar() == '/') {
        nextChar();
        return;
      }
    } else if (isLineEnd(c)) {
      skipEndOfLine();
    } else if (c == END_OF_SOURCE) {
      reportEofInside("comment", line, column);
      return;
    } else {
      nextChar();
    }
  }
}

bool slash(int32_t code) {
  startSingle(code);
  nextChar();
  int c = currentChar();
  if (c == '*') {
    skipBlockComment();
    return false;
  }
  if (c == '/') {
    for (c = currentChar(); !isLineEnd(c) && c != END_OF_SOURCE; c = currentChar()) nextChar();
    skipEndOfLine();
    return false;
  }
  return true;
}

bool blank(int32_t) {
  nextChar();
  return false;
}

bool lineEnd(int32_t) {
  endOfLine();
  return false;
}

bool end(int32_t code) {
  tok.text[0] = 0;
  tok.length = 0;
  tok.code = code;
  tok.value = 0;
  return true;
}

struct ClassRow {
  int32_t code;  // the token code of a one-character token of this class
  Handler handler;
};

// clang-format off
constexpr ClassRow CLASS_ROWS[] = {
    {TK_AMP,            oneCharacter},  // CC_AMP
    {TK_EQUAL,          equals},        // CC_EQUALS
    {TK_CLASS_INVALID,  invalid},       // CC_INVALID
    {TK_CARET,          oneCharacter},  // CC_CARET
    {TK_COMMA,          oneCharacter},  // CC_COMMA
    {TK_NUMBER,         number},        // CC_DIGIT
    {TK_HASH,           oneCharacter},  // CC_HASH
    {TK_DOLLAR,         oneCharacter},  // CC_DOLLAR
    {TK_DOT,            dot},           // CC_DOT
    {TK_GT,             greater},       // CC_GREATER
    {TK_IDENT,          word},          // CC_LETTER
    {TK_COLON,          oneCharacter},  // CC_COLON
    {TK_LBRACKET,       oneCharacter},  // CC_LBRACKET
    {TK_LPAREN,         oneCharacter},  // CC_LPAREN
    {TK_LT,             less},          // CC_LESS
    {TK_MINUS,          minus},         // CC_MINUS
    {TK_PLUS,           plus},          // CC_PLUS
    {TK_STRING,         string},        // CC_QUOTE
    {TK_RBRACKET,       oneCharacter},  // CC_RBRACKET
    {TK_RPAREN,         oneCharacter},  // CC_RPAREN
    {TK_SEMICOLON,      oneCharacter},  // CC_SEMICOLON
    {TK_CLASS_BLANK,    blank},         // CC_BLANK
    {TK_TILDE,          oneCharacter},  // CC_TILDE
    {TK_BAR,            oneCharacter},  // CC_BAR
    {TK_STAR,           oneCharacter},  // CC_STAR
    {TK_SLASH,          slash},         // CC_SLASH
    {TK_EOF,            end},           // CC_END
    {TK_CLASS_LINE_END, lineEnd},       // CC_LINE_END
};
// clang-format on
static_assert(std::size(CLASS_ROWS) == CC_COUNT);

void tokenPosition(int& file, int& line, int& column) {
  file = tok.startFile;
  line = tok.startLine;
  column = tok.startColumn;
}

}  // namespace

// ---- Reserved-word table -------------------------------------------------------------

void createReservedWords() {
  diag.tokenPosition = tokenPosition;
  if (reservedWords) return;
  reservedWords = hashCreate(HASH_CASE_INSENSITIVE);
  for (const ReservedWord& w : RESERVED_WORDS)
    hashInsert(reservedWords, hashOwned(w.text), hashInteger(w.code));
}

const HashTable* reservedWordTable() { return reservedWords; }

void addDefinedKeyword() { hashInsert(reservedWords, hashOwned(DEFINED_WORD), hashInteger(KW_DEFINED)); }

void removeDefinedKeyword() { hashRemove(reservedWords, HASH_OWNED, DEFINED_WORD); }

const char* keywordText(int code) {
  if (code == KW_DEFINED) return DEFINED_WORD;
  for (const ReservedWord& w : RESERVED_WORDS)
    if (w.code == code) return w.text;
  return nullptr;
}

// ---- Tokens --------------------------------------------------------------------------

int nextToken() {
  if (pendingInsert == 2) {
    tok.text[0] = '1';
    tok.text[1] = 0;
    tok.length = 0;
    tok.code = TK_NUMBER;
    tok.value = 1;
    pendingInsert = 1;
  } else if (pendingInsert == 1) {
    tok = savedTok;
    pendingInsert = 0;
  } else {
    for (;;) {
      const ReaderState* r = reader;
      tok.startFile = r->fileNumber;
      tok.startLine = r->line;
      tok.startColumn = r->column;
      tok.startDebugFile = currentDebugFile();
      const ClassRow& row = CLASS_ROWS[charClass(r->currentChar)];
      if (row.handler(row.code)) break;
    }
  }
  reader->atLineStart = false;
  return tok.code;
}

void collectWord(int limit) {
  int stored = 0;
  for (int c = currentChar(); isWordChar(c); c = currentChar()) {
    if (stored < limit) tok.text[stored++] = char(c);
    nextChar();
  }
  tok.text[stored] = 0;
  tok.length = stored;
  tok.code = TK_IDENT;
  tok.value = 0;
}

void readKeyText() {
  int stored = 0;
  if (tok.code == TK_LE) tok.text[stored++] = '=';
  for (;;) {
    int c = currentChar();
    if (c == '>' && stored > 0) break;
    if (c == END_OF_SOURCE) {
      nextChar();  // past the end of the main source: "#include error" ends the run
      break;
    }
    tok.text[stored++] = char(c);
    nextChar();
    if (stored == KEY_TEXT_LIMIT || isLineEnd(currentChar())) {
      reportAtToken(diag, DIAG_KEY_NOT_CLOSED);
      break;
    }
  }
  tok.text[stored] = 0;
  tok.length = stored;
  tok.code = TK_KEY;
  tok.value = 0;
  nextChar();
}

void insertNumberOne() {
  savedTok = tok;
  pendingInsert = 2;
}

void readRawLineIntoToken() {
  std::string line = readRawLine();
  size_t length = line.size() < size_t(RAW_LINE_MAX_CHARS) ? line.size() : size_t(RAW_LINE_MAX_CHARS);
  std::memcpy(tok.text, line.data(), length);
  tok.text[length] = 0;
  tok.length = int32_t(length);
}

// ---- Reports at the current token -----------------------------------------------------

void reportSyntaxError() {
  if (tok.code == TK_INVALID) {
    reportInvalidCharacter();
  } else if (tok.code == TK_EOF) {
    reportUnexpectedEof();
  } else {
    reportAtToken(diag, DIAG_SYNTAX_ERROR);
  }
}

void reportInvalidCharacter() {
  reportAtToken(diag, DIAG_INVALID_CHARACTER, {tok.text, int(static_cast<unsigned char>(tok.text[0]))});
}

void reportUnexpectedEof() { reportAtToken(diag, DIAG_UNEXPECTED_EOF); }

char tokenCharacter(int code) {
  for (int c = 0; c < END_OF_SOURCE; ++c)
    if (CLASS_ROWS[charClass(c)].code == code) return char(c);
  return '?';
}

void reportUnknownKeyword() { reportAtToken(diag, DIAG_UNKNOWN_KEYWORD, {tok.text}); }

void reportEofInside(const char* what, int line, int column) {
  reportAt(diag, DIAG_EOF_INSIDE, tok.startFile, reader->line, reader->column, {what, line, column});
}
