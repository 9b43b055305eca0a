// The built-in vocabulary: commands, configuration variables, predefined constants and key names.
#pragma once

#include <cstdint>
#include <string_view>

// ---- Predefined constants ---------------------------------------------------------

constexpr int PREDEFINED_CONSTANT_COUNT = 432;

// Looks up a name written between underscores (_NON_INCLUSIVE_): every "_" is ignored and
// the rest compared case-insensitively with the table; the first match gives the value.
// False (value untouched) when no row matches.
bool findPredefinedConstant(std::string_view tokenText, int32_t& value);
