/*
 * Tests three start-up helpers apart from each other: the banner's box, the choice of the script
 * from the command line, and the guard around the program's main work. The guard test lets an
 * exception escape and looks at the console text and the saved file.
 */
#include "app/Program.h"
#include "platform/Output.h"
#include "settings/Settings.h"

#include "tests/unit/support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/Banner.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;
using namespace app;

namespace fs = std::filesystem;

namespace {

TEST(BannerTest, EveryBoxLineIsFortyCharactersWide) {
  auto lines = BannerLines();
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines.front(), "\n " + std::string(38, '_') + "\n");
  EXPECT_EQ(lines.back(), "|" + std::string(38, '_') + "|\n");
  // The first line begins with a newline and has no side bars, so the check starts at 1. The size
  // 41 is the 40 characters of the box plus the newline.
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 41u) << lines[i];
    EXPECT_EQ(lines[i].front(), '|');
  }
  EXPECT_EQ(lines[5], "|   version 1.0                        |\n");
}

struct ArgumentCase {
  std::vector<std::string> args;
  std::string script;
};

class ScriptArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ScriptArgumentTest, TakesTheLeftmostArgumentWithoutSlash) {
  std::vector<std::string> storage{"quorvix"};
  storage.insert(storage.end(), GetParam().args.begin(), GetParam().args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of storage, so storage must be complete by now; growing it
  // later could leave them dangling.
  for (auto& arg : storage) argv.push_back(arg.data());
  EXPECT_EQ(ScriptArgument(static_cast<int>(argv.size()), argv.data()), GetParam().script);
}

// An empty result means that no argument without a slash was given. A name of 400 characters is
// cut to its first 259.
INSTANTIATE_TEST_SUITE_P(Arguments, ScriptArgumentTest,
                         ::testing::Values(ArgumentCase{{}, ""}, ArgumentCase{{"/x", "/y"}, ""},
                                           ArgumentCase{{"/opt", "a.tcf", "b.tcf"}, "a.tcf"},
                                           ArgumentCase{{std::string(400, 'n')}, std::string(259, 'n')}));

TEST(RunGuardedTest, AnEscapingExceptionSavesTheTourneyToEmergencyIni) {
  WorkingDirectory workingDirectory("guard");
  {
    Tourney tourney("Tourney", Output::Instance(), Settings::Instance());
    testing::internal::CaptureStdout();
    // The exception has to end inside RunGuarded; if it came through, the test would fail before
    // the output is compared.
    RunGuarded([] { throw std::runtime_error("broken"); }, tourney);
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console,
              "An exception has occurred and tourney will be closed.\n"
              "Trying to save current tourney to file 'emergency.ini' in current directory.\n");
    EXPECT_TRUE(fs::exists("emergency.ini"));
  }
}

}  // namespace
