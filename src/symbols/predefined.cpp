#include "symbols/symbols.h"

const PredefinedSymbol PREDEFINED_SYMBOLS[PREDEFINED_SYMBOL_COUNT] = {
    {"False", T_BOOL, 0},
    {"Off", T_BOOL, 0},
    {"On", T_BOOL, 1},
    {"True", T_BOOL, 1},
    {"MaxInt", T_INT, 2147483647},
    {"MinInt", T_INT, -2147483647 - 1},
    {"MaxLineLen", T_INT, 32000},
    {"MaxStringLen", T_INT, 255},
    {"KV_INVOKED", T_INT, 1},
    {"EDITOR_VERSION", T_INT, 0x4500},
    {"_UI_MACRO_", T_INT, 0},  // becomes 1 in the symbol table when an interface is burned in
    {"INTERNAL_VERSION", T_INT, 12465},
    {"WIN32", T_INT, 1},
    {"WIN32CONSOLE", T_INT, 1},
};
