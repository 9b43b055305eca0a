// Calls: built-in commands with their argument descriptors, defaults, repeat counts,
// print-like item lists and configuration forms; calls of user procedures and menus.
#include "codegen/codegen.h"
#include "language/language.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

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
void emitUnitAddress(Parser& p, Symbol* s) {
  if ((s->flags & SF_DEFINED) && s->address >= 0) {
    emitWord(p.code, s->address);
    return;
  }
  s->address = addProgramFixup(p.code, p.code.codePos, s->address);
  emitWord(p.code, s->address);
}

// The address of a variable passed by reference: a by-reference slot holds it already.
void emitVariableAddress(Parser& p, const Symbol& s) {
  if (s.type & TF_BYREF) emitLoadSlot(p.code, s);
  else emitLoadStringAddress(p.code, s);
}

// The maximum length that follows a by-reference string: the length slot that a `var string`
// parameter carries beside its address slot, or else the declared size (255 for a plain
// string parameter, whose one slot holds only the address).
void emitMaximumLength(Parser& p, const Symbol* s) {
  if (s && (s->type & TF_VAR)) emitLoadLengthSlot(p.code, *s);
  else emitIntLiteral(p.code, s ? s->size : TEMP_STRING_MAX);
}

void passTemporary(Parser& p, int32_t size, int code) {
  allocTemp(p, size);
  patchLastOp(p.code, code);
  emitByte(p.code, size);
}

// Compiles the name of a unit as an argument: its code position as LDLITINT, recorded in
// the program table. Returns true when the position is out of the safe 16-bit range.
// `passByValue` is set when a menu-or-integer argument turned out to be an integer.
bool compileNameArgument(Parser& p, const NameKind& nk, bool& passByValue) {
  Symbol* s = p.tok.code == TK_IDENT ? lookupCurrent(p.syms, false) : nullptr;
  if (nk.kind == AK_MENU_OR_INT && s && s->kind == SK_DATA && isNumericType(s->type) &&
      !(s->flags & SF_CONST)) {
    nextToken(p.src);
    emitLoadInt(p.code, *s);
    passByValue = true;
    return false;
  }
  if (!s || s->kind != nk.symbolKind) {
    reportAtToken(p.diag, DIAG_TYPE_EXPECTED, {nk.typeName});
    return false;
  }
  bool outOfRange = false;
  if (!s->isGlobal && s->kind != SK_PROC && s->kind != SK_MENU) {
    emitLoadSlot(p.code, *s);  // a by-reference parameter of the current procedure
  } else {
    emitOp(p.code, OP_LDLITINT);
    bool placed = (s->flags & SF_DEFINED) && s->address >= 0;
    int32_t recorded = addProgramFixup(p.code, p.code.codePos, s->address);
    if (!placed) s->address = recorded;
    emitWord(p.code, recorded);
    if (nk.rangeChecked && (recorded < LDLITINT_SAFE_MIN || recorded > LDLITINT_SAFE_MAX)) {
      outOfRange = true;
      reportInternal(p.diag, DIAG_LDLITINT_OFFSET,
                     {sourceFileName(p.src, p.tok.startFile), p.tok.startLine, p.tok.startColumn, nk.kindName,
                      recorded});
    }
  }
  nextToken(p.src);
  return outOfRange;
}

void emitDefault(Parser& p, const ArgumentDescriptor& d, const std::string& command) {
  if ((d.kind & 0x40) || (d.mode & MODE_SKIPPABLE)) emitIntLiteral(p.code, -1);
  else if (d.kind & 0x10) emitIntLiteral(p.code, compareNames(command, "substr") == 0 ? 255 : 0);
  else if ((d.kind & 0x20) && (d.kind & 0x800)) emitIntLiteral(p.code, 0);
  else emitStringLiteral(p.code, "");
}

// Compiles one argument by its kind; returns true when a unit position was out of range.
bool compileArgumentValue(Parser& p, const ArgumentDescriptor& d, Symbol*& passed, bool& passByValue) {
  switch (d.kind) {
    case AK_INT: {
      Operand op;
      compileNumeric(p, op);
      return false;
    }
    case AK_CHAR: {
      Operand op;
      compileChar(p, op);
      return false;
    }
    case AK_STRING:
    case AK_STRING_VALUE: {
      Operand op;
      compileString(p, op);
      return false;
    }
    case AK_REGISTER: {
      Symbol* s = p.tok.code == TK_IDENT ? lookupCurrent(p.syms, false) : nullptr;
      if (!s || s->type != T_REGISTER) {
        reportAtToken(p.diag, DIAG_TYPE_EXPECTED, {"Register"});
        return false;
      }
      emitLoadStringAddress(p.code, *s);
      nextToken(p.src);
      return false;
    }
    case AK_VARIABLE: {
      Symbol* s = p.tok.code == TK_IDENT ? lookupCurrent(p.syms, true) : nullptr;
      if (!s || s->kind != SK_DATA || (s->flags & SF_CONST) || s->type == T_REGISTER) {
        expectMessage(p, "variable");
        return false;
      }
      nextToken(p.src);
      emitVariableAddress(p, *s);
      if (isNumericType(s->type)) s->flags |= SF_SET;
      passed = s;
      return false;
    }
    case AK_INT_REF: {
      Symbol* s = expectIntegerVariable(p);
      if (!s) return false;
      emitVariableAddress(p, *s);
      s->flags |= SF_SET;
      passed = s;
      return false;
    }
    case AK_STRING_REF: {
      Symbol* s = expectStringVariable(p);
      if (!s) return false;
      emitVariableAddress(p, *s);
      passed = s;
      return false;
    }
    default:
      if (const NameKind* nk = findNameKind(d.kind)) return compileNameArgument(p, *nk, passByValue);
      reportSyntaxError(p.src);
      return false;
  }
}

void emitPassing(Parser& p, int32_t mode, const Symbol* passed, bool leftOut) {
  if (mode & MODE_COPY_TO_TEMP) {
    passTemporary(p, mode & ~MODE_COPY_TO_TEMP, OP_PASSTEMP);
    return;
  }
  switch (mode) {
    case 1: return;
    case 2: emitOp(p.code, OP_PUSHBYTE); return;
    case 3: emitOp(p.code, OP_PUSHINT); return;
    case 4: emitOp(p.code, OP_PUSHLONG); return;
    case 5: emitOp(p.code, OP_PUSHSTR); return;
    case 6: passTemporary(p, TEMP_STRING_MAX, OP_PASSTEMP255); return;
    case 7:
    case 8:
    case 14:
    case 15: emitPush(p.code); return;
    case 11:
      emitOp(p.code, OP_INC);
      emitOp(p.code, OP_INC);
      emitOp(p.code, OP_PUSHLONG);
      return;
    case 12:
      emitOp(p.code, OP_PUSHLONG);
      if (!leftOut) emitMaximumLength(p, passed);
      emitOp(p.code, OP_PUSHINT);
      return;
    case 16:
      emitPush(p.code);
      emitMaximumLength(p, passed);
      emitPush(p.code);
      return;
    default: reportSyntaxError(p.src); return;
  }
}

// arguments -> [ argument { "," argument } ]   one per descriptor; trailing ones may be left
// out, bit-15 ones skipped by an empty place.
void compileArguments(Parser& p, const ArgumentList* list, int optionalCount, const std::string& command) {
  bool saved = p.insideArgumentList;
  p.insideArgumentList = true;
  int32_t count = list ? list->count : 0;
  for (int32_t i = 0; i < count; ++i) {
    const ArgumentDescriptor& d = list->args[size_t(i)];
    int32_t remaining = count - i;
    int32_t mode = d.mode & ~MODE_SKIPPABLE;
    if (remaining <= optionalCount && p.tok.code == TK_RPAREN) {
      emitDefault(p, d, command);
      emitPassing(p, mode, nullptr, true);
      continue;
    }
    if (i > 0) expectComma(p);
    if ((d.mode & MODE_SKIPPABLE) &&
        (p.tok.code == TK_COMMA || (p.tok.code == TK_RPAREN && remaining == 1))) {
      emitIntLiteral(p.code, -1);
      emitPassing(p, mode, nullptr, false);
      continue;
    }
    Symbol* passed = nullptr;
    bool passByValue = false;
    bool outOfRange = compileArgumentValue(p, d, passed, passByValue);
    if (passByValue) mode = 4;
    emitPassing(p, mode, passed, false);
    if (outOfRange && mode == 3) reportInternal(p.diag, DIAG_FOLLOWED_BY_PUSHINT);
  }
  p.insideArgumentList = saved;
}

// repeat-count -> integer-expression   (a command without argument list, repeat bit set)
void compileRepeatCount(Parser& p, int code) {
  int32_t mark = p.code.codePos;
  Operand count;
  compileNumeric(p, count);
  int32_t placeholder = -1;
  if (!count.isConst) {
    emitOp(p.code, OP_JZS);
    placeholder = p.code.codePos;
    emitByte(p.code, 0);
  }
  emitPush(p.code);
  int32_t codeStart = p.code.codePos;
  emitCode(p.code, code);
  int32_t length = p.code.codePos - codeStart;
  emitOp(p.code, OP_REPEAT);
  emitByte(p.code, -(length + 1));
  if (count.isConst) {
    int32_t n = count.value;
    if (n >= 0 && n < 256 && length * n < p.code.codePos - mark) {
      truncateCode(p.code, mark);
      for (int32_t i = 0; i < n; ++i) emitCode(p.code, code);
    }
  } else {
    patchByte(p.code, placeholder, p.code.codePos - placeholder);
  }
}

void compileNoArguments(Parser& p, const BuiltinCommand* row) {
  if (p.tok.code == TK_RPAREN) {
    emitCode(p.code, row->code);
    return;
  }
  if (row->form & CF_REPEAT_BIT) compileRepeatCount(p, row->code);
}

// item -> expression [ ":" width [ ":" fill [ ":" base ] ] ]   (base for numbers only)
// A string stays as it is, a number is turned into text.
void compilePrintItem(Parser& p) {
  Operand item;
  compileStringOrNumeric(p, item);
  bool numeric = isNumericType(item.type);
  if (p.tok.code != TK_COLON) {
    if (numeric) {
      emitOp(p.code, OP_PUSHLONG);
      emitOp(p.code, OP_LDZERO);
      emitCode(p.code, CODE_FORMAT_NUMBER);
    }
    return;
  }
  nextToken(p.src);
  emitOp(p.code, numeric ? OP_PUSHLONG : OP_PUSHSTR);
  Operand width;
  compileNumeric(p, width);
  if (p.tok.code == TK_COLON) {
    nextToken(p.src);
    emitPush(p.code);
    Operand fill;
    compileChar(p, fill);
    if (numeric && p.tok.code == TK_COLON) {
      nextToken(p.src);
      emitPush(p.code);
      Operand base;
      compileNumeric(p, base);
      emitCode(p.code, CODE_FORMAT_BASE);
      emitOp(p.code, OP_POP);
    }
    emitCode(p.code, CODE_FORMAT_FILL);
    emitOp(p.code, OP_POP);
  }
  emitCode(p.code, numeric ? CODE_FORMAT_NUMBER : CODE_FORMAT_STRING);
}

// items -> [ item-or-";" { ( "," | ";" ) item-or-";" } ]
// Print-like commands: items separated by "," or ";" (which also stands for a blank item)
// are joined into one 255-character temporary.
void compilePrintItems(Parser& p, const BuiltinCommand* row) {
  int items = 0;
  bool more = p.tok.code != TK_RPAREN;
  while (more) {
    if (items > 0) emitPush(p.code);
    if (p.tok.code == TK_SEMICOLON) {
      emitStringLiteral(p.code, " ");
      nextToken(p.src);
      if (p.tok.code == TK_COMMA) nextToken(p.src);
      else more = p.tok.code != TK_RPAREN;
    } else {
      compilePrintItem(p);
      if (p.tok.code == TK_COMMA) nextToken(p.src);
      else more = p.tok.code == TK_SEMICOLON;
    }
    if (items == 0) {
      if (more) {
        emitPush(p.code);
        allocTemp(p, TEMP_STRING_MAX);
        emitOp(p.code, OP_SWAP);
        emitStoreString(p.code, T_STR, TEMP_STRING_MAX);
      }
    } else {
      emitAppendString(p.code, T_STR);
    }
    ++items;
  }
  if (row->code == CODE_WRITE_LINE && items > 0) emitCode(p.code, CODE_WRITE);
  if (row->code != 0) emitCode(p.code, row->code);
}

// query -> config-variable
int32_t compileQuery(Parser& p) {
  const ConfigVariable* var = findConfigVariable(p);
  if (!var) return T_NONE;
  std::string name = tokenText(p.src);
  if ((var->flags & CV_NO_QUERY)) reportAtToken(p.diag, DIAG_CANNOT, {"Query", name});
  nextToken(p.src);
  if (var->flags & CV_FUNCTION) {
    emitCode(p.code, var->location + ((var->flags & CV_SETTABLE) ? 1 : 0));
  } else if (isNumericType(var->type)) {
    int slot = slotNumber(var);
    emitInstruction(p.code, OP_CFGINT, slot < 0 ? SLOT_NONE : slot);
  } else {
    if (p.insideArgumentList) {
      allocTemp(p, TEMP_STRING_MAX);
      emitPush(p.code);
    }
    emitInstruction(p.code, OP_CFGSTR, configStringNumber(p, var));
    if (p.insideArgumentList) emitStoreString(p.code, T_STR, TEMP_STRING_MAX);
  }
  return var->type;
}

// toggle -> config-variable   (a boolean)
int32_t compileToggle(Parser& p) {
  const ConfigVariable* var = findConfigVariable(p);
  if (!var) return T_NONE;
  std::string name = tokenText(p.src);
  if (var->type != T_BOOL) reportAtToken(p.diag, DIAG_CANNOT, {"Toggle", name});
  nextToken(p.src);
  int slot = slotNumber(var);
  emitInstruction(p.code, OP_TOGGLECFG, slot < 0 ? SLOT_NONE : slot);
  return var->type;
}

// set -> config-variable "," expression
int32_t compileSet(Parser& p) {
  const ConfigVariable* var = findConfigVariable(p);
  if (!var) return T_NONE;
  std::string name = tokenText(p.src);
  bool readOnlyFunction = (var->flags & CV_FUNCTION) && !(var->flags & CV_SETTABLE);
  if ((var->flags & CV_NO_SET) || readOnlyFunction) reportAtToken(p.diag, DIAG_CANNOT, {"Set", name});
  nextToken(p.src);
  expectComma(p);
  Operand value;
  if (var->flags & CV_FUNCTION) {
    compileNumeric(p, value);
    emitOp(p.code, OP_PUSHLONG);
    emitCode(p.code, var->location);
  } else if (isNumericType(var->type)) {
    compileNumeric(p, value);
    int slot = slotNumber(var);
    emitInstruction(p.code, OP_SETCFGINT, slot < 0 ? SLOT_NONE : slot);
  } else {
    compileString(p, value);
    emitInstruction(p.code, OP_SETCFGSTR, configStringNumber(p, var));
  }
  return var->type;
}

// numbered -> integer-expression [ "," expression ]   (SetInt and SetStr take the second)
int32_t compileNumberedConfig(Parser& p, int form) {
  Operand number;
  compileNumeric(p, number);
  emitOp(p.code, OP_PUSHLONG);
  switch (form) {
    case CF_QUERY_INT: emitCode(p.code, CODE_QUERY_INT); return T_INT;
    case CF_QUERY_STR: emitCode(p.code, CODE_QUERY_STR); return T_STR;
    case CF_SET_INT: {
      expectComma(p);
      Operand value;
      compileNumeric(p, value);
      emitCode(p.code, CODE_SET_INT);
      return T_INT;
    }
    case CF_SET_STR: {
      expectComma(p);
      Operand value;
      compileString(p, value);
      emitCode(p.code, CODE_SET_STR);
      return T_STR;
    }
    default: emitCode(p.code, CODE_TOGGLE_INT); return T_INT;
  }
}

}  // namespace

// builtin-call -> name "(" arguments-of-its-form ")"
int32_t compileBuiltinCall(Parser& p, const BuiltinCommand* row) {
  bool savedInUse = p.temps.tempInUse;
  p.temps.tempInUse = false;
  if (row->advice) reportAtToken(p.diag, DIAG_NOT_SUPPORTED_WIN32, {row->name, row->advice});
  nextToken(p.src);
  expectLParen(p);
  int form = row->form & CF_FORM_MASK;
  if (form == CF_VARIANT && p.tok.code != TK_RPAREN) {
    row = row + 1;
    form = row->form & CF_FORM_MASK;
  }
  int32_t type = row->resultType;
  switch (form) {
    case CF_PLAIN:
    case CF_VARIANT:
      if (isStrType(row->resultType)) {
        allocTemp(p, row->resultMaxLength);
        emitPush(p.code);
      }
      if (row->arguments) {
        compileArguments(p, row->arguments, row->optionalCount, row->name);
        emitCode(p.code, row->code);
      } else {
        compileNoArguments(p, row);
      }
      if (isStrType(row->resultType) && row->code >= STRING_CODE_STORE_MIN)
        emitStoreString(p.code, T_STR, row->resultMaxLength);
      break;
    case CF_QUERY: type = compileQuery(p); break;
    case CF_TOGGLE: type = compileToggle(p); break;
    case CF_SET: type = compileSet(p); break;
    case CF_QUERY_INT:
    case CF_QUERY_STR:
    case CF_SET_INT:
    case CF_SET_STR:
    case CF_TOGGLE_INT: type = compileNumberedConfig(p, form); break;
    case CF_PRINT: compilePrintItems(p, row); break;
    default: reportSyntaxError(p.src); break;
  }
  expectRParen(p);
  p.temps.tempInUse = savedInUse;
  return type;
}

// user-call -> name "(" arguments ")"   (a procedure; a menu takes at most one string)
int32_t compileUserCall(Parser& p, Symbol* s) {
  nextToken(p.src);
  expectLParen(p);
  if (s->kind == SK_PROC) {
    if (isStrType(s->type)) {
      allocTemp(p, TEMP_STRING_MAX);
      emitPush(p.code);
    }
    if (s->flags & SF_EXTERNAL) {
      emitOp(p.code, OP_EXTFRAME);
      compileArguments(p, s->arguments, 0, "");
      emitOp(p.code, OP_CALLEXT);
      emitWord(p.code, s->address);
    } else {
      compileArguments(p, s->arguments, 0, "");
      emitOp(p.code, OP_CALL);
      emitUnitAddress(p, s);
    }
  } else if (s->kind == SK_MENU) {
    if (p.tok.code == TK_RPAREN) {
      emitOp(p.code, OP_MENU);
    } else {
      Operand text;
      compileString(p, text);
      emitOp(p.code, OP_MENUSTR);
    }
    emitUnitAddress(p, s);
  } else {
    reportAtToken(p.diag, DIAG_PROC_OR_MENU_NOT_FOUND, {s->name});
  }
  expectRParen(p);
  if (s->kind == SK_PROC && isStrType(s->type)) emitStoreString(p.code, T_STR, TEMP_STRING_MAX);
  return s->type;
}

// command -> procedure-or-menu-call | builtin-call   (a menu item or cmdmap slot)
void compileCommand(Parser& p) {
  std::string name = tokenText(p.src);
  if (Symbol* s = findInTable(p.syms, name, p.syms.globalTable)) {
    compileUserCall(p, s);
  } else if (const BuiltinCommand* row = findBuiltin(name, BUILTIN_COMMANDS, p.src.internalSource)) {
    compileBuiltinCall(p, row);
  } else {
    reportAtToken(p.diag, DIAG_UNDEFINED_SYMBOL, {name});
  }
}
