// Program structure: the top-level loop, procedures with their parameters and frames,
// forward, public and protected declarations, external library blocks and dollar lines.
#include <memory>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "platform/platform.h"
#include "source/source.h"

namespace {

// Parameter addresses count up from here, and parseParameterList subtracts it again to get the
// number of parameter bytes.
constexpr int32_t FIRST_PARAMETER_OFFSET = 12;
constexpr size_t DOLLAR_LINE_MAX = 255;  // dollar-line lengths are kept in 8 bits
constexpr size_t LIBRARY_NAME_LIMIT = 256;
constexpr size_t ENTRY_NAME_LIMIT = 255;

// Passing modes by parameter form, for ordinary procedures and external routines.
struct ParameterForm {
  int token;  // the form's word (after "var" for the var forms)
  bool isVar;
  // Outside internal source such a row is treated as if it did not exist, which leads to the same
  // invalid-type report as an unknown word.
  bool internalOnly;
  int32_t type;
  int32_t kind;
  int32_t mode;
  // Used in place of mode inside a dll block; a modifier word after the parameter's name overrides
  // either one.
  int32_t externalMode;
};
// A row is found by its word and the var flag together, because integer and string each occur once
// with var and once without.
constexpr ParameterForm PARAMETER_FORMS[] = {
    {KW_INTEGER, false, false, T_INT, SK_DATA, 7, 4},
    {KW_STRING, false, false, T_STR | TF_BYREF, SK_DATA, 15, 4},
    {KW_INTEGER, true, false, T_INT | TF_BYREF | TF_VAR, SK_DATA, 14, 4},
    {KW_STRING, true, false, T_STR | TF_BYREF | TF_VAR, SK_DATA, 16, 12},
    {KW_KEYDEF, false, true, 0x3400, SK_KEYDEF, 7, 7},
    {KW_CMDMAP, false, true, 0x4400, SK_CMDMAP, 7, 7},
    {KW_DATADEF, false, true, 0x6400, SK_DATADEF, 7, 7},
    {KW_HELPDEF, false, true, 0x7400, SK_HELPDEF, 7, 7},
};

const char* const MODIFIER_WORDS[] = {"byte",      "word",   "long",    "strval", "strptr",
                                      "strptrref", "strref", "cstrval", nullptr};
// Runs parallel to MODIFIER_WORDS: "strval" at index 3 gives mode 5. A word added or moved there
// needs the same change here and in the three index constants below.
constexpr int32_t MODIFIER_MODES[] = {2, 3, 4, 5, 11, 13, 12, 6};
constexpr int MODIFIER_STRPTR = 4;
constexpr int MODIFIER_STRPTRREF = 5;
constexpr int MODIFIER_STRREF = 6;

const ParameterForm* findParameterForm(Parser& p, int token, bool isVar) {
  for (const ParameterForm& f : PARAMETER_FORMS) {
    if (f.token != token || f.isVar != isVar) continue;
    if (f.internalOnly && !p.src.internalSource) return nullptr;
    return &f;
  }
  return nullptr;
}

// Parameters are collected in this form first, because an address depends on the parameters that
// follow and can be set only once the list is complete.
struct Parameter {
  Symbol* symbol;
  int32_t type;
  int32_t mode;
};

// Only the declaration is wanted. Forward mode makes the heading routines skip the body, and the
// code emitted meanwhile is cut off again at the end.
void compileForward(Parser& p) {
  int32_t start = p.code.codePos;
  p.syms.forwardMode = true;
  p.unit.anyHeading = true;
  nextToken(p.src);
  switch (p.tok.code) {
    case KW_MENU:
    case KW_MENUBAR:
      nextToken(p.src);
      declareUnit(p, SK_MENU, T_INT);
      expectLParen(p);
      expectRParen(p);
      break;
    case KW_PROC:
    case KW_INTEGER:
    case KW_STRING: compileProcDecl(p); break;
    case KW_KEYDEF:
      nextToken(p.src);
      declareUnit(p, SK_KEYDEF, T_NONE);
      break;
    case KW_PUBLIC:
      if (p.out.settings.cExport) {
        reportAtToken(p.diag, DIAG_PROC_MENU_KEYDEF_EXPECTED);
        break;
      }
      // While this is on, declareUnit gives newly created symbols the public flag; it must be
      // cleared again so that later declarations stay private.
      p.syms.publicMode = true;
      nextToken(p.src);
      compileProcDecl(p);
      p.syms.publicMode = false;
      break;
    case KW_DATADEF:
      nextToken(p.src);
      declareUnit(p, SK_DATADEF, T_NONE);
      break;
    case KW_HELPDEF:
      nextToken(p.src);
      declareUnit(p, SK_HELPDEF, T_NONE);
      break;
    default: reportAtToken(p.diag, DIAG_PROC_MENU_KEYDEF_EXPECTED); break;
  }
  truncateCode(p.code, start);
  p.syms.forwardMode = false;
}

// public-procedure -> ("public" | "protected") procedure
void compilePublic(Parser& p, bool isProtected) {
  SourcePos pos = tokenPos(p);
  p.syms.publicMode = true;
  nextToken(p.src);
  // Compiles the whole procedure, body included, so public mode covers everything up to its end.
  Symbol* proc = compileProcDecl(p);
  p.syms.publicMode = false;
  if (!proc) return;
  // A procedure without parameters has a null list, so this test is enough to see whether any were
  // declared.
  if (!p.src.internalSource && proc->arguments) reportAtPos(p, DIAG_PUBLIC_PARAMS, pos);
  // A public procedure may have no caller in this source, so it is marked as used here.
  proc->flags |= SF_USED;
  if (isProtected) proc->flags |= SF_PROTECTED;
}

// Writes the value as two 16-bit words, the low one first: 0x00012345 becomes 0x2345 and then
// 0x0001. The unsigned shift keeps a sign from spreading into the high word.
void patchLong(Parser& p, int32_t at, int32_t value) {
  patchWord(p.code, at, value & 0xFFFF);
  patchWord(p.code, at + 2, int32_t(uint32_t(value) >> 16));
}

void emitText(Parser& p, const std::string& text) {
  emitBytes(p.code, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  emitByte(p.code, 0);
}

// dll-block -> "dll" library-name { procedure-heading [ ":" entry-name ] } "end"
void compileDllBlock(Parser& p) {
  // In this mode compileProcHeading reads no body, and parseParameterList takes the external
  // passing modes.
  p.unit.externalMode = true;
  nextToken(p.src);
  std::string library = readConstantString(p, int32_t(LIBRARY_NAME_LIMIT));
  // The record's first byte tells how the name was written: a name in angle brackets loses them
  // and gets 0xC0, so "<tools>" is stored as "tools"; others get 0x80.
  int recordByte = 0x80;
  if (!library.empty() && library[0] == '<') {
    library.erase(0, 1);
    if (!library.empty() && library.back() == '>') library.pop_back();
    recordByte = 0xC0;
  }
  // The output is a five-byte library record, one five-byte record per routine, and then all the
  // texts. With two routines and the library at L, the routines are at L+5 and L+10 and the
  // library's name at L+15. The texts' positions are unknown at first, so zeros are emitted and
  // patched later.
  int32_t libraryRecord = p.code.codePos;
  emitByte(p.code, recordByte);
  emitLong(p.code, 0);
  struct Routine {
    Symbol* symbol;
    std::string entry;
  };
  std::vector<Routine> routines;
  while (p.tok.code != KW_END && p.tok.code != TK_EOF) {
    int32_t start = p.code.codePos;
    Symbol* routine = compileProcDecl(p);
    // Whatever the heading emitted is dropped, which keeps the routine records directly one after
    // another.
    truncateCode(p.code, start);
    // The routine's own name is the entry name unless one is given after a colon.
    std::string entry = routine ? routine->name : std::string();
    if (p.tok.code == TK_COLON) {
      nextToken(p.src);
      entry = readConstantString(p, int32_t(ENTRY_NAME_LIMIT));
    }
    if (!routine) continue;
    routine->flags |= SF_EXTERNAL | SF_ASSIGNED | SF_DEFINED | SF_USED;
    // An external routine's address is that of its record, not of any code; the patching below
    // finds the record through it.
    routine->address = p.code.codePos;
    emitByte(p.code, 0);
    emitLong(p.code, 0);
    routines.push_back({routine, entry});
  }
  expectKeyword(p, KW_END);
  patchLong(p, libraryRecord + 1, p.code.codePos);
  emitText(p, library);
  for (const Routine& r : routines) {
    // The position goes after the record's first byte, hence the 1. That byte stays 0 for a pascal
    // routine and becomes 0x20 for the others.
    patchLong(p, r.symbol->address + 1, p.code.codePos);
    if (r.symbol->flags & SF_NOTPASCAL) patchByte(p.code, r.symbol->address, 0x20);
    emitText(p, r.entry);
  }
  p.unit.externalMode = false;
}

void compileDollarLine(Parser& p) {
  SourcePos pos = tokenPos(p);
  // The rest of the line is taken raw before the lexer can split it into tokens; normal reading
  // resumes with the nextToken at the end.
  readRawLineIntoToken(p.src);
  std::string text(p.tok.text, size_t(p.tok.length));
  if (text.size() > DOLLAR_LINE_MAX) {
    // Only 8 bits of a length are stored: keep what fits and say so.
    reportAtPos(p, DIAG_STRING_TRUNCATED, pos);
    text.resize(DOLLAR_LINE_MAX);
  }
  // The first dollar line of the program becomes the header and is kept apart; the later ones go
  // to the list.
  if (!p.headerSeen) {
    p.headerSeen = true;
    p.headerText = text;
  } else {
    // Each entry is a two-byte length, low byte first, followed by the characters without an end
    // mark: "abc" is stored as 3, 0 and its three letters.
    p.dollarLines.push_back(uint8_t(text.size() & 0xFF));
    p.dollarLines.push_back(uint8_t(text.size() >> 8));
    p.dollarLines.insert(p.dollarLines.end(), text.begin(), text.end());
  }
  nextToken(p.src);
}

// Chooses the routine by the current token and leaves that token for it to consume. Constants
// differ: compileConstantDecl starts after the keyword, so it is skipped here.
void compileTopLevelItem(Parser& p) {
  switch (p.tok.code) {
    case KW_DLL: compileDllBlock(p); return;
    case KW_PROC: compileProcHeading(p, T_NONE); return;
    case KW_PUBLIC: compilePublic(p, false); return;
    case KW_PROTECTED: compilePublic(p, true); return;
    case KW_FORWARD: compileForward(p); return;
    case KW_STRING: compileStringDecl(p, true); return;
    case KW_INTEGER: compileIntegerDecl(p, true); return;
    case KW_CONSTANT:
      nextToken(p.src);
      compileConstantDecl(p, false);
      return;
    case KW_REGISTER: compileRegisterDecl(p); return;
    case TK_DOLLAR: compileDollarLine(p); return;
    case TK_HASH: handleDirective(p); return;
    case KW_BINARY: compileBinaryBlock(p); return;
    case KW_HELPDEF: compileHelpOrData(p, true); return;
    case KW_DATADEF: compileHelpOrData(p, false); return;
    case KW_CONFIG: compileConfigSection(p); return;
    case KW_MENU: compileMenu(p, false); return;
    case KW_MENUBAR: compileMenu(p, true); return;
    case KW_CMDMAP: compileCmdMap(p); return;
    case KW_KEYDEF: compileKeyDef(p); return;
    case TK_KEY: compileKeyAssignment(p); return;
    default: reportSyntaxError(p.src); return;
  }
}

}  // namespace

void compileSource(Parser& p) {
  nextToken(p.src);
  while (p.tok.code != TK_EOF) {
    // Set anew for each item, because an item can leave another context behind, as a procedure
    // does with CTX_PROC.
    p.code.compileContext = CTX_TOP;
    compileTopLevelItem(p);
  }
  checkConditionalsClosed(p);
}

// Creates the global symbol of a unit or finds the one from an earlier declaration. It consumes
// the name, so a caller that needs the text or position must read them first.
Symbol* declareUnit(Parser& p, int32_t kind, int32_t type, bool* existedOut) {
  std::string name(p.tok.text, size_t(p.tok.length));
  if (p.tok.code != TK_IDENT) reportAtToken(p.diag, DIAG_RESERVED_KEYWORD, {name});
  bool existed = false;
  Symbol* s = declareSymbol(p.syms, name, p.syms.globalTable, DECLARE_GLOBAL | DECLARE_NO_DUPLICATE,
                            p.tok.startFile, p.tok.startLine, p.tok.startColumn, &existed);
  if (existed) {
    // An earlier declaration must agree in both kind and result type, whether this one is a
    // forward or the definition.
    if (s->kind != kind || s->type != type) reportAtToken(p.diag, DIAG_REDECLARATION, {name});
    if (!p.syms.forwardMode) {
      if (s->flags & (SF_DEFINED | SF_ASSIGNED)) reportAtToken(p.diag, DIAG_DUPLICATE_IDENTIFIER, {name});
      // Until the unit is defined, its address leads the chain of references already made to it.
      // The definition starts at the current code position, so the chain is resolved to that.
      if (p.code.compileContext != CTX_MENU && p.code.compileContext != CTX_KEYS)
        resolveChain(p.code.programFixups, s->address, p.code.codePos);
      // The definition replaces the forward declaration as the recorded place of the symbol.
      s->declFile = p.tok.startFile;
      s->declLine = p.tok.startLine;
      s->declColumn = p.tok.startColumn;
    }
  } else {
    s->kind = kind;
    s->type = type;
    s->flags = p.syms.publicMode ? SF_PUBLIC : 0;
  }
  if (existedOut) *existedOut = existed;
  nextToken(p.src);
  return s;
}

Symbol* compileProcDecl(Parser& p) {
  if (p.tok.code == KW_PROC) return compileProcHeading(p, T_NONE);
  if (p.tok.code == KW_INTEGER || p.tok.code == KW_STRING) {
    int32_t type = p.tok.code == KW_INTEGER ? T_INT : T_STR;
    nextToken(p.src);
    return compileProcHeading(p, type);
  }
  // After the report the unexpected token is skipped, and the heading is read as a procedure
  // without a result.
  reportAtToken(p.diag, DIAG_RESULT_TYPE_EXPECTED);
  nextToken(p.src);
  return compileProcHeading(p, T_NONE);
}

// procedure -> "proc" name "(" parameters ")" local-declarations statements "end" [ name ]
Symbol* compileProcHeading(Parser& p, int32_t resultType) {
  p.unit.anyHeading = true;
  if (!p.syms.forwardMode) recordLine(p);
  expectKeyword(p, KW_PROC);
  bool pascal = false;
  // Outside a dll block "pascal" is not special and can be the procedure's own name.
  if (p.unit.externalMode &&
      (compareNames(tokenText(p.src), "pascal") == 0 || compareNames(tokenText(p.src), "_pascal") == 0)) {
    nextToken(p.src);
    pascal = true;
  }
  // Name and position are copied now because declareUnit moves on to the next token.
  std::string name = tokenText(p.src);
  SourcePos namePos = tokenPos(p);
  bool existed = false;
  Symbol* proc = declareUnit(p, SK_PROC, resultType, &existed);
  p.unit.currentProc = proc;
  if (!pascal) proc->flags |= SF_NOTPASCAL;
  // Forward declarations and external routines end after their parameter list; the steps that
  // depend on this flag are for real procedures.
  bool body = !p.syms.forwardMode && !p.unit.externalMode;
  // Only a procedure body gets a debugger number; the locals of the unit are recorded
  // with it when the unit ends.
  proc->debugFile = p.tok.startDebugFile;
  if (body) proc->debugProc = nextDebugProc(p.out);
  p.syms.currentDebugProc = body ? nextDebugProc(p.out) : 0;

  // The list of an earlier declaration, kept for the comparison; released however the
  // heading ends, a fatal report in the new list included.
  std::unique_ptr<ArgumentList> oldList(proc->arguments);
  // oldList owns the earlier list now, so the symbol must let go of it. parseParameterList sets a
  // new one only when there are parameters; otherwise null remains.
  proc->arguments = nullptr;
  int32_t paramBytes = parseParameterList(p, proc);
  beginUnit(p, paramBytes);
  // Must follow beginUnit, which resets the result type to T_NONE.
  p.unit.resultType = resultType;
  if (existed) {
    // A routine in a dll block may not repeat an earlier declaration at all; other procedures must
    // repeat its parameter list exactly.
    if (p.unit.externalMode || !sameParameterLists(oldList.get(), proc->arguments))
      reportAtPos(p, DIAG_REDECLARATION, namePos, {name});
  }

  if (body) {
    p.code.compileContext = CTX_PROC;
    // Flags and address are set before the statements are compiled, so a procedure that calls
    // itself already finds itself defined.
    proc->flags |= SF_DEFINED | SF_ASSIGNED;
    proc->address = p.code.unitStart;
    printProgressDot(p.diag);
    resetUnitTemps(p);
    compileLocalDeclarations(p);
    compileStatements(p);
  }
  if (!p.syms.forwardMode) recordLine(p);
  endUnit(p, name, resultType);
  if (body) {
    writeMapLine(p.out, MAP_PROC, name, p.code.unitSize, p.unit.localBytes + p.temps.maxTemp);
    // The end is inclusive: a unit at address 100 with a size of 20 ends at 119. The size is valid
    // only after endUnit has finished the unit.
    proc->codeEnd = proc->address + p.code.unitSize - 1;
    countDebugProc(p.out);
  }
  p.syms.currentDebugProc = 0;
  platform::yieldProcessor();
  return proc;
}

// Reads the list from left to right, then lays it out from the last parameter to the first. For
// (integer a, var string s, integer b), b is at 12, the maximum length of s at 16 and its address
// at 20, and a at 24, making 16 bytes in all.
int32_t parseParameterList(Parser& p, Symbol* proc) {
  expectLParen(p);
  std::vector<Parameter> params;
  if (p.tok.code != TK_RPAREN) {
    for (;;) {
      bool isVar = p.tok.code == KW_VAR;
      if (isVar) nextToken(p.src);
      const ParameterForm* form = findParameterForm(p, p.tok.code, isVar);
      if (!form) reportAtToken(p.diag, DIAG_INVALID_PARAMETER_TYPE);
      nextToken(p.src);
      // Declares the parameter from the current token, so it must come before expectIdentifier
      // moves past the name.
      Symbol* s = declareCurrent(p.syms, 0);
      Parameter param{s, form ? form->type : 0,
                      form ? (p.unit.externalMode ? form->externalMode : form->mode) : 0};
      s->kind = form ? form->kind : SK_DATA;
      s->type = param.type;
      // A parameter has its value from the caller, so it counts as set. Those of external routines
      // also count as used, since no body could refer to them.
      s->flags = SF_SET | (p.unit.externalMode ? SF_USED : 0);
      s->isGlobal = 0;
      // The real maximum of a passed string is not known here, so the largest size is assumed.
      if (param.type == T_STR || param.type == (T_STR | TF_BYREF) ||
          param.type == (T_STR | TF_BYREF | TF_VAR))
        s->size = 255;
      expectIdentifier(p, "variable");
      if (p.tok.code == TK_COLON) {
        nextToken(p.src);
        std::string word = tokenText(p.src);
        SourcePos wordPos = tokenPos(p);
        int modifier = expectWordList(p.syms, MODIFIER_WORDS);
        // These two words are in the list so that they get a message of their own; compilation
        // then goes on as if "strptr" had been written.
        if (modifier == MODIFIER_STRREF || modifier == MODIFIER_STRPTRREF) {
          reportAtPos(p, DIAG_INCOMPATIBLE_MODIFIER, wordPos, {word});
          modifier = MODIFIER_STRPTR;
        }
        param.mode = MODIFIER_MODES[modifier];
      }
      params.push_back(param);
      if (p.tok.code != TK_COMMA) break;
      nextToken(p.src);
      // A comma must be followed by another parameter, so "(integer a, )" is reported and the loop
      // ends at the parenthesis.
      if (p.tok.code == TK_RPAREN) {
        reportAtToken(p.diag, DIAG_SYNTAX_ERROR);
        break;
      }
    }
  }
  int32_t offset = FIRST_PARAMETER_OFFSET;
  // An empty list leaves proc->arguments null, which sameParameterLists and compilePublic read as
  // having no parameters.
  if (!params.empty()) {
    // The symbol owns this list through a plain pointer until a later heading of the same
    // procedure takes it over.
    auto* list = new ArgumentList();
    list->count = int32_t(params.size());
    list->args.resize(params.size());
    for (size_t i = params.size(); i-- > 0;) {
      const Parameter& param = params[i];
      list->args[i] = ArgumentDescriptor{param.type, param.mode};
      if (param.type == (T_STR | TF_BYREF | TF_VAR)) {
        param.symbol->address = offset + 4;  // the slot below holds the maximum length
        offset += 8;
      } else {
        param.symbol->address = offset;
        offset += 4;
      }
    }
    proc->arguments = list;
  }
  expectRParen(p);
  int32_t paramBytes = offset - FIRST_PARAMETER_OFFSET;
  proc->size = paramBytes;
  return paramBytes;
}

void beginUnit(Parser& p, int32_t paramBytes) {
  p.unit.localBytes = 0;
  p.unit.resultType = T_NONE;
  resetUnitTemps(p);
  beginUnitCode(p.code, paramBytes);
}

void endUnit(Parser& p, const std::string& name, int32_t resultType) {
  // Taken while "end" is still the current token, since expectEnd moves past it.
  SourcePos endPos = tokenPos(p);
  if (p.code.compileContext == CTX_PROC) {
    expectEnd(p, name);
    if (resultType != T_NONE) {
      // A function is complete only if its last instruction is a return and no jump still leads to
      // the position after it; such a jump would reach the end without a value.
      if (!(lastOp(p.code) == OP_RET && !chainHasEntries(p.code, p.code.codePos))) {
        reportAtPos(p, DIAG_RETURN_VALUE_EXPECTED, endPos);
        // After the report a string function still gets an empty string as its result.
        if (isStrType(resultType)) emitStringLiteral(p.code, "");
      }
    }
  }
  emitUnitReturn(p.code);
  if (p.onUnitEnd) p.onUnitEnd(p, endPos.file, endPos.line, endPos.column);
  reportUnused(p.syms, false);
  // The frame size is known only now, after all locals and the largest use of temporaries have
  // been counted.
  finishUnit(p.code, p.unit.localBytes + p.temps.maxTemp);
  if (p.code.unitSize > 0) p.unit.anyInstruction = true;
}

void expectEnd(Parser& p, const std::string& name) {
  int line = p.tok.startLine;
  int file = p.tok.startFile;
  expectKeyword(p, KW_END);
  // A name counts as belonging to "end" only on the same line of the same file. An identifier on
  // the next line is left for the code that follows.
  if (p.tok.code == TK_IDENT && p.tok.startLine == line && p.tok.startFile == file) {
    if (compareNames(tokenText(p.src), name) != 0) reportAtToken(p.diag, DIAG_IDENTIFIER_EXPECTED, {name});
    nextToken(p.src);
  }
}

// Reads declarations until the first token that starts none, which is left for compileStatements.
// Directives may stand between them, and false marks the variables as local.
void compileLocalDeclarations(Parser& p) {
  for (;;) {
    switch (p.tok.code) {
      case KW_REGISTER: compileRegisterDecl(p); break;
      case KW_CONSTANT:
        nextToken(p.src);
        compileConstantDecl(p, false);
        break;
      case KW_STRING: compileStringDecl(p, false); break;
      case KW_INTEGER: compileIntegerDecl(p, false); break;
      case TK_HASH: handleDirective(p); break;
      default: return;
    }
  }
}

bool parseFileName(Parser& p, std::string& out, bool required) {
  bool bracket = p.tok.code == TK_LBRACKET;
  out.clear();
  if (bracket) {
    nextToken(p.src);
    // A bracketed name is relative to the directory of the main source: with a main file
    // "src/app.x", ["a.txt"] gives "src/a.txt". Without a separator in the main name nothing is
    // put in front.
    const std::string& main = sourceFileName(p.src, 0);
    size_t slash = main.find_last_of("/\\");
    if (slash != std::string::npos) out = main.substr(0, slash + 1);
  }
  if (p.tok.code != TK_STRING) {
    // An optional name that is absent is no error; the caller learns it from the result.
    if (!required) return false;
    reportAtToken(p.diag, DIAG_FILENAME_EXPECTED);
  }
  out += tokenText(p.src);
  if (bracket) {
    // The "]" is checked but left as the current token: the caller reads past it, so that
    // nothing after the operand is read before the named file is opened.
    nextToken(p.src);
    // Called only when the bracket is missing, so that a correct one is not consumed.
    if (p.tok.code != TK_RBRACKET) expectSymbol(p, TK_RBRACKET);
  }
  return true;
}

// Null stands for no parameters, so two nulls match and a null never matches a list. Names are not
// compared: a definition may rename the parameters of its forward declaration.
bool sameParameterLists(const ArgumentList* a, const ArgumentList* b) {
  if (!a || !b) return !a && !b;
  if (a->count != b->count || a->reserved != b->reserved) return false;
  for (size_t i = 0; i < a->args.size(); ++i)
    if (a->args[i].kind != b->args[i].kind || a->args[i].mode != b->args[i].mode) return false;
  return true;
}
