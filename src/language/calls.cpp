// Calls: built-in commands with their argument descriptors, defaults, repeat counts,
// print-like item lists and configuration forms; calls of user procedures and menus.
#include "codegen/codegen.h"
#include "language/language.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

bool insideArgumentList = false;

namespace {

constexpr int32_t TEMP_STRING_MAX = 255;
constexpr int32_t MODE_SKIPPABLE = 0x8000;  // may be left out anywhere; default -1
constexpr int32_t MODE_COPY_TO_TEMP = 0x4000;
constexpr int32_t STRING_CODE_STORE_MIN = 1024;  // string results of these codes are stored
constexpr int32_t SLOT_NONE = 255;               // a configuration variable without storage has no slot
constexpr int32_t LDLITINT_SAFE_MIN = -32768;
constexpr int32_t LDLITINT_SAFE_MAX = 32767;
constexpr int CODE_WRITE_LINE = 275;  // WriteLine: its items go out through Write first

// Argument kinds.
constexpr int32_t AK_INT = 0x12;
constexpr int32_t AK_CHAR = 0x24;
constexpr int32_t AK_STRING = 0x28;
constexpr int32_t AK_STRING_VALUE = 0x428;
constexpr int32_t AK_REGISTER = 0x100;
constexpr int32_t AK_VARIABLE = 0x800;
constexpr int32_t AK_INT_REF = 0xC12;
constexpr int32_t AK_STRING_REF = 0xC28;
constexpr int32_t AK_PROC = 0x42;
constexpr int32_t AK_MENU_OR_INT = 0x5C12;

// Name kinds: the symbol kind they need and the words of their messages.
struct NameKind {
  int32_t kind;
  int32_t symbolKind;
  const char* typeName;  // "'%s' type expected"
  const char* kindName;  // the LDLITINT diagnostic
  bool rangeChecked;     // positions beyond 16 signed bits draw the LDLITINT diagnostic
};
constexpr NameKind NAME_KINDS[] = {
    {AK_PROC, SK_PROC, "Proc", "function", false},
    {0x3000, SK_KEYDEF, "KeyDef", "keydef ptr", true},
    {0x3400, SK_KEYDEF, "KeyDef", "keydef ptr", true},
    {0x4000, SK_CMDMAP, "CmdMap", "cmdmap ptr", true},
    {0x4400, SK_CMDMAP, "CmdMap", "cmdmap ptr", true},
    {0x5000, SK_MENU, "Menu", "menu", false},
    {AK_MENU_OR_INT, SK_MENU, "Menu", "menu integer ptr", true},
    {0x6000, SK_DATADEF, "Data", "datadef ptr", false},
    {0x6400, SK_DATADEF, "Data", "datadef ptr", false},
    {0x7000, SK_HELPDEF, "Help", "helpdef ptr", true},
    {0x7400, SK_HELPDEF, "Help", "helpdef ptr", true},
};

const NameKind* findNameKind(int32_t kind) {
  for (const NameKind& k : NAME_KINDS)
    if (k.kind == kind) return &k;
  return nullptr;
}

// The 16-bit code position of a unit: known once its body is compiled, otherwise a link
// of its chain of forward references.
void emitUnitAddress(Symbol* s) {
  if ((s->flags & SF_DEFINED) && s->address >= 0) {
    emitWord(s->address);
    return;
  }
  s->address = addProgramFixup(codeBuffer.codePos, s->address);
  emitWord(s->address);
}

// The address of a variable passed by reference: a by-reference slot holds it already.
void emitVariableAddress(const Symbol& s) {
  if (s.type & TF_BYREF) emitLoadSlot(s);
  else emitLoadStringAddress(s);
}

// The maximum length that follows a by-reference string: the length slot that a `var string`
// parameter carries beside its address slot, or else the declared size (255 for a plain
// string parameter, whose one slot holds only the address).
void emitMaximumLength(const Symbol* s) {
  if (s && (s->type & TF_VAR)) emitLoadLengthSlot(*s);
  else emitIntLiteral(s ? s->size : TEMP_STRING_MAX);
}

void passTemporary(int32_t size, int code) {
  allocTemp(size);
  patchByte(codeBuffer.lastOpPos, code);
  emitByte(size);
}

// Compiles the name of a unit as an argument: its code position as LDLITINT, recorded in
// the program table. Returns true when the position is out of the safe 16-bit range.
// `passByValue` is set when a menu-or-integer argument turned out to be an integer.
bool compileNameArgument(const NameKind& nk, bool& passByValue) {
  Symbol* s = tok.code == TK_IDENT ? lookupCurrent(false) : nullptr;
  if (nk.kind == AK_MENU_OR_INT && s && s->kind == SK_DATA && isNumericType(s->type) &&
      !(s->flags & SF_CONST)) {
    nextToken();
    emitLoadInt(*s);
    passByValue = true;
    return false;
  }
  if (!s || s->kind != nk.symbolKind) {
    reportAtToken(diag, DIAG_TYPE_EXPECTED, {nk.typeName});
    return false;
  }
  bool outOfRange = false;
  if (!s->isGlobal && s->kind != SK_PROC && s->kind != SK_MENU) {
    emitLoadSlot(*s);  // a by-reference parameter of the current procedure
  } else {
    emitOp(OP_LDLITINT);
    bool placed = (s->flags & SF_DEFINED) && s->address >= 0;
    int32_t recorded = addProgramFixup(codeBuffer.codePos, s->address);
    if (!placed) s->address = recorded;
    emitWord(recorded);
    if (nk.rangeChecked && (recorded < LDLITINT_SAFE_MIN || recorded > LDLITINT_SAFE_MAX)) {
      outOfRange = true;
      reportInternal(diag, DIAG_LDLITINT_OFFSET,
                     {sourceFileName(tok.startFile), tok.startLine, tok.startColumn, nk.kindName, recorded});
    }
  }
  nextToken();
  return outOfRange;
}

void emitDefault(const ArgumentDescriptor& d, const std::string& command) {
  if ((d.kind & 0x40) || (d.mode & MODE_SKIPPABLE)) emitIntLiteral(-1);
  else if (d.kind & 0x10) emitIntLiteral(compareNames(command, "substr") == 0 ? 255 : 0);
  else if ((d.kind & 0x20) && (d.kind & 0x800)) emitIntLiteral(0);
  else emitStringLiteral("");
}

// Compiles one argument by its kind; returns true when a unit position was out of range.
bool compileArgumentValue(const ArgumentDescriptor& d, Symbol*& passed, bool& passByValue) {
  switch (d.kind) {
    case AK_INT: {
      Operand op;
      compileNumeric(op);
      return false;
    }
    case AK_CHAR: {
      Operand op;
      compileChar(op);
      return false;
    }
    case AK_STRING:
    case AK_STRING_VALUE: {
      Operand op;
      compileString(op);
      return false;
    }
    case AK_REGISTER: {
      Symbol* s = tok.code == TK_IDENT ? lookupCurrent(false) : nullptr;
      if (!s || s->type != T_REGISTER) {
        reportAtToken(diag, DIAG_TYPE_EXPECTED, {"Register"});
        return false;
      }
      emitLoadStringAddress(*s);
      nextToken();
      return false;
    }
    case AK_VARIABLE: {
      Symbol* s = tok.code == TK_IDENT ? lookupCurrent(true) : nullptr;
      if (!s || s->kind != SK_DATA || (s->flags & SF_CONST) || s->type == T_REGISTER) {
        expectMessage("variable");
        return false;
      }
      nextToken();
      emitVariableAddress(*s);
      if (isNumericType(s->type)) s->flags |= SF_SET;
      passed = s;
      return false;
    }
    case AK_INT_REF: {
      Symbol* s = expectIntegerVariable();
      if (!s) return false;
      emitVariableAddress(*s);
      s->flags |= SF_SET;
      passed = s;
      return false;
    }
    case AK_STRING_REF: {
      Symbol* s = expectStringVariable();
      if (!s) return false;
      emitVariableAddress(*s);
      passed = s;
      return false;
    }
    default:
      if (const NameKind* nk = findNameKind(d.kind)) return compileNameArgument(*nk, passByValue);
      reportSyntaxError();
      return false;
  }
}

void emitPassing(int32_t mode, const Symbol* passed, bool leftOut) {
  if (mode & MODE_COPY_TO_TEMP) {
    passTemporary(mode & ~MODE_COPY_TO_TEMP, OP_PASSTEMP);
    return;
  }
  switch (mode) {
    case 1: return;
    case 2: emitOp(OP_PUSHBYTE); return;
    case 3: emitOp(OP_PUSHINT); return;
    case 4: emitOp(OP_PUSHLONG); return;
    case 5: emitOp(OP_PUSHSTR); return;
    case 6: passTemporary(TEMP_STRING_MAX, OP_PASSTEMP255); return;
    case 7:
    case 8:
    case 14:
    case 15: emitPush(); return;
    case 11:
      emitOp(OP_INC);
      emitOp(OP_INC);
      emitOp(OP_PUSHLONG);
      return;
    case 12:
      emitOp(OP_PUSHLONG);
      if (!leftOut) emitMaximumLength(passed);
      emitOp(OP_PUSHINT);
      return;
    case 16:
      emitPush();
      emitMaximumLength(passed);
      emitPush();
      return;
    default: reportSyntaxError(); return;
  }
}

// arguments -> [ argument { "," argument } ]   one per descriptor; trailing ones may be left
// out, bit-15 ones skipped by an empty place.
void compileArguments(const ArgumentList* list, int optionalCount, const std::string& command) {
  bool saved = insideArgumentList;
  insideArgumentList = true;
  int32_t count = list ? list->count : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ArgumentDescriptor& d = list->args[size_t(i)];
    int32_t remaining = count - i;
    int32_t mode = d.mode & ~MODE_SKIPPABLE;
    if (remaining <= optionalCount && tok.code == TK_RPAREN) {
      emitDefault(d, command);
      emitPassing(mode, nullptr, true);
      continue;
    }
    if (i > 0) expectComma();
    if ((d.mode & MODE_SKIPPABLE) && (tok.code == TK_COMMA || (tok.code == TK_RPAREN && remaining == 1))) {
      emitIntLiteral(-1);
      emitPassing(mode, nullptr, false);
      continue;
    }
    Symbol* passed = nullptr;
    bool passByValue = false;
    bool outOfRange = compileArgumentValue(d, passed, passByValue);
    if (passByValue) mode = 4;
    emitPassing(mode, passed, false);
    if (outOfRange && mode == 3) reportInternal(diag, DIAG_FOLLOWED_BY_PUSHINT);
  }
  insideArgumentList = saved;
}

// repeat-count -> integer-expression   (a command without argument list, repeat bit set)
void compileRepeatCount(int code) {
  int32_t mark = codeBuffer.codePos;
  Operand count;
  compileNumeric(count);
  int32_t placeholder = -1;
  if (!count.isConst) {
    emitOp(OP_JZS);
    placeholder = codeBuffer.codePos;
    emitByte(0);
  }
  emitPush();
  int32_t codeStart = codeBuffer.codePos;
  emitCode(code);
  int32_t length = codeBuffer.codePos - codeStart;
  emitOp(OP_REPEAT);
  emitByte(-(length + 1));
  if (count.isConst) {
    int32_t n = count.value;
    if (n >= 0 && n < 256 && length * n < codeBuffer.codePos - mark) {
      truncateCode(mark);
      for (int32_t i = 0; i < n; ++i) emitCode(code);
    }
  } else {
    patchByte(placeholder, codeBuffer.codePos - placeholder);
  }
}

void compileNoArguments(const BuiltinCommand* row) {
  if (tok.code == TK_RPAREN) {
    emitCode(row->code);
    return;
  }
  if (row->form & CF_REPEAT_BIT) compileRepeatCount(row->code);
}

// item -> expression [ ":" width [ ":" fill [ ":" base ] ] ]   (base for numbers only)
// A string stays as it is, a number is turned into text.
void compilePrintItem() {
  Operand item;
  compileStringOrNumeric(item);
  bool numeric = isNumericType(item.type);
  if (tok.code != TK_COLON) {
    if (numeric) {
      emitOp(OP_PUSHLONG);
      emitOp(OP_LDZERO);
      emitCode(CODE_FORMAT_NUMBER);
    }
    return;
  }
  nextToken();
  emitOp(numeric ? OP_PUSHLONG : OP_PUSHSTR);
  Operand width;
  compileNumeric(width);
  if (tok.code == TK_COLON) {
    nextToken();
    emitPush();
    Operand fill;
    compileChar(fill);
    if (numeric && tok.code == TK_COLON) {
      nextToken();
      emitPush();
      Operand base;
      compileNumeric(base);
      emitCode(CODE_FORMAT_BASE);
      emitOp(OP_POP);
    }
    emitCode(CODE_FORMAT_FILL);
    emitOp(OP_POP);
  }
  emitCode(numeric ? CODE_FORMAT_NUMBER : CODE_FORMAT_STRING);
}

// items -> [ item-or-";" { ( "," | ";" ) item-or-";" } ]
// Print-like commands: items separated by "," or ";" (which also stands for a blank item)
// are joined into one 255-character temporary.
void compilePrintItems(const BuiltinCommand* row) {
  int items = 0;
  bool more = tok.code != TK_RPAREN;
  while (more) {
    if (items > 0) emitPush();
    if (tok.code == TK_SEMICOLON) {
      emitStringLiteral(" ");
      nextToken();
      if (tok.code == TK_COMMA) nextToken();
      else more = tok.code != TK_RPAREN;
    } else {
      compilePrintItem();
      if (tok.code == TK_COMMA) nextToken();
      else more = tok.code == TK_SEMICOLON;
    }
    if (items == 0) {
      if (more) {
        emitPush();
        allocTemp(TEMP_STRING_MAX);
        emitOp(OP_SWAP);
        emitStoreString(T_STR, TEMP_STRING_MAX);
      }
    } else {
      emitAppendString(T_STR);
    }
    ++items;
  }
  if (row->code == CODE_WRITE_LINE && items > 0) emitCode(CODE_WRITE);
  if (row->code != 0) emitCode(row->code);
}

// query -> config-variable
int32_t compileQuery() {
  const ConfigVariable* var = findConfigVariable();
  if (!var) return T_NONE;
  std::string name = tokenText();
  if ((var->flags & CV_NO_QUERY)) reportAtToken(diag, DIAG_CANNOT, {"Query", name});
  nextToken();
  if (var->flags & CV_FUNCTION) {
    emitCode(var->location + ((var->flags & CV_SETTABLE) ? 1 : 0));
  } else if (isNumericType(var->type)) {
    int slot = slotNumber(var);
    emitInstruction(OP_CFGINT, slot < 0 ? SLOT_NONE : slot);
  } else {
    if (insideArgumentList) {
      allocTemp(TEMP_STRING_MAX);
      emitPush();
    }
    emitInstruction(OP_CFGSTR, configStringNumber(var));
    if (insideArgumentList) emitStoreString(T_STR, TEMP_STRING_MAX);
  }
  return var->type;
}

// toggle -> config-variable   (a boolean)
int32_t compileToggle() {
  const ConfigVariable* var = findConfigVariable();
  if (!var) return T_NONE;
  std::string name = tokenText();
  if (var->type != T_BOOL) reportAtToken(diag, DIAG_CANNOT, {"Toggle", name});
  nextToken();
  int slot = slotNumber(var);
  emitInstruction(OP_TOGGLECFG, slot < 0 ? SLOT_NONE : slot);
  return var->type;
}

// set -> config-variable "," expression
int32_t compileSet() {
  const ConfigVariable* var = findConfigVariable();
  if (!var) return T_NONE;
  std::string name = tokenText();
  bool readOnlyFunction = (var->flags & CV_FUNCTION) && !(var->flags & CV_SETTABLE);
  if ((var->flags & CV_NO_SET) || readOnlyFunction) reportAtToken(diag, DIAG_CANNOT, {"Set", name});
  nextToken();
  expectComma();
  Operand value;
  if (var->flags & CV_FUNCTION) {
    compileNumeric(value);
    emitOp(OP_PUSHLONG);
    emitCode(var->location);
  } else if (isNumericType(var->type)) {
    compileNumeric(value);
    int slot = slotNumber(var);
    emitInstruction(OP_SETCFGINT, slot < 0 ? SLOT_NONE : slot);
  } else {
    compileString(value);
    emitInstruction(OP_SETCFGSTR, configStringNumber(var));
  }
  return var->type;
}

// numbered -> integer-expression [ "," expression ]   (SetInt and SetStr take the second)
int32_t compileNumberedConfig(int form) {
  Operand number;
  compileNumeric(number);
  emitOp(OP_PUSHLONG);
  switch (form) {
    case CF_QUERY_INT: emitCode(CODE_QUERY_INT); return T_INT;
    case CF_QUERY_STR: emitCode(CODE_QUERY_STR); return T_STR;
    case CF_SET_INT: {
      expectComma();
      Operand value;
      compileNumeric(value);
      emitCode(CODE_SET_INT);
      return T_INT;
    }
    case CF_SET_STR: {
      expectComma();
      Operand value;
      compileString(value);
      emitCode(CODE_SET_STR);
      return T_STR;
    }
    default: emitCode(CODE_TOGGLE_INT); return T_INT;
  }
}

}  // namespace

// builtin-call -> name "(" arguments-of-its-form ")"
int32_t compileBuiltinCall(const BuiltinCommand* row) {
  bool savedInUse = temps.tempInUse;
  temps.tempInUse = false;
  if (row->advice) reportAtToken(diag, DIAG_NOT_SUPPORTED_WIN32, {row->name, row->advice});
  nextToken();
  expectLParen();
  int form = row->form & CF_FORM_MASK;
  if (form == CF_VARIANT && tok.code != TK_RPAREN) {
    row = row + 1;
    form = row->form & CF_FORM_MASK;
  }
  int32_t type = row->resultType;
  switch (form) {
    case CF_PLAIN:
    case CF_VARIANT:
      if (isStrType(row->resultType)) {
        allocTemp(row->resultMaxLength);
        emitPush();
      }
      if (row->arguments) {
        compileArguments(row->arguments, row->optionalCount, row->name);
        emitCode(row->code);
      } else {
        compileNoArguments(row);
      }
      if (isStrType(row->resultType) && row->code >= STRING_CODE_STORE_MIN)
        emitStoreString(T_STR, row->resultMaxLength);
      break;
    case CF_QUERY: type = compileQuery(); break;
    case CF_TOGGLE: type = compileToggle(); break;
    case CF_SET: type = compileSet(); break;
    case CF_QUERY_INT:
    case CF_QUERY_STR:
    case CF_SET_INT:
    case CF_SET_STR:
    case CF_TOGGLE_INT: type = compileNumberedConfig(form); break;
    case CF_PRINT: compilePrintItems(row); break;
    default: reportSyntaxError(); break;
  }
  expectRParen();
  temps.tempInUse = savedInUse;
  return type;
}

// user-call -> name "(" arguments ")"   (a procedure; a menu takes at most one string)
int32_t compileUserCall(Symbol* s) {
  nextToken();
  expectLParen();
  if (s->kind == SK_PROC) {
    if (isStrType(s->type)) {
      allocTemp(TEMP_STRING_MAX);
      emitPush();
    }
    if (s->flags & SF_EXTERNAL) {
      emitOp(OP_EXTFRAME);
      compileArguments(s->arguments, 0, "");
      emitOp(OP_CALLEXT);
      emitWord(s->address);
    } else {
      compileArguments(s->arguments, 0, "");
      emitOp(OP_CALL);
      emitUnitAddress(s);
    }
  } else if (s->kind == SK_MENU) {
    if (tok.code == TK_RPAREN) {
      emitOp(OP_MENU);
    } else {
      Operand text;
      compileString(text);
      emitOp(OP_MENUSTR);
    }
    emitUnitAddress(s);
  } else {
    reportAtToken(diag, DIAG_PROC_OR_MENU_NOT_FOUND, {s->name});
  }
  expectRParen();
  if (s->kind == SK_PROC && isStrType(s->type)) emitStoreString(T_STR, TEMP_STRING_MAX);
  return s->type;
}

// command -> procedure-or-menu-call | builtin-call   (a menu item or cmdmap slot)
void compileCommand() {
  std::string name = tokenText();
  if (Symbol* s = findInTable(name, globalTable)) {
    compileUserCall(s);
  } else if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, internalSource)) {
    compileBuiltinCall(row);
  } else {
    reportAtToken(diag, DIAG_UNDEFINED_SYMBOL, {name});
  }
}
