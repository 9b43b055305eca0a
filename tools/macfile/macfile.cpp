// Taking a compiled macro file apart: header, section table, texts, key sets, publics,
// code section and debugger block, each checked to lie inside the file.
#include "macfile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "vocabulary/vocabulary.h"

using namespace layout;

// Turns the bytes of a compiled macro file into a MacFile and offers the text helpers that views
// print it with. parseMacFile walks the header, section table, texts, key sets, publics and code
// in file order, and passes what lies behind the code to decodeDebugInfo. Each step relies on the
// bounds checks made before it, and a violated one leaves by a thrown FormatError, so no
// half-parsed result reaches the caller. SourceLines and closingLineRecords then work on the
// decoded debugger records, joining them with source files found on disk.
const char* const ENTRY_POINT_NAMES[MAC_ENTRY_POINT_COUNT] = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
const char* const SECTION_NAMES[MAC_SECTION_COUNT] = {"keydefs", "publics", "code", "text"};

namespace {

constexpr size_t READ_CHUNK = 1 << 16;

std::string number(size_t n) { return std::to_string(n); }

[[noreturn]] void fail(const std::string& message) { throw FormatError{message}; }

// Fails unless bytes [pos, pos + n) lie inside the file.
void need(const std::vector<uint8_t>& bytes, size_t pos, size_t n, const std::string& what) {
  // The sum pos + n is not formed because it could wrap. Testing pos first keeps the subtraction
  // in the second test from wrapping as well.
  if (pos > bytes.size() || n > bytes.size() - pos) fail(what + " runs past the end of the file");
}

// `at` must not exceed the size of the file, or the subtraction wraps. parseMacFile asks only when
// bytes are left behind the code section.
bool hasTemplate(const std::vector<uint8_t>& bytes, size_t at, uint8_t kind) {
  return bytes.size() - at >= TEMPLATE_SIZE &&
         std::memcmp(bytes.data() + at, SIGNATURE, SIGNATURE_SIZE) == 0 &&
         get16(bytes.data() + at + VERSION_OFFSET) == VERSION && bytes[at + KIND_OFFSET] == kind;
}

// The caller has already checked that [start, start + size) lies in the file, so the checks here
// are against `size` alone. An empty block is valid and gives no entries, while a block that is
// present must repeat its own size in its first word.
std::vector<PublicEntry> parsePublics(const std::vector<uint8_t>& bytes, size_t start, size_t size) {
  std::vector<PublicEntry> publics;
  if (size == 0) return publics;
  if (size < PUBLICS_HEADER_SIZE) fail("publics block too short");
  const uint8_t* p = bytes.data() + start;
  if (get16(p) != size)
    fail("publics block says " + number(get16(p)) + " bytes, the section table " + number(size));
  size_t count = get16(p + PUBLICS_COUNT_OFFSET), at = PUBLICS_HEADER_SIZE;
  for (size_t i = 1; i <= count; ++i) {
    // `at` never passes `size`: the header check covers its first value, and each entry is checked
    // before `at` moves over it. That keeps size - at from wrapping here and in the name check
    // below.
    if (size - at < PUBLIC_ENTRY_FIXED_SIZE) fail("public entry " + number(i) + " runs past its block");
    size_t length = p[at + PUBLIC_NAME_LENGTH_OFFSET];
    if (length > size - at - PUBLIC_ENTRY_FIXED_SIZE)
      fail("public entry " + number(i) + " runs past its block");
    // The entry states its length a second time, as the name's length plus a constant. Both must
    // agree, since only the name length is used to step to the next entry.
    if (get16(p + at) != length + PUBLIC_LENGTH_EXCESS)
      fail("public entry " + number(i) + " has a bad length");
    const char* name = reinterpret_cast<const char*>(p + at + PUBLIC_ENTRY_FIXED_SIZE);
    publics.push_back(
        {std::string(name, length), get16(p + at + PUBLIC_ADDRESS_OFFSET), p[at + PUBLIC_FLAGS_OFFSET]});
    at += PUBLIC_ENTRY_FIXED_SIZE + length;
  }
  if (at != size) fail("publics block has " + number(size - at) + " bytes after its last entry");
  return publics;
}

// The list at `offset` from the set's first list, inside [first, end).
KeyList parseKeyList(const uint8_t* first, size_t room, size_t offset) {
  // This test also makes the label's length byte at p[0] readable. Offsets come from key values in
  // the file, so they can be anything.
  if (offset >= room) fail("key list +" + number(offset) + " lies outside its set");
  const uint8_t* p = first + offset;
  size_t left = room - offset;
  size_t labelLength = p[0];
  // The 3 is the label's length byte plus the two bytes of the key count. With a label of 2 bytes
  // the count is at p + 3 and the codes start at p + 5.
  if (labelLength + 3 > left) fail("key list +" + number(offset) + " runs past its set");
  size_t count = get16(p + 1 + labelLength);
  const uint8_t* codes = p + 3 + labelLength;
  // A key takes 6 bytes, but not side by side: all the 2-byte codes come first, then all the
  // 4-byte values. With 3 keys the values start at codes + 6, and the value of key 1 is at codes +
  // 10.
  if (count * 6 > left - 3 - labelLength) fail("key list +" + number(offset) + " runs past its set");
  KeyList list;
  list.offset = offset;
  // The label is the text of the first key and a terminating zero byte.
  list.label.assign(reinterpret_cast<const char*>(p + 1), labelLength);
  if (!list.label.empty() && list.label.back() == '\0') list.label.pop_back();
  for (size_t i = 0; i < count; ++i)
    list.keys.push_back({get16(codes + 2 * i), get32(codes + 2 * count + 4 * i)});
  return list;
}

std::vector<KeySet> parseKeySets(const std::vector<uint8_t>& bytes, size_t start, size_t size) {
  std::vector<KeySet> sets;
  if (size == 0) return sets;
  if (size < KEYS_COUNT_SIZE) fail("key-definition block too short");
  size_t count = get16(bytes.data() + start), at = KEYS_COUNT_SIZE;
  for (size_t i = 1; i <= count; ++i) {
    if (size - at < KEYS_SET_HEADER_SIZE) fail("key definition set " + number(i) + " runs past its block");
    // One word holds both the size of the set, header included, and the flag for a named set, so
    // the flag is masked out before the size is used.
    unsigned word = get16(bytes.data() + start + at);
    KeySet set;
    set.offset = at;
    set.size = word & ~unsigned(KEYS_NAMED_SET);
    set.named = (word & KEYS_NAMED_SET) != 0;
    // The lower bound keeps `room` from wrapping and makes every pass move `at` forward. The upper
    // bound keeps the lists inside the block.
    if (set.size < KEYS_SET_HEADER_SIZE || set.size > size - at)
      fail("key definition set " + number(i) + " has a bad size");
    const uint8_t* first = bytes.data() + start + at + KEYS_SET_HEADER_SIZE;
    size_t room = set.size - KEYS_SET_HEADER_SIZE;
    // The list at offset 0 is the top level. The loop below runs over a copy of its keys because
    // push_back may move set.lists and leave a reference into lists[0] dangling. The keys of
    // second-level lists are not followed, so offsets that point back at each other cannot loop.
    // Two keys with the same target add that list twice.
    set.lists.push_back(parseKeyList(first, room, 0));
    // Only the top-level list leads to second-level lists.
    for (const KeyEntry& k : std::vector<KeyEntry>(set.lists[0].keys))
      if (k.value & KEYS_SEQUENCE) set.lists.push_back(parseKeyList(first, room, k.value & ~KEYS_SEQUENCE));
    sets.push_back(set);
    at += set.size;
  }
  return sets;
}

}  // namespace

// Reads the whole file into `out`, accepting up to and including `limit` bytes. On false, `error`
// holds the reason, worded to follow a file name, and `out` may hold part of the data. On true,
// `error` is left as it was.
bool readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The type is looked at before the file is opened, because opening a FIFO can block until
  // something writes to it. status follows symbolic links, so a link to a regular file is
  // accepted.
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "cannot open the file";
    return false;
  }
  if (fs::is_directory(status)) {
    error = "is a directory, not a file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    error = "is not a regular file (a device, FIFO or socket)";
    return false;
  }
  // This spares reading a file that is plainly too large. If the size can't be had, the read loop
  // still enforces the limit.
  uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > limit) {
    error = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
            " bytes it could be";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  out.clear();
  // The test is <= so that a file of exactly `limit` bytes gets one more read, which finds the
  // end. A larger file leaves the loop above the limit and is refused below. At most one chunk
  // beyond the limit is held in memory.
  while (out.size() <= limit) {
    size_t at = out.size();
    out.resize(at + READ_CHUNK);
    in.read(reinterpret_cast<char*>(out.data() + at), std::streamsize(READ_CHUNK));
    // A short read leaves zero bytes at the tail of the chunk, and gcount cuts them off. The same
    // short read sets the stream's fail state and ends the loop, so bad() is what tells a read
    // error from the end of the file.
    out.resize(at + size_t(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) {
    error = "cannot read the file";
    return false;
  }
  if (out.size() > limit) {  // it grew while being read
    error = "is more than the " + std::to_string(limit) + " bytes it could be";
    return false;
  }
  return true;
}

// The view points into `bytes` and holds only as long as they do. For the text section the table's
// offset field is the length of the uncompressed header text at its front, hence its use as a size
// here.
std::string_view MacFile::headerText() const {
  return std::string_view(reinterpret_cast<const char*>(bytes.data() + textStart),
                          sections[MAC_SECTION_TEXT].offset);
}

MacFile parseMacFile(std::vector<uint8_t> bytes) {
  MacFile f;
  f.bytes = std::move(bytes);
  // From here on `b` is the buffer inside the result, as the parameter has been moved from.
  // Positions are kept as offsets into it rather than as pointers, so they stay good when the
  // MacFile is moved or copied.
  const std::vector<uint8_t>& b = f.bytes;
  need(b, 0, MAC_HEADER_SIZE, "header");
  if (std::memcmp(b.data(), SIGNATURE, SIGNATURE_SIZE) != 0)
    fail("not a compiled macro file (no FF FF \"Pruvi\" marker)");
  if (get16(b.data() + VERSION_OFFSET) != VERSION)
    fail("version " + number(get16(b.data() + VERSION_OFFSET)) + " is not " + number(VERSION));
  uint8_t kind = b[KIND_OFFSET];
  // The whole file is the debugger block here, so it is decoded from offset 0 and the section
  // fields keep their defaults.
  if (kind == KIND_DEBUG_BLOCK) {
    f.debugOnly = true;
    f.hasDebugInfo = true;
    f.debug = decodeDebugInfo(b.data(), b.size(), 0);
    return f;
  }
  if (kind != KIND_MACRO_FILE && kind != KIND_CONFIG_IMAGE) fail("unknown file kind " + number(kind));
  f.configImage = kind == KIND_CONFIG_IMAGE;
  f.headerSize = f.configImage ? layout::CONFIG_AREA_SIZE : MAC_HEADER_SIZE;
  // A configuration image has a larger header than the one checked at the top, so the size is
  // checked again before the fields of the image are read.
  need(b, 0, f.headerSize, "configuration image");
  for (int i = 0; i < MAC_ENTRY_POINT_COUNT; ++i)
    f.entries[i] = int32_t(get32(b.data() + MAC_ENTRY_POINTS_OFFSET + 4 * size_t(i)));
  if (f.configImage) {
    f.keyAssignments = int32_t(get32(b.data() + CONFIG_KEY_ASSIGNMENTS_OFFSET));
    f.promptKeys = int32_t(get32(b.data() + CONFIG_PROMPT_KEYS_OFFSET));
  }
  for (int i = 0; i < MAC_SECTION_COUNT; ++i) {
    const uint8_t* entry = b.data() + MAC_SECTION_TABLE_OFFSET + MAC_SECTION_ENTRY_SIZE * size_t(i);
    f.sections[i] = {get16(entry), get32(entry + MAC_SECTION_OFFSET_FIELD)};
  }
  const Section& text = f.sections[MAC_SECTION_TEXT];
  // Without this the length of the compressed part, size - offset, would wrap below.
  if (text.offset > text.size) fail("text section: header text longer than the whole text");
  need(b, f.headerSize, text.size, "text section");
  f.textStart = f.headerSize;
  // The decompressed entries are dropped. The call is made for its checks, so that a malformed
  // text block fails the parse here and not when somebody prints it.
  if (text.size > text.offset) {
    size_t used = 0;
    decompressText(b.data() + f.textStart + text.offset, text.size - text.offset, &used);
  }

  size_t blocks = f.headerSize + text.size;  // the offsets of sections 0 to 2 count from here
  const Section& keys = f.sections[MAC_SECTION_KEYDEFS];
  // The offset is a 32-bit value from the file. Checking it alone first means blocks + keys.offset
  // can't wrap by the time the second check adds them.
  need(b, blocks, keys.offset, "key-definition section");
  need(b, blocks + keys.offset, keys.size, "key-definition section");
  f.keysStart = blocks + keys.offset;
  f.keysSize = keys.size;
  f.keySets = parseKeySets(b, f.keysStart, f.keysSize);
  const Section& code = f.sections[MAC_SECTION_CODE];
  // For an image the code section's own offset in the table is not used, and the publics fields
  // keep their defaults.
  if (f.configImage) {
    // The publics block is counted in the table but not written: the code follows the keys.
    f.codeStart = f.keysStart + f.keysSize;
  } else {
    const Section& publics = f.sections[MAC_SECTION_PUBLICS];
    need(b, blocks, publics.offset, "publics section");
    need(b, blocks + publics.offset, publics.size, "publics section");
    f.publicsStart = blocks + publics.offset;
    f.publicsSize = publics.size;
    f.publics = parsePublics(b, f.publicsStart, f.publicsSize);
    need(b, blocks, code.offset, "code section");
    f.codeStart = blocks + code.offset;
  }
  need(b, f.codeStart, code.size, "code section");
  f.codeSize = code.size;
  size_t end = f.codeStart + f.codeSize;
  // A file that ends with its code simply has no debugger information. Anything behind the code
  // must begin with the debugger block's head, and the block then runs to the end of the file.
  if (end < b.size()) {
    if (!hasTemplate(b, end, KIND_DEBUG_BLOCK))
      fail(number(b.size() - end) + " bytes behind the code section are no debugger information");
    f.hasDebugInfo = true;
    f.debug = decodeDebugInfo(b.data() + end, b.size() - end, end);
  }
  return f;
}

// ---- Compressed text ----------------------------------------------------------------------

namespace {

// Reads the nibble stream of a compressed block, low half of each byte first.
struct NibbleReader {
  const uint8_t* bytes;
  size_t size;
  size_t nibble = 0;  // index of the next nibble

  bool more() const { return nibble < 2 * size; }
  // A byte 0x14 gives 4 and then 1. Running out of nibbles throws, so callers need not test more()
  // first.
  int next() {
    if (!more()) fail("compressed text ends inside an entry");
    uint8_t b = bytes[nibble / 2];
    int value = (nibble % 2 == 0) ? (b & 0x0F) : (b >> 4);
    ++nibble;
    return value;
  }
  // The first nibble read is the high half, so a stream byte 0x14 read here gives 0x41. The first
  // read has its own statement because C++ leaves the order in which the operands of | are
  // evaluated open.
  int byte() {
    int high = next();
    return high << 4 | next();
  }
};

}  // namespace

// The block is a 16-bit entry count, a table of characters that single nibbles index, and the
// nibble stream. Entries follow one another without alignment, so one can begin in the middle of a
// byte and there is no way to reach an entry without decoding those before it.
std::vector<std::string> decompressText(const uint8_t* bytes, size_t size, size_t* used) {
  if (size < TEXT_STREAM_OFFSET) fail("compressed text block too short");
  size_t count = get16(bytes);
  const uint8_t* table = bytes + TEXT_TABLE_OFFSET;
  NibbleReader in{bytes + TEXT_STREAM_OFFSET, size - TEXT_STREAM_OFFSET};
  // Reads the character that a run repeats. It may be a table character or an escaped byte, but
  // not another run.
  auto character = [&]() -> char {
    int code = in.next();
    if (code == TEXT_NIBBLE_ESCAPE) return char(in.byte());
    if (code == TEXT_NIBBLE_RUN) fail("compressed text has a run inside a run");
    return char(table[code]);
  };
  std::vector<std::string> entries;
  for (size_t i = 0; i < count; ++i) {
    size_t length = size_t(in.byte());
    std::string entry;
    while (entry.size() < length) {
      int code = in.next();
      if (code == TEXT_NIBBLE_RUN) {
        // The count comes before the character in the stream, so it is read in a statement of its
        // own. A run may overshoot the entry: one that ends at 7 in an entry of length 5 is caught
        // by the check after the loop.
        int copies = in.next() + TEXT_RUN_MIN;
        entry.append(size_t(copies), character());
      } else if (code == TEXT_NIBBLE_ESCAPE) {
        entry += char(in.byte());
      } else {
        entry += char(table[code]);
      }
    }
    if (entry.size() != length) fail("compressed text: a run goes past the end of its entry");
    entries.push_back(entry);
  }
  // A half-used last byte counts as used: 5 nibbles take 3 bytes.
  if (used) *used = TEXT_STREAM_OFFSET + (in.nibble + 1) / 2;
  return entries;
}

// ---- Debugger records -------------------------------------------------------------------------

bool readDebugRecord(std::string_view record, std::string_view format, std::vector<int64_t>& numbers,
                     std::string& rest) {
  // The format is a row of fixed-width hexadecimal fields such as %4x or %8lx, optionally closed
  // by %s for the remaining text. With "%4x%s" the record "  2cmain" gives the number 44 and the
  // rest "main". Both outputs are cleared first, so callers can reuse them from record to record.
  numbers.clear();
  rest.clear();
  size_t at = 0;
  for (size_t f = 0; f < format.size();) {
    if (format[f] != '%') return false;
    ++f;
    if (format[f] == 's') {
      rest = std::string(record.substr(std::min(at, record.size())));
      return true;
    }
    size_t width = 0;
    while (format[f] >= '0' && format[f] <= '9') width = width * 10 + size_t(format[f++] - '0');
    if (format[f] == 'l') ++f;
    ++f;  // the 'x'
    if (record.size() - std::min(at, record.size()) < width) return false;
    std::string_view field = record.substr(at, width);
    at += width;
    // Fields are padded with blanks on the left. One that is all blank holds no number and makes
    // the record unreadable.
    size_t digits = field.find_first_not_of(' ');
    if (digits == std::string_view::npos) return false;
    uint64_t value = 0;
    for (char c : field.substr(digits)) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
      if (d < 0) return false;  // also a field of "*": the number did not fit
      // Only lower-case digits get this far. In an eight-digit field "fffffffc" becomes -4, while
      // "fffc" in a four-digit field stays 65532.
      value = value * 16 + uint64_t(d);
    }
    // An eight-digit field holds a 32-bit value, negative frame offsets included.
    numbers.push_back(width >= 8 ? int64_t(int32_t(uint32_t(value))) : int64_t(value));
  }
  // Without a closing %s the fields must use up the record exactly, so surplus bytes make it
  // unreadable.
  return at == record.size();
}

// `bytes` points at the block itself, while `at` is its position in the file and serves only for
// the recorded positions and messages. The signature, version and kind are checked by the caller,
// so the head check starts behind them. The block is first split into records, because the summary
// can only be judged against their total number.
DebugInfo decodeDebugInfo(const uint8_t* bytes, size_t size, size_t at) {
  DebugInfo d;
  d.start = at;
  d.size = size;
  if (size < DEBUG_HEAD_SIZE) fail("debugger information: head runs past the end of the file");
  for (size_t i = TEMPLATE_SIZE; i < DEBUG_HEAD_SIZE; ++i)
    if (bytes[i] != 0) fail("debugger information: head is not followed by zeros");
  // A record is a length byte and that many bytes of text, so a length of 5 moves p by 6. Even an
  // empty record moves it by 1, so the loop ends.
  for (size_t p = DEBUG_HEAD_SIZE; p < size;) {
    size_t length = bytes[p];
    if (length > size - p - 1)
      fail("debugger information: record at " + number(at + p) + " runs past the end of the file");
    d.records.push_back({at + p, std::string(reinterpret_cast<const char*>(bytes + p + 1), length)});
    p += 1 + length;
  }
  if (d.records.empty()) fail("debugger information: no summary record");

  std::vector<int64_t> n;
  std::string rest;
  if (!readDebugRecord(d.records[0].text, DEBUG_SUMMARY_FORMAT, n, rest))
    fail("debugger information: unreadable summary record");
  d.procedureCount = int(n[0]);
  d.localCount = int(n[1]);
  d.globalCount = int(n[2]);
  d.lineCount = int(n[3]);
  d.fileCount = int(n[4]);
  // Procedure numbers without a symbol get no record, so their count follows from the others.
  size_t fixed = 1 + size_t(d.fileCount) + size_t(d.localCount + d.globalCount) + size_t(d.lineCount);
  // With 2 procedures, 2 locals, 11 globals, 10 lines and 2 files, `fixed` is 1 + 2 + 13 + 10 =
  // 26, and 26 to 28 records are accepted. 27 records mean one procedure record, so d.procedures
  // can be shorter than procedureCount.
  if (d.records.size() < fixed || d.records.size() - fixed > size_t(d.procedureCount))
    fail("debugger information: " + number(d.records.size()) + " records do not fit the summary");
  size_t procedures = d.records.size() - fixed;

  size_t r = 1;
  // Decodes the next record into the shared `n` and `rest`, which the following call overwrites.
  // The loops below must keep the order files, procedures, variables, lines, which is that of the
  // records; printRecordsView pairs lengths with records in the same order. The counts add up to
  // d.records.size(), so r stays in range.
  auto record = [&](const char* format, const char* what) {
    if (!readDebugRecord(d.records[r].text, format, n, rest))
      fail(std::string("debugger information: unreadable ") + what + " record at " + number(d.records[r].at));
    return r++;
  };
  for (int i = 0; i < d.fileCount; ++i) {
    record(DEBUG_FILE_FORMAT, "source file");
    d.files.push_back({int(n[0]), uint16_t(n[1]), uint16_t(n[2]), rest});
  }
  for (size_t i = 0; i < procedures; ++i) {
    record(DEBUG_PROC_FORMAT, "procedure");
    d.procedures.push_back({int(n[0]), int(n[1]), int32_t(n[2]), int32_t(n[3]), int(n[4]), int(n[5]),
                            int32_t(n[6]), int32_t(n[7]), rest});
  }
  for (int i = 0; i < d.localCount + d.globalCount; ++i) {
    record(DEBUG_VARIABLE_FORMAT, "variable");
    d.variables.push_back({int(n[0]), int32_t(n[1]), int32_t(n[2]), int32_t(n[3]), rest, 0});
  }
  for (int i = 0; i < d.lineCount; ++i) {
    record(DEBUG_LINE_FORMAT, "line");
    d.lines.push_back({int(n[0]), int32_t(n[1]), int(n[2])});
  }
  // Each procedure record names the run of variable records that are its own; the globals
  // come last. Locals of a procedure number without a record keep -1.
  for (int v = 0; v < d.localCount; ++v) d.variables[size_t(v)].procedure = -1;
  for (const DebugProcedure& p : d.procedures) {
    // A procedure with first variable 3 and a count of 2 owns the records at 3 and 4. The run must
    // end within the locals, so a global keeps its owner of 0. Where two runs overlap, the later
    // procedure record wins.
    if (p.firstVariable < 0 || p.variableCount < 0 || p.firstVariable + p.variableCount > d.localCount)
      fail("debugger information: the variables of procedure " + number(size_t(p.number)) +
           " lie outside the list");
    for (int v = 0; v < p.variableCount; ++v) d.variables[size_t(p.firstVariable + v)].procedure = p.number;
  }
  return d;
}

// ---- Texts for people ---------------------------------------------------------------------------

namespace {

// Codes the compiler emits on its own, outside any row of the command table.
struct InternalCode {
  int code;
  const char* name;
};
// clang-format off
constexpr InternalCode INTERNAL_CODES[] = {
    {CODE_QUERY_INT,     "QueryInt"},
    {CODE_QUERY_STR,     "QueryStr"},
    {CODE_SET_INT,       "SetInt"},
    {CODE_SET_STR,       "SetStr"},
    {CODE_TOGGLE_INT,    "ToggleInt"},
    {CODE_FORMAT_STRING, "string item with a width"},
    {CODE_FORMAT_NUMBER, "number item"},
    {CODE_FORMAT_BASE,   "number base of an item"},
    {CODE_FORMAT_FILL,   "fill character of an item"},
};
// clang-format on

}  // namespace

// True says only that the code is positive and not on the list. It may still be one that codeName
// has no name for.
bool isProducedCode(int code) {
  // Instruction codes in the instruction space that the compiler never produces.
  constexpr int NEVER_PRODUCED[] = {148, 154, 177, 183, 184, 187, 195, 245};
  if (code <= 0) return false;
  for (int unused : NEVER_PRODUCED)
    if (code == unused) return false;
  return true;
}

// The first match wins, in the order internal codes, command table, settings. An unknown code
// gives an empty string, which callers have to handle.
std::string codeName(int code) {
  for (const InternalCode& c : INTERNAL_CODES)
    if (c.code == code) return c.name;
  if (const BuiltinCommand* row = findCommandByCode(code)) return row->name;
  // A setting read and written by command codes: Set emits its code, Query the code + 1
  // when Set may change it, else the code itself.
  for (const ConfigVariable& v : configVariables()) {
    // A settable setting at location 300 answers to 300 and 301, one that is not settable to 300
    // alone. Variables without CV_FUNCTION are passed over, as their location is not a command
    // code.
    bool settable = (v.flags & CV_SETTABLE) != 0;
    if ((v.flags & CV_FUNCTION) && (v.location == code || (settable && v.location + 1 == code)))
      return v.name;
  }
  return "";
}

// Four digits are the least, not the most: 0x2C gives 0x002C and 0x12345 stays whole. A negative
// value prints as its 64-bit two's complement, 16 digits that still fit the buffer.
std::string hex4(int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%04llX", static_cast<unsigned long long>(value));
  return buffer;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  // The bytes are taken as unsigned, since a negative char would be widened to a long run of F
  // digits by %02X. Bytes from 0x80 up are escaped one by one, so UTF-8 text comes out as several
  // escapes.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out + "\"";
}

std::string keyText(uint16_t key) {
  KeyName name = keyCodeToName(key);
  return name.named ? "<" + name.text + ">" : name.text;
}

std::string labelText(std::string_view label) {
  std::string out;
  for (unsigned char c : label) {
    // Byte 2 is looked up as the key 0x0241, a shifted 'A', and the final 'A' is cut off again to
    // leave just the words. Zero and bytes from 8 up are copied unchanged.
    if (c >= 1 && c < 8) {
      // A shift state as its number: the words keyCodeToName puts before a key.
      std::string words = keyCodeToName(uint16_t(c << 8 | 'A')).text;
      out += words.substr(0, words.size() - 1);
    } else {
      out += char(c);
    }
  }
  return out;
}

// ---- Source lines -------------------------------------------------------------------------------

namespace {

constexpr size_t SOURCE_FILE_MAX = 64u << 20;  // larger files are not read for their lines

// Both kinds of slash count, whatever the host, as the path is the one recorded at compile time:
// "C:\src\a.s" gives "a.s".
std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SourceLines::SourceLines(const DebugInfo& debug, const std::string& macPath) : debug_(debug) {
  size_t slash = macPath.find_last_of("/\\");
  // The directory keeps its final slash so that a file name can be appended directly. Empty means
  // the current directory.
  macDirectory_ = slash == std::string::npos ? "" : macPath.substr(0, slash + 1);
}

std::string SourceLines::shortName(int file) const {
  for (const DebugSourceFile& f : debug_.files)
    if (f.number == file) return fileNameOf(f.path);
  return "file " + std::to_string(file);
}

// Loads a file on the first request and keeps its lines under the file number. A file that can't
// be read is kept as an empty list, so it is not tried again and each of its lines gives null. The
// pointer returned refers to the kept lines.
const std::string* SourceLines::line(int file, int line) {
  auto found = loaded_.find(file);
  if (found == loaded_.end()) {
    std::vector<std::string> lines;
    for (const DebugSourceFile& f : debug_.files) {
      if (f.number != file) continue;
      std::vector<uint8_t> bytes;
      std::string error;
      // The recorded path is tried first, then a file of the same name next to the macro file,
      // which helps when the sources have moved with it.
      if (readRegularFile(f.path, SOURCE_FILE_MAX, bytes, error) ||
          readRegularFile(macDirectory_ + fileNameOf(f.path), SOURCE_FILE_MAX, bytes, error)) {
        std::string current;
        for (uint8_t c : bytes) {
          if (c == '\n') {
            if (!current.empty() && current.back() == '\r') current.pop_back();
            lines.push_back(current);
            current.clear();
          } else {
            current += char(c);
          }
        }
        // Keeps a last line that has no newline. A file that ends in a newline gets no extra empty
        // line.
        if (!current.empty()) lines.push_back(current);
      }
      break;
    }
    found = loaded_.emplace(file, std::move(lines)).first;
  }
  // Line numbers count from 1. The test for values below 1 comes first, so the cast to size_t sees
  // only positive numbers.
  if (line < 1 || size_t(line) > found->second.size()) return nullptr;
  return &found->second[size_t(line) - 1];
}

// The result runs parallel to d.lines, with true for a record that belongs to the closing line of
// the preceding procedure although its offset is the start of the next one.
std::vector<bool> closingLineRecords(const DebugInfo& d, SourceLines& sources) {
  // Records are made in source order. When the first record at a procedure's start follows
  // a record of the procedure before it that is not at that procedure's last byte (where a
  // closing RET and its record would be), it is the closing record. The source text, when
  // at hand, settles it: a closing record is the line of "end".
  std::vector<bool> marks(d.lines.size(), false);
  for (const DebugProcedure& p : d.procedures) {
    const DebugProcedure* before = nullptr;
    // codeEnd is the last byte of a procedure, not the one after it, so the neighbour is the one
    // ending just below this start. A procedure with none directly before it gets no mark.
    for (const DebugProcedure& q : d.procedures)
      if (q.codeEnd + 1 == p.address) before = &q;
    if (!before) continue;
    size_t first = 0;
    while (first < d.lines.size() && d.lines[first].offset != p.address) ++first;
    if (first == 0 || first == d.lines.size()) continue;
    const DebugLine& candidate = d.lines[first];
    const DebugLine& previous = d.lines[first - 1];
    // If the procedure before covers 0x002C..0x0040 and this one starts at 0x0041, a previous
    // record at 0x003A makes the candidate a closing one, and a previous record at 0x0040 does
    // not.
    bool closing = previous.offset >= before->address && previous.offset < before->codeEnd;
    // The text overrules the guess in both directions. Four characters are enough: "END" and
    // "end;" pass, while "endi" is the start of a longer word and a blank line does not match.
    if (const std::string* text = sources.line(candidate.file, candidate.line)) {
      size_t word = text->find_first_not_of(" \t");
      std::string head = word == std::string::npos ? "" : text->substr(word, 4);
      for (char& c : head) c = char(std::tolower(static_cast<unsigned char>(c)));
      closing = head.rfind("end", 0) == 0 &&
                (head.size() == 3 || !std::isalnum(static_cast<unsigned char>(head[3])));
    }
    marks[first] = closing;
  }
  return marks;
}
