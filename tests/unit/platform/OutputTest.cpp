/*
 * Checks that Output copies printed text and the output of shell commands to its log files, and
 * shortens the main one when it grows too long. Each test has a working directory of its own,
 * named after the test, so the relative log names do not clash. The files are read back while the
 * Output is still alive, so text must have reached them when a print call returns. The halving
 * cases run one body over sizes at and just below a limit.
 */
#include "platform/Output.h"

#include "tests/unit/support/WorkingDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;

namespace fs = std::filesystem;

namespace {

class OutputTest : public ::testing::Test {
 protected:
  static std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  WorkingDirectory workingDirectory_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  // Set from workingDirectory_, so it must stay declared after it: members are initialised in the
  // order of declaration.
  const fs::path& dir_ = workingDirectory_.Path();
};

TEST_F(OutputTest, AddLogTwiceKeepsOneChannelAndDoesNotTruncate) {
  Output out;
  ASSERT_TRUE(out.AddLog("a.log"));
  out.Print("first %d\n", 1);
  EXPECT_TRUE(out.AddLog((dir_ / "a.log").string()));
  EXPECT_EQ(out.ChannelCount(), 1u);
  out.PrintLog("second");
  EXPECT_EQ(Read("a.log"), "first 1\nsecond\n");
}

TEST_F(OutputTest, AddLogInMissingDirectoryFails) {
  Output out;
  EXPECT_FALSE(out.AddLog("no/such/dir/x.log"));
  EXPECT_EQ(out.ChannelCount(), 0u);
}

TEST_F(OutputTest, RemoveLogByNameLastAddedAndCase) {
  Output out;
  out.AddLog("main.log");
  out.AddLog("b.log");
  out.AddLog("c.log");
  EXPECT_FALSE(out.RemoveLog("B.log"));
  EXPECT_TRUE(out.RemoveLog("b.log"));
  // An empty name takes the log added last: here c.log, since b.log is gone already.
  EXPECT_TRUE(out.RemoveLog(""));
  EXPECT_FALSE(out.RemoveLog(""));  // the main log stays
  EXPECT_EQ(out.ChannelCount(), 1u);
}

TEST_F(OutputTest, RunCommandCopiesOutputToEveryLogAndRemovesTempFile) {
  Output out;
  out.AddLog("a.log");
  out.AddLog("b.log");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(out.RunCommand("printf 'one\\ntwo\\nthree\\n'"));
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console, "one\ntwo\nthree\n");
  EXPECT_EQ(Read("a.log"), "one\ntwo\nthree\n");
  EXPECT_EQ(Read("b.log"), "one\ntwo\nthree\n");
  EXPECT_FALSE(fs::exists("tmpfile.$$$"));
}

struct HalvingCase {
  int32_t limit;
  int64_t size;
  bool halved;
};

class HalvingTest : public OutputTest, public ::testing::WithParamInterface<HalvingCase> {};

TEST_P(HalvingTest, HalvesTheMainLogAtTheLimit) {
  const HalvingCase& c = GetParam();
  Output out;
  out.AddLog("main.log");
  // Lines of 10 characters ("line NNNN\n") up to the wanted size.
  std::string text;
  for (int i = 0; static_cast<int64_t>(text.size()) < c.size; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "line %04d\n", i % 10000);
    text += line;
  }
  // Cut to exactly c.size bytes with a newline at the end: for 3999 the loop gives 4000, the cut
  // leaves 3998 and the newline makes 3999.
  text.resize(static_cast<size_t>(c.size - 1));
  text += '\n';
  out.PrintLog(text.substr(0, text.size() - 1));
  out.CheckLogSize(c.limit);
  std::string after = Read("main.log");
  if (!c.halved) {
    EXPECT_EQ(after, text);
    return;
  }
  // Starts at the first whole line after the middle, and new text follows it.
  size_t middle = static_cast<size_t>(c.size / 2);
  // For size 4000 the middle is 2000, the first byte of a line; the newline found is at 2009, so
  // the kept text starts at 2010 and the line at the middle goes too.
  size_t next = text.find('\n', middle) + 1;
  EXPECT_EQ(after, text.substr(next));
  out.PrintLog("appended");
  EXPECT_EQ(Read("main.log"), text.substr(next) + "appended\n");
  EXPECT_FALSE(fs::exists("main.$$$"));
}

// Text printed between games (no housekeeping) keeps the main log within
// the housekeeping limit too; the newest text survives the halving.
TEST_F(OutputTest, MainLogStaysWithinTheLimitWithoutHousekeeping) {
  Output out;
  ASSERT_TRUE(out.AddLog("main.log"));
  ASSERT_TRUE(out.AddLog("second.log"));
  const std::string line(99, 'x');
  const int lines = 3 * Output::kHousekeepingSizeLimit / 100;
  for (int i = 0; i < lines; ++i) out.PrintLog(line);
  out.PrintLog("last line");
  const std::string main = Read("main.log");
  EXPECT_LT(main.size(), static_cast<size_t>(Output::kHousekeepingSizeLimit));
  EXPECT_GT(main.size(), static_cast<size_t>(Output::kHousekeepingSizeLimit / 2 - 200));
  EXPECT_EQ(main.substr(main.size() - 10), "last line\n");
  // Only the main log is kept short.
  EXPECT_EQ(fs::file_size("second.log"), static_cast<uintmax_t>(lines) * 100 + 10);
}

// A size equal to the limit already halves (4000), a limit of 100 acts only from 2048 bytes on,
// and a limit of 0 from 1048578.
INSTANTIATE_TEST_SUITE_P(Limits, HalvingTest,
                         ::testing::Values(HalvingCase{4000, 4000, true}, HalvingCase{4000, 3999, false},
                                           HalvingCase{100, 2048, true}, HalvingCase{100, 2047, false},
                                           HalvingCase{0, 1048578, true}, HalvingCase{0, 1048577, false}));

}  // namespace
