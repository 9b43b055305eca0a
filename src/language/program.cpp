// Program structure: the top-level loop, procedures with their parameters and frames,
// forward, public and protected declarations, external library blocks and dollar lines.
#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "platform/platform.h"
#include "source/source.h"

UnitState unit;
std::string headerText;
std::vector<uint8_t> dollarLines;

namespace {

constexpr int32_t FIRST_PARAMETER_OFFSET = 12;
constexpr size_t DOLLAR_LINE_MAX = 255;  // dollar-line lengths are kept in 8 bits
constexpr size_t LIBRARY_NAME_LIMIT = 256;
constexpr size_t ENTRY_NAME_LIMIT = 255;

// Passing modes by parameter form, for ordinary procedures and external routines.
struct ParameterForm {
  int token;  // the form's word (after "var" for the var forms)
  bool isVar;
  bool internalOnly;
  int32_t type;
  int32_t kind;
  int32_t mode;
  int32_t externalMode;
};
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
constexpr int32_t MODIFIER_MODES[] = {2, 3, 4, 5, 11, 13, 12, 6};
constexpr int MODIFIER_STRPTR = 4;
constexpr int MODIFIER_STRPTRREF = 5;
constexpr int MODIFIER_STRREF = 6;

const ParameterForm* findParameterForm(int token, bool isVar) {
  for (const ParameterForm& f : PARAMETER_FORMS) {
    if (f.token != token || f.isVar != isVar) continue;
    if (f.internalOnly && !internalSource) return nullptr;
    return &f;
  }
  return nullptr;
}

struct Parameter {
  Symbol* symbol;
  int32_t type;
  int32_t mode;
};

void compileForward() {
  int32_t start = codeBuffer.codePos;
  forwardMode = true;
  unit.anyHeading = true;
  nextToken();
  switch (tok.code) {
    case KW_MENU:
    case KW_MENUBAR:
      nextToken();
      declareUnit(SK_MENU, T_INT);
      expectLParen();
      expectRParen();
      break;
    case KW_PROC:
    case KW_INTEGER:
    case KW_STRING: compileProcDecl(); break;
    case KW_KEYDEF:
      nextToken();
      declareUnit(SK_KEYDEF, T_NONE);
      break;
    case KW_PUBLIC:
      if (outputSettings.cExport) {
        reportAtToken(diag, DIAG_PROC_MENU_KEYDEF_EXPECTED);
        break;
      }
      publicMode = true;
      nextToken();
      compileProcDecl();
      publicMode = false;
      break;
    case KW_DATADEF:
      nextToken();
      declareUnit(SK_DATADEF, T_NONE);
      break;
    case KW_HELPDEF:
      nextToken();
      declareUnit(SK_HELPDEF, T_NONE);
      break;
    default: reportAtToken(diag, DIAG_PROC_MENU_KEYDEF_EXPECTED); break;
  }
  truncateCode(start);
  forwardMode = false;
}

// public-procedure -> ("public" | "protected") procedure
void compilePublic(bool isProtected) {
  SourcePos pos = tokenPos();
  publicMode = true;
  nextToken();
  Symbol* proc = compileProcDecl();
  publicMode = false;
  if (!proc) return;
  if (!internalSource && proc->arguments) reportAtPos(DIAG_PUBLIC_PARAMS, pos);
  proc->flags |= SF_USED;
  if (isProtected) proc->flags |= SF_PROTECTED;
}

void patchLong(int32_t at, int32_t value) {
  patchWord(at, value & 0xFFFF);
  patchWord(at + 2, int32_t(uint32_t(value) >> 16));
}

void emitText(const std::string& text) {
  emitBytes(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  emitByte(0);
}

// dll-block -> "dll" library-name { procedure-heading [ ":" entry-name ] } "end"
void compileDllBlock() {
  unit.externalMode = true;
  nextToken();
  std::string library = readConstantString(int32_t(LIBRARY_NAME_LIMIT));
  int recordByte = 0x80;
  if (!library.empty() && library[0] == '<') {
    library.erase(0, 1);
    if (!library.empty() && library.back() == '>') library.pop_back();
    recordByte = 0xC0;
  }
  int32_t libraryRecord = codeBuffer.codePos;
  emitByte(recordByte);
  emitLong(0);
  struct Routine {
    Symbol* symbol;
    std::string entry;
  };
  std::vector<Routine> routines;
  while (tok.code != KW_END && tok.code != TK_EOF) {
    int32_t start = codeBuffer.codePos;
    Symbol* routine = compileProcDecl();
    truncateCode(start);
    std::string entry = routine ? routine->name : std::string();
    if (tok.code == TK_COLON) {
      nextToken();
      entry = readConstantString(int32_t(ENTRY_NAME_LIMIT));
    }
    if (!routine) continue;
    routine->flags |= SF_EXTERNAL | SF_ASSIGNED | SF_DEFINED | SF_USED;
    routine->address = codeBuffer.codePos;
    emitByte(0);
    emitLong(0);
    routines.push_back({routine, entry});
  }
  expectKeyword(KW_END);
  patchLong(libraryRecord + 1, codeBuffer.codePos);
  emitText(library);
  for (const Routine& r : routines) {
    patchLong(r.symbol->address + 1, codeBuffer.codePos);
    if (r.symbol->flags & SF_NOTPASCAL) patchByte(r.symbol->address, 0x20);
    emitText(r.entry);
  }
  unit.externalMode = false;
}

void compileDollarLine() {
  SourcePos pos = tokenPos();
  readRawLineIntoToken();
  std::string text(tok.text, size_t(tok.length));
  if (text.size() > DOLLAR_LINE_MAX) {
    // Only 8 bits of a length are stored: keep what fits and say so.
    reportAtPos(DIAG_STRING_TRUNCATED, pos);
    text.resize(DOLLAR_LINE_MAX);
  }
  static bool headerSeen = false;
  if (!headerSeen) {
    headerSeen = true;
    headerText = text;
  } else {
    dollarLines.push_back(uint8_t(text.size() & 0xFF));
    dollarLines.push_back(uint8_t(text.size() >> 8));
    dollarLines.insert(dollarLines.end(), text.begin(), text.end());
  }
  nextToken();
}

void compileTopLevelItem() {
  switch (tok.code) {
    case KW_DLL: compileDllBlock(); return;
    case KW_PROC: compileProcHeading(T_NONE); return;
    case KW_PUBLIC: compilePublic(false); return;
    case KW_PROTECTED: compilePublic(true); return;
    case KW_FORWARD: compileForward(); return;
    case KW_STRING: compileStringDecl(true); return;
    case KW_INTEGER: compileIntegerDecl(true); return;
    case KW_CONSTANT:
      nextToken();
      compileConstantDecl(false);
      return;
    case KW_REGISTER: compileRegisterDecl(); return;
    case TK_DOLLAR: compileDollarLine(); return;
    case TK_HASH: handleDirective(); return;
    case KW_BINARY: compileBinaryBlock(); return;
    case KW_HELPDEF: compileHelpOrData(true); return;
    case KW_DATADEF: compileHelpOrData(false); return;
    case KW_CONFIG: compileConfigSection(); return;
    case KW_MENU: compileMenu(false); return;
    case KW_MENUBAR: compileMenu(true); return;
    case KW_CMDMAP: compileCmdMap(); return;
    case KW_KEYDEF: compileKeyDef(); return;
    case TK_KEY: compileKeyAssignment(); return;
    default: reportSyntaxError(); return;
  }
}

}  // namespace

void compileSource() {
  nextToken();
  while (tok.code != TK_EOF) {
    compileContext = CTX_TOP;
    compileTopLevelItem();
  }
  checkConditionalsClosed();
}

Symbol* declareUnit(int32_t kind, int32_t type, bool* existedOut) {
  std::string name(tok.text, size_t(tok.length));
  if (tok.code != TK_IDENT) reportAtToken(diag, DIAG_RESERVED_KEYWORD, {name});
  bool existed = false;
  Symbol* s = declareSymbol(name, globalTable, DECLARE_GLOBAL | DECLARE_NO_DUPLICATE, tok.startFile,
                            tok.startLine, tok.startColumn, &existed);
  if (existed) {
    if (s->kind != kind || s->type != type) reportAtToken(diag, DIAG_REDECLARATION, {name});
    if (!forwardMode) {
      if (s->flags & (SF_DEFINED | SF_ASSIGNED)) reportAtToken(diag, DIAG_DUPLICATE_IDENTIFIER, {name});
      if (compileContext != CTX_MENU && compileContext != CTX_KEYS)
        resolveChain(programFixups, s->address, codeBuffer.codePos);
      s->declFile = tok.startFile;
      s->declLine = tok.startLine;
      s->declColumn = tok.startColumn;
    }
  } else {
    s->kind = kind;
    s->type = type;
    s->flags = publicMode ? SF_PUBLIC : 0;
  }
  if (existedOut) *existedOut = existed;
  nextToken();
  return s;
}

Symbol* compileProcDecl() {
  if (tok.code == KW_PROC) return compileProcHeading(T_NONE);
  if (tok.code == KW_INTEGER || tok.code == KW_STRING) {
    int32_t type = tok.code == KW_INTEGER ? T_INT : T_STR;
    nextToken();
    return compileProcHeading(type);
  }
  reportAtToken(diag, DIAG_RESULT_TYPE_EXPECTED);
  nextToken();
  return compileProcHeading(T_NONE);
}

// procedure -> "proc" name "(" parameters ")" local-declarations statements "end" [ name ]
Symbol* compileProcHeading(int32_t resultType) {
  unit.anyHeading = true;
  if (!forwardMode) recordLine();
  expectKeyword(KW_PROC);
  bool pascal = false;
  if (unit.externalMode &&
      (compareNames(tokenText(), "pascal") == 0 || compareNames(tokenText(), "_pascal") == 0)) {
    nextToken();
    pascal = true;
  }
  std::string name = tokenText();
  SourcePos namePos = tokenPos();
  bool existed = false;
  Symbol* proc = declareUnit(SK_PROC, resultType, &existed);
  unit.currentProc = proc;
  if (!pascal) proc->flags |= SF_NOTPASCAL;
  bool body = !forwardMode && !unit.externalMode;
  // Only a procedure body gets a debugger number; the locals of the unit are recorded
  // with it when the unit ends.
  proc->debugFile = tok.startDebugFile;
  if (body) proc->debugProc = nextDebugProc();
  currentDebugProc = body ? nextDebugProc() : 0;

  ArgumentList* oldList = proc->arguments;
  proc->arguments = nullptr;
  int32_t paramBytes = parseParameterList(proc);
  beginUnit(paramBytes);
  unit.resultType = resultType;
  if (existed) {
    if (unit.externalMode || !sameParameterLists(oldList, proc->arguments))
      reportAtPos(DIAG_REDECLARATION, namePos, {name});
  }
  delete oldList;

  if (body) {
    compileContext = CTX_PROC;
    proc->flags |= SF_DEFINED | SF_ASSIGNED;
    proc->address = codeBuffer.unitStart;
    printProgressDot(diag);
    resetUnitTemps();
    compileLocalDeclarations();
    compileStatements();
  }
  if (!forwardMode) recordLine();
  endUnit(name, resultType);
  if (body) {
    writeMapLine(MAP_PROC, name, codeBuffer.unitSize, unit.localBytes + temps.maxTemp);
    proc->codeEnd = proc->address + codeBuffer.unitSize - 1;
    countDebugProc();
  }
  currentDebugProc = 0;
  platform::yieldProcessor();
  return proc;
}

int32_t parseParameterList(Symbol* proc) {
  expectLParen();
  std::vector<Parameter> params;
  if (tok.code != TK_RPAREN) {
    for (;;) {
      bool isVar = tok.code == KW_VAR;
      if (isVar) nextToken();
      const ParameterForm* form = findParameterForm(tok.code, isVar);
      if (!form) reportAtToken(diag, DIAG_INVALID_PARAMETER_TYPE);
      nextToken();
      Symbol* s = declareCurrent(0);
      Parameter p{s, form ? form->type : 0, form ? (unit.externalMode ? form->externalMode : form->mode) : 0};
      s->kind = form ? form->kind : SK_DATA;
      s->type = p.type;
      s->flags = SF_SET | (unit.externalMode ? SF_USED : 0);
      s->isGlobal = 0;
      if (p.type == T_STR || p.type == (T_STR | TF_BYREF) || p.type == (T_STR | TF_BYREF | TF_VAR))
        s->size = 255;
      expectIdentifier("variable");
      if (tok.code == TK_COLON) {
        nextToken();
        std::string word = tokenText();
        SourcePos wordPos = tokenPos();
        int modifier = expectWordList(MODIFIER_WORDS);
        if (modifier == MODIFIER_STRREF || modifier == MODIFIER_STRPTRREF) {
          reportAtPos(DIAG_INCOMPATIBLE_MODIFIER, wordPos, {word});
          modifier = MODIFIER_STRPTR;
        }
        p.mode = MODIFIER_MODES[modifier];
      }
      params.push_back(p);
      if (tok.code != TK_COMMA) break;
      nextToken();
      if (tok.code == TK_RPAREN) {
        reportAtToken(diag, DIAG_SYNTAX_ERROR);
        break;
      }
    }
  }
  int32_t offset = FIRST_PARAMETER_OFFSET;
  if (!params.empty()) {
    auto* list = new ArgumentList();
    list->count = int32_t(params.size());
    list->args.resize(params.size());
    for (size_t i = params.size(); i-- > 0;) {
      const Parameter& p = params[i];
      list->args[i] = ArgumentDescriptor{p.type, p.mode};
      if (p.type == (T_STR | TF_BYREF | TF_VAR)) {
        p.symbol->address = offset + 4;  // the slot below holds the maximum length
        offset += 8;
      } else {
        p.symbol->address = offset;
        offset += 4;
      }
    }
    proc->arguments = list;
  }
  expectRParen();
  int32_t paramBytes = offset - FIRST_PARAMETER_OFFSET;
  proc->size = paramBytes;
  return paramBytes;
}

void beginUnit(int32_t paramBytes) {
  codeBuffer.unitStart = codeBuffer.codePos;
  codeBuffer.unitSize = 0;
  codeBuffer.lastOpPos = -1;
  unit.localBytes = 0;
  unit.paramBytes = paramBytes;
  unit.resultType = T_NONE;
  resetUnitTable();
  resetUnitTemps();
  if (paramBytes != 0) emitInstruction(OP_PARAMS, paramBytes);
  emitInstruction(OP_FRAME, 0);
}

void endUnit(const std::string& name, int32_t resultType) {
  if (compileContext == CTX_PROC) {
    SourcePos endPos = tokenPos();
    expectEnd(name);
    if (resultType != T_NONE) {
      if (!(lastOp() == OP_RET && !chainHasEntries(codeBuffer.codePos))) {
        reportAtPos(DIAG_RETURN_VALUE_EXPECTED, endPos);
        if (isStrType(resultType)) emitStringLiteral("");
      }
    }
  }
  if (lastOp() == OP_RET) resolveChain(unitFixups, codeBuffer.codePos, codeBuffer.codePos - 1);
  else emitOp(OP_RET);
  reportUnused(false);
  resolveUnit();
  int32_t framePos = codeBuffer.unitStart + (unit.paramBytes != 0 ? 3 : 0);
  int32_t frameSize = unit.localBytes + temps.maxTemp;
  if (frameSize == 0) removeCode(framePos, 3);
  else patchWord(framePos + 1, frameSize);
  codeBuffer.unitSize = codeBuffer.codePos - codeBuffer.unitStart;
  if (codeBuffer.unitSize > 0) unit.anyInstruction = true;
}

void expectEnd(const std::string& name) {
  int line = tok.startLine;
  int file = tok.startFile;
  expectKeyword(KW_END);
  if (tok.code == TK_IDENT && tok.startLine == line && tok.startFile == file) {
    if (compareNames(tokenText(), name) != 0) reportAtToken(diag, DIAG_IDENTIFIER_EXPECTED, {name});
    nextToken();
  }
}

void compileLocalDeclarations() {
  for (;;) {
    switch (tok.code) {
      case KW_REGISTER: compileRegisterDecl(); break;
      case KW_CONSTANT:
        nextToken();
        compileConstantDecl(false);
        break;
      case KW_STRING: compileStringDecl(false); break;
      case KW_INTEGER: compileIntegerDecl(false); break;
      case TK_HASH: handleDirective(); break;
      default: return;
    }
  }
}

bool parseFileName(std::string& out, bool required) {
  bool bracket = tok.code == TK_LBRACKET;
  out.clear();
  if (bracket) {
    nextToken();
    const std::string& main = sourceFileName(0);
    size_t slash = main.find_last_of('/');
    if (slash != std::string::npos) out = main.substr(0, slash + 1);
  }
  if (tok.code != TK_STRING) {
    if (!required) return false;
    reportAtToken(diag, DIAG_FILENAME_EXPECTED);
  }
  out += tokenText();
  if (bracket) {
    // The "]" is checked but left as the current token: the caller reads past it, so that
    // nothing after the operand is read before the named file is opened.
    nextToken();
    if (tok.code != TK_RBRACKET) expectSymbol(TK_RBRACKET);
  }
  return true;
}

bool sameParameterLists(const ArgumentList* a, const ArgumentList* b) {
  if (!a || !b) return !a && !b;
  if (a->count != b->count || a->reserved != b->reserved) return false;
  for (size_t i = 0; i < a->args.size(); ++i)
    if (a->args[i].kind != b->args[i].kind || a->args[i].mode != b->args[i].mode) return false;
  return true;
}
