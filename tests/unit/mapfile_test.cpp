// Map-file lines: the name column for short, long and very long names, and the public mark.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace fs = std::filesystem;

namespace {

// A name of n characters whose characters tell their position (last digit of it).
std::string nameOf(size_t n) {
  std::string name;
  for (size_t i = 0; i < n; ++i) name += char('0' + i % 10);
  return name;
}

class MapFile : public RunTest {};

TEST_F(MapFile, NameColumnAndPublicMark) {
  fs::path path = fs::temp_directory_path() / ("kv32_map_" + std::to_string(getpid()) + ".map");
  ASSERT_EQ(createMapFile(files(), path.string()), 0);
  struct Case {
    size_t length;
    bool isPublic;
    std::string column;  // what follows the label and the mark, before the size
  };
  const Case cases[] = {
      {1, false, "0" + std::string(31, ' ')},     // padded to 32
      {31, true, nameOf(31) + " "},               // padded to 32
      {32, false, nameOf(32)},                    // as it is
      {65, false, nameOf(65)},                    // as it is
      {66, false, "..." + nameOf(66).substr(4)},  // last 62
      {70, false, "..." + nameOf(70).substr(8)},  // last 62
  };
  for (const Case& c : cases) {
    syms().publicMode = c.isPublic;
    writeMapLine(out(), MAP_HELP, nameOf(c.length), 1234, 56);
  }
  setDeleteOnClose(files(), 0, false);
  closeFile(files(), 0);

  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string expected;
  for (const Case& c : cases)
    expected += std::string("Help:    ") + (c.isPublic ? "*" : " ") + c.column + "    1234      56\r\n";
  EXPECT_EQ(text.str(), expected);
  EXPECT_EQ(mapTotal(out(), MAP_HELP), 6 * 1234);
  fs::remove(path);
}

}  // namespace
