#include "script/ScriptFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ScriptFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvix-scripts-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  fs::path previous_;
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
  EXPECT_FALSE(ExpandScriptLine("fn 3", lines));
  ASSERT_TRUE(ExpandScriptLine("s rest is ignored", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
