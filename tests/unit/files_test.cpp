// The file layer and file-name resolution against a scratch directory.
#include <gtest/gtest.h>

#include "fixture.h"
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "diag/diag.h"
#include "driver/driver.h"

namespace fs = std::filesystem;

namespace {


class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHooks = diag;
    resetCounters(diag);
    diag.bannerShown = true;
    previous = fs::current_path();
    dir = fs::temp_directory_path() / ("kv32_files_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    fs::current_path(dir);
    touch("Alpha.S");
    touch("beta.s");
    touch("gamma");
    touch(".hidden.s");
  }
  void TearDown() override {
    for (int slot = files.topSlot; slot >= 0; --slot) closeFile(slot);
    files = FileTable();
    fs::current_path(previous);
    fs::remove_all(dir);
    diag = savedHooks;
    resetCounters(diag);
  }
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  std::string resolved(std::string target, const std::string& base, const char* ext, bool force) {
    resolveFileName(target, base, ext, force);
    return target;
  }
  Diag savedHooks;
  fs::path previous, dir;
};

TEST_F(Files, ResolveFileName) {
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

TEST_F(Files, SearchesSkipDirectoriesAndHiddenFiles) {
  EXPECT_TRUE(fileExists("BETA.S"));
  EXPECT_FALSE(fileExists("sub"));
  EXPECT_FALSE(fileExists(".hidden.s"));
  int search = findFirst("*.s", 0);
  ASSERT_GE(search, 0);
  EXPECT_EQ(foundName(), "Alpha.S");  // matches in byte order, ignoring case
  ASSERT_EQ(findNext(search, 0), 1);
  EXPECT_EQ(foundName(), "beta.s");
  EXPECT_EQ(findNext(search, 0), 0);
  findClose(search);
  EXPECT_LT(findFirst("nomatch*", 0), 0);
  ASSERT_GE((search = findFirst("g?mma", 0)), 0);
  EXPECT_NE(foundDate(), 0);
  findClose(search);
}

TEST_F(Files, OutputMarkedForDeletionDisappearsOnClose) {
  int slot = createFile("out.mac", 'w');
  ASSERT_GT(slot, 0);
  setDeleteOnClose(slot, true);
  EXPECT_EQ(writeFile(slot, "abc", 3), 1);
  EXPECT_EQ(closeFile(slot), 1);
  EXPECT_FALSE(fs::exists(dir / "out.mac"));

  slot = createFile("kept.mac", 'w');
  setDeleteOnClose(slot, true);
  EXPECT_EQ(writeFile(slot, "", 0), 1);  // a write of nothing succeeds at once
  setDeleteOnClose(slot, false);
  closeFile(slot);
  EXPECT_TRUE(fs::exists(dir / "kept.mac"));
  EXPECT_EQ(fs::file_size(dir / "kept.mac"), 0u);
}

TEST_F(Files, OpenFailuresAreFatal) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(openFile("missing.s", 'r'), RunStopped);
  EXPECT_THROW(openFile("sub", 'r'), RunStopped);  // a directory is no file
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error opening file 'missing.s'"), std::string::npos);
  EXPECT_NE(out.find("Error opening file 'sub'"), std::string::npos);
}

TEST_F(Files, TheTableHoldsNineOpenFilesAboveTheMapSlot) {
  for (int i = 1; i < FILE_SLOTS; ++i) ASSERT_EQ(openFile("beta.s", 'r'), i);
  testing::internal::CaptureStdout();
  EXPECT_THROW(openFile("beta.s", 'r'), RunStopped);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Too many files open"), std::string::npos);
}

TEST_F(Files, AllocationOfNothingIsNullWithoutReport) {
  EXPECT_EQ(allocate(0), nullptr);
  EXPECT_EQ(diag.messageCount, 0);
  void* p = allocate(16);
  EXPECT_NE(p, nullptr);
  release(p);
}

}  // namespace
