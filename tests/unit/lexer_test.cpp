// The lexer on small sources written to temporary files: token codes, texts, values and
// start positions, key literals, the number-one insertion and the lexical diagnostics.
#include <gtest/gtest.h>

#include "fixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "source/source.h"

namespace {

// Checks the lexer by reading short sources token by token and comparing what it leaves in the
// current token, tok(), with expected values. Tests of plain token streams go through lexAll,
// which opens the text and calls nextToken up to TK_EOF; codesOf and expectTokens compare the
// result. Key names, raw lines, directive words and inserted numbers depend on the current token,
// so those tests call nextToken themselves and then the function under test. Calls within a test
// share the source and the output, so error lines add up, and a half-read source is drained with
// nextChar before another is opened.
struct Expected {
  int code;
  std::string text;
  int32_t value;
  int line;
  int column;
};

std::string describe(const Token& t) {
  return "code " + std::to_string(t.code) + " text '" + t.text + "' value " + std::to_string(t.value) +
         " at (" + std::to_string(t.startLine) + "," + std::to_string(t.startColumn) + ")";
}

class Lexer : public RunTest {
 protected:
  void open(const std::string& text) { openSourceText(text); }

  // All tokens up to and including the end of source.
  std::vector<Token> lexAll(const std::string& text) {
    open(text);
    std::vector<Token> tokens;
    // The body runs before the test, so an empty source still gives one token, TK_EOF. The limit
    // of 100 ends the loop if the end of source never comes.
    do {
      nextToken(src());
      tokens.push_back(tok());
    } while (tok().code != TK_EOF && tokens.size() < 100);
    return tokens;
  }

  std::vector<int> codesOf(const std::string& text) {
    std::vector<int> codes;
    for (const Token& t : lexAll(text)) codes.push_back(t.code);
    return codes;
  }

  void expectTokens(const std::string& text, const std::vector<Expected>& expected) {
    std::vector<Token> tokens = lexAll(text);
    // The extra one is the final TK_EOF, which the expectations leave out. On a mismatch the
    // assertion leaves the helper, so tokens[i] below cannot run past the end.
    ASSERT_EQ(expected.size() + 1, tokens.size()) << "source: " << text;
    for (size_t i = 0; i < expected.size(); ++i) {
      const Expected& e = expected[i];
      const Token& t = tokens[i];
      bool same = t.code == e.code && t.text == e.text && t.value == e.value && t.startLine == e.line &&
                  t.startColumn == e.column;
      EXPECT_TRUE(same) << "source: " << text << "\ntoken " << i << ": " << describe(t);
    }
  }
};

TEST_F(Lexer, TokenCodes) {
  struct Case {
    const char* source;
    std::vector<int> codes;  // without the final TK_EOF
  };
  // The longer operator wins: x<>>y gives "<>" and then a single ">", and a..b.c gives one
  // TK_DOTDOT and later one TK_DOT. Keywords match in any case but only as whole words, so whilex
  // stays an identifier.
  const Case cases[] = {
      {"A <> B", {TK_IDENT, TK_NE, TK_IDENT}},
      {"<> B", {TK_NE, TK_IDENT}},  // not equal even at the start of a line
      {"x<>>y", {TK_IDENT, TK_NE, TK_GT, TK_IDENT}},
      {"x <= y >= z == w = v < u > t",
       {TK_IDENT, TK_LE, TK_IDENT, TK_GE, TK_IDENT, TK_EQEQ, TK_IDENT, TK_EQUAL, TK_IDENT, TK_LT, TK_IDENT,
        TK_GT, TK_IDENT}},
      {"a..b.c", {TK_IDENT, TK_DOTDOT, TK_IDENT, TK_DOT, TK_IDENT}},
      {"+= -= + - * / & ^ | ~",
       {TK_PLUSEQ, TK_MINUSEQ, TK_PLUS, TK_MINUS, TK_STAR, TK_SLASH, TK_AMP, TK_CARET, TK_BAR, TK_TILDE}},
      {", ; : ( ) [ ] # $",
       {TK_COMMA, TK_SEMICOLON, TK_COLON, TK_LPAREN, TK_RPAREN, TK_LBRACKET, TK_RBRACKET, TK_HASH,
        TK_DOLLAR}},
      {"WHILE While while whilex", {KW_WHILE, KW_WHILE, KW_WHILE, TK_IDENT}},
      {"not mod shr shl in and or", {KW_NOT, KW_MOD, KW_SHR, KW_SHL, KW_IN, KW_AND, KW_OR}},
      {"by proc EndWhile protected", {KW_BY, KW_PROC, KW_ENDWHILE, KW_PROTECTED}},
      {"defined", {TK_IDENT}},
      {"x\n<", {TK_IDENT, TK_KEY}},  // a key literal only as the first token of a line
      {"x <", {TK_IDENT, TK_LT}},
      {"  // only a comment", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> expected = c.codes;
    expected.push_back(TK_EOF);
    EXPECT_EQ(expected, codesOf(c.source)) << "source: " << c.source;
  }
}

TEST_F(Lexer, DefinedIsReservedOnlyOnRequest) {
  // Set before codesOf opens the text, so the added keyword has to survive the opening of a
  // source.
  addDefinedKeyword(src());
  std::vector<int> codes = codesOf("Defined(x)");
  removeDefinedKeyword(src());
  EXPECT_EQ((std::vector<int>{KW_DEFINED, TK_LPAREN, TK_IDENT, TK_RPAREN, TK_EOF}), codes);
  EXPECT_EQ((std::vector<int>{TK_IDENT, TK_EOF}), codesOf("defined"));
}

TEST_F(Lexer, TextsValuesAndPositions) {
  // The radix marks give 0x1F = 16 + 15 = 31, 0FFh = 255 and 101b = 4 + 1 = 5. A string starts at
  // its opening quote, here column 13, but its text has no quotes.
  expectTokens("abc 12 0x1F\t'str' 0FFh 101b", {{TK_IDENT, "abc", 0, 1, 1},
                                                {TK_NUMBER, "12", 12, 1, 5},
                                                {TK_NUMBER, "0x1F", 31, 1, 8},
                                                {TK_STRING, "str", 0, 1, 13},
                                                {TK_NUMBER, "0FFh", 255, 1, 19},
                                                {TK_NUMBER, "101b", 5, 1, 24}});
  // A carriage return with a line feed, a lone line feed and a lone carriage return each
  // end one line.
  expectTokens("a\r\nb\nc\rd\n\ne", {{TK_IDENT, "a", 0, 1, 1},
                                     {TK_IDENT, "b", 0, 2, 1},
                                     {TK_IDENT, "c", 0, 3, 1},
                                     {TK_IDENT, "d", 0, 4, 1},
                                     {TK_IDENT, "e", 0, 6, 1}});
  // Character 26 and form feed are blanks; a tab counts as one column.
  expectTokens("a\x1a\x0c\tb", {{TK_IDENT, "a", 0, 1, 1}, {TK_IDENT, "b", 0, 1, 5}});
  // Strings: no escapes, the other quote inside, adjacent strings are two tokens.
  expectTokens("'ab''cd' \"it's\" 'say \"hi\"' ''", {{TK_STRING, "ab", 0, 1, 1},
                                                     {TK_STRING, "cd", 0, 1, 5},
                                                     {TK_STRING, "it's", 0, 1, 10},
                                                     {TK_STRING, "say \"hi\"", 0, 1, 17},
                                                     {TK_STRING, "", 0, 1, 28}});
  // Comments do not nest: the first closer ends the comment.
  expectTokens("a /* x /* y\n */ b */ c // d */\ne", {{TK_IDENT, "a", 0, 1, 1},
                                                      {TK_IDENT, "b", 0, 2, 5},
                                                      {TK_STAR, "*", 0, 2, 7},
                                                      {TK_SLASH, "/", 0, 2, 8},
                                                      {TK_IDENT, "c", 0, 2, 10},
                                                      {TK_IDENT, "e", 0, 3, 1}});
  expectTokens("/**/x/*/ */y", {{TK_IDENT, "x", 0, 1, 5}, {TK_IDENT, "y", 0, 1, 12}});
  // Predefined constants are numbers that keep their text.
  expectTokens("_ON_ _Non_Inclusive_ _ateol_ _kv32_", {{TK_NUMBER, "_ON_", 1, 1, 1},
                                                       {TK_NUMBER, "_Non_Inclusive_", 2, 1, 6},
                                                       {TK_NUMBER, "_ateol_", -1, 1, 22},
                                                       {TK_NUMBER, "_kv32_", 1, 1, 30}});
  // Names that only begin or only end with "_" are identifiers.
  expectTokens("_on on_", {{TK_IDENT, "_on", 0, 1, 1}, {TK_IDENT, "on_", 0, 1, 5}});
}

TEST_F(Lexer, NumbersAndConstantsHaveLengthZero) {
  std::vector<Token> tokens = lexAll("42 _on_ x");
  // The text "42" is there all the same, so length must not be used to measure a number's text.
  EXPECT_EQ(0, tokens[0].length);
  EXPECT_EQ(0, tokens[1].length);
  EXPECT_EQ(1, tokens[2].length);
}

TEST_F(Lexer, IdentifierKeepsItsFirst64Characters) {
  std::string name(70, 'q');
  name[63] = 'L';  // the last character kept
  name[64] = 'X';  // the first one dropped
  // The six dropped characters are still consumed and do not form a second token: the name fills
  // columns 1 to 70, the blank is 71 and n stands in 72.
  expectTokens(name + " n", {{TK_IDENT, name.substr(0, 64), 0, 1, 1}, {TK_IDENT, "n", 0, 1, 72}});
  std::vector<Token> tokens = lexAll(name);
  EXPECT_EQ(64, tokens[0].length);
}

TEST_F(Lexer, NumberTextIsCutAt33Characters) {
  // The 32 zeros and the 1 fill the 33 places, so the value is 1 and not 159. All 35 digits are
  // consumed without a report, which puts x in column 37 after the blank.
  std::string digits = std::string(32, '0') + "15" + "9";  // the 34th and 35th characters are dropped
  std::vector<Token> tokens = lexAll(digits + " x");
  EXPECT_EQ(TK_NUMBER, tokens[0].code);
  EXPECT_EQ(1, tokens[0].value);
  EXPECT_EQ(TK_IDENT, tokens[1].code);
  EXPECT_EQ(37, tokens[1].startColumn);
  EXPECT_EQ("", output());
}

TEST_F(Lexer, KeyLiterals) {
  struct Case {
    const char* source;
    const char* keyText;  // after readKeyText
    int nextCode;         // the token after the key
  };
  // A ">" right after the opening "<" is the key's name when another ">" follows to close it. Once
  // the name has a character, the first ">" closes it, so "<a>>" is the key a and leaves a ">" for
  // the next token.
  const Case cases[] = {
      {"<Alt X> y", "Alt X", TK_IDENT}, {"<>>", ">", TK_EOF},  // the key ">"
      {"<>> =", ">", TK_EQUAL},         {"<<>", "<", TK_EOF}, {"<a>>", "a", TK_GT},
  };
  for (const Case& c : cases) {
    // Rows whose next token is not TK_EOF leave the source open; the nextChar loop at the end of
    // the body reads it out before the next row.
    open(c.source);
    ASSERT_EQ(TK_KEY, nextToken(src())) << c.source;
    readKeyText(src());
    EXPECT_EQ(TK_KEY, tok().code) << c.source;
    EXPECT_STREQ(c.keyText, tok().text) << c.source;
    EXPECT_EQ(int(std::string(c.keyText).size()), tok().length) << c.source;
    EXPECT_EQ(1, tok().startColumn) << c.source;
    EXPECT_EQ(c.nextCode, nextToken(src())) << c.source;
    while (sourceOpen(src())) nextChar(src());
  }
}

// After "<" or "<=" in the middle of a line the parser may ask for a key name.
TEST_F(Lexer, KeyTextAfterLessOrLessEqual) {
  open("k <Ctrl A> k <=Foo> end");
  nextToken(src());
  ASSERT_EQ(TK_LT, nextToken(src()));
  readKeyText(src());
  EXPECT_STREQ("Ctrl A", tok().text);
  EXPECT_EQ(TK_IDENT, nextToken(src()));
  ASSERT_EQ(TK_LE, nextToken(src()));
  // The "=" was already consumed as part of TK_LE, yet it belongs to the name: "=" and "Foo" make
  // the length 4.
  readKeyText(src());
  EXPECT_STREQ("=Foo", tok().text);
  EXPECT_EQ(4, tok().length);
  EXPECT_EQ(KW_END, nextToken(src()));
}

TEST_F(Lexer, KeyNameOf1023CharactersIsClosed) {
  open("<" + std::string(1023, 'k') + ">");
  nextToken(src());
  readKeyText(src());
  EXPECT_EQ(1023, tok().length);
  EXPECT_EQ(TK_EOF, nextToken(src()));
  EXPECT_EQ("", output());
}

TEST_F(Lexer, KeyNotClosed) {
  // A name fails at a line end or at its 1024th character, even if a ">" follows. nextToken only
  // recognizes the "<", so the error comes from readKeyText, and it is placed at the key's start.
  const std::string sources[] = {"<Alt X\nfoo>", "<" + std::string(1024, 'k') + ">"};
  for (const std::string& s : sources) {
    open(s);
    nextToken(src());
    EXPECT_THROW(readKeyText(src()), RunStopped);
    while (sourceOpen(src())) nextChar(src());
  }
  EXPECT_EQ(
      "Error   2331  (1,1)      Key not closed\n"
      "Error   2331  (1,1)      Key not closed\n",
      output());
}

TEST_F(Lexer, StringOf1023CharactersIsAccepted) {
  std::string text(1023, 's');
  std::vector<Token> tokens = lexAll("x '" + text + "' y");
  EXPECT_EQ(TK_STRING, tokens[1].code);
  EXPECT_EQ(text, tokens[1].text);
  EXPECT_EQ(1023, tokens[1].length);
  EXPECT_EQ(TK_IDENT, tokens[2].code);
  EXPECT_EQ("", output());
}

TEST_F(Lexer, StringNotTerminated) {
  // The first source has a closing quote but is one character over the 1023 that fit. In the other
  // two the quote comes after the line end, too late to close the string. All are reported at the
  // opening quote, column 3.
  const std::string sources[] = {
      "x '" + std::string(1024, 's') + "' y",  // 1024 characters
      "x 'abc\n'",                             // a line end
      "x \"abc\r\n\"",
  };
  for (const std::string& s : sources) {
    open(s);
    nextToken(src());
    EXPECT_THROW(nextToken(src()), RunStopped) << s.substr(0, 10);
    while (sourceOpen(src())) nextChar(src());
  }
  EXPECT_EQ(
      "Error   2330  (1,3)      String not terminated\n"
      "Error   2330  (1,3)      String not terminated\n"
      "Error   2330  (1,3)      String not terminated\n",
      output());
}

TEST_F(Lexer, InvalidCharacters) {
  open("a @");
  nextToken(src());
  EXPECT_THROW(nextToken(src()), RunStopped);
  EXPECT_EQ(TK_INVALID, tok().code);
  EXPECT_EQ('@', currentChar(src()));  // not consumed
  while (sourceOpen(src())) nextChar(src());
  // A byte above 0x7f has to be reported as unsigned, 0xe9, and not as a sign-extended negative
  // number.
  open("\xe9");
  EXPECT_THROW(nextToken(src()), RunStopped);
  while (sourceOpen(src())) nextChar(src());
  open("\x01");
  EXPECT_THROW(nextToken(src()), RunStopped);
  EXPECT_EQ(
      "Error   2346  (1,3)      Invalid character '@' (0x40)\n"
      "Error   2346  (1,1)      Invalid character '\xe9' (0xe9)\n"
      "Error   2346  (1,1)      Invalid character '\x01' (0x1)\n",
      output());
}

TEST_F(Lexer, UnknownConstantAndInvalidNumberAreErrorsThatContinue) {
  // A lone "_" both begins and ends with "_", so it is looked up as a constant and not taken as an
  // identifier. 1e5 keeps its whole text, but only the leading 1 counts for the value.
  expectTokens("_FOO_ 1e5 _ x", {{TK_NUMBER, "_FOO_", 0, 1, 1},
                                 {TK_NUMBER, "1e5", 1, 1, 7},
                                 {TK_NUMBER, "_", 0, 1, 11},
                                 {TK_IDENT, "x", 0, 1, 13}});
  EXPECT_EQ(
      "Error   2203  (1,1)      Unknown keyword '_FOO_'\n"
      "Error   2205  (1,7)      invalid number\n"
      "Error   2203  (1,11)     Unknown keyword '_'\n",
      output());
  EXPECT_EQ(3, diag().errorCount);
}

// Inside a condition invalid characters and unknown constants pass without a report; a
// bad number is still reported.
TEST_F(Lexer, WithoutLexicalReports) {
  // With the flag off, an invalid character is consumed and delivered as TK_INVALID, where
  // InvalidCharacters sees the run stop in front of it.
  src().reportLexErrors = false;
  expectTokens("@ \x80 _FOO_ 12x", {{TK_INVALID, "@", 0, 1, 1},
                                    {TK_INVALID, "\x80", 0, 1, 3},
                                    {TK_NUMBER, "_FOO_", 0, 1, 5},
                                    {TK_NUMBER, "12x", 12, 1, 11}});
  EXPECT_EQ("Error   2205  (1,11)     invalid number\n", output());
}

// Skipped text reports nothing, and a string ends at its line end.
TEST_F(Lexer, WhileSkippingText) {
  src().skippingText = true;
  // The last string has 1030 characters: its text keeps 1024, and the other six are consumed with
  // the closing quote, or they would appear as further tokens. Unlike in the test above, the bad
  // number is silent too.
  expectTokens("@ _FOO_ 1e5 'open\r\nx \"also open\ny '" + std::string(1030, 's') + "'",
               {{TK_INVALID, "@", 0, 1, 1},
                {TK_NUMBER, "_FOO_", 0, 1, 3},
                {TK_NUMBER, "1e5", 1, 1, 9},
                {TK_STRING, "open", 0, 1, 13},
                {TK_IDENT, "x", 0, 2, 1},
                {TK_STRING, "also open", 0, 2, 3},
                {TK_IDENT, "y", 0, 3, 1},
                {TK_STRING, std::string(1024, 's'), 0, 3, 3}});
  EXPECT_EQ("", output());
}

TEST_F(Lexer, CommentOpenAtTheEnd) {
  open("a\n  /* open");
  nextToken(src());
  EXPECT_THROW(nextToken(src()), RunStopped);
  EXPECT_EQ("Error   2326  (2,9)      Unexpected end of file in comment started at (2,4)\n", output());
}

TEST_F(Lexer, EndOfSourceIsDeliveredAgain) {
  open("x // last line without its end");
  EXPECT_EQ(TK_IDENT, nextToken(src()));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TK_EOF, nextToken(src()));
  EXPECT_EQ("", output());
}

TEST_F(Lexer, InsertNumberOne) {
  open("s[i] x");
  nextToken(src());
  nextToken(src());
  nextToken(src());
  ASSERT_EQ(TK_RBRACKET, nextToken(src()));
  // Called while "]" is the current token: the next call delivers the number 1, and the one after
  // it delivers "]" again with its own code, text and column 4, although tok().code is overwritten
  // in between.
  insertNumberOne(src());
  tok().code = TK_COLON;  // the caller turns s[i] into s[i:1]
  EXPECT_EQ(TK_NUMBER, nextToken(src()));
  EXPECT_EQ(1, tok().value);
  EXPECT_EQ(0, tok().length);
  EXPECT_EQ(TK_RBRACKET, nextToken(src()));
  EXPECT_STREQ("]", tok().text);
  EXPECT_EQ(4, tok().startColumn);
  EXPECT_EQ(TK_IDENT, nextToken(src()));
  EXPECT_STREQ("x", tok().text);
}

TEST_F(Lexer, DollarLine) {
  open("$ raw text, 'not a string'\nnext");
  EXPECT_EQ(TK_DOLLAR, nextToken(src()));
  // Must come directly after TK_DOLLAR, before nextToken splits the line into tokens. The blank
  // after "$" is not part of the text.
  readRawLineIntoToken(src());
  EXPECT_STREQ("raw text, 'not a string'", tok().text);
  EXPECT_EQ(24, tok().length);
  EXPECT_EQ(TK_IDENT, nextToken(src()));
  EXPECT_EQ(2, tok().startLine);
}

TEST_F(Lexer, DirectiveNameIsCollectedWithALimit) {
  open("#include_it 'x'");
  EXPECT_EQ(TK_HASH, nextToken(src()));
  // The limit cuts only the text. The rest of the word, "lude_it", is consumed, so the string is
  // the next token.
  collectWord(src(), 3);
  EXPECT_STREQ("inc", tok().text);
  EXPECT_EQ(3, tok().length);
  EXPECT_EQ(TK_IDENT, tok().code);
  EXPECT_EQ(TK_STRING, nextToken(src()));
}

TEST_F(Lexer, SyntaxErrorReportsByTokenKind) {
  // Reports are off so that "@" arrives as a token instead of stopping nextToken.
  // reportSyntaxError then chooses its message by the current token: an identifier, an invalid
  // character or the end of source.
  src().reportLexErrors = false;
  open("x\n  @");
  nextToken(src());
  EXPECT_THROW(reportSyntaxError(src()), RunStopped);
  nextToken(src());
  EXPECT_THROW(reportSyntaxError(src()), RunStopped);
  nextToken(src());
  EXPECT_THROW(reportSyntaxError(src()), RunStopped);
  EXPECT_EQ(
      "Error   2333  (1,1)      syntax error\n"
      "Error   2346  (2,3)      Invalid character '@' (0x40)\n"
      "Error   2326  (2,3)      Unexpected end-of-file\n",
      output());
}

TEST_F(Lexer, KeywordText) {
  EXPECT_STREQ("while", keywordText(KW_WHILE));
  EXPECT_STREQ("not", keywordText(KW_NOT));
  EXPECT_STREQ("protected", keywordText(KW_PROTECTED));
  // The text is found without addDefinedKeyword. Codes that are no keywords give a null pointer,
  // which callers must not print.
  EXPECT_STREQ("defined", keywordText(KW_DEFINED));
  EXPECT_EQ(nullptr, keywordText(TK_IDENT));
  EXPECT_EQ(nullptr, keywordText(27));
  EXPECT_EQ(nullptr, keywordText(TK_NUMBER));
}

}  // namespace
