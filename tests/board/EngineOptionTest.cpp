/*
 * Checks the path of an engine option from the line that announces it to the value sent back.
 * FromUci and FromCecp read the two protocols' announcements into the same EngineOption, and
 * Accept then tests an OptionSetting against that option's type and limits. ParseList supplies
 * such settings from a comma-separated list, putting what it turns down into a second list.
 */
#include <gtest/gtest.h>

#include "board/EngineOption.h"

namespace board {
namespace {

TEST(EngineOption, ReadsTheOptionsEnginesList) {
  // One announcement and the option expected from it; uci picks the parser. Types without a range
  // keep min and max at 0, and only Combo rows have choices.
  struct Case {
    bool uci;
    const char* text;
    const char* name;
    EngineOption::Type type;
    long long min, max;
    std::vector<std::string> choices;
  };
  using T = EngineOption::Type;
  const Case cases[] = {
      {true, "option name Skill Level type spin default 20 min 0 max 20", "Skill Level", T::Spin, 0, 20, {}},
      {true, "option name UCI_Chess960 type check default false", "UCI_Chess960", T::Check, 0, 0, {}},
      {true,
       "option name Style type combo default Normal var Solid var Normal var Very Risky",
       "Style",
       T::Combo,
       0,
       0,
       {"Solid", "Normal", "Very Risky"}},
      {true, "option name Clear Hash type button", "Clear Hash", T::Button, 0, 0, {}},
      {true, "option name EvalFile type string default nn-1.nnue", "EvalFile", T::String, 0, 0, {}},
      {false, "Resign Threshold -spin 800 200 1200", "Resign Threshold", T::Spin, 200, 1200, {}},
      {false, "Randomizer (0-50) -slider 0 0 50", "Randomizer (0-50)", T::Spin, 0, 50, {}},
      {false,
       "Makruk rules -combo makruk /// *Cambodian /// Ai-wok",
       "Makruk rules",
       T::Combo,
       0,
       0,
       {"makruk", "Cambodian", "Ai-wok"}},
      {false, "Dummy String Example -string happy birthday!", "Dummy String Example", T::String, 0, 0, {}},
      {false, "Info -button", "Info", T::Button, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const auto option = c.uci ? EngineOption::FromUci(c.text) : EngineOption::FromCecp(c.text);
    // Stops the test here, because the lines below dereference the option.
    ASSERT_TRUE(option) << c.text;
    EXPECT_EQ(option->name, c.name);
    EXPECT_EQ(option->type, c.type) << c.text;
    EXPECT_EQ(option->min, c.min);
    EXPECT_EQ(option->max, c.max);
    EXPECT_EQ(option->choices, c.choices);
  }
  // A type the parser does not know, or a line with no type at all, gives no option rather than
  // one with a guessed type.
  EXPECT_FALSE(EngineOption::FromUci("option name X type unheard"));
  EXPECT_FALSE(EngineOption::FromCecp("no type here"));
}

TEST(EngineOption, ValuesAreCheckedAgainstTheOptionsType) {
  const EngineOption spin = *EngineOption::FromUci("option name Hash type spin default 16 min 1 max 1024");
  const EngineOption check = *EngineOption::FromUci("option name Ponder type check default false");
  const EngineOption combo = *EngineOption::FromUci("option name Style type combo default A var Solid var Risky");
  struct Case {
    // A reference, so the three options above must outlive the table.
    const EngineOption& option;
    const char* value;
    const char* sent;  // nullptr: refused
  };
  const Case cases[] = {
      {spin, "64", "64"},        {spin, "0", nullptr},     {spin, "2048", nullptr}, {spin, "1e3", nullptr},
      {spin, "", nullptr},       {check, "TRUE", "true"},  {check, "0", "false"},   {check, "yes please", nullptr},
      {combo, "risky", "Risky"}, {combo, "Wild", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    // Accept returns the text to send, which can differ from the text given: "risky" becomes the
    // engine's own spelling "Risky", and "0" becomes "false" for a check. "1e3" is refused
    // although 1000 lies within 1 to 1024, since a spin takes plain digits.
    const auto sent = c.option.Accept(OptionSetting{c.option.name, c.value, true}, why);
    if (c.sent) {
      EXPECT_EQ(sent, std::string(c.sent)) << c.option.name << "=" << c.value;
    } else {
      EXPECT_FALSE(sent) << c.option.name << "=" << c.value;
      EXPECT_FALSE(why.empty());
    }
  }
}

TEST(OptionSetting, SplitsAListAndRefusesControlCharacters) {
  std::vector<std::string> refused;
  const auto settings = OptionSetting::ParseList(
      " Hash = 16,Skill Level=5,Clear Hash,,EvalFile=a=b.nnue,X=1\nquit,"
      "Y=\r2",
      refused);
  // Of the seven parts between commas, four are kept, two are refused, and the empty one after
  // Clear Hash counts as neither.
  ASSERT_EQ(settings.size(), 4u);
  EXPECT_EQ(settings[0].Text(), "Hash=16");
  EXPECT_EQ(settings[1].Text(), "Skill Level=5");
  EXPECT_FALSE(settings[2].hasValue);
  // Only the first equals sign separates name from value.
  EXPECT_EQ(settings[3].value, "a=b.nnue");
  // Both protocols are line-based, so the newline in X would make "quit" a command of its own.
  EXPECT_EQ(refused.size(), 2u);
}

}  // namespace
}  // namespace board
