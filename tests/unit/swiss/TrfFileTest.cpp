// The TRF-16 exchange file: written and read back a tourney pairs the same,
// a file of another program reads with its results and colours, and a file
// that does not fit changes nothing.
#include "SwissFixture.h"
#include "platform/Output.h"

#include "tourney/SwissMatching.h"
#include "tourney/SwissRound.h"
#include "tourney/TrfFile.h"

#include <random>
#include <tuple>

using namespace platform;
using namespace settings;
using namespace tourney;

namespace {

using TrfGameList = std::vector<std::tuple<int32_t, int32_t, int32_t, GameResult, GameStatus>>;

// A 001 line as any program lays it out; blocks are the round blocks, each
// "  oooo c r".
std::string Line(int number, const char* name, const char* rating, const char* points, int rank,
                 const std::string& blocks, const char* sexTitle = "", const char* federation = "", const char* id = "",
                 const char* birth = "") {
  // The %-Ns and %Nd widths are minimums: a value that fits keeps every later field in its column,
  // while one too long pushes the rest of the line to the right. The overflow cases below rely on
  // this. With fitting values the head is 89 characters, so the first round block starts in column
  // 90 and its opponent number in column 92.
  char head[160];
  std::snprintf(head, sizeof head, "001 %4d %-4s %-33s %4s %-3s %11s %-10s %4s %4d", number, sexTitle, name, rating,
                federation, id, birth, points, rank);
  return head + blocks;
}

// Sorted by round, then white number, so that two tourneys compare equal whatever order their
// games were added in.
TrfGameList GamesOf(const Tourney& t) {
  TrfGameList list;
  for (const auto& g : t.Games) list.emplace_back(g->Round, g->WhiteNumber, g->BlackNumber, g->Result, g->Status);
  std::sort(list.begin(), list.end());
  return list;
}

// Returns what the action printed, so a test can drop it or search it for warnings. googletest
// allows one stdout capture at a time, so the action must not call Quiet itself. An ASSERT inside
// the action leaves only the action, not the test around it.
std::string Quiet(const std::function<void()>& action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

// Plays `played` rounds of a tourney with random results and ratings, the
// rounds paired by the given system.
void PlayRounds(Tourney& t, int players, int rounds, int played, unsigned seed, const SwissOptions& options) {
  Output output;
  AddSimulatedPlayers(t, players, rounds);
  std::mt19937 random(seed);
  // The standard fixes the output of mt19937 for a given seed, so the ratings, 2000 to 2799, are
  // the same on each platform.
  for (auto& player : t.Players) player->Rating = 2000 + static_cast<int32_t>(random() % 800);
  for (int round = 1; round <= played; ++round) {
    t.CurrentRound = round;
    SwissRound(t, output, options).PairRound(0, true, false, false, 0, 16, 10);
    // A bye is held as a game with BlackNumber 0. It has no opponent to play, so it gets no random
    // result.
    for (auto& game : t.Games)
      if (game->Round == round && game->BlackNumber != 0) FinishAtRandom(*game, random);
    // Must follow the results and precede the next pairing, which would otherwise start from the
    // points of a round earlier.
    t.RecalculateScores();
  }
}

TEST(TrfFile, WrittenAndReadBackTheTourneyPairsTheSame) {
  for (const char* pairing : {"brackets", "matching"}) {
    SCOPED_TRACE(pairing);
    SwissOptions options;
    options.system = pairing;
    Output output;
    const int players = std::string(pairing) == "matching" ? 15 : 16;  // a bye each round
    Tourney original("Cup", Output::Instance(), Settings::Instance());
    Tourney copy("Other", Output::Instance(), Settings::Instance());
    std::string text;
    Quiet([&] {
      PlayRounds(original, players, 7, 4, 5, options);
      std::string error;
      text = TrfFile::Write(original, error);
      ASSERT_TRUE(TrfFile::Read(text, copy, nullptr, error)) << error;
    });
    EXPECT_EQ(copy.Name, "Cup");
    EXPECT_EQ(copy.Rounds, 7);
    // Four rounds are complete in the text, so the reader moves on to round 5, the next one to
    // pair.
    EXPECT_EQ(copy.CurrentRound, 5);
    EXPECT_EQ(GamesOf(copy), GamesOf(original));
    for (size_t i = 0; i < original.Players.size(); ++i) {
      EXPECT_EQ(copy.Players[i]->Name, original.Players[i]->Name);
      EXPECT_EQ(copy.Players[i]->Rating, original.Players[i]->Rating);
      EXPECT_EQ(copy.Players[i]->Points, original.Players[i]->Points);
      // The player line has no column for the colour preference; an equal value shows that it was
      // rebuilt from the colours of the games read.
      EXPECT_EQ(copy.Players[i]->ColourPreference, original.Players[i]->ColourPreference);
    }
    std::string error;
    // Writing the copy must give the same text to the byte. This has to stand before the pairing
    // below, which adds games of round 5 to both tourneys.
    EXPECT_EQ(TrfFile::Write(copy, error), text);
    Quiet([&] {
      // PlayRounds left the original at round 4, so both are set to 5 to pair the same round from
      // the same state.
      original.CurrentRound = copy.CurrentRound = 5;
      SwissRound(original, output, options).PairRound(0, true, false, false, 0, 16, 10);
      SwissRound(copy, output, options).PairRound(0, true, false, false, 0, 16, 10);
    });
    EXPECT_EQ(GamesOf(copy), GamesOf(original));
  }
}

TEST(TrfFile, PlayerLineKeepsTheColumns) {
  Tourney t("Columns", Output::Instance(), Settings::Instance());
  Quiet([&] {
    AddSimulatedPlayers(t, 3, 2);
    t.Players[0]->Rating = 2750;
    // The arguments are white, black, round and subround. Status and Result are set through
    // Games.back(), so both lines must come before another game is added.
    t.AddGame(1, 2, 1, 1);
    t.Games.back()->Status = GameStatus::READY;
    t.Games.back()->Result = GameResult::DRAW;
    t.AddByeGames(3, 1);
    t.AddGame(3, 1, 2, 1);  // paired, no result yet
    t.RecalculateScores();
  });
  std::string error;
  const std::string text = TrfFile::Write(t, error);
  // A player without a rating gets blanks in its columns. The unplayed game of round 2 shows
  // opponent and colour but no result, and the line ends there without trailing blanks. E2 has no
  // game in round 2, so its line stops after the first block.
  EXPECT_EQ(text, "012 Columns\n" + Line(1, "E1", "2750", " 0.5", 2, "     2 w =     3 b") + "\n" +
                      Line(2, "E2", "", " 0.5", 3, "     1 b =") + "\n" +
                      Line(3, "E3", "", " 1.0", 1, "  0000 - U     1 w") + "\nXXR 2\nXXC white1\n");
  // substr counts from 0 and the format's columns from 1: offset 14 is column 15, where the name
  // starts, and offset 48 is column 49, the first of the rating.
  const std::string line = text.substr(text.find("001    1"));
  EXPECT_EQ(line.substr(14, 2), "E1");
  EXPECT_EQ(line.substr(48, 4), "2750");
  EXPECT_EQ(line.substr(80, 4), " 0.5");
  EXPECT_EQ(line.substr(85, 4), "   2");
  EXPECT_EQ(line.substr(91, 8), "   2 w =");
}

// As another program writes it: other record types, forfeits, a half-point
// bye, CR LF line ends, the second round paired but not played.
TEST(TrfFile, AnotherProgramsFileReadsWithResultsAndColours) {
  const std::string text =
      "012 Open 2026\r\n022 Somewhere\r\n" +
      Line(1, "Alpha, Anna", "2600", " 2.0", 1, "     3 b 1     2 w  ", "m GM", "GER", "12345678", "1990/01/01") +
      "\r\n" + Line(2, "Beta, Bob", "2500", " 1.0", 2, "     4 w +     1 b  ", "w", "FRA") + "\r\n" +
      Line(3, "Gamma", "2400", " 0.0", 4, "     1 w 0  0000 - Z") + "\r\n" +
      Line(4, "Delta", "", " 0.5", 3, "     2 b -  0000 - H") + "\r\nXXR 5\r\nXXC black1\r\n";
  Tourney t("Before", Output::Instance(), Settings::Instance());
  std::string error;
  std::string out = Quiet([&] { ASSERT_TRUE(TrfFile::Read(text, t, nullptr, error)) << error; });
  // Alpha's line claims 2.0 points, but its one finished game, the win over Gamma, gives 1.0. The
  // reader warns and goes by the games instead of refusing the file.
  EXPECT_NE(out.find("differ from those of its games for Alpha, Anna; the games count."), std::string::npos) << out;
  EXPECT_EQ(t.Name, "Open 2026");
  EXPECT_EQ(t.Type, TourneyType::SWISS);
  EXPECT_EQ(t.Rounds, 5);
  // The byes of round 2 are settled, but game 1 - 2 has no result, so round 2 is still the current
  // one.
  EXPECT_EQ(t.CurrentRound, 2);
  ASSERT_EQ(t.Players.size(), 4u);
  EXPECT_EQ(t.Players[0]->Name, "Alpha, Anna");
  EXPECT_EQ(t.Players[1]->Name, "Beta, Bob");
  EXPECT_EQ(t.Players[0]->Rating, 2600);
  EXPECT_EQ(t.Players[3]->Rating, 0);
  const auto R = GameStatus::READY;
  const auto N = GameStatus::NOTHING_DONE;
  // The forfeit pair + and - reads as an ordinary finished win. A bye puts its player on the white
  // side against number 0: Z, no point, becomes BLACK_WIN, and H, half a point, becomes DRAW.
  EXPECT_EQ(GamesOf(t), (TrfGameList{{1, 2, 4, GameResult::WHITE_WIN, R},
                                     {1, 3, 1, GameResult::BLACK_WIN, R},
                                     {2, 1, 2, GameResult::UNKNOWN, N},
                                     {2, 3, 0, GameResult::BLACK_WIN, R},
                                     {2, 4, 0, GameResult::DRAW, R}}));
  EXPECT_EQ(t.Players[3]->Points, 2);  // the half-point bye
}

TEST(TrfFile, FilesThatDoNotFitChangeNothing) {
  const std::string a = Line(1, "A", "", " 1.0", 1, "     2 w 1") + "\n";
  const std::string b = Line(2, "B", "", " 0.0", 2, "     1 b 0") + "\n";
  // Gives each player 1.0 points and rank 1, whatever the blocks say; the cases using it expect
  // errors about other fields.
  auto line = [](int number, const char* name, const std::string& blocks) {
    return Line(number, name, "", " 1.0", 1, blocks) + "\n";
  };
  // Errors found within one line name that line; errors that need both players' lines name the
  // round and player instead. On its own, a refers to an opponent 2 who is not there; with b it is
  // a valid file, so the XXR cases fail for their last line alone. 2147483648 is one more than an
  // int32_t holds, while 1000000000 would fit and is still over the limit of nine digits.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"012 no players\n", "no player (001) lines"},
      {a, "round 1 of player 1: no opponent 2"},
      {a + a, "line 2: pairing number 1 is given twice"},
      {a + line(3, "B", ""), "the pairing numbers are not 1 to 2"},
      {a + line(2, "A", ""), "two players are named 'A'"},
      {a + line(2, "B", "     1 w 0"), "round 1 of player 1: his opponent's line does not show the same game"},
      {a + line(2, "B", "     1 b 1"), "round 1 of player 1: the results '1' and '1' of the two players do not fit"},
      {a + line(2, "B", "     1 b ?"), "line 2: round 1 has the result '?'"},
      {a + line(2, "B", "     1 x 0"), "line 2: round 1 has the colour 'x'"},
      {a + line(2, "B", "    1x b 0"), "line 2: round 1 has no opponent number"},
      {line(1, "A", "  0000 - U") + line(2, "B", "  0000 -  "),
       "round 1 of player 2: a bye needs the points it gave (U, F, H or Z)"},
      {"001         A\n", "line 1: no pairing number in columns 5-8"},
      {a + b + "XXR many\n", "line 3: XXR needs a number of rounds"},
      // Numbers beyond their columns or their range are refused, never cut.
      {a + b + "XXR 99999999999999999999\n", "line 3: XXR takes at most 999999999 rounds"},
      {a + b + "XXR 2147483648\n", "line 3: XXR takes at most 999999999 rounds"},
      {a + b + "XXR 1000000000\n", "line 3: XXR takes at most 999999999 rounds"},
      {a + Line(2, "B", "99999999999999999999", " 0.0", 2, "     1 b 0") + "\n",
       "line 2: the rating in columns 49-52 has more digits than its columns hold"},
      {Line(12345, "A", "", " 1.0", 1, "") + "\n",
       "line 1: the pairing number in columns 5-8 has more digits than its columns hold"},
      {a + line(2, "B", "  12345 b 0"), "line 2: round 1: the opponent's number has more digits than its columns hold"},
  };
  for (const auto& [text, message] : cases) {
    // A fresh tourney for each case, so that one wrongly changed by an earlier text cannot affect
    // a later one.
    Tourney t("Kept", Output::Instance(), Settings::Instance());
    Quiet([&] { AddSimulatedPlayers(t, 2, 3); });
    std::string error;
    EXPECT_FALSE(TrfFile::Read(text, t, nullptr, error)) << text;
    EXPECT_EQ(error, message) << text;
    // The first case has a 012 line of its own, so a name taken over before the file was checked
    // as a whole would show here.
    EXPECT_EQ(t.Name, "Kept");
    EXPECT_EQ(t.Players.size(), 2u);
  }
}

TEST(TrfFile, SubroundsCannotBeWritten) {
  Tourney t("Double", Output::Instance(), Settings::Instance());
  Quiet([&] { AddSimulatedPlayers(t, 2, 1); });
  t.SubRounds = 2;
  std::string error;
  // A failed Write returns an empty text and puts the reason in error.
  EXPECT_EQ(TrfFile::Write(t, error), "");
  EXPECT_EQ(error, "the tourney has 2 subrounds; a TRF file holds one game per player and round");
}

}  // namespace
