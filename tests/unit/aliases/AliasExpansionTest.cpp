#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Aliases.h"
#include "platform/Output.h"
#include "settings/Settings.h"

using namespace platform;
using namespace settings;
using namespace console;

namespace {

class AliasTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Install(&settings_); }
  void TearDown() override { Settings::Install(nullptr); }

  std::string Expand(std::string line) {
    ExpandAliases(line);
    return line;
  }

  Output output_;
  Settings settings_;
};

}  // namespace

TEST_F(AliasTest, AddReplaceRefuseRemove) {
  EXPECT_TRUE(settings_.AddAlias("sg", "ShowGames", output_));
  EXPECT_TRUE(settings_.AddAlias("SG", "ShowGames -all", output_));  // redefined in place
  ASSERT_EQ(settings_.Aliases.size(), 7u);
  EXPECT_EQ(settings_.Aliases[6].name, "sg");
  EXPECT_EQ(settings_.Aliases[6].value, "ShowGames -all");

  testing::internal::CaptureStdout();
  EXPECT_FALSE(settings_.AddAlias("ls", "LS -all", output_));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Alias name can't be substring of its value, that leads to an infinite loop.\n");
  EXPECT_EQ(settings_.Aliases.size(), 7u);

  // Removal matches over the shorter of the two names; an empty name nothing.
  EXPECT_FALSE(settings_.RemoveAlias(""));
  EXPECT_TRUE(settings_.RemoveAlias("EventGame"));
  EXPECT_EQ(settings_.Aliases[2].name, "EventGameEnd");
  EXPECT_TRUE(settings_.RemoveAlias("sgx"));
  EXPECT_FALSE(settings_.RemoveAlias("zz"));
}

TEST_F(AliasTest, ExpansionRules) {
  settings_.AddAlias("sg", "ShowGames", output_);
  settings_.AddAlias("zq", "ShowGames -all", output_);
  settings_.AddAlias("pl", "printl", output_);
  settings_.AddAlias("EventGameEnd", "TextTable", output_);
  struct Case {
    const char* line;
    const char* expanded;
  };
  const std::vector<Case> cases{
      {"sg", "ShowGames"},
      {"SG", "ShowGames"},
      {"  sg  ", "  ShowGames  "},  // one token: spacing kept
      {"msg", "mShowGames"},        // substring match
      {"EventGameEnd", "TextTable"},
      {"zq", "ShowGames -all"},
      {"pl   'sg'   \"sg\"", "printl 'sg' \"sg\""},  // quoted tokens stay, line rebuilt
      {"pl    1", "printl 1"},
      {"Unalias sg", "Unalias ShowGames"},
      {"Unalias \"sg\"", "Unalias \"sg\""},  // no alias outside quotes: untouched
      {"printl   $a+1", "printl   $a+1"},    // nothing to expand: spacing kept
      {"a+sg", "a + ShowGames"},             // tokens split off by the lexer
      {"!sg", "!sg"},
      {"EventRoundEnd", ""},                                               // an event with its empty alias runs nothing
      {"alias EventRoundEnd TextTable", "alias EventRoundEnd TextTable"},  // empty value: no word lost
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.line), c.expanded) << c.line;
}

TEST_F(AliasTest, ChainsExpandFullyAndCyclesStop) {
  settings_.AddAlias("aa", "bb", output_);
  settings_.AddAlias("bb", "cc dd", output_);
  EXPECT_EQ(Expand("aa"), "cc dd");
  EXPECT_EQ(Expand("printl aa"), "printl cc dd");

  settings_.AddAlias("cc", "aa", output_);
  testing::internal::CaptureStdout();
  std::string line = "aa";
  EXPECT_TRUE(ExpandAliases(line));
  EXPECT_EQ(line, "");
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Alias expansion stopped"), std::string::npos) << printed;
  // The emptied line is left alone by the next call, so a caller's repeat loop ends.
  EXPECT_FALSE(ExpandAliases(line));
}
