// Type words and argument lists: the value types of the language, shared by the built-in
// vocabulary, the symbol table and everything above it. Their numbers are written into the
// debugger information.
#pragma once

#include <cstdint>
#include <vector>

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

// A procedure's or built-in command's parameter descriptors (kind, passing mode).
struct ArgumentDescriptor {
  int32_t kind;
  int32_t mode;
};
struct ArgumentList {
  int32_t count = 0;
  int32_t reserved = 0;
  std::vector<ArgumentDescriptor> args;
};
