// kv32doc: the reference pages, each made from the compiler's own tables.
#pragma once

#include <string>
#include <vector>

struct Page {
  std::string fileName;  // under docs/reference
  std::string text;      // Markdown
};

Page commandsPage();
Page settingsPage();
Page constantsPage();
Page keysPage();
Page instructionsPage();

// The line every generated page starts with.
std::string generatedNotice();
// A Markdown table cell: "|" escaped, no line breaks.
std::string cell(const std::string& text);
