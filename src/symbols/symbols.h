// The symbol table: global and local scopes, register members, predefined constants,
// special units, the publics block and the unused-symbol pass.
#pragma once

#include <cstdint>

#include "symbols/types.h"

// The fourteen constants every source starts with, in table order.
struct PredefinedSymbol {
  const char* name;
  int32_t type;
  int32_t value;
};
constexpr int PREDEFINED_SYMBOL_COUNT = 14;
extern const PredefinedSymbol PREDEFINED_SYMBOLS[PREDEFINED_SYMBOL_COUNT];
