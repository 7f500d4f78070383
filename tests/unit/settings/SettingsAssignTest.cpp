#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings/Settings.h"

using namespace settings;

namespace {

std::string Text(double number) {
  std::string text = std::to_string(number);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// What Assign says of a name and a value: unknown, stored, or refused with
// the reason Set prints; a refused value changes nothing.
TEST(SettingsAssignTest, KnownUnknownAndRefused) {
  struct Case {
    std::string name, value;
    bool known;
    std::string refusal;
    std::function<bool(const Settings&)> check;
  };
  const std::vector<Case> cases{
      {"cc", "8", true, "", [](const Settings& s) { return s.Concurrency == 8; }},
      {"NoSuchSetting", "1", false, "", [](const Settings&) { return true; }},
      // The value is taken as it is: quotes, escapes and blanks stay.
      {"Computer", " \"a b\" \\n 'c' ", true, "", [](const Settings& s) { return s.Computer == " \"a b\" \\n 'c' "; }},
      // A name is one word: the rest is not taken for the start of a value.
      {"Computer x", "v", false, "", [](const Settings& s) { return s.Computer == "A PC computer."; }},
      // SaveDebugFiles reads no number when typed; Set has always answered
      // that as a name it does not know.
      {"SaveDebugFiles", "1", false, "",
       [](const Settings& s) { return s.SaveDebugFiles == Settings::DebugFiles::AUTO; }},
      {"Launcher", "ssh", true, "Parameter Launcher not set: local or slurm is expected, not 'ssh'.",
       [](const Settings& s) { return s.Launcher == "local"; }},
      {"mbf", "0", true,
       "Parameter MaxBatchFileLines not set: a whole number from 1 to 2147483647 is expected, not '0'.\n"
       "A script runs at most MaxBatchFileLines lines: below 1 every script, even the one named on the command "
       "line, would do nothing.",
       [](const Settings& s) { return s.MaxBatchFileLines == 2048; }},
      {"SprtBeta", "0.5", true, "Parameter SprtBeta not set: a number above 0 and below 0.5 is expected, not '0.5'.",
       [](const Settings& s) { return s.SprtBeta == 0.05; }},
  };
  for (const Case& c : cases) {
    Settings settings;
    const AssignResult result = settings.Assign(c.name, c.value);
    EXPECT_EQ(result.known, c.known) << c.name << " " << c.value;
    EXPECT_EQ(result.refusal, c.refusal) << c.name << " " << c.value;
    EXPECT_EQ(result.Taken(), c.known && c.refusal.empty()) << c.name << " " << c.value;
    EXPECT_TRUE(c.check(settings)) << c.name << " " << c.value;
  }
}

// Every ranged setting takes its limit and refuses one past it, with the
// limit named in the reason.
TEST(SettingsAssignTest, LimitsAreTheNamedConstants) {
  struct Case {
    const char* name;
    double limit;
    double past;
  };
  const Case cases[] = {
      {"Concurrency", Settings::kMaxConcurrency, Settings::kMaxConcurrency + 1},
      {"Concurrency", 1, 0},
      {"GameStartWait", Settings::kMaxPause, Settings::kMaxPause + 1},
      {"GameEndWait", Settings::kMaxPause, Settings::kMaxPause + 1},
      {"AdjudicateMaxMoves", Settings::kMaxMoves, Settings::kMaxMoves + 1},
      {"AdjudicateDrawScore", Settings::kMaxCentipawns, Settings::kMaxCentipawns + 1},
      {"OpeningPlies", Settings::kMaxPlies, Settings::kMaxPlies + 1},
      {"SearchDepth", Settings::kMaxPlies, Settings::kMaxPlies + 1},
      {"MoveTime", Settings::kMaxMoveSeconds, Settings::kMaxMoveSeconds + 0.5},
      {"TimeMargin", Settings::kMaxTimeMargin, Settings::kMaxTimeMargin + 1},
      {"SyzygyPieces", Settings::kMaxSyzygyPieces, Settings::kMaxSyzygyPieces + 1},
      {"SprtElo0", -Settings::kMaxElo, -Settings::kMaxElo - 1},
      {"SprtElo1", Settings::kMaxElo, Settings::kMaxElo + 1},
      {"SprtAlpha", Settings::kMaxErrorRate - 0.001, Settings::kMaxErrorRate},
  };
  for (const Case& c : cases) {
    Settings settings;
    EXPECT_TRUE(settings.Assign(c.name, Text(c.limit)).Taken()) << c.name << " " << Text(c.limit);
    const AssignResult past = settings.Assign(c.name, Text(c.past));
    EXPECT_TRUE(past.known) << c.name;
    EXPECT_NE(past.refusal.find(" is expected, not '" + Text(c.past) + "'."), std::string::npos) << past.refusal;
  }
  EXPECT_NE(Settings().Assign("cc", "65").refusal.find("from 1 to " + std::to_string(Settings::kMaxConcurrency)),
            std::string::npos);
}

// The tourney's and the table's variables are asked in turn, only for a
// name no setting knows; each Settings asks its own hooks.
TEST(SettingsAssignTest, CascadeAsksTheHooksOfItsOwnSettings) {
  std::vector<std::string> asked;
  Settings hooked;
  hooked.SetTourneyHooks(
      [&](const std::string& name, const std::string& value) {
        asked.push_back("tourney " + name + "=" + value);
        if (name == "Rounds") return AssignResult::Stored();
        if (name == "Type") return AssignResult::Refused("no such type");
        return AssignResult::Unknown();
      },
      nullptr);
  hooked.SetTableHooks(
      [&](const std::string& name, const std::string& value) {
        asked.push_back("table " + name + "=" + value);
        return name == "Grid" ? AssignResult::Stored() : AssignResult::Unknown();
      },
      nullptr);

  EXPECT_TRUE(hooked.Assign("Rounds", "\"3\"").Taken());
  EXPECT_EQ(hooked.Assign("Type", "x").refusal, "no such type");
  EXPECT_TRUE(hooked.Assign("Grid", "on").Taken());
  EXPECT_FALSE(hooked.Assign("Nothing", "1").known);
  EXPECT_EQ(hooked.Assign("cc", "0").refusal.empty(), false);
  EXPECT_EQ(asked, (std::vector<std::string>{"tourney Rounds=\"3\"", "tourney Type=x", "tourney Grid=on",
                                             "table Grid=on", "tourney Nothing=1", "table Nothing=1"}));

  Settings plain;
  EXPECT_FALSE(plain.Assign("Rounds", "3").known);
  EXPECT_EQ(asked.size(), 6u);
}
