// The words that end a statement list, by compile context: key assignments and command maps
// end theirs at words that the procedure bodies of the end-to-end tests cannot show.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

// Checks isStatementEnd() against a table of tokens crossed with the seven compile contexts. The
// one test scans no source text: for each pair it writes the token code and the context straight
// into the run's state, asks the parser, and compares the answer with the table. The context value
// doubles as the column index, so the constants listed here must be 0 to 6 and the table's columns
// must stand in that same order.
constexpr int ALL_CONTEXTS[] = {CTX_TOP, CTX_HELP_DATA, CTX_CONFIG, CTX_PROC, CTX_KEYS, CTX_MENU, CTX_CMDMAP};

// A row needs all seven answers: aggregate initialisation fills missing entries with false, so a
// short row would quietly claim that the word ends nothing in the last contexts.
struct EndCase {
  int token;
  const char* name;
  bool in[7];  // by compile context 0..6
};

// Columns: top, help/data, config, procedure, key assignment, menu, command map.
constexpr EndCase END_CASES[] = {
    {KW_DLL, "dll", {true, true, true, true, true, true, true}},
    {KW_ELSE, "else", {true, true, true, true, true, true, true}},
    {KW_WHEN, "when", {true, true, true, true, true, true, true}},
    {KW_ENDDO, "enddo", {true, true, true, true, true, true, true}},
    {KW_ENDIF, "endif", {true, true, true, true, true, true, true}},
    {KW_UNTIL, "until", {true, true, true, true, true, true, true}},
    {KW_BINARY, "binary", {true, true, true, true, true, true, true}},
    {KW_ELSEIF, "elseif", {true, true, true, true, true, true, true}},
    {KW_ENDFOR, "endfor", {true, true, true, true, true, true, true}},
    {KW_ENDCASE, "endcase", {true, true, true, true, true, true, true}},
    {KW_ENDLOOP, "endloop", {true, true, true, true, true, true, true}},
    {KW_ENDWHILE, "endwhile", {true, true, true, true, true, true, true}},
    {KW_OTHERWISE, "otherwise", {true, true, true, true, true, true, true}},
    {TK_RPAREN, ")", {true, true, true, true, true, true, true}},
    {TK_EOF, "end of source", {true, true, true, true, true, true, true}},
    {KW_END, "end", {false, false, false, true, true, false, true}},
    {TK_LBRACKET, "[", {false, false, false, false, false, false, true}},
    {KW_MENU, "menu", {false, false, false, false, true, false, false}},
    {KW_PROC, "proc", {false, false, false, false, true, false, false}},
    {KW_CONFIG, "config", {false, false, false, false, true, false, false}},
    {KW_KEYDEF, "keydef", {false, false, false, false, true, false, false}},
    {KW_PUBLIC, "public", {false, false, false, false, true, false, false}},
    {KW_STRING, "string", {false, false, false, false, true, false, false}},
    {KW_DATADEF, "datadef", {false, false, false, false, true, false, false}},
    {KW_FORWARD, "forward", {false, false, false, false, true, false, false}},
    {KW_HELPDEF, "helpdef", {false, false, false, false, true, false, false}},
    {KW_INTEGER, "integer", {false, false, false, false, true, false, false}},
    {KW_MENUBAR, "menubar", {false, false, false, false, true, false, false}},
    {KW_CONSTANT, "constant", {false, false, false, false, true, false, false}},
    {KW_PROTECTED, "protected", {false, false, false, false, true, false, false}},
    {TK_KEY, "key at a line start", {false, false, false, false, true, false, false}},
    {KW_CMDMAP, "cmdmap", {false, false, false, false, false, false, false}},
    {KW_REGISTER, "register", {false, false, false, false, false, false, false}},
    {KW_IF, "if", {false, false, false, false, false, false, false}},
    {TK_IDENT, "identifier", {false, false, false, false, false, false, false}},
    {TK_HASH, "#", {false, false, false, false, false, false, false}},
};

class StatementEnd : public RunTest {};

// For KW_END the row reads false, false, false, true, true, false, true, so "end" must close a
// list in a procedure, a key assignment and a command map, but not at the top or in a menu.
TEST_F(StatementEnd, FollowsTheWordAndTheCompileContext) {
  for (const EndCase& c : END_CASES) {
    for (int context : ALL_CONTEXTS) {
      // Both fields are set anew for each pair, so no answer depends on the pair before it.
      tok().code = c.token;
      code().compileContext = context;
      // The message names token and context because one failing line stands for many pairs, and
      // EXPECT lets the remaining pairs run.
      EXPECT_EQ(isStatementEnd(p()), c.in[context]) << c.name << " in context " << context;
    }
  }
}

}  // namespace
