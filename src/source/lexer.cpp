// The lexer: one class lookup per character, one handler per class, reserved words
// through the hash table and _NAME_ constants through the vocabulary.
#include <array>
#include <cstring>
#include <iterator>

#include "diag/diag.h"
#include "files/files.h"
#include "source/hash.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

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
using Handler = bool (*)(Source& src, int32_t code);

// The current character as a one-character token.
void startSingle(Source& src, int32_t code) {
  src.tok.text[0] = char(currentChar(src));
  src.tok.text[1] = 0;
  src.tok.length = 1;
  src.tok.code = code;
  src.tok.value = 0;
}

// The next character of the current block, or -1 at the end of the block.
int peekInBlock(Source& src) {
  const ReaderState* r = src.reader;
  return r->position <= r->count ? r->buffer[r->position] : -1;
}

bool oneCharacter(Source& src, int32_t code) {
  startSingle(src, code);
  nextChar(src);
  return true;
}

// One character, or a two-character token when `second` follows.
bool pairOr(Source& src, int32_t code, int second, int32_t pairCode) {
  startSingle(src, code);
  nextChar(src);
  if (currentChar(src) == second) {
    src.tok.code = pairCode;
    nextChar(src);
  }
  return true;
}

bool equals(Source& src, int32_t code) { return pairOr(src, code, '=', TK_EQEQ); }
bool dot(Source& src, int32_t code) { return pairOr(src, code, '.', TK_DOTDOT); }
bool greater(Source& src, int32_t code) { return pairOr(src, code, '=', TK_GE); }
bool plus(Source& src, int32_t code) { return pairOr(src, code, '=', TK_PLUSEQ); }
bool minus(Source& src, int32_t code) { return pairOr(src, code, '=', TK_MINUSEQ); }

// "<": not equal, the start of a key literal at the start of a line, or less (or equal).
// "<>>" at the start of a line is the key ">", elsewhere not equal and greater.
bool less(Source& src, int32_t code) {
  startSingle(src, code);
  nextChar(src);
  int c = currentChar(src);
  if (c == '>' && peekInBlock(src) != '>') {
    src.tok.code = TK_NE;
    nextChar(src);
  } else if (src.reader->atLineStart) {
    src.tok.code = TK_KEY;
  } else if (c == '=') {
    src.tok.code = TK_LE;
    nextChar(src);
  } else if (c == '>') {
    src.tok.code = TK_NE;
    nextChar(src);
  }
  return true;
}

// An invalid character is reported where it stands (the report ends the run); without a
// report it is consumed and delivered.
bool invalid(Source& src, int32_t) {
  startSingle(src, TK_INVALID);
  if (src.reportLexErrors && !src.skippingText) {
    reportInvalidCharacter(src);
    return true;
  }
  nextChar(src);
  return true;
}

bool word(Source& src, int32_t) {
  collectWord(src, IDENT_MAX_CHARS);
  std::string_view text(src.tok.text, size_t(src.tok.length));
  if (text.front() == '_' && text.back() == '_') {
    int32_t value = 0;
    if (!findPredefinedConstant(text, value) && src.reportLexErrors && !src.skippingText)
      reportUnknownKeyword(src);
    src.tok.code = TK_NUMBER;
    src.tok.value = value;
    src.tok.length = 0;
    return true;
  }
  int32_t code = hashLookupIntHashed(src.reservedWords, text, src.wordHash);
  src.tok.code = code ? code : TK_IDENT;
  return true;
}

bool number(Source& src, int32_t) {
  collectWord(src, NUMBER_MAX_CHARS);
  int consumed = 0;
  src.tok.value = parseNumber(std::string_view(src.tok.text, size_t(src.tok.length)), 0, 0, &consumed);
  src.tok.code = TK_NUMBER;
  if (consumed != src.tok.length && !src.skippingText) reportAtToken(src.diag, DIAG_INVALID_NUMBER);
  src.tok.length = 0;
  return true;
}

// A string ends at its own quote character; there is no escape. At a line end or after
// STRING_MAX_CHARS + 1 characters it is not terminated; while text is skipped it ends
// silently at the line end instead.
bool string(Source& src, int32_t) {
  int quote = currentChar(src);
  nextChar(src);
  int stored = 0;
  while (currentChar(src) != quote) {
    int c = currentChar(src);
    if (c == END_OF_SOURCE) {
      nextChar(src);  // past the end of the main source: "#include error" ends the run
      break;
    }
    if (stored <= STRING_MAX_CHARS) src.tok.text[stored++] = char(c);
    nextChar(src);
    bool lineEnd = isLineEnd(currentChar(src));
    if (lineEnd || stored > STRING_MAX_CHARS) {
      if (!src.skippingText) {
        reportAtToken(src.diag, DIAG_STRING_NOT_TERMINATED);
        break;
      }
      if (lineEnd) break;
    }
  }
  src.tok.text[stored] = 0;
  src.tok.length = stored;
  src.tok.code = TK_STRING;
  src.tok.value = 0;
  if (currentChar(src) == quote) nextChar(src);
  return true;
}

// Skips a block comment after its "/*"; comments do not nest.
void skipBlockComment(Source& src) {
  int line = src.reader->line, column = src.reader->column;  // of the "*"
  nextChar(src);
  for (;;) {
    int c = currentChar(src);
    if (c == '*') {
      nextChar(src);
      if (currentChar(src) == '/') {
        nextChar(src);
        return;
      }
    } else if (isLineEnd(c)) {
      skipEndOfLine(src);
    } else if (c == END_OF_SOURCE) {
      reportEofInside(src, "comment", line, column);
      return;
    } else {
      nextChar(src);
    }
  }
}

bool slash(Source& src, int32_t code) {
  startSingle(src, code);
  nextChar(src);
  int c = currentChar(src);
  if (c == '*') {
    skipBlockComment(src);
    return false;
  }
  if (c == '/') {
    for (c = currentChar(src); !isLineEnd(c) && c != END_OF_SOURCE; c = currentChar(src)) nextChar(src);
    skipEndOfLine(src);
    return false;
  }
  return true;
}

bool blank(Source& src, int32_t) {
  nextChar(src);
  return false;
}

bool lineEnd(Source& src, int32_t) {
  endOfLine(src);
  return false;
}

bool end(Source& src, int32_t code) {
  src.tok.text[0] = 0;
  src.tok.length = 0;
  src.tok.code = code;
  src.tok.value = 0;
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

}  // namespace

// ---- Reserved-word table -------------------------------------------------------------

// The reserved words go into the table once per run; reports find the position of the
// current token through the diagnostics.
Source::Source(Diag& diag, Files& files)
    : diag(diag), files(files), reader(&ended), reservedWords(hashCreate(HASH_CASE_INSENSITIVE)) {
  for (const ReservedWord& w : RESERVED_WORDS)
    hashInsert(reservedWords, hashOwned(w.text), hashInteger(w.code));
  diag.tokenPosition = [this](int& file, int& line, int& column) {
    file = tok.startFile;
    line = tok.startLine;
    column = tok.startColumn;
  };
}

Source::~Source() { hashDestroy(reservedWords); }

void addDefinedKeyword(Source& src) {
  hashInsert(src.reservedWords, hashOwned(DEFINED_WORD), hashInteger(KW_DEFINED));
}

void removeDefinedKeyword(Source& src) { hashRemove(src.reservedWords, HASH_OWNED, DEFINED_WORD); }

const char* keywordText(int code) {
  if (code == KW_DEFINED) return DEFINED_WORD;
  for (const ReservedWord& w : RESERVED_WORDS)
    if (w.code == code) return w.text;
  return nullptr;
}

// ---- Tokens --------------------------------------------------------------------------

int nextToken(Source& src) {
  if (src.pendingInsert == 2) {
    src.tok.text[0] = '1';
    src.tok.text[1] = 0;
    src.tok.length = 0;
    src.tok.code = TK_NUMBER;
    src.tok.value = 1;
    src.pendingInsert = 1;
  } else if (src.pendingInsert == 1) {
    src.tok = src.savedTok;
    src.pendingInsert = 0;
  } else {
    for (;;) {
      const ReaderState* r = src.reader;
      src.tok.startFile = r->fileNumber;
      src.tok.startLine = r->line;
      src.tok.startColumn = r->column;
      src.tok.startDebugFile = currentDebugFile(src);
      const ClassRow& row = CLASS_ROWS[charClass(r->currentChar)];
      if (row.handler(src, row.code)) break;
    }
  }
  src.reader->atLineStart = false;
  return src.tok.code;
}

void collectWord(Source& src, int limit) {
  int stored = 0;
  uint32_t hash = HASH_SEED;
  for (int c = currentChar(src); isWordChar(c); c = currentChar(src)) {
    if (stored < limit) {
      src.tok.text[stored++] = char(c);
      hash = hashStep(hash, hashFoldCase(uint8_t(c)));
    }
    nextChar(src);
  }
  src.wordHash = hash;
  src.tok.text[stored] = 0;
  src.tok.length = stored;
  src.tok.code = TK_IDENT;
  src.tok.value = 0;
}

void readKeyText(Source& src) {
  int stored = 0;
  if (src.tok.code == TK_LE) src.tok.text[stored++] = '=';
  for (;;) {
    int c = currentChar(src);
    if (c == '>' && stored > 0) break;
    if (c == END_OF_SOURCE) {
      nextChar(src);  // past the end of the main source: "#include error" ends the run
      break;
    }
    src.tok.text[stored++] = char(c);
    nextChar(src);
    if (stored == KEY_TEXT_LIMIT || isLineEnd(currentChar(src))) {
      reportAtToken(src.diag, DIAG_KEY_NOT_CLOSED);
      break;
    }
  }
  src.tok.text[stored] = 0;
  src.tok.length = stored;
  src.tok.code = TK_KEY;
  src.tok.value = 0;
  nextChar(src);
}

void insertNumberOne(Source& src) {
  src.savedTok = src.tok;
  src.pendingInsert = 2;
}

void readRawLineIntoToken(Source& src) {
  std::string line = readRawLine(src);
  size_t length = line.size() < size_t(RAW_LINE_MAX_CHARS) ? line.size() : size_t(RAW_LINE_MAX_CHARS);
  std::memcpy(src.tok.text, line.data(), length);
  src.tok.text[length] = 0;
  src.tok.length = int32_t(length);
}

// ---- Reports at the current token -----------------------------------------------------

void reportSyntaxError(Source& src) {
  if (src.tok.code == TK_INVALID) {
    reportInvalidCharacter(src);
  } else if (src.tok.code == TK_EOF) {
    reportUnexpectedEof(src);
  } else {
    reportAtToken(src.diag, DIAG_SYNTAX_ERROR);
  }
}

void reportInvalidCharacter(Source& src) {
  reportAtToken(src.diag, DIAG_INVALID_CHARACTER,
                {src.tok.text, int(static_cast<unsigned char>(src.tok.text[0]))});
}

void reportUnexpectedEof(Source& src) { reportAtToken(src.diag, DIAG_UNEXPECTED_EOF); }

char tokenCharacter(int code) {
  for (int c = 0; c < END_OF_SOURCE; ++c)
    if (CLASS_ROWS[charClass(c)].code == code) return char(c);
  return '?';
}

void reportUnknownKeyword(Source& src) { reportAtToken(src.diag, DIAG_UNKNOWN_KEYWORD, {src.tok.text}); }

void reportEofInside(Source& src, const char* what, int line, int column) {
  reportAt(src.diag, DIAG_EOF_INSIDE, src.tok.startFile, src.reader->line, src.reader->column,
           {what, line, column});
}
