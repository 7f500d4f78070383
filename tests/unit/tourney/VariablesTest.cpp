/*
 * Tests how tourney variables are set by name, refused, shown and reset. Assignments by name go
 * through Set, which returns whether the name is known and leaves the reason of a refusal in
 * lastRefusal, where TakeRefusal reads and clears it. A known name with a bad value therefore
 * still gives true, so the tests look at the reason and at the variable itself. The variable tests
 * share the fixture's tourney object within a test, while the construction test builds its own.
 */
#include "TourneyFixture.h"
#include "platform/Output.h"

#include "settings/Settings.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;
using namespace settings;
using namespace tourney;

using VariablesTest = TourneyFixture;

namespace {

// Each Set call overwrites this, so a reason has to be taken before the next assignment.
std::string lastRefusal;

// True when the name is a tourney variable; the reason of a refusal is kept
// for TakeRefusal.
bool Set(Tourney& tourney, const std::string& name, const std::string& value) {
  const AssignResult result = tourney.AssignVariable(name, value);
  lastRefusal = result.refusal;
  return result.known;
}

// The reason of the last refusal (empty when none), cleared.
std::string TakeRefusal() {
  std::string reason;
  // The swap hands the text out and leaves lastRefusal empty in one step, so the same reason is
  // not reported twice.
  reason.swap(lastRefusal);
  return reason;
}

}  // namespace

TEST_F(VariablesTest, SetByLongShortAndPrefixNames) {
  EXPECT_TRUE(Set(tourney, "fp", "games/"));
  EXPECT_EQ(tourney.FilesPath, "games/");
  // Names match in any case, and the quotes inside the value must arrive unchanged.
  EXPECT_TRUE(Set(tourney, "NAME", "My \"big\" one"));
  EXPECT_EQ(tourney.Name, "My \"big\" one");
  EXPECT_TRUE(Set(tourney, "wopt", "/w"));
  EXPECT_TRUE(Set(tourney, "BlackOptions", "/b"));
  EXPECT_TRUE(Set(tourney, "hash", "64 MB"));
  EXPECT_TRUE(Set(tourney, "tableb", "none"));
  EXPECT_TRUE(Set(tourney, "pgn", "out.pgn"));
  EXPECT_TRUE(Set(tourney, "sub", "2"));
  EXPECT_TRUE(Set(tourney, "Rounds", "9"));
  EXPECT_TRUE(Set(tourney, "timecontrol", "300"));
  EXPECT_TRUE(Set(tourney, "increment", "2"));
  EXPECT_TRUE(Set(tourney, "MPS", "40"));
  EXPECT_EQ(tourney.WhiteOptions, "/w");
  EXPECT_EQ(tourney.BlackOptions, "/b");
  EXPECT_EQ(tourney.Hashtables, "64 MB");
  EXPECT_EQ(tourney.Tablebases, "none");
  EXPECT_EQ(tourney.PgnFile, "out.pgn");
  EXPECT_EQ(tourney.SubRounds, 2);
  EXPECT_EQ(tourney.Rounds, 9);
  EXPECT_EQ(tourney.Time, 300);
  EXPECT_EQ(tourney.Inc, 2);
  EXPECT_EQ(tourney.Mps, 40);
  EXPECT_FALSE(Set(tourney, "nam", "x"));  // whole words only
  EXPECT_FALSE(Set(tourney, "tim", "1"));  // prefix shorter than "time"
  EXPECT_FALSE(Set(tourney, "unknown", "1"));
  EXPECT_FALSE(Set(tourney, "", ""));
}

TEST_F(VariablesTest, TimeAndIncrementTakeDecimalsToTheMillisecond) {
  const struct {
    const char* time;
    const char* inc;
    const char* shownTime;
    const char* shownInc;
  } cases[] = {{"2", "0.05", "2", "0.05"}, {"90", "2", "90", "2"}, {"2.5004", "0.0006", "2.5", "0.001"}};
  // Values come back rounded to three decimals and without trailing zeros: 2.5004 gives 2.5, and
  // 0.0006 rounds up to 0.001.
  for (const auto& c : cases) {
    ASSERT_TRUE(Set(tourney, "time", c.time));
    ASSERT_TRUE(Set(tourney, "inc", c.inc));
    std::string value;
    ASSERT_TRUE(tourney.GetTourneyVariable("time", value));
    EXPECT_EQ(value, c.shownTime);
    ASSERT_TRUE(tourney.GetTourneyVariable("inc", value));
    EXPECT_EQ(value, c.shownInc);
  }
}

// A count that is no whole number is refused with the reason; the variable
// keeps its value. Rounds and SubRounds take 0 (a gauntlet then plays two
// rounds, a pairing no games).
TEST_F(VariablesTest, CountsTakeWholeNumbersOnly) {
  TakeRefusal();
  // 99999999999 consists of digits only but does not fit 32 bits, so it must be refused and not
  // cut down to some other count. The empty text is refused too and not read as 0.
  for (const char* value : {"9x", "abc", "-5", "1.5", "", "99999999999"}) {
    // Set anew for each value, so that finding 4 afterwards shows that this refusal left the
    // variable alone.
    tourney.Rounds = 4;
    // True although the value is refused, because the result tells only whether the name is known.
    EXPECT_TRUE(Set(tourney, "Rounds", value)) << value;
    EXPECT_EQ(tourney.Rounds, 4) << value;
    EXPECT_NE(TakeRefusal().find("a whole number of 0 or more is expected"), std::string::npos) << value;
  }
  for (const char* name : {"Rounds", "SubRounds"}) {
    EXPECT_TRUE(Set(tourney, name, "0")) << name;
    EXPECT_EQ(TakeRefusal(), "") << name;
  }
  EXPECT_EQ(tourney.Rounds, 0);
  EXPECT_EQ(tourney.SubRounds, 0);
  EXPECT_TRUE(Set(tourney, "time", "0"));
  EXPECT_EQ(tourney.Time, 0.0);
  EXPECT_EQ(TakeRefusal(), "");
  // These fail for different reasons: 1e has no exponent digits, e3 has no number before the
  // exponent, and 1e999 is beyond the range of a double. The C conversion would accept 0x10 and
  // inf, so a plain strtod is not enough to pass here.
  for (const char* value : {"7s", "-5", "", "-5e-1", "1e", "e3", "1e3x", "1e999", "0x10", "inf"}) {
    tourney.Time = 4;
    EXPECT_TRUE(Set(tourney, "time", value)) << value;
    EXPECT_EQ(tourney.Time, 4.0) << value;
    EXPECT_NE(TakeRefusal().find("a number of 0 or more is expected"), std::string::npos) << value;
  }
  // An exponent, signed or not, is the number it writes.
  for (const auto& [value, seconds] : std::vector<std::pair<const char*, double>>{
           {"5e-1", 0.5}, {"2e+1", 20}, {"1e3", 1000}, {"2.5E-2", 0.025}, {"+3", 3}}) {
    tourney.Time = 4;
    EXPECT_TRUE(Set(tourney, "time", value)) << value;
    // Compared exactly, so 2.5E-2 must end as the very double that the literal 0.025 gives.
    EXPECT_EQ(tourney.Time, seconds) << value;
    EXPECT_EQ(TakeRefusal(), "") << value;
  }
}

TEST_F(VariablesTest, TypeAndPonderValues) {
  const struct {
    const char* value;
    // False when the value is refused; type is then the one the row before has left.
    bool set;
    TourneyType type;
  } types[] = {{"r", true, TourneyType::ROUND_ROBIN},
               {"gauntlet", true, TourneyType::GAUNTLET},
               {"x", false, TourneyType::GAUNTLET},
               {"", false, TourneyType::GAUNTLET},
               {"Swiss", true, TourneyType::SWISS}};
  TakeRefusal();
  // The rows build on each other: x and the empty text are refused and must leave the GAUNTLET set
  // before them, so their order matters.
  for (const auto& c : types) {
    EXPECT_TRUE(Set(tourney, "type", c.value)) << c.value;
    EXPECT_EQ(TakeRefusal().empty(), c.set) << c.value;
    EXPECT_EQ(tourney.Type, c.type) << c.value;
  }
  const struct {
    const char* value;
    bool on;
  } switches[] = {{"true", true}, {"on", true}, {"1", true}, {"yes", false}, {"0", false}, {"ON", true}};
  for (const auto& c : switches) {
    // Starting from the opposite value shows that the assignment really writes. With yes, Ponder
    // starts as true and must become false, so an unrecognised word switches it off and does not
    // leave it as it was.
    tourney.Ponder = !c.on;
    EXPECT_TRUE(Set(tourney, "pond", c.value));
    EXPECT_EQ(tourney.Ponder, c.on) << c.value;
  }
}

TEST_F(VariablesTest, ShowListsEveryVariable) {
  tourney.Type = TourneyType::ROUND_ROBIN;
  const std::string printed = Printed([&] { tourney.ShowTourneyVariables(); });
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // output begins with the heading and its 75 dashes.
  EXPECT_EQ(printed.rfind("Quorvix Tourney related variables:\n" + std::string(75, '-') + "\n", 0), 0u);
  EXPECT_NE(printed.find("    Type                ROUND ROBIN\n"), std::string::npos);
  EXPECT_NE(printed.find("    Ponder              FALSE\n"), std::string::npos);
  // The 16 line ends include those of the heading and the dashes, so a line added to the list
  // needs a new count here.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 16);
}

TEST_F(VariablesTest, ResetEmptiesTheTourneyAndTakesTheDefaults) {
  // Players, games, round, name and time are all changed first, so that the checks below cannot
  // pass merely because the tourney was fresh.
  AddPlayers(3);
  tourney.CreateRRGames();
  tourney.CurrentRound = 3;
  tourney.Name = "Old";
  tourney.Time = 1;
  EXPECT_TRUE(tourney.Reset());
  EXPECT_TRUE(tourney.Players.empty());
  EXPECT_TRUE(tourney.Games.empty());
  EXPECT_EQ(tourney.CurrentRound, 1);
  EXPECT_EQ(tourney.LastGameNumber, 0);
  EXPECT_EQ(tourney.Name, settings.TourneyDefaultName);
  EXPECT_EQ(tourney.Rounds, settings.TourneyDefaultRounds);
  // The setting holds the type as a number, hence the cast.
  EXPECT_EQ(static_cast<int>(tourney.Type), settings.TourneyDefaultType);
  EXPECT_EQ(tourney.Time, settings.TimeDefaultTime);
  EXPECT_EQ(tourney.Hashtables, settings.TourneyDefaultHashtables);
  AddPlayers(2);
  tourney.AddGame(1, 2, 1, 1);
  // Numbering must start again after the reset: LastGameNumber is back at 0, so the next game gets
  // number 1.
  EXPECT_EQ(tourney.Games[0]->Number, 1);
}

// An empty name must be replaced by the default one, and a pairer must exist right after
// construction. The casts feed numbers straight into the text functions, which have to return a
// usable text for them: GAUNTLET for type 7 and an empty text, not a null pointer, for status 3.
TEST(TourneyConstructionTest, NameAndTypeText) {
  Tourney unnamed("", Output::Instance(), Settings::Instance());
  EXPECT_EQ(unnamed.Name, "My Own Winboard Tourney");
  EXPECT_EQ(unnamed.Type, TourneyType::SWISS);
  EXPECT_EQ(unnamed.Rounds, 10);
  EXPECT_NE(unnamed.Pairer(), nullptr);
  EXPECT_STREQ(TypeText(static_cast<TourneyType>(7)), "GAUNTLET");
  EXPECT_STREQ(StatusText(static_cast<GameStatus>(3)), "");
  EXPECT_STREQ(ResultText(GameResult::UNFINISHED), " * ");
}
