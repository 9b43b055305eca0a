// The reference pages. Every fact on them comes from the compiler's tables through the
// vocabulary's and the instruction set's interfaces; the words that explain the kinds,
// modes and instructions are this file's.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "codegen/codegen.h"
#include "format/layout.h"
#include "pages.h"
#include "vocabulary/vocabulary.h"

namespace {

std::string number(long long n) { return std::to_string(n); }

std::string hexCode(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
  return buffer;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// ---- Built-in commands -------------------------------------------------------------------

// What an argument kind asks for, in words.
struct KindWords {
  int32_t kind;
  const char* words;
};
// clang-format off
constexpr KindWords KIND_WORDS[] = {
    {ARG_INT,           "integer"},
    {ARG_CHAR,          "character"},
    {ARG_STRING,        "string"},
    {ARG_STRING_VALUE,  "string"},
    {ARG_REGISTER,      "register variable"},
    {ARG_VARIABLE,      "integer or string variable"},
    {ARG_INT_VAR,       "integer variable"},
    {ARG_STRING_VAR,    "string variable"},
    {ARG_PROC,          "procedure name"},
    {ARG_KEYDEF,        "keydef name"},
    {ARG_KEYDEF_PARAM,  "keydef name"},
    {ARG_CMDMAP,        "cmdmap name"},
    {ARG_CMDMAP_PARAM,  "cmdmap name"},
    {ARG_MENU,          "menu name"},
    {ARG_MENU_OR_INT,   "menu name or integer variable"},
    {ARG_DATADEF,       "datadef name"},
    {ARG_DATADEF_PARAM, "datadef name"},
    {ARG_HELPDEF,       "helpdef name"},
    {ARG_HELPDEF_PARAM, "helpdef name"},
};

// How an argument is passed, in words.
struct ModeWords {
  int32_t mode;
  const char* words;
};
constexpr ModeWords MODE_WORDS[] = {
    {PASS_IN_ACC,            "left in the accumulator"},
    {PASS_BYTE,              "pushed as a byte"},
    {PASS_INT,               "pushed as an integer"},
    {PASS_LONG,              "pushed as 32 bits"},
    {PASS_STRING,            "pushed as a string"},
    {PASS_TEMP,              "copied into a 255-character temporary"},
    {PASS_PUSH_INT,          "pushed"},
    {PASS_PUSH_STRING,       "its address pushed"},
    {PASS_CHARS,             "the address of its first character"},
    {PASS_STRING_REF,        "its address and maximum length"},
    {PASS_PUSH_INT_REF,      "its address pushed"},
    {PASS_PUSH_STRING_VALUE, "its address pushed"},
    {PASS_PUSH_STRING_REF,   "its address and maximum length pushed"},
};
// clang-format on

std::string kindWords(int32_t kind) {
  for (const KindWords& k : KIND_WORDS)
    if (k.kind == kind) return k.words;
  fail("no words for the argument kind " + hexCode(unsigned(kind), 4));
}

std::string modeWords(int32_t mode) {
  int32_t plain = mode & ~(PASS_SKIPPABLE | PASS_COPY_TO_TEMP);
  if (mode & PASS_COPY_TO_TEMP) return "copied into a " + number(plain) + "-character temporary";
  for (const ModeWords& m : MODE_WORDS)
    if (m.mode == plain) return m.words;
  fail("no words for the passing mode " + hexCode(unsigned(mode), 4));
}

// The value an argument takes when it is left out at the end of the list.
std::string defaultWords(const ArgumentDescriptor& a, const char* command) {
  if ((a.kind & 0x40) || (a.mode & PASS_SKIPPABLE)) return "-1";
  if (a.kind & 0x10) return std::string(command) == "SubStr" ? "255" : "0";
  if ((a.kind & 0x20) && (a.kind & 0x800)) return "no variable";
  return "''";
}

std::string resultWords(const BuiltinCommand& c) {
  switch (c.resultType) {
    case T_NONE: return "";
    case T_BOOL: return "boolean";
    case T_INT: return "integer";
    case T_CHAR: return "character";
    case T_STR: return "string (" + number(c.resultMaxLength) + ")";
    default: fail(std::string("no words for the result of ") + c.name);
  }
}

std::string formWords(const BuiltinCommand& c, const BuiltinCommand* next) {
  switch (c.form & CF_FORM_MASK) {
    case CF_PLAIN: return (c.form & CF_REPEAT_BIT) ? "takes an optional repeat count" : "";
    case CF_VARIANT: return std::string("without arguments; with arguments it is ") + next->name;
    case CF_QUERY: return "Query(variable): the value of a configuration variable";
    case CF_TOGGLE: return "Toggle(variable): flips a boolean configuration variable";
    case CF_SET: return "Set(variable, value): assigns a configuration variable";
    case CF_QUERY_INT: return "QueryInt(number): an integer setting by its slot number";
    case CF_QUERY_STR: return "QueryStr(number): a string setting by its number";
    case CF_SET_INT: return "SetInt(number, value): assigns an integer setting by its slot number";
    case CF_SET_STR: return "SetStr(number, value): assigns a string setting by its number";
    case CF_TOGGLE_INT: return "ToggleInt(number): flips a setting by its slot number";
    case CF_PRINT: return "items separated by , or ; (a blank), each with optional :width:fill:base, joined";
    default: fail(std::string("no words for the form of ") + c.name);
  }
}

std::string argumentsWords(const BuiltinCommand& c) {
  if (!c.arguments) return "";
  std::string out;
  int32_t count = c.arguments->count;
  for (int32_t i = 0; i < count; ++i) {
    const ArgumentDescriptor& a = c.arguments->args[size_t(i)];
    if (i) out += "; ";
    out += number(i + 1) + ". " + kindWords(a.kind) + ", " + modeWords(a.mode);
    if (count - i <= c.optionalCount) out += ", optional (" + defaultWords(a, c.name) + ")";
    else if (a.mode & PASS_SKIPPABLE) out += ", may be left empty (-1)";
  }
  return out;
}

std::string codeWords(const BuiltinCommand& c) {
  if (c.code == CODE_NOTHING) return "none";
  if (c.code == 0) return "";
  return number(c.code);
}

}  // namespace

std::string generatedNotice() {
  return "<!-- Generated by kv32doc from the compiler's tables: do not edit. Regenerate with\n"
         "     cmake --build build --target docs -->\n";
}

std::string cell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

Page commandsPage() {
  std::ostringstream s;
  std::span<const BuiltinCommand> rows = builtinCommands();
  s << generatedNotice() << "\n# Built-in commands\n\n"
    << "The " << rows.size() << " commands the editor offers macros, in the compiler's order (names compare "
    << "without regard to case). A call always writes the parentheses: `BegFile()`, `Message('hi')`.\n\n"
    << "- **Arguments**: what each argument must be, and how it reaches the command. An *integer*, "
       "*string* or *character* is any expression of that kind (a character becomes a one-character "
       "string where a string is asked for, a string gives its first character where a character is); "
       "an *integer variable* or *string variable* must be a variable, which the command may change; a "
       "*name* is the name of a procedure, menu, key definition set, command map, help or data "
       "definition declared before the call. Arguments marked *optional* may be left out at the end of "
       "the list; they then take the value in parentheses.\n"
    << "- **Result**: the type of the value the command returns (empty: none); a string result has at "
       "most the length given.\n"
    << "- **Code**: the number under which the editor's interpreter runs the command (macdump shows it "
       "as `CMD Name (code)`).\n"
    << "- **Internal**: the command exists only in internal sources (`.si`).\n\n"
    << "| Command | Arguments | Result | Code | Internal | Notes |\n"
    << "|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    const BuiltinCommand& c = rows[i];
    const BuiltinCommand* next = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
    std::string notes = formWords(c, next);
    if (c.advice) {
      if (!notes.empty()) notes += "; ";
      notes +=
          std::string("not supported by this version of the editor") + (*c.advice ? ": " : "") + c.advice;
    }
    s << "| `" << cell(c.name) << "` | " << cell(argumentsWords(c)) << " | " << resultWords(c) << " | "
      << codeWords(c) << " | " << (c.internalOnly ? "yes" : "") << " | " << cell(notes) << " |\n";
  }
  return {"commands.md", s.str()};
}

// ---- Configuration variables ---------------------------------------------------------------

namespace {

// The members of a 256-bit set (bit c of byte c / 8) as ranges: "48-57, 65-90".
std::string setMembers(const uint8_t* bytes) {
  std::string out;
  for (int c = 0; c < 256;) {
    if (!((bytes[c / 8] >> (c % 8)) & 1)) {
      ++c;
      continue;
    }
    int last = c;
    while (last + 1 < 256 && ((bytes[(last + 1) / 8] >> ((last + 1) % 8)) & 1)) ++last;
    out += (out.empty() ? "" : ", ") + number(c) + (last > c ? "-" + number(last) : "");
    c = last + 1;
  }
  return out;
}

std::string stringDefault(int n) {
  const ConfigStringSlot& slot = configStringSlot(n);
  const uint8_t* p = defaultConfigArea().data() + slot.offset;
  size_t length = size_t(p[2] | p[3] << 8);
  std::string text(reinterpret_cast<const char*>(p + layout::CONFIG_STRING_SLOT_HEAD), length);
  for (unsigned char c : text)
    if (c < 0x20 || c >= 0x7F) return "the set " + setMembers(p + layout::CONFIG_STRING_SLOT_HEAD);
  return "'" + text + "'";
}

std::string typeWords(int32_t type) {
  switch (type) {
    case T_BOOL: return "boolean";
    case T_INT: return "integer";
    case T_STR: return "string";
    default: fail("no words for a configuration type " + hexCode(unsigned(type), 2));
  }
}

}  // namespace

Page settingsPage() {
  std::ostringstream s;
  std::span<const ConfigVariable> rows = configVariables();
  s << generatedNotice() << "\n# Configuration variables\n\n"
    << "The " << rows.size()
    << " settings of the editor. An interface source assigns them in its "
       "configuration section (`config` ... `endconfig`); macros read and change them at run time with "
       "`Query(Name)`, `Set(Name, value)` and `Toggle(Name)`.\n\n"
    << "- **Range**: the values the configuration section accepts (others are reported as out of range).\n"
    << "- **Default**: the editor's value when the source does not set it.\n"
    << "- **Where**: the integer slot or string number the value lives in (`CFGINT`, `SETCFGINT`, `CFGSTR` "
       "and `SETCFGSTR` carry it), or the command codes that read and write it.\n\n"
    << "| Variable | Type | Range | Default | Where | Internal | Notes |\n"
    << "|---|---|---|---|---|---|---|\n";
  for (const ConfigVariable& v : rows) {
    int32_t minimum = 0, maximum = 0;
    std::string range = valueRange(&v, minimum, maximum) ? number(minimum) + " to " + number(maximum) : "";
    std::string value, where;
    int slot = slotNumber(&v), string = stringNumber(&v);
    if (v.flags & CV_FUNCTION) {
      where = (v.flags & CV_SETTABLE)
                  ? "read by code " + number(v.location + 1) + ", set by code " + number(v.location)
                  : "read by code " + number(v.location);
      if (slot == STARTUP_VIDEO_MODE_SLOT) {
        where += "; the configuration section sets slots 73 and 74 (high and low 16 bits)";
        value = number(get16(defaultConfigArea().data() + layout::CONFIG_INT_SLOT_OFFSET + 2 * 73) << 16 |
                       get16(defaultConfigArea().data() + layout::CONFIG_INT_SLOT_OFFSET + 2 * 74));
      }
    } else if (string >= 0) {
      where = "string " + number(string);
      value = stringDefault(string);
    } else if (slot >= 0) {
      where = "slot " + number(slot);
      value = number(get16(defaultConfigArea().data() + layout::CONFIG_INT_SLOT_OFFSET + 2 * size_t(slot)));
    }
    std::string notes;
    auto note = [&](const std::string& n) { notes += (notes.empty() ? "" : "; ") + n; };
    if (v.flags & CV_NO_QUERY) note("Query refuses it");
    if (v.flags & CV_NO_SET) note("Set refuses it");
    if ((v.flags & (CV_NO_CONFIG | CV_SETTABLE | CV_FUNCTION)) && std::string(v.name) != "StartupVideoMode")
      note("not in the configuration section");
    if (v.advice)
      note(std::string("not used by this version of the editor") +
           (*v.advice ? ": " + std::string(v.advice) : ""));
    s << "| `" << v.name << "` | " << typeWords(v.type) << " | " << range << " | " << cell(value) << " | "
      << where << " | " << (v.internalOnly ? "yes" : "") << " | " << cell(notes) << " |\n";
  }
  return {"settings.md", s.str()};
}

// ---- Predefined constants ------------------------------------------------------------------

namespace {

// The names of the constant table in its order. The values come from the table through its
// lookup; constantsPage checks that these are exactly the table's names.
// clang-format off
constexpr const char* CONSTANT_NAMES[] = {
    "quiet", "overwrite", "append", "insert", "useblock", "writebinaryheader", "dontexpand", "fromcmdline",
    "dontload", "off", "on", "ok", "yesno", "yesnocancel", "edithistory", "newnamehistory",
    "execmacrohistory", "loadmacrohistory", "keymacrohistory", "gotolinehistory", "gotocolumnhistory",
    "repeatcmdhistory", "doshistory", "findoptionshistory", "replaceoptionshistory", "findhistory",
    "replacehistory", "fillblockhistory", "helpsearchhistory", "statuslinerefresh", "clinerefresh",
    "thisclinerefresh", "windowrefresh", "helplinerefresh", "allwindowsrefresh", "refreshthisonly",
    "inclusive", "noninclusive", "line", "column", "ateol", "beyondeol", "normal", "readonly", "hidden",
    "system", "volume", "directory", "archive", "link", "hard", "soft", "smart", "variable", "allmessages",
    "warningsonly", "dontprompt", "dontclear", "returncode", "teeoutput", "preservescreen", "rundetached",
    "dontchangevideo", "createnewconsole", "dontwait", "starthidden", "startmaximized", "startminimized",
    "startnoactivate", "allowdetachment", "returnprocesshandle", "dontchangetitle", "usecmdprocessor",
    "waitforexit", "usecomspec", "none", "left", "right", "up", "down", "drive", "path", "name", "ext",
    "default", "mouseholdtime", "mousemove", "mouserelease", "enablesearch", "anchorsearch", "blocksearch",
    "enablehscroll", "fixedheight", "fixedwidth", "preservehelpline", "exclusive", "typeables", "25lines",
    "28lines", "30lines", "30x90", "30x94", "33lines", "34x90", "34x94", "36lines", "40lines", "40x90",
    "40x94", "43lines", "44lines", "50lines", "autodetect", "maxcols", "maxlines", "maxlinescols",
    "maximized", "minimized", "mousemarking", "mousezoom", "mouseclose", "mouseup", "mousedown",
    "mousepageup", "mousepagedown", "mousevelevator", "mouseleft", "mouseright", "mousetableft",
    "mousetabright", "mousehelevator", "mousevresize", "mousehresize", "mousevwindow", "mousehwindow",
    "onchangingfiles", "onfileload", "onfirstedit", "onfilesave", "afterfilesave", "onfilequit",
    "onexitcalled", "oneditorstartup", "onabandoneditor", "liststartup", "listcleanup", "listbeforecommand",
    "listaftercommand", "listunassignedkey", "pickfilestartup", "pickfilecleanup", "pickfilebeforecommand",
    "pickfileaftercommand", "pickfileunassignedkey", "promptstartup", "promptcleanup",
    "promptbeforecommand", "promptaftercommand", "promptunassignedkey", "aftercommand", "aftergetkey",
    "afternoneditcommand", "afterupdatedisplay", "afterupdatestatusline", "beforecommand", "beforegetkey",
    "beforenoneditcommand", "beforeupdatedisplay", "gainingfocus", "helpcleanup", "helpstartup", "idle",
    "losingfocus", "noneditgainingfocus", "noneditidle", "noneditlosingfocus", "onchangingwindows",
    "oncloseselected", "oncontrolbreak", "ondelchar", "oneditfile", "onfilechanged", "onfirstchange",
    "onmessage", "onnoneditunassignedkey", "onselfinsert", "onunassignedkey", "onwarning", "popmenucleanup",
    "popmenustartup", "postupdateallwindows", "preupdateallwindows", "breakmacro", "breakfind", "breaksort",
    "breakloadfile", "ascending", "descending", "ignorecase", "filterspaces", "country", "picksort",
    "decimal", "forward", "backward", "reverse", "searchinclusive", "stateeditmainloop", "insertdepressed",
    "altkey", "ctrlkey", "rightshiftkey", "leftshiftkey", "shiftkey", "numlockdepressed",
    "scrolllockdepressed", "capslockdepressed", "keyshift", "keyctrl", "keyalt", "keyenhanced",
    "keyvirtual", "keykeypad", "keyscrolllock", "keyaltgr", "flcarry", "flparity", "flaux", "flzero",
    "flsign", "fltrap", "flinterrupt", "fldirection", "floverflow", "displaytext", "displayhex",
    "displaypickfile", "displayhelp", "displayuser", "displayfinds", "readonlylocking", "handlelocking",
    "cantlock", "newfile", "loaded", "partialfile", "scratchfile", "mustexist", "writeaccess", "fullpath",
    "editfile", "adddirs", "dirsattop", "addslash", "showlastdir", "uselastaccessdate", "insertpath",
    "recursedirs", "searchsubdirs", "startupfilemgr", "startuprecentfiles", "startuppicklist",
    "startupunnamed", "startuprestorestate", "startupprompt", "startupmenu", "startupalsorestorestate",
    "startupnomacros", "openreadonly", "openwriteonly", "openreadwrite", "opencompatibility", "opendenyall",
    "opendenywrite", "opendenyread", "opendenynone", "opennoinherit", "seekbegin", "seekcurrent", "seekend",
    "auto", "local", "sticky", "loadindex", "prevtopic", "searchhelp", "sizeofvideo", "sizeoffindinfo",
    "pickbufferfncol", "stdin", "stdout", "stderr", "maxpath", "kv32", "driveunknown", "drivedoesnotexist",
    "driveremovable", "drivefixed", "driveremote", "drivecdrom", "driveramdisk", "includeremoveabledrives",
    "queryremoveabledrives", "mfseparator", "mfenabled", "mfgrayed", "mfansi", "mfdisabled", "mfunchecked",
    "mfchecked", "mfunhilite", "mfhilite", "mfdontclose", "mfclosebefore", "mfcloseallbefore",
    "mfcloseafter", "mfcloseallafter", "mfskip", "mfdivide", "loadfromdisk", "gui32bit", "console32bit",
    "windows", "windowsnt", "linux", "conresizefastest", "conresizefast", "conresizemedium",
    "conresizeslow", "conresizeslowest", "conforceupdate", "connewconsole", "connoalternate", "emptybuffer",
    "dontgotobuffer", "forcename", "equateenhancedkbd", "unequateenhancedkbd", "lowercasekbd",
    "uppercasekbd", "boostnever", "boostalways", "boostnotnt", "boosthighest", "processdeadkeys",
    "processaltgr", "translatealtgr", "equatectrlalttoaltgr", "processaltshift", "translatealtshift",
    "fixcapslock", "fixcapslock2", "kbdlongdecode", "wait1", "wait2", "wait4", "wait8", "wait16", "wait32",
    "cantcreate", "cantlockfile", "cantunlockfile", "filealreadylocked", "filenotlocked", "use3d",
    "fontbold", "fontoem", "fontcharset", "usedefaultwinpos", "uselastsavedwinpos", "uselastsessionwinpos",
    "uselastsavedfont", "uselastsessionfont", "usedefaultwinsize", "uselastsavedwinsize",
    "uselastsessionwinsize", "use3dbuttons", "use3dchars", "drawshadows", "centerpopups",
    "dontchangesysmenu", "showoemchars", "toprtpopups", "foreground", "background", "black", "blue",
    "green", "cyan", "red", "magenta", "brown", "lightgray", "darkgray", "lightblue", "lightgreen",
    "lightcyan", "lightred", "lightmag", "yellow", "white", "statetwokey", "statewarn", "stateeditorpaused",
    "statepopwindow", "stateprocessinwindow", "statemenu", "stateprompted", "statebusy", "driveribmpcoem",
    "drivermanual", "driverbmpfont", "driverbmpfontall", "usehomepath", "mcarrow", "mcibeam", "mcwait",
    "mccross", "mcuparrow", "mcsize", "mcicon", "mcsizenwse", "mcsizenesw", "mcsizewe", "mcsizens",
    "mcsizeall", "mcno", "mchand", "mcappstarting", "mchelp", "mcpin", "mcperson",
};
// clang-format on

}  // namespace

Page constantsPage() {
  std::set<std::string> seen;
  for (const char* name : CONSTANT_NAMES)
    if (!seen.insert(name).second) fail(std::string("the constant ") + name + " is listed twice");
  if (seen.size() != size_t(PREDEFINED_CONSTANT_COUNT))
    fail("the list of constants does not have the table's " + number(PREDEFINED_CONSTANT_COUNT) + " names");
  std::ostringstream s;
  s << generatedNotice() << "\n# Predefined constants\n\n"
    << "The " << PREDEFINED_CONSTANT_COUNT
    << " named numbers of the editor's interface. A source writes one "
       "between underscores, in any case and with any underscores inside: `_quiet_`, `_NON_INCLUSIVE_` and "
       "`_noninclusive_` are constants; the compiler puts the value in their place. They are usable "
       "wherever a number is. The list keeps the compiler's order, grouped by subject.\n\n"
    << "| Constant | Value |\n|---|---|\n";
  for (const char* name : CONSTANT_NAMES) {
    int32_t value = 0;
    if (!findPredefinedConstant(name, value))
      fail(std::string("the constant ") + name + " is not in the table");
    s << "| `_" << name << "_` | " << value << " |\n";
  }
  return {"constants.md", s.str()};
}

// ---- Key names ----------------------------------------------------------------------------------

namespace {

// The code a key text gives, or KEY_NONE when the compiler does not take it.
uint16_t keyCode(const std::string& text) {
  KeyParse k = parseKeyText(text);
  return (k.status & KEY_STATUS_INVALID) ? KEY_NONE : k.code;
}

// A form of a key: taken by the compiler and named back the same way.
std::string keyForm(const std::string& text) {
  uint16_t code = keyCode(text);
  if (code == KEY_NONE || keyCodeToName(code).text != text) return "";
  return "`<" + text + ">` " + hexCode(code, 4);
}

}  // namespace

Page keysPage() {
  std::ostringstream s;
  s << generatedNotice() << "\n# Key names\n\n"
    << "A key is written in angle brackets: `<F1>`, `<Ctrl K>`, `<Alt x>`. A key assignment starts a "
       "line with one key, or two keys on the same line for a two-key sequence (`<Ctrl K> <B>`). The "
       "compiler turns each into a 16-bit key code: the low byte is a character or a key of the table "
       "below, the high byte the shift state and these flags: named key "
    << hexCode(KEY_NAMED, 4) << ", KeyPad " << hexCode(KEY_KEYPAD, 4) << ", Grey " << hexCode(KEY_GREY, 4)
    << ". A key can also be given as its code (`<0x1070>`).\n\n"
    << "## Shift states\n\nA shift-state word comes before the key, separated by a blank.\n\n"
    << "| Word | Bits | Example |\n|---|---|---|\n";
  for (int state = 1; state < 8; ++state) {
    std::string words = keyCodeToName(uint16_t(state << 8 | 'A')).text;
    std::string word = words.substr(0, words.size() - 2);
    std::string example = word + " F1";
    s << "| " << word << " | " << hexCode(unsigned(state << 8), 4) << " | `<" << example << ">` "
      << hexCode(keyCode(example), 4) << " |\n";
  }
  s << "\n## Characters\n\nAny other single character is the key of that character: ";
  const char* const examples[] = {"a", "A", "#", "Ctrl K", "Alt x"};
  for (size_t i = 0; i < std::size(examples); ++i)
    s << "`<" << examples[i] << ">` " << hexCode(keyCode(examples[i]), 4)
      << (i + 1 < std::size(examples) ? ", " : ".\n");
  s << "\n## Named keys\n\nThe Grey and KeyPad columns show the other forms the compiler takes for a key; a "
       "key marked — is written only in those forms (a digit alone is the character key).\n\n"
    << "| Key | Code | Grey | KeyPad |\n|---|---|---|---|\n";
  for (int low = 0; low < 256; ++low) {
    KeyName name = keyCodeToName(uint16_t(KEY_NAMED | low));
    if (!name.named) continue;
    // The plain name counts only where it gives this key (a digit alone is a character key).
    bool plain = keyCode(name.text) == uint16_t(KEY_NAMED | low);
    std::string grey = keyForm("Grey" + name.text);
    std::string keypad = keyForm("KeyPad" + name.text);
    if (!plain && grey.empty() && keypad.empty()) continue;
    s << "| " << (plain ? cell("`<" + name.text + ">`") : std::string("—")) << " | "
      << (plain ? hexCode(unsigned(KEY_NAMED | low), 4) : "") << " | " << cell(grey) << " | " << cell(keypad)
      << " |\n";
  }
  return {"keys.md", s.str()};
}

// ---- Instructions ---------------------------------------------------------------------------

namespace {

// What each instruction does. ACC is the accumulator; "pop" takes the top of the stack.
// clang-format off
const std::map<int, const char*> INSTRUCTION_WORDS = {
    {OP_PUSHZERO,    "push 0"},
    {OP_PUSHONE,     "push 1"},
    {OP_CLRLSTR,     "make the local string at the frame offset empty"},
    {OP_CALLEXT,     "call the external library routine with that number"},
    {OP_PARAMS,      "first instruction of a procedure with parameters: their bytes"},
    {OP_FRAME,       "reserve the frame: locals and temporary strings"},
    {OP_RET,         "return (also ends key assignments, menu actions and command map entries)"},
    {OP_HALT,        "stop the macro"},
    {OP_CALL,        "call the procedure at that code offset"},
    {OP_EXTFRAME,    "begin the call of an external library routine"},
    {OP_POP,         "drop the top of the stack"},
    {OP_PUSH,        "push ACC"},
    {OP_PUSHBYTE,    "push ACC as a byte (a character argument)"},
    {OP_PUSHINT,     "push ACC as an integer argument"},
    {OP_PUSHLONG,    "push ACC as a 32-bit argument (addresses, integers)"},
    {OP_PUSHSTR,     "push the string ACC addresses as a string argument"},
    {OP_PASSTEMP,    "copy the string in ACC into the temporary at the frame offset (of the given size) and pass it"},
    {OP_PASSTEMP255, "copy the string in ACC into a 255-character temporary at the frame offset and pass it"},
    {OP_LDZERO,      "ACC = 0"},
    {OP_LDONE,       "ACC = 1"},
    {OP_LDLITBYTE,   "ACC = the number"},
    {OP_LDLITINT,    "ACC = the number (also the code offset of a procedure, menu or other unit)"},
    {OP_LDLITLONG,   "ACC = the number"},
    {OP_LDLOCW,      "ACC = the local integer at the frame offset"},
    {OP_LDLADDR,     "ACC = the address of the local string at the frame offset"},
    {OP_LDLOCB,      "ACC = the local integer at the frame offset"},
    {OP_LDGLBW,      "ACC = the global integer at the code offset"},
    {OP_LDGLBB,      "ACC = the global integer at the code offset"},
    {OP_LDGADDR,     "ACC = the address of the global string at the code offset"},
    {OP_LDCHAR,      "ACC = the character at the address in ACC"},
    {OP_LENGTH,      "ACC = the length of the string ACC addresses"},
    {OP_DEREF,       "ACC = the integer at the address in ACC"},
    {OP_STLOCW,      "the local integer at the frame offset = ACC"},
    {OP_STLOCB,      "the local integer at the frame offset = ACC"},
    {OP_STGLBW,      "the global integer at the code offset = ACC"},
    {OP_STGLBB,      "the global integer at the code offset = ACC"},
    {OP_STREF,       "the integer at the popped address = ACC"},
    {OP_LDLITSTR,    "ACC = the address of the string that follows"},
    {OP_STSTR,       "the string at the popped address = the string ACC addresses, cut to the maximum length"},
    {OP_STSTRREF,    "assign a var string parameter: target and value popped, maximum length in ACC"},
    {OP_APPSTR,      "append the string ACC addresses to the string at the popped address"},
    {OP_STCHR,       "the string at the popped address = the character in ACC"},
    {OP_STCHRREF,    "assign a character to a var string parameter"},
    {OP_APPCHR,      "append the character in ACC to the string at the popped address"},
    {OP_SUBSTR,      "copy a substring (string, start and length popped) into the temporary ACC addresses"},
    {OP_STSUBSTR,    "assign to a substring of a string variable"},
    {OP_STSUBSTRREF, "assign to a substring of a var string parameter"},
    {OP_CFGINT,      "ACC = the integer setting in that slot"},
    {OP_CFGSTR,      "ACC = the address of that string setting"},
    {OP_SETCFGINT,   "the integer setting in that slot = ACC"},
    {OP_SETCFGSTR,   "that string setting = the string ACC addresses"},
    {OP_TOGGLECFG,   "flip the boolean setting in that slot"},
    {OP_DUP,         "push a copy of the top of the stack (the selector of case)"},
    {OP_REPEAT,      "count the repeat count on the stack down and jump back while it lasts"},
    {OP_SWAP,        "exchange ACC and the top of the stack"},
    {OP_JMP,         "jump"},
    {OP_JNZ,         "jump when ACC is not 0"},
    {OP_JZ,          "jump when ACC is 0"},
    {OP_JMPS,        "jump (short)"},
    {OP_JNZS,        "jump when ACC is not 0 (short)"},
    {OP_JZS,         "jump when ACC is 0 (short)"},
    {OP_MIN,         "ACC = the smaller of pop and ACC"},
    {OP_MAX,         "ACC = the larger of pop and ACC"},
    {OP_INC,         "ACC = ACC + 1"},
    {OP_DEC,         "ACC = ACC - 1"},
    {OP_TOBOOL,      "ACC = 1 when ACC is not 0, else 0"},
    {OP_ABS,         "ACC = the absolute value of ACC"},
    {OP_BITNOT,      "ACC = the bitwise complement of ACC"},
    {OP_NOT,         "ACC = 1 when ACC is 0, else 0"},
    {OP_NEG,         "ACC = -ACC"},
    {OP_MUL,         "ACC = pop * ACC"},
    {OP_MOD,         "ACC = pop mod ACC"},
    {OP_DIV,         "ACC = pop / ACC"},
    {OP_ADD,         "ACC = pop + ACC"},
    {OP_SUB,         "ACC = pop - ACC"},
    {OP_BITAND,      "ACC = pop & ACC"},
    {OP_BITXOR,      "ACC = pop ^ ACC"},
    {OP_BITOR,       "ACC = pop | ACC (bitwise or)"},
    {OP_SHL,         "ACC = pop shifted left by ACC"},
    {OP_SHR,         "ACC = pop shifted right by ACC"},
    {OP_INDEX,       "ACC = the address of an array element (array popped, index in ACC)"},
    {OP_CHKINDEX,    "ACC = the address of a string's character (string popped, position in ACC)"},
    {OP_LT,          "ACC = pop < ACC"},
    {OP_GT,          "ACC = pop > ACC"},
    {OP_GE,          "ACC = pop >= ACC"},
    {OP_LE,          "ACC = pop <= ACC"},
    {OP_SLT,         "ACC = string pop < string ACC"},
    {OP_SGT,         "ACC = string pop > string ACC"},
    {OP_SLE,         "ACC = string pop <= string ACC"},
    {OP_SGE,         "ACC = string pop >= string ACC"},
    {OP_EQ,          "ACC = pop == ACC"},
    {OP_NE,          "ACC = pop <> ACC"},
    {OP_SEQ,         "ACC = string pop == string ACC"},
    {OP_SNE,         "ACC = string pop <> string ACC"},
    {OP_MENU,        "run the menu at the code offset"},
    {OP_MENUSTR,     "run the menu at the code offset with the string in ACC"},
};

// What follows an instruction's code byte, in OperandLayout order.
constexpr const char* OPERAND_WORDS[] = {
    "",                                     // OPND_NONE
    "byte",                                 // OPND_BYTE
    "signed byte",                          // OPND_SBYTE
    "word",                                 // OPND_WORD
    "signed word",                          // OPND_SWORD
    "32-bit number",                        // OPND_LONG
    "word length, then the characters",     // OPND_TEXT
    "signed word frame offset, byte size",  // OPND_SWORD_BYTE
    "signed byte displacement",             // OPND_JUMP_SBYTE
    "signed word displacement",             // OPND_JUMP_SWORD
};
// clang-format on
static_assert(std::size(OPERAND_WORDS) == OPND_JUMP_SWORD + 1, "words for every operand layout");

}  // namespace

Page instructionsPage() {
  std::ostringstream s;
  s << generatedNotice() << "\n# Instructions\n\n"
    << "The code of a compiled macro file, as macdump lists it. The interpreter keeps one value in the "
       "accumulator (ACC) and an evaluation stack: a binary operation takes its left operand off the "
       "stack (pop) and its right operand from ACC, and leaves the result in ACC. Jump displacements count "
       "from the displacement's own position; macdump shows the target as a label. Codes "
    << OP_FIRST << " to " << OP_LAST
    << " are instructions; codes 1 to 143 are built-in commands in one byte, "
    << "and a byte " << CODE_PAGE_FIRST
    << " to 255 followed by one more byte is a built-in command from 256 up "
    << "(macdump: `CMD Name (code)`; see commands.md).\n\n"
    << "| Code | Instruction | Operands | Effect |\n|---|---|---|---|\n";
  for (int code = OP_FIRST; code <= OP_LAST; ++code) {
    const InstructionInfo* info = findInstruction(code);
    auto words = INSTRUCTION_WORDS.find(code);
    if (words == INSTRUCTION_WORDS.end()) continue;  // a code the compiler never emits
    s << "| " << code << " | `" << info->mnemonic << "` | " << OPERAND_WORDS[info->layout] << " | "
      << cell(words->second) << " |\n";
  }
  return {"instructions.md", s.str()};
}
