// Symbol kinds, type words and symbol flags. Their numbers are written into the
// debugger information and shared by every subsystem.
#pragma once

#include <cstdint>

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

// Type words: the low six bits are the base type; 0x10 (numeric) and 0x20 (string) form
// the class that every type check compares.
constexpr int32_t T_NONE = 0;
constexpr int32_t T_BOOL = 0x11;
constexpr int32_t T_INT = 0x12;
constexpr int32_t T_CHAR = 0x24;
constexpr int32_t T_STR = 0x28;
constexpr int32_t T_REGISTER = 0x100;
constexpr int32_t TF_ARRAY = 0x200;
constexpr int32_t TF_BYREF = 0x400;  // the slot holds an address, not the value
constexpr int32_t TF_VAR = 0x800;    // assignments go through that address
constexpr int32_t T_CLASS_MASK = 0x30;
constexpr int32_t T_NUMERIC = 0x10;
constexpr int32_t T_STRING = 0x20;
constexpr int32_t T_BASE_MASK = 0x3F;

inline int32_t typeClass(int32_t type) { return type & T_CLASS_MASK; }
inline bool isNumericType(int32_t type) { return (type & T_NUMERIC) != 0; }
inline bool isStringType(int32_t type) { return (type & T_STRING) != 0; }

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
