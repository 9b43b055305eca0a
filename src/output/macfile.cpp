// The compiled macro file: header, header text, compressed dollar lines, key-definition
// block, publics block and code section, written field by field in little-endian order.
#include "codegen/codegen.h"
#include "diag/diag.h"
#include "files/files.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"
#include "vocabulary/vocabulary.h"

namespace {

constexpr uint8_t TEMPLATE[10] = {0xFF, 0xFF, 'P', 'r', 'u', 'v', 'i', 0xB1, 0x30, 5};
constexpr int KIND_OFFSET = 9;
constexpr int ENTRY_POINTS_OFFSET = 10;
constexpr int SECTION_TABLE_OFFSET = 26;
constexpr uint8_t FILE_KIND_MACRO = 0;
constexpr uint8_t FILE_KIND_CONFIG_IMAGE = 1;  // a configuration image heads the file
constexpr int KEY_ASSIGNMENTS_OFFSET = 50;     // in the configuration image
constexpr int PROMPT_KEYS_OFFSET = 54;
constexpr int32_t HELP_RECORD_SIZE = 10;      // a help definition's header record; its title follows
constexpr uint32_t PREFIX_BIT = 0x80000000u;  // a key's value is the offset of its second level
constexpr uint16_t NAMED_SET_BIT = 0x8000;

uint8_t header[MAC_HEADER_SIZE];
std::vector<uint8_t> keys;

struct Section {
  uint16_t size = 0;
  int32_t offset = 0;
};
Section sections[4];

void append16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

bool fitsKeyBlock(size_t bytes) {
  if (keys.size() + bytes <= size_t(KEY_BLOCK_CAPACITY)) return true;
  reportInFile(diag, DIAG_OUT_OF_MEMORY);
  return false;
}

// One level of a key tree; second levels follow the list that refers to them.
void writeKeyList(const KeyNode* first, size_t base, uint16_t firstKey) {
  if (!first) {
    if (fitsKeyBlock(4)) keys.insert(keys.end(), 4, 0);
    return;
  }
  std::string label;
  if (firstKey != KEY_NONE) label = keyPairLabel(firstKey, KEY_NONE).bytes;
  size_t labelLength = label.empty() ? 0 : label.size() + 1;
  size_t n = 0;
  for (const KeyNode* k = first; k; k = k->next) ++n;
  if (!fitsKeyBlock(1 + labelLength + 2 + 6 * n)) return;
  keys.push_back(uint8_t(labelLength));
  if (labelLength) {
    keys.insert(keys.end(), label.begin(), label.end());
    keys.push_back(0);
  }
  append16(keys, uint32_t(n));
  size_t codes = keys.size();
  size_t values = codes + 2 * n;
  keys.resize(values + 4 * n, 0);
  size_t i = 0;
  for (const KeyNode* k = first; k; k = k->next, ++i) {
    put16(&keys[codes + 2 * i], k->key);
    if (k->children) {
      put32(&keys[values + 4 * i], uint32_t(keys.size() - base) | PREFIX_BIT);
      writeKeyList(k->children, 0, k->key);
    } else {
      put32(&keys[values + 4 * i], uint32_t(k->value));
    }
  }
}

void buildSectionTable() {
  sections[0].size = uint16_t(keys.size() == size_t(KEY_BLOCK_EMPTY) ? 0 : keys.size());
  sections[0].offset = 0;
  sections[1].offset = sections[0].offset + sections[0].size;
  sections[1].size = uint16_t(publicsBlock().size());
  sections[2].offset = sections[1].offset + sections[1].size;
  sections[2].size = uint16_t(codeBuffer.codePos);
}

// The section table goes into the header and into the configuration image alike.
void copySectionTable() {
  for (uint8_t* head : {header, configArea.data()}) {
    for (int i = 0; i < 4; ++i) {
      put16(head + SECTION_TABLE_OFFSET + 6 * i, sections[i].size);
      put32(head + SECTION_TABLE_OFFSET + 6 * i + 2, uint32_t(sections[i].offset));
    }
  }
}

// The code address of the lines of the help definition named KeyAssignments: they follow
// its header record and its counted title. -1 when there is none.
int32_t keyAssignmentsText() {
  const Symbol* help = findInTable("KeyAssignments", globalTable);
  if (!help || help->kind != SK_HELPDEF || help->address < 0) return -1;
  int32_t titleAt = help->address + HELP_RECORD_SIZE;
  if (titleAt >= codeBuffer.codePos) return -1;
  return titleAt + 1 + codeBuffer.codeBytes[size_t(titleAt)];
}

// The offset of the key definition set named PromptKeys in the key-definition block, or -1.
int32_t promptKeysOffset() {
  const Symbol* set = findInTable("PromptKeys", globalTable);
  if (!set || set->kind != SK_KEYDEF || set->address < 0) return -1;
  return set->address;
}

bool writeBytes(int slot, const uint8_t* data, size_t n) { return writeFile(files, slot, data, long(n)) != 0; }

}  // namespace

OutputSettings outputSettings;
bool hasConfiguration = false;
bool outputOpened = false;

int32_t beginKeySet(const KeyNode* tree, bool named) {
  if (keys.empty()) append16(keys, 0);
  put16(&keys[0], get16(&keys[0]) + 1u);
  size_t offset = keys.size();
  if (!fitsKeyBlock(4)) return int32_t(offset);
  keys.resize(offset + 4, 0);
  writeKeyList(tree, offset + 4, KEY_NONE);
  uint32_t size = uint32_t(keys.size() - offset);
  put16(&keys[offset], (size & 0x7FFF) | (named ? NAMED_SET_BIT : 0));
  put16(&keys[offset + 2], 0);
  return int32_t(offset);
}

const std::vector<uint8_t>& keyBlock() { return keys; }

void completeHeader(const DollarText&) {
  // With a configuration section the configuration image, which opens with the same
  // template, stands in for the header.
  if (!hasConfiguration)
    for (int i = 0; i < 10; ++i) header[i] = TEMPLATE[i];
  buildSectionTable();
  copySectionTable();
  for (int i = 0; i < SPECIAL_UNIT_COUNT; ++i) {
    const Symbol* unit = specialUnits[i];
    int32_t address = (unit->flags & SF_DEFINED) ? unit->address : -1;
    put32(header + ENTRY_POINTS_OFFSET + 4 * i, uint32_t(address));
    put32(configArea.data() + ENTRY_POINTS_OFFSET + 4 * i, uint32_t(address));
  }
  put32(configArea.data() + KEY_ASSIGNMENTS_OFFSET, uint32_t(keyAssignmentsText()));
  put32(configArea.data() + PROMPT_KEYS_OFFSET, uint32_t(promptKeysOffset()));
}

void writeCompiledFile(const DollarText& text, const std::string& path) {
  if (sourceOpen()) reportInternal(diag, DIAG_TOO_MANY_FILES);
  int slot = createFile(files, path, 'w');
  if (slot < 0) return;
  setDeleteOnClose(files, slot, true);
  outputOpened = true;
  printMessageLine(diag, formatMessage("Writing output to file '%s'", {path}));
  CompressedText compressed = compressTextList(text.entries.data(), text.entries.size());

  // The head of the file: the 50-byte header, or the whole configuration image when the
  // source has a configuration section; then no publics block is written.
  bool image = hasConfiguration;
  uint8_t* head = image ? configArea.data() : header;
  size_t headSize = image ? configArea.size() : size_t(MAC_HEADER_SIZE);
  head[KIND_OFFSET] = image ? FILE_KIND_CONFIG_IMAGE : FILE_KIND_MACRO;
  sections[3].offset = int32_t(text.header.size());
  sections[3].size = uint16_t(text.header.size() + compressed.block.size());
  copySectionTable();

  const std::vector<uint8_t>& publics = publicsBlock();
  bool ok = writeBytes(slot, head, headSize) &&
            writeBytes(slot, reinterpret_cast<const uint8_t*>(text.header.data()), text.header.size()) &&
            writeBytes(slot, compressed.block.data(), compressed.block.size()) &&
            (sections[0].size == 0 || writeBytes(slot, keys.data(), sections[0].size)) &&
            (image || writeBytes(slot, publics.data(), sections[1].size)) &&
            writeBytes(slot, codeBuffer.codeBytes.get(), size_t(codeBuffer.codePos)) &&
            (!outputSettings.debugInfo || writeDebugInfo(slot));
  if (ok) setDeleteOnClose(files, slot, false);
  closeFile(files, slot);
}
