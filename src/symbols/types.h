// Symbol kinds, symbol flags and compile contexts. Their numbers are written into the
// debugger information and shared by every subsystem above the symbol table.
#pragma once

#include <cstdint>

#include "vocabulary/types.h"

enum SymbolKind : int32_t {
  SK_NONE = 0,
  SK_LABEL = 1,
  SK_PROC = 2,
  SK_KEYDEF = 5,
  SK_CMDMAP = 6,
  SK_MENU = 7,
  SK_HELPDEF = 8,
  SK_DATADEF = 9,
  SK_DATA = 10,
};

constexpr int32_t SF_CONST = 0x01;
constexpr int32_t SF_USED = 0x02;
constexpr int32_t SF_INIT = 0x04;
constexpr int32_t SF_DEFINED = 0x08;
constexpr int32_t SF_ASSIGNED = 0x10;
constexpr int32_t SF_SET = SF_INIT | SF_DEFINED | SF_ASSIGNED;  // 0x1C: given a value
constexpr int32_t SF_PROTECTED = 0x20;
constexpr int32_t SF_PUBLIC = 0x40;
constexpr int32_t SF_EXTERNAL = 0x80;
constexpr int32_t SF_NOTPASCAL = 0x100;

// Compile contexts: which kind of unit is being compiled.
enum CompileContext : int {
  CTX_TOP = 0,
  CTX_HELP_DATA = 1,
  CTX_CONFIG = 2,
  CTX_PROC = 3,
  CTX_KEYS = 4,
  CTX_MENU = 5,
  CTX_CMDMAP = 6,
};
