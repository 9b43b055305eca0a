// The configuration section: settings evaluated at compile time and stored into the
// compiler's copy of the editor's configuration area. Nothing of a setting becomes code.
#include <string_view>

#include "codegen/codegen.h"
#include "language/language.h"
#include "output/output.h"
#include "source/source.h"
#include "vocabulary/vocabulary.h"

namespace {

// Any of these flags keeps a variable out of the configuration section.
constexpr uint16_t CV_NOT_IN_CONFIG = CV_NO_CONFIG | CV_SETTABLE | CV_FUNCTION;

// The block types MouseBlockType accepts: the constant that must start the value, the
// constant's value, and what the setting stores for it.
struct MouseBlockType {
  const char* word;
  int32_t constant;
  int32_t stored;
};
// clang-format off
constexpr MouseBlockType MOUSE_BLOCK_TYPES[] = {
    {"_INCLUSIVE_",     1, 0},
    {"_NON_INCLUSIVE_", 2, 1},
    {"_LINE_",          4, 2},
    {"_COLUMN_",        8, 3},
};
// clang-format on

void putSlot16(Parser& p, int offset, uint32_t value) {
  p.out.configArea[size_t(offset)] = uint8_t(value & 0xFF);
  p.out.configArea[size_t(offset) + 1] = uint8_t((value >> 8) & 0xFF);
}

void storeIntSlot(Parser& p, int slot, uint32_t value) {
  putSlot16(p, layout::CONFIG_INT_SLOT_OFFSET + 2 * slot, value);
}

bool isNamed(const ConfigVariable* row, std::string_view name) { return compareNames(row->name, name) == 0; }

// The string number of a string variable with a slot, -1 for one without storage.
int findStringSlot(const ConfigVariable* row) {
  if (row->type != T_STR || (row->flags & CV_FUNCTION)) return -1;
  for (int n = 0; n < CONFIG_STRING_SLOT_COUNT; ++n)
    if (configStringSlot(n).offset == row->location) return n;
  return -1;
}

bool isMouseBlockWord(std::string_view text) {
  for (const MouseBlockType& type : MOUSE_BLOCK_TYPES)
    if (compareNames(text, type.word) == 0) return true;
  return false;
}

// boolean or integer value -> constant-expression
void compileIntegerSetting(Parser& p, const ConfigVariable* row) {
  SourcePos start = tokenPos(p);
  bool mouseBlock = isNamed(row, "MouseBlockType");
  // A predefined constant's token keeps its spelling in the text (its length is 0).
  if (mouseBlock && !(p.tok.code == TK_NUMBER && isMouseBlockWord(std::string_view(p.tok.text))))
    reportAtToken(p.diag, DIAG_MOUSE_BLOCK_TYPE);
  int32_t value = compileConstantInt(p);
  if (mouseBlock) {
    const MouseBlockType* match = nullptr;
    for (const MouseBlockType& type : MOUSE_BLOCK_TYPES)
      if (type.constant == value) match = &type;
    if (match) {
      value = match->stored;
    } else {
      reportAtPos(p, DIAG_MOUSE_BLOCK_TYPE, start);  // kept as it is
    }
  }
  int32_t minimum = 0, maximum = 0;
  if (valueRange(row, minimum, maximum) && (value < minimum || value > maximum)) {
    reportAtPos(p, DIAG_VALUE_OUT_OF_RANGE, start);
    printText(p.diag, formatMessage("min %d  max %d  actual %d\n", {minimum, maximum, value}));
  }
  int slot = slotNumber(row);
  if (slot >= 0) storeIntSlot(p, slot, uint32_t(value));
}

// string value -> constant-string-expression
void compileStringSetting(Parser& p, const ConfigVariable* row) {
  SourcePos start = tokenPos(p);
  int32_t codeStart = p.code.codePos;
  std::string text = compileConstantStringValue(p);
  truncateCode(p.code, codeStart);
  int number = findStringSlot(row);
  if (number < 0) return;
  const ConfigStringSlot& slot = configStringSlot(number);
  size_t capacity = size_t(slot.capacity);
  if (text.size() > capacity) {
    reportAtPos(p, DIAG_STRING_TRUNCATED, start);
    text.resize(capacity);
  }
  if (isNamed(row, "KbdPath") && !text.empty() && text.back() != '\\' && text.back() != '/' &&
      text.size() < capacity)
    text += '\\';
  if (isNamed(row, "DefaultExt"))
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
  putSlot16(p, slot.offset + 2, uint32_t(text.size()));
  size_t at = size_t(slot.offset) + 4;
  for (char c : text) p.out.configArea[at++] = uint8_t(c);
  p.out.configArea[at] = 0;
}

// setting -> configuration-variable "=" value
void compileSetting(Parser& p) {
  const ConfigVariable* row = findConfigVariable(p);
  if (!row) {
    nextToken(p.src);
    return;
  }
  bool videoMode = isNamed(row, "StartupVideoMode");
  if ((row->flags & CV_NOT_IN_CONFIG) && !videoMode) reportAtToken(p.diag, DIAG_OPTION_IN_CONFIG);
  nextToken(p.src);
  expectEquals(p);
  if (videoMode) {
    uint32_t value = uint32_t(compileConstantInt(p));
    storeIntSlot(p, STARTUP_VIDEO_MODE_SLOT, value >> 16);
    storeIntSlot(p, STARTUP_VIDEO_MODE_SLOT + 1, value & 0xFFFF);
    return;
  }
  switch (row->type) {
    case T_BOOL:
    case T_INT: compileIntegerSetting(p, row); break;
    case T_STR: compileStringSetting(p, row); break;
    default: reportInternal(p.diag, DIAG_INVALID_CONFIG_TYPE); break;
  }
}

}  // namespace

// config-section -> "config" { constant-declaration | directive | setting } "endconfig"
void compileConfigSection(Parser& p) {
  if (p.src.internalSource && p.out.settings.internalConfig) {
    p.out.hasConfiguration = false;
  } else {
    p.out.hasConfiguration = true;
    if (p.code.codePos > 0) reportAtToken(p.diag, DIAG_DECLARATIONS_BEFORE_CONFIG);
  }
  nextToken(p.src);
  p.code.compileContext = CTX_CONFIG;
  printProgressDot(p.diag);
  while (p.tok.code != KW_ENDCONFIG) {
    switch (p.tok.code) {
      case KW_CONSTANT:
        nextToken(p.src);
        compileConstantDecl(p, false);
        break;
      case TK_HASH: handleDirective(p); break;
      case TK_EOF:
        compileSetting(p);  // the end of the source is no configuration variable
        return;
      default: compileSetting(p); break;
    }
  }
  nextToken(p.src);
  reportUnused(p.syms, false);
}

const ConfigVariable* findConfigVariable(Parser& p) {
  std::string_view name(p.tok.text, size_t(p.tok.length));
  const ConfigVariable* row = findBuiltin(name, BUILTIN_CONFIG, p.src.internalSource);
  if (!row) {
    reportAtToken(p.diag, DIAG_CONFIG_VARIABLE_EXPECTED);
    return nullptr;
  }
  if (row->advice) reportAtToken(p.diag, DIAG_NOT_USED_WIN32, {std::string(name), row->advice});
  return row;
}

int configStringNumber(Parser& p, const ConfigVariable* row) {
  int n = stringNumber(row);
  if (n < 0) reportAtToken(p.diag, DIAG_INVALID_CONFIG_STRING);
  return n;
}
