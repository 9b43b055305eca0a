// The file layer and file-name resolution against a scratch directory.
#include <gtest/gtest.h>

#include <unistd.h>
#include "fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "diag/diag.h"
#include "files/files.h"

namespace fs = std::filesystem;

namespace {

// A run whose own directory is a scratch directory; the process's directory is another.
class FileLayer : public RunTest {
 protected:
  FileLayer() {
    dir = fs::temp_directory_path() / ("kv32_files_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    files().workDir = dir.string();
    touch("Alpha.S");
    touch("beta.s");
    touch("gamma");
    touch(".hidden.s");
  }
  ~FileLayer() override {
    run.reset();
    fs::remove_all(dir);
  }
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  std::string resolved(std::string target, const std::string& base, const char* ext, bool force) {
    resolveFileName(files(), target, base, ext, force);
    return target;
  }
  fs::path dir;
};

TEST_F(FileLayer, ResolveFileName) {
  std::string d = dir.string();
  struct Case {
    const char* target;
    const char* base;
    const char* ext;
    bool force;
    std::string expected;
  } cases[] = {
      {"beta", "beta", ".s", false, d + "/beta.s"},         // no extension: the default one
      {"alpha.s", "alpha.s", ".s", false, d + "/Alpha.S"},  // existing file: its own spelling
      {"x.txt", "x.txt", ".s", false, d + "/x.txt"},        // an extension is kept
      {"out.", "a.s", ".map", false, d + "/out"},           // a final dot: no extension
      {"", "/p/a.s", ".mac", true, "/p/a.mac"},             // empty target: the base name, forced
      {"sub", "/p/a.s", ".map", false, d + "/sub/a.map"},   // a directory gets the base's name
      {"sub\\..\\beta", "x", ".s", false, d + "/beta.s"},   // Windows separators, folded
      {"\"q.s\"", "q", ".s", false, d + "/q.s"},            // quotes removed
      {"foo.bin", "r32", ".exe", true, d + "/foo.exe"},     // forced: extension replaced
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, resolved(c.target, c.base, c.ext, c.force)) << c.target;
}

TEST_F(FileLayer, SearchesSkipDirectoriesAndHiddenFiles) {
  EXPECT_TRUE(fileExists(files(), "BETA.S"));
  EXPECT_FALSE(fileExists(files(), "sub"));
  EXPECT_FALSE(fileExists(files(), ".hidden.s"));
  std::vector<FoundFile> found = findFiles(files(), "*.s");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Alpha.S");  // matches in byte order, ignoring case
  EXPECT_EQ(found[1].name, "beta.s");
  EXPECT_TRUE(findFiles(files(), "nomatch*").empty());
  FoundFile gamma;
  ASSERT_TRUE(findFile(files(), "g?mma", gamma));
  EXPECT_NE(gamma.dosDate, 0);
}

TEST_F(FileLayer, OutputMarkedForDeletionDisappearsOnClose) {
  int slot = createFile(files(), "out.mac", 'w');
  ASSERT_GT(slot, 0);
  setDeleteOnClose(files(), slot, true);
  EXPECT_EQ(writeFile(files(), slot, "abc", 3), 1);
  EXPECT_EQ(closeFile(files(), slot), 1);
  EXPECT_FALSE(fs::exists(dir / "out.mac"));

  slot = createFile(files(), "kept.mac", 'w');
  setDeleteOnClose(files(), slot, true);
  EXPECT_EQ(writeFile(files(), slot, "", 0), 1);  // a write of nothing succeeds at once
  setDeleteOnClose(files(), slot, false);
  closeFile(files(), slot);
  EXPECT_TRUE(fs::exists(dir / "kept.mac"));
  EXPECT_EQ(fs::file_size(dir / "kept.mac"), 0u);
}

TEST_F(FileLayer, OpenFailuresAreFatal) {
  EXPECT_THROW(openFile(files(), "missing.s", 'r'), RunStopped);
  EXPECT_THROW(openFile(files(), "sub", 'r'), RunStopped);  // a directory is no file
  std::string out = output();
  EXPECT_NE(out.find("Error opening file 'missing.s'"), std::string::npos);
  EXPECT_NE(out.find("Error opening file 'sub'"), std::string::npos);
}

TEST_F(FileLayer, TheTableHoldsNineOpenFilesAboveTheMapSlot) {
  for (int i = 1; i < FILE_SLOTS; ++i) ASSERT_EQ(openFile(files(), "beta.s", 'r'), i);
  EXPECT_THROW(openFile(files(), "beta.s", 'r'), RunStopped);
  EXPECT_NE(output().find("Too many files open"), std::string::npos);
}

// A file given from memory is read instead of the one on disk under that name; writing
// creates the file on disk as ever.
TEST_F(FileLayer, MemoryFilesAreReadInsteadOfTheDisk) {
  files().memoryFiles[(dir / "beta.s").string()] = "from memory";
  int slot = openFile(files(), "beta.s", 'r');
  ASSERT_GT(slot, 0);
  char text[32] = {};
  EXPECT_EQ(readFile(files(), slot, text, 4), 4);
  EXPECT_EQ(readFile(files(), slot, text + 4, 20), 7);
  EXPECT_STREQ(text, "from memory");
  EXPECT_EQ(readFile(files(), slot, text, 5), 0);
  EXPECT_EQ(seekFile(files(), slot, 0, 2), 11);
  EXPECT_EQ(seekFile(files(), slot, 5, 0), 5);
  EXPECT_EQ(readFile(files(), slot, text, 6), 6);
  EXPECT_EQ(std::string(text, 6), "memory");
  EXPECT_EQ(closeFile(files(), slot), 1);

  slot = createFile(files(), "beta.s", 'w');
  ASSERT_GT(slot, 0);
  EXPECT_EQ(writeFile(files(), slot, "disk", 4), 1);
  closeFile(files(), slot);
  EXPECT_EQ(fs::file_size(dir / "beta.s"), 4u);
}

// Outputs kept in memory: written, overwritten after a seek and extended there; a file
// deleted on close leaves no entry; the disk is never written, and 'u' opens only a file
// that memory holds.
TEST_F(FileLayer, OutputsInMemoryNeverReachTheDisk) {
  files().outputsInMemory = true;
  std::string kept = (dir / "kept.mac").string(), dropped = (dir / "dropped.mac").string();
  int slot = createFile(files(), "kept.mac", 'w');
  ASSERT_GT(slot, 0);
  EXPECT_EQ(writeFile(files(), slot, "abcdef", 6), 1);
  EXPECT_EQ(seekFile(files(), slot, 4, 0), 4);
  EXPECT_EQ(writeFile(files(), slot, "XYZ", 3), 1);
  EXPECT_EQ(closeFile(files(), slot), 1);
  EXPECT_EQ(files().memoryFiles[kept], "abcdXYZ");

  slot = createFile(files(), "dropped.mac", 'w');
  ASSERT_GT(slot, 0);
  setDeleteOnClose(files(), slot, true);
  EXPECT_EQ(writeFile(files(), slot, "gone", 4), 1);
  EXPECT_EQ(closeFile(files(), slot), 1);
  EXPECT_EQ(files().memoryFiles.count(dropped), 0u);

  slot = openFile(files(), "kept.mac", 'u');
  ASSERT_GT(slot, 0);
  EXPECT_EQ(writeFile(files(), slot, "A", 1), 1);
  closeFile(files(), slot);
  EXPECT_EQ(files().memoryFiles[kept], "AbcdXYZ");
  EXPECT_THROW(openFile(files(), "beta.s", 'u'), RunStopped);  // on the disk only
  EXPECT_FALSE(fs::exists(dir / "kept.mac"));
  EXPECT_FALSE(fs::exists(dir / "dropped.mac"));
}

}  // namespace
