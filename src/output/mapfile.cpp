// The map file: one line per compiled unit with its code and frame size, running totals by
// kind, and a summary of those totals at the end. It lives in file slot 0.
#include "diag/diag.h"
#include "files/files.h"
#include "output/output.h"
#include "source/source.h"
#include "symbols/symbols.h"

namespace {

constexpr int MAP_SLOT = 0;              // the file table's slot reserved for the map file
constexpr size_t MAP_NAME_COLUMN = 32;   // names shorter than this are padded to it
constexpr size_t MAP_NAME_LONGEST = 65;  // longer names keep their last characters
constexpr size_t MAP_NAME_TAIL = 62;     // characters kept after "..." of a long name

struct MapKindRow {
  const char* label;  // exactly nine characters
  bool inSummary;     // the command-map row is listed only for internal sources
};

constexpr MapKindRow MAP_KINDS[MAP_KIND_COUNT] = {
    {"Unknown: ", false},  // MAP_UNKNOWN
    {"Label:   ", false},  // MAP_LABEL
    {"Proc:    ", true},   // MAP_PROC
    {"Binary:  ", true},   // MAP_BINARY
    {"Publics: ", true},   // MAP_PUBLICS
    {"KeyDef:  ", true},   // MAP_KEYDEF
    {"CmdMap:  ", false},  // MAP_CMDMAP
    {"Menu:    ", true},   // MAP_MENU
    {"Help:    ", true},   // MAP_HELP
    {"Data:    ", true},   // MAP_DATA
    {"Variable:", true},   // MAP_VARIABLE
};
static_assert(sizeof(MAP_KINDS) / sizeof(MAP_KINDS[0]) == MAP_KIND_COUNT);

constexpr bool labelsHaveNineCharacters() {
  for (const MapKindRow& row : MAP_KINDS)
    if (std::char_traits<char>::length(row.label) != 9) return false;
  return true;
}
static_assert(labelsHaveNineCharacters());

bool mapOpen(Output& o) { return o.files.slots[MAP_SLOT].inUse; }

void putText(Output& o, const std::string& text) {
  if (mapOpen(o)) writeFile(o.files, MAP_SLOT, text.data(), long(text.size()));
}

// The name column: padded to 32, kept as it is up to 65 characters, cut at the front beyond.
std::string nameColumn(const std::string& name) {
  if (name.size() < MAP_NAME_COLUMN) return name + std::string(MAP_NAME_COLUMN - name.size(), ' ');
  if (name.size() <= MAP_NAME_LONGEST) return name;
  return "..." + name.substr(name.size() - MAP_NAME_TAIL);
}

}  // namespace

void writeMapHeader(Output& o, const std::string& sourcePath) {
  putText(o, "Map file of: " + sourcePath + "\r\n\r\n");
  putText(o, std::string(47, ' ') + "Code   Stack\r\n");
}

void writeMapLine(Output& o, MapKind kind, const std::string& name, int32_t size, int32_t frame) {
  addToMapTotal(o, kind, size);
  if (!mapOpen(o)) return;
  bool marked = o.syms.publicMode || (kind == MAP_MENU && o.settings.cExport);
  std::string line = MAP_KINDS[kind].label;
  line += marked ? '*' : ' ';
  line += nameColumn(name);
  line += formatMessage("%8d%8d\r\n", {size, frame});
  putText(o, line);
}

void addToMapTotal(Output& o, MapKind kind, int32_t n) {
  o.mapTotals[kind] = uint16_t(o.mapTotals[kind] + n);
}

int32_t mapTotal(Output& o, MapKind kind) { return o.mapTotals[kind]; }

void writeMapSummary(Output& o) {
  putText(o, "\r\n" + std::string(25, ' ') + "*** Summary ***\r\n\r\n");
  int32_t sum = 0;
  for (int kind = 0; kind < MAP_KIND_COUNT; ++kind) {
    bool listed = MAP_KINDS[kind].inSummary || (kind == MAP_CMDMAP && o.src.internalSource);
    if (!listed) continue;
    sum += o.mapTotals[kind];
    putText(o, MAP_KINDS[kind].label + std::string(34, ' ') + formatMessage("%8d\r\n", {o.mapTotals[kind]}));
  }
  putText(o, "\r\nTotal" + std::string(38, ' ') + formatMessage("%8d\r\n", {sum}));
}
