// Preprocessor directives and command-line defines. Directives are handled in the token
// stream, wherever the parser meets "#"; a false branch is skipped by reading its tokens
// with lexical reports switched off.
#include <iterator>
#include <string>
#include <string_view>

#include "diag/diag.h"
#include "files/files.h"
#include "language/language.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

// ---- Directive names -----------------------------------------------------------------

enum Directive : int {
  DIR_UNKNOWN = -1,
  DIR_INCLUDE,
  DIR_DEFINE,
  DIR_IFDEF,
  DIR_IFNDEF,
  DIR_IFEXIST,
  DIR_IFNEXIST,
  DIR_IF,
  DIR_ELSE,
  DIR_ENDIF,
  DIR_ERROR,
  DIR_WARNING,
  DIR_WARN,
  DIR_MESSAGE,
  DIR_COUNT
};

struct DirectiveRow {
  const char* name;
  Directive directive;
};

// Looked up case-insensitively, in this order.
constexpr DirectiveRow DIRECTIVES[] = {
    {"include", DIR_INCLUDE}, {"define", DIR_DEFINE},     {"ifdef", DIR_IFDEF},     {"ifndef", DIR_IFNDEF},
    {"ifexist", DIR_IFEXIST}, {"ifnexist", DIR_IFNEXIST}, {"if", DIR_IF},           {"else", DIR_ELSE},
    {"endif", DIR_ENDIF},     {"error", DIR_ERROR},       {"warning", DIR_WARNING}, {"warn", DIR_WARN},
    {"message", DIR_MESSAGE},
};
static_assert(std::size(DIRECTIVES) == DIR_COUNT);

constexpr bool directivesInOrder() {
  for (size_t i = 0; i < std::size(DIRECTIVES); ++i)
    if (DIRECTIVES[i].directive != Directive(i)) return false;
  return true;
}
static_assert(directivesInOrder());

// A command-line define keeps this many characters of its name.
constexpr size_t DEFINE_NAME_MAX_CHARS = 65;

// The current token's text (for numbers the digits as written).
std::string_view currentText(Parser& p) { return p.tok.text; }

Directive findDirective(std::string_view name) {
  for (const DirectiveRow& row : DIRECTIVES)
    if (compareNames(name, row.name) == 0) return row.directive;
  return DIR_UNKNOWN;
}

// ---- Conditionals ------------------------------------------------------------------------

// Skips a false branch from the current token on. With `stopAtElse`, an #else of this
// conditional makes its branch active (it then counts in conditionalDepth until its
// #endif); otherwise only the matching #endif ends the skip. Nested conditionals are
// skipped whole. `at` is the directive that started the skip.
void skipFalseBranch(Parser& p, const SourcePos& at, bool stopAtElse) {
  bool savedSkipping = p.src.skippingText;
  p.src.skippingText = true;
  int depth = 1;
  ++p.conditionalDepth;
  for (;;) {
    if (p.tok.code == TK_HASH) {
      // Here the name is read as a token, so blanks may stand between "#" and it.
      nextToken(p.src);
      switch (findDirective(currentText(p))) {
        case DIR_INCLUDE:
        case DIR_DEFINE:
        case DIR_ERROR:
        case DIR_WARNING:
        case DIR_WARN:
        case DIR_MESSAGE: break;
        case DIR_IFDEF:
        case DIR_IFNDEF:
        case DIR_IFEXIST:
        case DIR_IFNEXIST:
        case DIR_IF: ++depth; break;
        case DIR_ELSE:
          if (stopAtElse && depth == 1) {
            nextToken(p.src);
            p.src.skippingText = savedSkipping;
            return;
          }
          break;
        case DIR_ENDIF:
          if (--depth == 0) {
            --p.conditionalDepth;
            nextToken(p.src);
            p.src.skippingText = savedSkipping;
            return;
          }
          break;
        default: reportAtToken(p.diag, DIAG_UNKNOWN_DIRECTIVE, {p.tok.text}); break;
      }
      // The name itself is passed over as an ordinary token below.
    } else if (p.tok.code == TK_EOF) {
      reportEofInside(p.src, "'#if'", at.line, at.column);
      p.src.skippingText = savedSkipping;
      return;
    } else {
      nextToken(p.src);
    }
  }
}

// The branch after #ifdef, #ifndef, #ifexist or #ifnexist, with the name or file name as
// the current token: a true condition consumes it and opens the branch.
void enterBranch(Parser& p, bool condition, const SourcePos& at) {
  bool savedReports = p.src.reportLexErrors;
  p.src.reportLexErrors = false;
  if (condition) {
    nextToken(p.src);
    ++p.conditionalDepth;
  } else {
    skipFalseBranch(p, at, true);
  }
  p.src.reportLexErrors = savedReports;
}

// if-directive -> "#if" constant-expression
// The word defined is an operator only inside the condition, and no lexical error is
// reported while it is read (an unknown _NAME_ counts as 0).
void compileIfDirective(Parser& p, const SourcePos& at) {
  bool savedReports = p.src.reportLexErrors;
  p.src.reportLexErrors = false;
  addDefinedKeyword(p.src);
  nextToken(p.src);
  int32_t value = compileConstantInt(p);
  removeDefinedKeyword(p.src);
  if (value != 0) ++p.conditionalDepth;
  else skipFalseBranch(p, at, true);
  p.src.reportLexErrors = savedReports;
}

// ifdef-directive -> "#ifdef" name | "#ifdef" register "." member
bool nameIsDeclared(Parser& p) { return lookupCurrent(p.syms, true) != nullptr; }

// ifexist-directive -> "#ifexist" file-name
// The file name's last token ("]" of the bracket form) stays current.
bool fileNameExists(Parser& p) {
  std::string name;
  parseFileName(p, name, true);
  return fileExists(p.files, name);
}

// ---- Other directives --------------------------------------------------------------------

// include-directive -> "#include" file-name
// The included file is read from its first token on; when it ends, reading goes on right
// after the file name, so the token after a bracket form's "]" is not lost.
void includeFile(Parser& p) {
  nextToken(p.src);
  SourcePos namePos = tokenPos(p);
  std::string name;
  parseFileName(p, name, true);
  openSource(p.src, name, namePos.file, namePos.line, namePos.column);
  nextToken(p.src);
}

// warning-directive -> "#warning" warning-name constant-expression
void compileWarningDirective(Parser& p) {
  nextToken(p.src);
  int index = warningIndexOfName(currentText(p));
  if (index == 0) {
    reportAtToken(p.diag, DIAG_UNKNOWN_WARNING, {p.tok.text});
    return;
  }
  nextToken(p.src);
  p.diag.warningDisabled[index] = compileConstantInt(p) == 0;
}

// error-, warn- and message-directive -> "#error" text | "#warn" text | "#message" text
void reportDirectiveText(Parser& p, DiagId id) {
  nextToken(p.src);
  reportAtToken(p.diag, id, {p.tok.text});
  nextToken(p.src);
}

}  // namespace

// directive -> "#" name ...  (no blank between "#" and the name)
void handleDirective(Parser& p) {
  SourcePos at = tokenPos(p);
  collectWord(p.src, IDENT_MAX_CHARS);
  Directive directive = findDirective(currentText(p));
  switch (directive) {
    case DIR_INCLUDE: includeFile(p); return;
    case DIR_DEFINE:
      nextToken(p.src);
      compileConstantDecl(p, true);
      return;
    case DIR_IFDEF:
    case DIR_IFNDEF:
      nextToken(p.src);
      enterBranch(p, nameIsDeclared(p) == (directive == DIR_IFDEF), at);
      return;
    case DIR_IFEXIST:
    case DIR_IFNEXIST:
      nextToken(p.src);
      enterBranch(p, fileNameExists(p) == (directive == DIR_IFEXIST), at);
      return;
    case DIR_IF: compileIfDirective(p, at); return;
    case DIR_ELSE:
      skipFalseBranch(p, at, false);
      if (p.conditionalDepth <= 0) reportAtPos(p, DIAG_NO_IF_DIRECTIVE, at);
      else --p.conditionalDepth;
      return;
    case DIR_ENDIF:
      if (p.conditionalDepth <= 0) {
        reportAtPos(p, DIAG_UNMATCHED_IF, at);
        return;
      }
      --p.conditionalDepth;
      nextToken(p.src);
      return;
    case DIR_ERROR: reportDirectiveText(p, DIAG_ERROR_DIRECTIVE); return;
    case DIR_WARNING: compileWarningDirective(p); return;
    case DIR_WARN: reportDirectiveText(p, DIAG_WARN_DIRECTIVE); return;
    case DIR_MESSAGE: reportDirectiveText(p, DIAG_MESSAGE_DIRECTIVE); return;
    default:
      // The name stays the current token; the parser meets it next.
      reportAtPos(p, DIAG_UNKNOWN_DIRECTIVE_NOTE, at, {p.tok.text});
      return;
  }
}

void checkConditionalsClosed(Parser& p) {
  if (p.conditionalDepth != 0) reportAtToken(p.diag, DIAG_UNMATCHED_IF);
}

// -dName[=Value]: an integer constant in the global table, declared before the source is
// read. Without "=" the value is 1; a value that is not a complete number is reported and
// the part converted counts.
void defineFromCommandLine(Parser& p, const std::string& text) {
  size_t equals = text.find('=');
  std::string name = text.substr(0, equals);
  if (name.size() > DEFINE_NAME_MAX_CHARS) name.resize(DEFINE_NAME_MAX_CHARS);
  int32_t value = 1;
  if (equals != std::string::npos) {
    std::string_view number = std::string_view(text).substr(equals + 1);
    int consumed = 0;
    value = parseNumber(number, 0, 0, &consumed);
    if (size_t(consumed) != number.size()) reportInFile(p.diag, DIAG_INVALID_NUMBER);
  }
  bool existed = false;
  Symbol* symbol = declareSymbol(p.syms, name, p.syms.globalTable, DECLARE_GLOBAL, -1, -1, -1, &existed);
  if (existed) return;
  symbol->kind = SK_DATA;
  symbol->type = T_INT;
  symbol->flags = SF_CONST | SF_USED | SF_INIT | SF_DEFINED | SF_ASSIGNED;
  symbol->value = value;
}
