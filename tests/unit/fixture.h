// The set-up the unit tests share: every test gets a new run, made the way a run of the
// command line makes it, on a console that keeps what the run prints.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "platform/platform.h"

// Keeps what a run prints; answers its questions from a list.
struct StringConsole : Console {
  std::string text;
  std::vector<std::string> answers;
  bool terminal = false;

  void write(std::string_view t) override { text += t; }
  bool readLine(std::string& line) override {
    if (answers.empty()) return Console::readLine(line);
    line = answers.front();
    answers.erase(answers.begin());
    return true;
  }
  bool isTerminal() const override { return terminal; }
};

// Puts the counters of the diagnostics back to a new run's, keeping what was installed
// (and whether fatal reports stop the test).
inline void resetCounters(Diag& d) {
  Diag fresh;
  fresh.console = d.console;
  fresh.tokenPosition = d.tokenPosition;
  fresh.fileName = d.fileName;
  fresh.bannerText = d.bannerText;
  fresh.stopping = d.stopping;
  fresh.bannerShown = d.bannerShown;
  d = fresh;
}

class RunTest : public ::testing::Test {
 protected:
  RunTest() { reset(); }

  // A new run: the state of the one before is gone.
  void reset() {
    run.reset();
    console = StringConsole();
    run = std::make_unique<Compilation>(console, platform::currentDirectory());
    run->diag.bannerShown = true;  // tests compare reports, not the banner
  }

  Compilation& c() { return *run; }
  Diag& diag() { return run->diag; }
  Files& files() { return run->files; }
  Source& src() { return run->src; }
  Token& tok() { return run->src.tok; }
  Symbols& syms() { return run->syms; }
  CodeBuffer& code() { return run->code; }
  Output& out() { return run->out; }
  Parser& p() { return run->parser; }

  // Opens `text` as a source read from memory (under `name`, or a name of its own); reports
  // are made in its file without a "File:" line first.
  void openSourceText(const std::string& text, std::string name = "") {
    if (name.empty()) name = "test" + std::to_string(++textsOpened) + ".s";
    std::string path = systemName(files(), name);
    files().memoryFiles[path] = text;
    ASSERT_GE(openSource(src(), path), 0);
    diag().lastReportedFile = src().reader->fileNumber;
  }
  // The same, and its first token is read.
  void openText(const std::string& text, const std::string& name = "") {
    openSourceText(text, name);
    nextToken(src());
  }
  // Reads the sources still open to their end.
  void finishSources() {
    while (sourceOpen(src())) nextChar(src());
  }

  // What the run printed since the last call.
  std::string output() {
    std::string text = console.text;
    console.text.clear();
    return text;
  }

  StringConsole console;
  std::unique_ptr<Compilation> run;
  int textsOpened = 0;
};
