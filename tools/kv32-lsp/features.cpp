// The requests on a document: diagnostics, hover, definition, completion and document
// symbols, all answered from the document's current text and its check.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "describe.h"
#include "platform/platform.h"
#include "scan.h"
#include "server.h"
#include "source/source.h"
#include "symbols/symbols.h"

namespace lsp {

namespace {

// Severities of the protocol by report category (note, warning, error).
constexpr int SEVERITY_OF_CATEGORY[] = {3, 2, 1};

// Completion item kinds and symbol kinds of the protocol.
constexpr int ITEM_FUNCTION = 3, ITEM_VARIABLE = 6, ITEM_MODULE = 9, ITEM_PROPERTY = 10, ITEM_KEYWORD = 14,
              ITEM_ENUM_MEMBER = 20, ITEM_CONSTANT = 21, ITEM_STRUCT = 22;
constexpr int SYMBOL_MODULE = 2, SYMBOL_NAMESPACE = 3, SYMBOL_FUNCTION = 12, SYMBOL_VARIABLE = 13,
              SYMBOL_CONSTANT = 14, SYMBOL_STRING = 15, SYMBOL_ARRAY = 18, SYMBOL_STRUCT = 23;

// Directive names after "#", for completion.
// clang-format off
constexpr const char* DIRECTIVE_NAMES[] = {
    "include", "define", "ifdef", "ifndef", "ifexist", "ifnexist", "if", "else", "endif", "error", "warning", "warn",
    "message",
};
// clang-format on

Json positionJson(Position p) { return Json{{"line", p.line}, {"character", p.character}}; }
Json rangeJson(Position a, Position b) { return Json{{"start", positionJson(a)}, {"end", positionJson(b)}}; }

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && compareNames(text.substr(0, prefix.size()), prefix) == 0;
}

// Names keep their first IDENT_MAX_CHARS characters, as the lexer keeps them.
bool sameName(std::string_view written, std::string_view declared) {
  return compareNames(written.substr(0, IDENT_MAX_CHARS), declared) == 0;
}

// ---- Where things are --------------------------------------------------------------------

// The line of a position and the piece of it the cursor is in.
struct Cursor {
  int line = 0;       // 0-based
  size_t column = 0;  // bytes
  std::string_view text;
  std::vector<LinePiece> pieces;
  size_t at = SIZE_MAX;  // index of the piece the cursor is in (or right after), if any
  const LinePiece* piece() const { return at < pieces.size() ? &pieces[at] : nullptr; }
};

Cursor cursorAt(const Server& s, const Document& d, Position p) {
  Cursor c;
  c.line = std::clamp(p.line, 0, d.text.lineCount() - 1);
  c.text = d.text.line(c.line);
  c.column = c.line == p.line ? d.text.columnOf(p, s.encoding) : (p.line < 0 ? 0 : c.text.size());
  c.pieces = scanLine(c.text, d.commentStates[size_t(c.line)] != 0);
  if (const LinePiece* p = pieceAt(c.pieces, c.column)) c.at = size_t(p - c.pieces.data());
  return c;
}

std::string_view pieceText(const Cursor& c, const LinePiece& p) {
  return c.text.substr(p.begin, p.end - p.begin);
}

Json pieceRange(const Server& s, const Document& d, const Cursor& c, const LinePiece& p) {
  return rangeJson(d.text.positionAt(c.line, p.begin, s.encoding),
                   d.text.positionAt(c.line, p.end, s.encoding));
}

std::string uriOfFile(const Document& d, const Analysis& a, int file) {
  if (file == 0 || file < 0 || size_t(file) >= a.files.size()) return d.uri;
  return uriOfPath(a.files[size_t(file)]);
}

std::string baseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Line `line` (from 1) of a file on the disk, or empty.
std::string lineOfFile(const std::string& path, int line) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string text;
  for (int n = 1; n <= line && std::getline(in, text); ++n) {
  }
  if (!in && !in.eof()) return {};
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

// A range over `length` bytes from a place the compiler reported (line and column from 1):
// on the document itself in protocol units, in an included file as bytes.
Json placeRange(const Server& s, const Document& d, const SourcePlace& at, size_t length) {
  int line = std::max(at.line - 1, 0);
  size_t column = size_t(std::max(at.column - 1, 0));
  if (at.file != 0) return rangeJson(Position{line, int(column)}, Position{line, int(column + length)});
  return rangeJson(d.text.positionAt(line, column, s.encoding),
                   d.text.positionAt(line, column + length, s.encoding));
}

// The procedure body around a line of the document (from 1), or null.
const Body* bodyAround(const Analysis& a, int line) {
  for (const Body& b : a.bodies)
    if (b.start.file == 0 && b.end.file == 0 && b.start.line <= line && line <= b.end.line) return &b;
  return nullptr;
}

// The name a word means at a line of the document: a local of the procedure around it,
// else a global name. `owner` names the register of a member ("r.ax").
const Declared* findDeclared(const Analysis& a, std::string_view word, int line, std::string_view owner,
                             const Body** unit) {
  *unit = nullptr;
  auto matches = [&](const Declared& d) {
    if (!sameName(word, d.name)) return false;
    return owner.empty() ? d.owner.empty() : sameName(owner, d.owner);
  };
  if (const Body* b = bodyAround(a, line)) {
    for (const Declared& d : b->locals)
      if (matches(d)) {
        *unit = b;
        return &d;
      }
  }
  for (const Declared& d : a.globals)
    if (matches(d)) return &d;
  return nullptr;
}

// The register named before a "." in front of the cursor's word, or empty.
std::string_view ownerBefore(const Cursor& c, const LinePiece& word) {
  const LinePiece* dot = nullptr;
  const LinePiece* before = nullptr;
  for (const LinePiece& p : c.pieces) {
    if (&p == &word || p.begin >= word.begin) break;
    before = dot;
    dot = &p;
  }
  if (!dot || !before || dot->piece != Piece::PUNCT ||
      c.text.substr(dot->begin, dot->end - dot->begin) != ".")
    return {};
  if (before->piece != Piece::WORD) return {};
  return pieceText(c, *before);
}

std::string declarationLine(const Document& d, const Analysis& a, const SourcePlace& at) {
  if (at.line <= 0) return {};
  if (at.file == 0) return std::string(d.text.line(at.line - 1));
  if (at.file > 0 && size_t(at.file) < a.files.size()) return lineOfFile(a.files[size_t(at.file)], at.line);
  return {};
}

std::string whereOf(const Analysis& a, const SourcePlace& at) {
  std::string where = "line " + std::to_string(at.line);
  if (at.file > 0 && size_t(at.file) < a.files.size())
    where = baseName(a.files[size_t(at.file)]) + ", " + where;
  return where;
}

// The file an "#include" line of the document names, as the check opened it, or as the
// compiler would find it from the document's directory.
std::string includedFile(const Document& d, const Analysis& a, const Cursor& c) {
  std::string name;
  size_t begin = 0, end = 0;
  if (!includeFileName(c.text, name, begin, end)) return {};
  for (size_t f = 1; f < a.files.size() && f < a.includedFrom.size(); ++f)
    if (a.includedFrom[f].file == 0 && a.includedFrom[f].line == c.line + 1) return a.files[f];
  std::string directory = d.path.substr(0, d.path.rfind('/') + 1);
  std::string path = platform::nativeName(platform::absolutePath(directory, name));
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

Json descriptionJson(const Server& s, const Description& d) {
  std::string text;
  if (s.markdown) {
    if (!d.code.empty()) {
      text += "```zel\n";
      for (const std::string& line : d.code) text += line + "\n";
      text += "```\n";
    }
    for (const std::string& line : d.prose) text += (text.empty() ? "" : "\n") + line + "\n";
  } else {
    for (const std::string& line : d.code) text += line + "\n";
    for (const std::string& line : d.prose) text += line + "\n";
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return Json{{"kind", s.markdown ? "markdown" : "plaintext"}, {"value", text}};
}

void append(Description& into, const Description& more) {
  into.code.insert(into.code.end(), more.code.begin(), more.code.end());
  into.prose.insert(into.prose.end(), more.prose.begin(), more.prose.end());
}

// The value of a constant written between underscores, when the table has it.
bool constantOf(std::string_view word, int32_t& value) {
  return word.size() >= 2 && word.front() == '_' && word.back() == '_' && findPredefinedConstant(word, value);
}

// ---- Completion word lists ------------------------------------------------------------------

// Every key name a key text may use: the named keys, their Grey and KeyPad forms, and the
// shift-state words; all taken from the key tables through their conversions.
const std::vector<std::string>& keyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    auto add = [&list](uint16_t code) {
      KeyName name = keyCodeToName(code);
      if (!name.named) return;
      KeyParse back = parseKeyText(name.text);
      if ((back.status & KEY_STATUS_INVALID) || back.code != code) return;
      if (std::find(list.begin(), list.end(), name.text) == list.end()) list.push_back(name.text);
    };
    // The shift-state words, as the names of F1 with each state show them.
    for (int state = 1; state < 8; ++state) {
      std::string text = keyCodeToName(uint16_t(KEY_NAMED | (state << 8) | 0x70)).text;
      std::string word = text.substr(0, text.find(' '));
      if (std::find(list.begin(), list.end(), word) == list.end()) list.push_back(word);
    }
    for (int low = 1; low < 256; ++low) {
      if (keyCodeToName(uint16_t(low)).text.size() > 1) add(uint16_t(low));  // Spacebar, not the characters
      add(uint16_t(KEY_NAMED | low));
      add(uint16_t(KEY_NAMED | KEY_GREY | low));
      add(uint16_t(KEY_GREY | low));
      add(uint16_t(KEY_KEYPAD | low));
    }
    return list;
  }();
  return names;
}

const std::vector<std::string>& reservedWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> list;
    for (int code = 0; code < TK_EOF; ++code)
      if (const char* text = keywordText(code); text && code != KW_DEFINED) list.emplace_back(text);
    return list;
  }();
  return words;
}

struct Items {
  Json list = Json::array();
  std::string prefix;
  void add(const std::string& label, int kind, const std::string& detail, char group) {
    if (!startsWithIgnoringCase(label, prefix)) return;
    Json item{{"label", label}, {"kind", kind}, {"sortText", std::string(1, group) + label}};
    if (!detail.empty()) item["detail"] = detail;
    list.push_back(std::move(item));
  }
};

int itemKind(const Declared& d) {
  switch (d.kind) {
    case SK_PROC: return ITEM_FUNCTION;
    case SK_MENU: return ITEM_MODULE;
    case SK_KEYDEF:
    case SK_CMDMAP:
    case SK_HELPDEF:
    case SK_DATADEF: return ITEM_STRUCT;
    default: return (d.flags & SF_CONST) ? ITEM_CONSTANT : ITEM_VARIABLE;
  }
}

// True when a global name can be used at a line of the document: it was declared before
// (in the document or a file included before), or is predefined, or a forward declaration
// before the line announced it.
bool declaredBefore(const Analysis& a, const Declared& d, int line) {
  if (d.at.line <= 0 || d.at.file != 0) return true;
  if (d.at.line <= line) return true;
  for (const Declared& f : a.forwards)
    if (sameName(f.name, d.name) && (f.at.file != 0 || f.at.line <= line)) return true;
  return false;
}

// ---- Document symbols ---------------------------------------------------------------------

int symbolKind(const Declared& d) {
  switch (d.kind) {
    case SK_PROC: return SYMBOL_FUNCTION;
    case SK_MENU: return SYMBOL_MODULE;
    case SK_KEYDEF:
    case SK_CMDMAP: return SYMBOL_NAMESPACE;
    case SK_HELPDEF: return SYMBOL_STRING;
    case SK_DATADEF: return SYMBOL_ARRAY;
    default:
      if (d.type == T_REGISTER) return SYMBOL_STRUCT;
      return (d.flags & SF_CONST) ? SYMBOL_CONSTANT : SYMBOL_VARIABLE;
  }
}

// The line (from 0) of the "end" that closes a unit declared at line `from`, looked for
// before line `limit`: the first line whose first word is "end". -1 when there is none.
int closingEndLine(const Document& d, int from, int limit) {
  for (int n = from + 1; n < limit && n < d.text.lineCount(); ++n) {
    std::vector<LinePiece> pieces = scanLine(d.text.line(n), d.commentStates[size_t(n)] != 0);
    for (const LinePiece& p : pieces) {
      if (p.piece == Piece::COMMENT) continue;
      if (p.piece == Piece::WORD && compareNames(d.text.line(n).substr(p.begin, p.end - p.begin), "end") == 0)
        return n;
      break;
    }
  }
  return -1;
}

// clang-format off
// The words that begin a unit at the start of a line, for reading the lines a check did not
// reach.
struct UnitWord {
  const char* word;
  int32_t kind;
};
constexpr UnitWord UNIT_WORDS[] = {
    {"proc",    SK_PROC},
    {"menu",    SK_MENU},
    {"menubar", SK_MENU},
    {"keydef",  SK_KEYDEF},
    {"cmdmap",  SK_CMDMAP},
    {"helpdef", SK_HELPDEF},
    {"datadef", SK_DATADEF},
};
// clang-format on

// Units and global variables and constants declared in the lines from `first` (0-based) on,
// read from the words that begin each line. A check that stopped at a fatal report above
// them knows nothing of them; the outline and definition still find them in the text as it
// is. A unit reaches to the next line that begins with "end".
std::vector<Declared> declarationsFrom(const Document& d, int first) {
  std::vector<Declared> found;
  bool insideUnit = false;
  for (int n = std::max(first, 0); n < d.text.lineCount(); ++n) {
    std::string_view line = d.text.line(n);
    std::vector<LinePiece> words;
    for (const LinePiece& p : scanLine(line, d.commentStates[size_t(n)] != 0))
      if (p.piece != Piece::COMMENT) words.push_back(p);
    auto is = [&](size_t i, const char* word) {
      return i < words.size() && words[i].piece == Piece::WORD &&
             compareNames(line.substr(words[i].begin, words[i].end - words[i].begin), word) == 0;
    };
    auto declare = [&](size_t i, int32_t kind, int32_t flags) {
      if (i >= words.size() || words[i].piece != Piece::WORD) return;
      Declared decl;
      decl.name = std::string(
          line.substr(words[i].begin, std::min(words[i].end - words[i].begin, size_t(IDENT_MAX_CHARS))));
      decl.kind = kind;
      decl.flags = flags;
      decl.global = true;
      decl.at = SourcePlace{0, n + 1, int(words[i].begin) + 1};
      found.push_back(std::move(decl));
    };
    if (is(0, "end")) {
      insideUnit = false;
      continue;
    }
    if (words.empty() || is(0, "forward")) continue;
    size_t i = is(0, "public") || is(0, "protected") ? 1 : 0;
    bool typed = is(i, "integer") || is(i, "string");
    size_t at = typed ? i + 1 : i;
    const UnitWord* unit = nullptr;
    for (const UnitWord& u : UNIT_WORDS)
      if (is(at, u.word)) unit = &u;
    if (unit) {
      declare(at + 1, unit->kind, 0);
      insideUnit = true;
    } else if (!insideUnit && typed) {
      declare(i + 1, SK_DATA, 0);
    } else if (!insideUnit && is(0, "constant")) {
      declare(1, SK_DATA, SF_CONST);
    }
  }
  return found;
}

}  // namespace

// ---- Diagnostics ----------------------------------------------------------------------------

Json diagnostics(Server& s, Document& d) {
  const Analysis& a = currentAnalysis(s, d);
  Json list = Json::array();
  for (size_t i = 0; i < a.reports.size(); ++i) {
    const Report& r = a.reports[i];
    std::string message = a.details[i].empty() ? r.text : r.text + "\n" + a.details[i];
    Json item{{"severity", SEVERITY_OF_CATEGORY[std::clamp(r.category, 0, 2)]},
              {"code", r.number},
              {"source", "kv32"},
              {"message", message}};
    int file = r.file;
    if (file == 0) {
      int line = r.line - 1;
      if (r.line <= 0) {
        item["range"] = rangeJson(Position{0, 0}, Position{0, 0});
      } else if (line >= d.text.lineCount()) {
        Position end = d.text.endPosition(s.encoding);
        item["range"] = rangeJson(end, end);
      } else {
        std::string_view text = d.text.line(line);
        size_t column = size_t(std::max(r.column - 1, 0));
        size_t end = tokenEnd(text, column);
        item["range"] =
            rangeJson(d.text.positionAt(line, column, s.encoding), d.text.positionAt(line, end, s.encoding));
      }
    } else if (file > 0 && size_t(file) < a.files.size()) {
      // A report in an included file stands at the #include line of the document that
      // (through any further includes) brought that file in; the place itself is related.
      int top = file;
      for (size_t guard = 0; guard < a.files.size() && top > 0 && size_t(top) < a.includedFrom.size();
           ++guard) {
        if (a.includedFrom[size_t(top)].file == 0) break;
        top = a.includedFrom[size_t(top)].file;
      }
      const SourcePlace& site =
          top > 0 && size_t(top) < a.includedFrom.size() ? a.includedFrom[size_t(top)] : SourcePlace{0, 0, 0};
      int line = std::max(site.line - 1, 0);
      std::string_view text = d.text.line(line);
      size_t column = size_t(std::max(site.column - 1, 0));
      item["range"] = rangeJson(d.text.positionAt(line, column, s.encoding),
                                d.text.positionAt(line, tokenEnd(text, column), s.encoding));
      const std::string& path = a.files[size_t(file)];
      item["message"] =
          baseName(path) + "(" + std::to_string(r.line) + "," + std::to_string(r.column) + "): " + message;
      SourcePlace at{file, r.line, r.column};
      item["relatedInformation"] =
          Json::array({Json{{"location", {{"uri", uriOfPath(path)}, {"range", placeRange(s, d, at, 1)}}},
                            {"message", message}}});
    } else {
      item["range"] = rangeJson(Position{0, 0}, Position{0, 0});
    }
    list.push_back(std::move(item));
  }
  return list;
}

// ---- Hover ----------------------------------------------------------------------------------

Json hover(Server& s, Document& d, const Json& params) {
  Position at = positionParam(params);
  const Analysis& a = currentAnalysis(s, d);
  Cursor c = cursorAt(s, d, at);
  if (!c.piece()) return nullptr;
  const LinePiece& p = *c.piece();
  std::string_view text = pieceText(c, p);
  Description description;
  if (p.piece == Piece::KEY) {
    std::string_view inner = text.substr(1);
    if (!inner.empty() && inner.back() == '>' && inner.size() > 1) inner.remove_suffix(1);
    description = describeKey(inner);
  } else if (p.piece == Piece::WORD) {
    const Body* unit = nullptr;
    int32_t value = 0;
    if (const Declared* found = findDeclared(a, text, c.line + 1, ownerBefore(c, p), &unit)) {
      description = describeDeclared(*found, declarationLine(d, a, found->at), whereOf(a, found->at),
                                     unit ? unit->name : std::string());
    } else if (constantOf(text, value)) {
      description = describeConstant(text, value);
    } else {
      if (const BuiltinCommand* row = findBuiltin(text, BUILTIN_COMMANDS, a.internal))
        append(description, describeCommand(*row));
      if (const ConfigVariable* row = findBuiltin(text, BUILTIN_CONFIG, a.internal))
        append(description, describeSetting(*row));
    }
  }
  if (description.code.empty() && description.prose.empty()) return nullptr;
  return Json{{"contents", descriptionJson(s, description)}, {"range", pieceRange(s, d, c, p)}};
}

// ---- Definition -----------------------------------------------------------------------------

Json definition(Server& s, Document& d, const Json& params, bool declaration) {
  Position at = positionParam(params);
  const Analysis& a = currentAnalysis(s, d);
  Cursor c = cursorAt(s, d, at);
  std::string included = includedFile(d, a, c);
  if (!included.empty())
    return Json{{"uri", uriOfPath(included)}, {"range", rangeJson(Position{0, 0}, Position{0, 0})}};
  if (!c.piece() || c.piece()->piece != Piece::WORD) return nullptr;
  std::string_view word = pieceText(c, *c.piece());
  const Body* unit = nullptr;
  const Declared* found = findDeclared(a, word, c.line + 1, ownerBefore(c, *c.piece()), &unit);
  std::vector<Declared> below;
  if (!found && a.stoppedAt > 0) {
    below = declarationsFrom(d, a.stoppedAt);
    for (const Declared& b : below)
      if (sameName(word, b.name)) found = &b;
  }
  if (!found || found->at.line <= 0) return nullptr;
  const Declared* target = found;
  if (declaration && found->kind == SK_PROC)
    for (const Declared& f : a.forwards)
      if (sameName(f.name, found->name) && f.at.line > 0) {
        target = &f;
        break;
      }
  return Json{{"uri", uriOfFile(d, a, target->at.file)},
              {"range", placeRange(s, d, target->at, target->name.size())}};
}

// ---- Completion -----------------------------------------------------------------------------

Json completion(Server& s, Document& d, const Json& params) {
  Position at = positionParam(params);
  Cursor c = cursorAt(s, d, at);
  Items items;
  auto result = [&items] { return Json{{"isIncomplete", false}, {"items", std::move(items.list)}}; };
  const LinePiece* p = c.piece();
  // Nothing is offered inside a comment, a string or a dollar line.
  if (p && c.column > p->begin && (p->piece == Piece::COMMENT || p->piece == Piece::RAW)) return result();
  if (p && p->piece == Piece::STRING && c.column > p->begin) {
    bool closed = p->end - p->begin >= 2 && c.text[p->end - 1] == c.text[p->begin];
    if (!closed || c.column < p->end) return result();
  }
  if (p && p->piece == Piece::KEY && c.column > p->begin &&
      (c.column < p->end || c.text[p->end - 1] != '>')) {
    size_t start = c.column;
    while (start > p->begin + 1 && c.text[start - 1] != ' ' && c.text[start - 1] != '\t') --start;
    items.prefix = std::string(c.text.substr(start, c.column - start));
    for (const std::string& name : keyNames()) items.add(name, ITEM_ENUM_MEMBER, "key", '0');
    return result();
  }
  size_t start = c.column;
  while (start > 0 && isWordChar(c.text[start - 1])) --start;
  items.prefix = std::string(c.text.substr(start, c.column - start));
  std::string_view before = c.text.substr(0, start);
  size_t firstChar = before.find_first_not_of(" \t");
  if (firstChar != std::string_view::npos && before.substr(firstChar) == "#") {
    for (const char* name : DIRECTIVE_NAMES) items.add(name, ITEM_KEYWORD, "directive", '0');
    return result();
  }
  const Analysis& a = currentAnalysis(s, d);
  int line = c.line + 1;
  // After "register.", only the register's members.
  size_t dot = before.find_last_not_of(" \t");
  if (dot != std::string_view::npos && before[dot] == '.') {
    size_t end = before.find_last_not_of(" \t", dot == 0 ? std::string_view::npos : dot - 1);
    size_t begin = end == std::string_view::npos ? 0 : end + 1;
    while (begin > 0 && isWordChar(before[begin - 1])) --begin;
    std::string_view owner =
        end == std::string_view::npos ? std::string_view() : before.substr(begin, end + 1 - begin);
    const Body* b = bodyAround(a, line);
    auto addMembers = [&](const std::vector<Declared>& names) {
      for (const Declared& m : names)
        if (!m.owner.empty() && sameName(owner, m.owner))
          items.add(m.name, ITEM_VARIABLE, declaredSummary(m), '0');
    };
    if (b) addMembers(b->locals);
    addMembers(a.globals);
    return result();
  }
  if (const Body* b = bodyAround(a, line))
    for (const Declared& local : b->locals)
      if (local.owner.empty() && local.at.file == 0 && local.at.line <= line)
        items.add(local.name, itemKind(local), declaredSummary(local), '0');
  for (const Declared& g : a.globals)
    if (g.owner.empty() && declaredBefore(a, g, line))
      items.add(g.name, itemKind(g), declaredSummary(g), '1');
  for (const std::string& word : reservedWords()) items.add(word, ITEM_KEYWORD, "", '2');
  for (const BuiltinCommand& row : builtinCommands()) {
    // A "+" row is the form a command takes with arguments: its name is not written.
    std::string_view name = row.name;
    if (name.empty() || name.back() == '+' || (row.internalOnly && !a.internal)) continue;
    items.add(row.name, ITEM_FUNCTION, commandSignature(row), '3');
  }
  for (const ConfigVariable& row : configVariables())
    if (!row.internalOnly || a.internal) items.add(row.name, ITEM_PROPERTY, settingSummary(row), '4');
  for (int i = 0; i < PREDEFINED_CONSTANT_COUNT; ++i) {
    int32_t value = 0;
    std::string_view name = predefinedConstantName(i, value);
    std::string label(name);
    items.add("_" + label + "_", ITEM_CONSTANT, "= " + std::to_string(value), '5');
  }
  return result();
}

// ---- Document symbols -----------------------------------------------------------------------

Json documentSymbols(Server& s, Document& d) {
  const Analysis& a = currentAnalysis(s, d);
  struct Entry {
    const Declared* declared;
    const Body* body;
  };
  std::vector<Entry> entries;
  for (const Declared& g : a.globals) {
    if (g.at.file != 0 || g.at.line <= 0 || !g.owner.empty() || g.kind == SK_LABEL) continue;
    const Body* body = nullptr;
    if (g.kind == SK_PROC)
      for (const Body& b : a.bodies)
        if (b.start.file == 0 && sameName(b.name, g.name) && b.start.line == g.at.line) body = &b;
    entries.push_back({&g, body});
  }
  // Below a fatal report the text itself names what is declared there.
  std::vector<Declared> below;
  if (a.stoppedAt > 0) below = declarationsFrom(d, a.stoppedAt);
  for (const Declared& g : below) entries.push_back({&g, nullptr});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return x.declared->at.line != y.declared->at.line ? x.declared->at.line < y.declared->at.line
                                                      : x.declared->at.column < y.declared->at.column;
  });
  auto nameRange = [&](const Declared& g) { return placeRange(s, d, g.at, g.name.size()); };
  auto fullRange = [&](size_t i) {
    const Declared& g = *entries[i].declared;
    int first = g.at.line - 1;
    int last = first;
    int limit = i + 1 < entries.size() ? entries[i + 1].declared->at.line - 1 : d.text.lineCount();
    if (const Body* b = entries[i].body; b && !b->open) {
      last = b->end.line - 1;
    } else if (g.kind != SK_DATA) {
      // A unit the check did not see to its end reaches to its "end" line, else to the next.
      int end = closingEndLine(d, first, limit);
      last = end >= 0 ? end : g.kind == SK_PROC ? limit - 1 : first;
    }
    first = std::clamp(first, 0, d.text.lineCount() - 1);
    last = std::clamp(last, first, d.text.lineCount() - 1);
    return rangeJson(Position{first, 0}, d.text.positionAt(last, d.text.line(last).size(), s.encoding));
  };
  Json list = Json::array();
  for (size_t i = 0; i < entries.size(); ++i) {
    const Declared& g = *entries[i].declared;
    Json range = fullRange(i);
    if (s.hierarchicalSymbols) {
      Json symbol{{"name", g.name},
                  {"detail", declaredSummary(g)},
                  {"kind", symbolKind(g)},
                  {"range", range},
                  {"selectionRange", nameRange(g)}};
      if (const Body* b = entries[i].body) {
        Json children = Json::array();
        for (const Declared& local : b->locals)
          if (local.at.file == 0 && local.at.line > 0 && local.owner.empty() && local.kind != SK_LABEL)
            children.push_back(Json{{"name", local.name},
                                    {"detail", declaredSummary(local)},
                                    {"kind", symbolKind(local)},
                                    {"range", nameRange(local)},
                                    {"selectionRange", nameRange(local)}});
        symbol["children"] = std::move(children);
      }
      list.push_back(std::move(symbol));
    } else {
      list.push_back(
          Json{{"name", g.name}, {"kind", symbolKind(g)}, {"location", {{"uri", d.uri}, {"range", range}}}});
    }
  }
  return list;
}

}  // namespace lsp
