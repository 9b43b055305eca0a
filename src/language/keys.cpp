// Key assignments, key definition sets and command maps.
#include "language/language.h"
#include "output/output.h"

namespace {

KeyNode* defaultTree = nullptr;

}  // namespace

void writeKeyTables() { beginKeySet(defaultTree, false); }
