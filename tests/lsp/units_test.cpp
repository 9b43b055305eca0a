// The language server's small parts, where the protocol tests reach the edge cases badly:
// the framing of the input, positions in protocol units, edits, URIs, and the line scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document.h"
#include "framing.h"
#include "scan.h"

namespace {

using namespace lsp;

// Feeds the chunks in turn and collects what comes out: "B:body" or "E:error".
std::vector<std::string> frames(const std::vector<std::string>& chunks) {
  // One Framing serves all chunks, so a message cut by a chunk boundary is completed by a later
  // one.
  Framing f;
  std::vector<std::string> out;
  for (const std::string& chunk : chunks) {
    feedBytes(f, chunk);
    std::string body, error;
    // Drains until NONE because one chunk can complete several messages; an error does not end the
    // loop, which lets the tests see what follows it.
    for (Frame k; (k = nextFrame(f, body, error)) != Frame::NONE;)
      out.push_back(k == Frame::BODY ? "B:" + body : "E:" + error);
  }
  return out;
}

TEST(Framing, MessagesWhateverTheReadsAre) {
  // The second message varies the header form: lower-case name, no blank after the colon, bare
  // line feeds and an extra header.
  std::string one = "Content-Length: 2\r\n\r\n{}", two = "content-length:3\nContent-Type: x\n\n[1]";
  EXPECT_EQ(frames({one + two}), (std::vector<std::string>{"B:{}", "B:[1]"}));
  // Fed one byte at a time, each header and body is incomplete at nearly every call, and the
  // result must still be the same.
  std::vector<std::string> bytes;
  for (char c : one + two) bytes.push_back(std::string(1, c));
  EXPECT_EQ(frames(bytes), (std::vector<std::string>{"B:{}", "B:[1]"}));
  // An empty body is still a message and must not be mistaken for NONE.
  EXPECT_EQ(frames({"Content-Length: 0\r\n\r\n"}), (std::vector<std::string>{"B:"}));
}

TEST(Framing, BadHeadersAreDroppedAndTheNextMessageCounts) {
  const std::string next = "Content-Length: 2\r\n\r\n{}";
  struct Case {
    std::string header;
    std::string error;
  };
  // Each bad header block must yield exactly one error and use up its own blank line, so that the
  // message behind it is read from its first byte. The number of twenty nines does not fit in 64
  // bits.
  const Case cases[] = {
      {"Content-Type: a\r\n\r\n", "no Content-Length header"},
      {"\r\n", "no Content-Length header"},
      {"Content-Length: abc\r\n\r\n", "invalid Content-Length"},
      {"Content-Length: -1\r\n\r\n", "invalid Content-Length"},
      {"Content-Length: 99999999999999999999\r\n\r\n", "invalid Content-Length"},
      {"Content-Length: 2\r\nContent-Length: 3\r\n\r\n", "invalid Content-Length"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frames({c.header + next}), (std::vector<std::string>{"E:" + c.error, "B:{}"})) << c.header;
}

TEST(Framing, LimitsKeepMemoryBounded) {
  // A body over the limit is skipped as it arrives, without being kept.
  std::string header = "Content-Length: " + std::to_string(BODY_MAX + 10) + "\r\n\r\n";
  Framing f;
  feedBytes(f, header + std::string(1000, 'x'));
  std::string body, error;
  EXPECT_EQ(nextFrame(f, body, error), Frame::ERROR);
  EXPECT_EQ(error, "message too large");
  // The 1000 body bytes already received are gone, not held until the rest arrives.
  EXPECT_TRUE(f.buffer.empty());
  // Exactly the rest of the announced length: one byte skipped too many or too few would spoil the
  // header that follows.
  feedBytes(f, std::string(BODY_MAX + 10 - 1000, 'x'));
  EXPECT_TRUE(f.buffer.empty());
  feedBytes(f, "Content-Length: 2\r\n\r\n{}");
  EXPECT_EQ(nextFrame(f, body, error), Frame::BODY);
  EXPECT_EQ(body, "{}");
  // A header block that never ends.
  EXPECT_EQ(frames({std::string(HEADER_MAX + 1, 'h')}),
            (std::vector<std::string>{"E:header block too long"}));
}

TEST(Text, LinesEndAtCrLfOrBoth) {
  // CR LF counts as one ending; counted as two, it would give five lines instead of four.
  Text t("a\rb\nc\r\nd");
  ASSERT_EQ(t.lineCount(), 4);
  EXPECT_EQ(t.line(0), "a");
  EXPECT_EQ(t.line(1), "b");
  EXPECT_EQ(t.line(2), "c");
  EXPECT_EQ(t.line(3), "d");
  // An index past the last line gives an empty line.
  EXPECT_EQ(t.line(4), "");
  // A final line feed opens an empty last line, and even an empty text has one line.
  EXPECT_EQ(Text("x\n").lineCount(), 2);
  EXPECT_EQ(Text("").lineCount(), 1);
}

TEST(Text, PositionsInUtf16AndUtf8) {
  // "a", "é" (2 bytes, 1 unit), "😀" (4 bytes, 2 units), an invalid byte (1 byte, 1 unit), "b".
  std::string line =
      "a\xC3\xA9\xF0\x9F\x98\x80\xFF"
      "b";
  struct Case {
    size_t bytes, utf16;
  };
  // The pairs lie on character boundaries, where both conversions must be exact inverses: byte 7,
  // behind the emoji, is unit 1 + 1 + 2 = 4.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{7, 4}, Case{8, 5}, Case{9, 6}}) {
    EXPECT_EQ(unitsIn(line, c.bytes, Encoding::UTF16), c.utf16) << c.bytes;
    EXPECT_EQ(bytesIn(line, c.utf16, Encoding::UTF16), c.bytes) << c.utf16;
    EXPECT_EQ(unitsIn(line, c.bytes, Encoding::UTF8), c.bytes);
  }
  EXPECT_EQ(bytesIn(line, 3, Encoding::UTF16), 7u);        // inside the surrogate pair: after the character
  EXPECT_EQ(bytesIn(line, 99, Encoding::UTF16), 9u);       // past the end: the end
  EXPECT_EQ(unitsIn("\xF0\x9F", 2, Encoding::UTF16), 2u);  // a cut sequence: one unit per byte
}

TEST(Text, EditsByRange) {
  struct Case {
    const char* before;
    Range range;
    const char* text;
    const char* after;
  };
  const Case cases[] = {
      {"abc\ndef\n", {{0, 1}, {1, 2}}, "X", "aXf\n"},
      {"abc\ndef\n", {{1, 3}, {1, 3}}, "!", "abc\ndef!\n"},
      {"abc", {{5, 0}, {9, 9}}, "!", "abc!"},             // past the end: appended
      {"abc", {{0, 2}, {0, 1}}, "", "ac"},                // reversed
      {"\xC3\xA9z", {{0, 1}, {0, 2}}, "y", "\xC3\xA9y"},  // after a two-byte character
  };
  for (const Case& c : cases) {
    Text t(c.before);
    t.replace(&c.range, c.text, Encoding::UTF16);
    EXPECT_EQ(t.bytes, c.after) << c.before;
    // Compared with a freshly built Text, so an edit that leaves the line table stale fails here
    // even if the bytes are right.
    EXPECT_EQ(t.lineCount(), Text(c.after).lineCount());
  }
  Text t("old");
  // A null range replaces the whole text.
  t.replace(nullptr, "new\ntext", Encoding::UTF16);
  EXPECT_EQ(t.line(1), "text");
}

TEST(Text, FileUris) {
  EXPECT_EQ(pathOfUri("file:///tmp/a%20b/%C3%A9.s"), "/tmp/a b/\xC3\xA9.s");
  // The scheme matches in any letter case, and a host is dropped from the path. Other schemes and
  // an encoded NUL give an empty path.
  EXPECT_EQ(pathOfUri("FILE:///x.s"), "/x.s");
  EXPECT_EQ(pathOfUri("file://host/x.s"), "/x.s");
  EXPECT_EQ(pathOfUri("untitled:Untitled-1"), "");
  EXPECT_EQ(pathOfUri("file:///a%00b"), "");
  EXPECT_EQ(uriOfPath("/tmp/a b/\xC3\xA9#.s"), "file:///tmp/a%20b/%C3%A9%23.s");
  // The literal "%41" must have its percent sign escaped, or the way back would turn it into "A".
  EXPECT_EQ(pathOfUri(uriOfPath("/odd/%41 ?#")), "/odd/%41 ?#");
}

// Writes each piece as a letter and its text, leaving out the blanks between pieces. NAMES is
// indexed by the number of the piece kind, so its order must follow that enumeration.
std::string pieces(const std::string& line, bool inComment = false) {
  std::string out;
  for (const LinePiece& p : scanLine(line, inComment)) {
    static const char* const NAMES[] = {"W", "N", "S", "K", "C", "R", "P"};
    out += std::string(NAMES[int(p.piece)]) + "(" + line.substr(p.begin, p.end - p.begin) + ")";
  }
  return out;
}

TEST(Scan, PiecesOfALine) {
  struct Case {
    const char* line;
    const char* pieces;
  };
  // The hard choice is "<": it opens a key in "<Alt X>" but is an operator in "a < b and c > 0",
  // although a ">" follows. Unclosed keys, strings and comments run to the end of the line.
  const Case cases[] = {
      {"x = 'a /* b' // c", "W(x)P(=)S('a /* b')C(// c)"},
      {"<Ctrl K> <B> Msg(\"x\")", "K(<Ctrl K>)K(<B>)W(Msg)P(()S(\"x\")P())"},
      {"if a < b and c > 0", "W(if)W(a)P(<)W(b)W(and)W(c)P(>)N(0)"},
      {"if a <> b", "W(if)W(a)P(<>)W(b)"},
      {"<>> key", "K(<>>)W(key)"},
      {"n = <Alt X> + 1", "W(n)P(=)K(<Alt X>)P(+)N(1)"},
      {"<Ctrl", "K(<Ctrl)"},
      {"$ text /* not", "P($)R( text /* not)"},
      {"a /* b */ c /* d", "W(a)C(/* b */)W(c)C(/* d)"},
      {"_quiet_ 0x1F 'open", "W(_quiet_)N(0x1F)S('open)"},
      {"s[1..2] += 3", "W(s)P([)N(1)P(..)N(2)P(])P(+=)N(3)"},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.line), c.pieces) << c.line;
  EXPECT_EQ(pieces("still */ x", true), "C(still */)W(x)");
  EXPECT_EQ(pieces("still", true), "C(still)");
}

TEST(Scan, BlockCommentsAcrossLines) {
  Text t("a /* one\ntwo\nthree */ b\n'/*' c\n$ /*\nd");
  EXPECT_EQ(blockCommentStates(t), (std::vector<char>{0, 1, 1, 0, 0, 0}));
}

TEST(Scan, TokenEndsAndIncludeNames) {
  EXPECT_EQ(tokenEnd("  Message(x)", 2), 9u);
  EXPECT_EQ(tokenEnd("  'a b' c", 2), 7u);
  EXPECT_EQ(tokenEnd("<Alt X> Up()", 0), 7u);
  EXPECT_EQ(tokenEnd("a == b", 2), 4u);
  // A start past the end is clamped to the length of the line.
  EXPECT_EQ(tokenEnd("abc", 7), 3u);
  std::string name;
  size_t begin = 0, end = 0;
  ASSERT_TRUE(includeFileName("#include 'dir/a.s' // x", name, begin, end));
  EXPECT_EQ(name, "dir/a.s");
  // The offsets enclose the name without its quotes: the opening quote is at 9, and end is the
  // closing quote's position.
  EXPECT_EQ(begin, 10u);
  EXPECT_EQ(end, 17u);
  ASSERT_TRUE(includeFileName("  #INCLUDE [\"b.s\"]", name, begin, end));
  EXPECT_EQ(name, "b.s");
  // A missing closing quote still gives a name, but a blank after "#" or a missing name does not
  // count as an include.
  ASSERT_TRUE(includeFileName("#include 'open", name, begin, end));
  EXPECT_EQ(name, "open");
  EXPECT_FALSE(includeFileName("# include 'a.s'", name, begin, end));
  EXPECT_FALSE(includeFileName("#define X 1", name, begin, end));
  EXPECT_FALSE(includeFileName("#include", name, begin, end));
}

}  // namespace
