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

using namespace layout;

void append16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

bool fitsKeyBlock(Output& o, size_t bytes) {
  if (o.keys.size() + bytes <= KEYS_BLOCK_CAPACITY) return true;
  reportInFile(o.diag, DIAG_OUT_OF_MEMORY);
  return false;
}

// One level of a key tree; second levels follow the list that refers to them.
void writeKeyList(Output& o, const KeyNode* first, size_t base, uint16_t firstKey) {
  if (!first) {
    if (fitsKeyBlock(o, 4)) o.keys.insert(o.keys.end(), 4, 0);
    return;
  }
  std::string label;
  if (firstKey != KEY_NONE) label = keyPairLabel(firstKey, KEY_NONE).bytes;
  size_t labelLength = label.empty() ? 0 : label.size() + 1;
  size_t n = 0;
  for (const KeyNode* k = first; k; k = k->next) ++n;
  if (!fitsKeyBlock(o, 1 + labelLength + 2 + 6 * n)) return;
  o.keys.push_back(uint8_t(labelLength));
  if (labelLength) {
    o.keys.insert(o.keys.end(), label.begin(), label.end());
    o.keys.push_back(0);
  }
  append16(o.keys, uint32_t(n));
  size_t codes = o.keys.size();
  size_t values = codes + 2 * n;
  o.keys.resize(values + 4 * n, 0);
  size_t i = 0;
  for (const KeyNode* k = first; k; k = k->next, ++i) {
    put16(&o.keys[codes + 2 * i], k->key);
    if (k->children) {
      put32(&o.keys[values + 4 * i], uint32_t(o.keys.size() - base) | KEYS_SEQUENCE);
      writeKeyList(o, k->children, 0, k->key);
    } else {
      put32(&o.keys[values + 4 * i], uint32_t(k->value));
    }
  }
}

void buildSectionTable(Output& o) {
  o.sections[0].size = uint16_t(o.keys.size() == KEYS_EMPTY_BLOCK_SIZE ? 0 : o.keys.size());
  o.sections[0].offset = 0;
  o.sections[1].offset = o.sections[0].offset + o.sections[0].size;
  o.sections[1].size = uint16_t(o.syms.publics.size());
  o.sections[2].offset = o.sections[1].offset + o.sections[1].size;
  o.sections[2].size = uint16_t(o.code.codePos);
}

// The section table goes into the header and into the configuration image alike.
void copySectionTable(Output& o) {
  for (uint8_t* head : {o.header, o.configArea.data()}) {
    for (size_t i = 0; i < MAC_SECTION_COUNT; ++i) {
      put16(head + MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * i, o.sections[i].size);
      put32(head + MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * i + 2, uint32_t(o.sections[i].offset));
    }
  }
}

// The code address of the lines of the help definition named KeyAssignments: they follow
// its header record and its counted title. -1 when there is none.
int32_t keyAssignmentsText(Output& o) {
  const Symbol* help = findInTable(o.syms, "KeyAssignments", o.syms.globalTable);
  if (!help || help->kind != SK_HELPDEF || help->address < 0) return -1;
  int32_t titleAt = help->address + int32_t(HELP_TITLE_OFFSET);
  if (titleAt >= o.code.codePos) return -1;
  return titleAt + 1 + o.code.codeBytes[size_t(titleAt)];
}

// The offset of the key definition set named PromptKeys in the key-definition block, or -1.
int32_t promptKeysOffset(Output& o) {
  const Symbol* set = findInTable(o.syms, "PromptKeys", o.syms.globalTable);
  if (!set || set->kind != SK_KEYDEF || set->address < 0) return -1;
  return set->address;
}

bool writeBytes(Output& o, int slot, const uint8_t* data, size_t n) {
  return writeFile(o.files, slot, data, long(n)) != 0;
}

}  // namespace

int32_t beginKeySet(Output& o, const KeyNode* tree, bool named) {
  if (o.keys.empty()) append16(o.keys, 0);
  put16(&o.keys[0], get16(&o.keys[0]) + 1u);
  size_t offset = o.keys.size();
  if (!fitsKeyBlock(o, 4)) return int32_t(offset);
  o.keys.resize(offset + 4, 0);
  writeKeyList(o, tree, offset + 4, KEY_NONE);
  uint32_t size = uint32_t(o.keys.size() - offset);
  put16(&o.keys[offset], (size & 0x7FFF) | (named ? KEYS_NAMED_SET : 0));
  put16(&o.keys[offset + 2], 0);
  return int32_t(offset);
}

void completeHeader(Output& o, const DollarText&) {
  // With a configuration section the configuration image, which opens with the same
  // template, stands in for the header.
  if (!o.hasConfiguration)
    for (size_t i = 0; i < TEMPLATE_SIZE; ++i) o.header[i] = layout::TEMPLATE[i];
  buildSectionTable(o);
  copySectionTable(o);
  for (int i = 0; i < SPECIAL_UNIT_COUNT; ++i) {
    const Symbol* unit = o.syms.specialUnits[i];
    int32_t address = (unit->flags & SF_DEFINED) ? unit->address : -1;
    put32(o.header + MAC_ENTRY_POINTS_OFFSET + 4 * i, uint32_t(address));
    put32(o.configArea.data() + MAC_ENTRY_POINTS_OFFSET + 4 * i, uint32_t(address));
  }
  put32(o.configArea.data() + CONFIG_KEY_ASSIGNMENTS_OFFSET, uint32_t(keyAssignmentsText(o)));
  put32(o.configArea.data() + CONFIG_PROMPT_KEYS_OFFSET, uint32_t(promptKeysOffset(o)));
}

void writeCompiledFile(Output& o, const DollarText& text, const std::string& path) {
  if (sourceOpen(o.src)) reportInternal(o.diag, DIAG_TOO_MANY_FILES);
  int slot = createFile(o.files, path, 'w');
  if (slot < 0) return;
  setDeleteOnClose(o.files, slot, true);
  o.outputOpened = true;
  printMessageLine(o.diag, formatMessage("Writing output to file '%s'", {path}));
  CompressedText compressed = compressTextList(text.entries.data(), text.entries.size());

  // The head of the file: the 50-byte header, or the whole configuration image when the
  // source has a configuration section; then no publics block is written.
  bool image = o.hasConfiguration;
  uint8_t* head = image ? o.configArea.data() : o.header;
  size_t headSize = image ? o.configArea.size() : MAC_HEADER_SIZE;
  head[KIND_OFFSET] = image ? KIND_CONFIG_IMAGE : KIND_MACRO_FILE;
  o.sections[3].offset = int32_t(text.header.size());
  o.sections[3].size = uint16_t(text.header.size() + compressed.block.size());
  copySectionTable(o);

  const std::vector<uint8_t>& publics = o.syms.publics;
  bool ok = writeBytes(o, slot, head, headSize) &&
            writeBytes(o, slot, reinterpret_cast<const uint8_t*>(text.header.data()), text.header.size()) &&
            writeBytes(o, slot, compressed.block.data(), compressed.block.size()) &&
            (o.sections[0].size == 0 || writeBytes(o, slot, o.keys.data(), o.sections[0].size)) &&
            (image || writeBytes(o, slot, publics.data(), o.sections[1].size)) &&
            writeBytes(o, slot, o.code.codeBytes.get(), size_t(o.code.codePos)) &&
            (!o.settings.debugInfo || writeDebugInfo(o, slot));
  if (ok) setDeleteOnClose(o.files, slot, false);
  closeFile(o.files, slot);
}
