/*
 * Checks how a script name is resolved to a file and how a script line is expanded into that
 * file's lines. The tests write small files into a temporary current directory, so that bare names
 * resolve against it. FindScriptFile answers in the string it is given, while ExpandScriptLine
 * fills a list of lines and a path. The last test hands in its own search places through
 * ScriptHooks.
 */
#include "script/ScriptFiles.h"
#include "script/ScriptHooks.h"

#include "tests/unit/support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace script;

namespace fs = std::filesystem;

namespace {

class ScriptFilesTest : public ::testing::Test {
 protected:
  WorkingDirectory workingDirectory_{"scripts"};
};

TEST_F(ScriptFilesTest, FindsScriptsWithTheExtensionInEitherCase) {
  std::ofstream("lower.tcf") << "printl x\n";
  std::ofstream("upper.TCF") << "printl y\n";
  for (const char* name : {"lower", "upper", "lower.tcf"}) {
    // FindScriptFile may overwrite its argument with the path it found, so each name goes in as a
    // fresh string.
    std::string found = name;
    EXPECT_TRUE(FindScriptFile(found)) << name;
  }
  std::string missing = "nothing";
  EXPECT_FALSE(FindScriptFile(missing));
}

TEST_F(ScriptFilesTest, FunctionFilesAreNotExpandedAndScriptsAreCut) {
  std::ofstream("fn.tcf") << "Function $r = f ( $x )\n$r = $x\n";
  std::ofstream("s.tcf") << "one\r\ntwo\nthree\n";
  std::vector<std::string> lines;
  std::string file;
  // A file that opens with a Function header is refused here, although it exists and has the right
  // extension.
  EXPECT_FALSE(ExpandScriptLine("fn 3", lines, file));
  ASSERT_TRUE(ExpandScriptLine("s rest is ignored", lines, file));
  // Only the first word names the script. Line ends are cut off, the carriage return of "one\r\n"
  // included.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  // The same file by another name is the same path.
  std::string again;
  ASSERT_TRUE(ExpandScriptLine("./s.tcf", lines, again));
  EXPECT_EQ(again, file);
  EXPECT_EQ(file.front(), '/');
}

// The places come from the program: the batch directory and the tourney's
// FilesPath are searched with the program's extension, and a script is read
// up to the program's line limit.
TEST_F(ScriptFilesTest, SearchesThePlacesTheProgramHandsIn) {
  fs::create_directories("batch");
  fs::create_directories("tourney");
  std::ofstream("batch/b.run") << "one\ntwo\nthree\n";
  std::ofstream("tourney/t.run") << "printl t\n";
  ScriptPlaces places;
  // The extension is matched without regard to case: RUN finds b.run, and the path handed back
  // keeps the spelling on disk.
  places.extension = "RUN";
  places.batchDir = (workingDirectory_.Path() / "batch").string();
  places.filesPath = (workingDirectory_.Path() / "tourney").string();
  places.maxBatchLines = 2;
  // The lambda holds places by reference, so clearing batchDir further down takes effect without
  // setting the source again.
  ScriptHooks::SetPlacesSource([&places] { return places; });
  std::string inBatch = "b";
  std::string inTourney = "t";
  EXPECT_TRUE(FindScriptFile(inBatch));
  EXPECT_EQ(fs::path(inBatch), workingDirectory_.Path() / "batch/b.run");
  EXPECT_TRUE(FindScriptFile(inTourney));
  EXPECT_EQ(fs::path(inTourney), workingDirectory_.Path() / "tourney/t.run");
  std::vector<std::string> lines;
  std::string file;
  ASSERT_TRUE(ExpandScriptLine("b", lines, file));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  places.batchDir.clear();
  std::string gone = "b";
  EXPECT_FALSE(FindScriptFile(gone));
  ScriptHooks::SetPlacesSource(nullptr);
}

}  // namespace
