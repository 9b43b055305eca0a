// macdump: the views of a compiled macro file (main.cpp chooses one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macfile.h"

// Prints "macdump: FILE: message" on standard error and exits with status 2.
[[noreturn]] void failFile(const std::string& fileName, const std::string& message);

// Every part in file order as stored; the code disassembled from its first byte unless
// `withCode` is false. Checks each part as it is reached.
void printRawView(const std::string& fileName, const std::vector<uint8_t>& data, bool withCode);
// The bytes [from, to) of the file, 16 a line.
void printHexView(const std::string& fileName, const std::vector<uint8_t>& data, size_t from, size_t to);
// The debugger block, one decoded record a line.
void printRecordsView(const MacFile& file);

struct ListingOptions {
  bool sourceText = true;  // show the text of source lines when the files are at hand
};
// The listing: what the file holds, then the code section in address order with code found
// from its entry points, labels, names, data shown as data, and source lines.
void printListing(const std::string& fileName, const MacFile& file, const ListingOptions& options);
