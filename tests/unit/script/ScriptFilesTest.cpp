#include "script/ScriptFiles.h"

#include "tests/unit/support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  EXPECT_FALSE(ExpandScriptLine("fn 3", lines, file));
  ASSERT_TRUE(ExpandScriptLine("s rest is ignored", lines, file));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  // The same file by another name is the same path.
  std::string again;
  ASSERT_TRUE(ExpandScriptLine("./s.tcf", lines, again));
  EXPECT_EQ(again, file);
  EXPECT_EQ(file.front(), '/');
}

}  // namespace
