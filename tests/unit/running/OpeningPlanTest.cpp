// Openings, adjudication and search limits on the spooled command line.
#include <map>
#include <set>
#include <tuple>

#include "RunningFixture.h"
#include "platform/Files.h"
#include "running/OpeningPlan.h"
#include "running/Spooler.h"

using namespace settings;
using namespace tourney;
using namespace running;

namespace {

const char* const kThreePositions =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n"
    "this line is broken\n"
    "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1\n"
    "rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1\n";

class OpeningPlanTest : public RunningFixture {
 protected:
  void SetUp() override {
    RunningFixture::SetUp();
    // The values are taken in the order in which Saved declares its fields. A field added or moved
    // there has to be added or moved here as well, since several neighbours share a type and a
    // swap would compile.
    saved_ = {settings().OpeningFile,        settings().OpeningPlies,
              settings().OpeningShuffle,     settings().OpeningSeed,
              settings().MoveTime,           settings().SearchNodes,
              settings().SearchDepth,        settings().AdjudicateDrawCount,
              settings().AdjudicateWinCount, settings().AdjudicateMaxMoves};
    savedOpenings_ = {settings().OpeningStart, settings().OpeningRepeat, settings().OpeningColours, settings().EpdOut,
                      settings().PgnExtras};
  }
  void TearDown() override {
    Settings& s = settings();
    s.OpeningFile = saved_.file;
    s.OpeningPlies = saved_.plies;
    s.OpeningShuffle = saved_.shuffle;
    s.OpeningSeed = saved_.seed;
    s.MoveTime = saved_.moveTime;
    s.SearchNodes = saved_.nodes;
    s.SearchDepth = saved_.depth;
    s.AdjudicateDrawCount = saved_.drawCount;
    s.AdjudicateWinCount = saved_.winCount;
    s.AdjudicateMaxMoves = saved_.maxMoves;
    // std::tie assigns by position, so this order must stay that of the tuple filled in SetUp; the
    // two ints and the two strings could be swapped unnoticed.
    std::tie(s.OpeningStart, s.OpeningRepeat, s.OpeningColours, s.EpdOut, s.PgnExtras) = savedOpenings_;
    RunningFixture::TearDown();
  }
  Settings& settings() { return settings_; }

  // The /fen value of a spooled game's command line.
  static std::string FenOf(const Game& game) {
    // The marker is 6 characters long, so the value starts at start + 6 and runs up to the next
    // single quote. A game spooled without a position gives an empty string.
    const size_t start = game.CmdLine().find("/fen='");
    if (start == std::string::npos) return "";
    return game.CmdLine().substr(start + 6, game.CmdLine().find('\'', start + 6) - start - 6);
  }

  // Spools everything and maps each opening to the (white, black) pairs
  // that played it.
  std::map<std::string, std::vector<std::pair<int, int>>> OpeningsPlayed() {
    EXPECT_TRUE(Spooler::SpoolAll(*tourney_, context_));
    std::map<std::string, std::vector<std::pair<int, int>>> played;
    // Games are visited in list order, so the first pair under an opening is the earlier game and
    // the second its return game.
    for (const auto& game : tourney_->Games) played[FenOf(*game)].push_back({game->WhiteNumber, game->BlackNumber});
    return played;
  }

  struct Saved {
    std::string file;
    int plies;
    bool shuffle;
    int seed;
    double moveTime;
    int nodes, depth, drawCount, winCount, maxMoves;
  } saved_;
  std::tuple<int, int, std::string, std::string, bool> savedOpenings_;
};

TEST_F(OpeningPlanTest, ThreePositionsGiveSixGamesWithEachPositionOncePerColour) {
  WriteFile(Path("openings.epd"), kThreePositions);
  settings().OpeningFile = Path("openings.epd");
  for (const char* name : {"A", "B", "C"}) AddPlayer(name, "win");
  // Three players make three pairs, and two subrounds let each pair meet twice: 6 games, two for
  // each of the 3 openings.
  tourney_->SubRounds = 2;
  tourney_->Type = TourneyType::ROUND_ROBIN;
  tourney_->CreateRRGames();
  ASSERT_EQ(tourney_->Games.size(), 6u);

  const auto played = OpeningsPlayed();
  ASSERT_EQ(played.size(), 3u);
  for (const auto& [fen, pairs] : played) {
    EXPECT_NE(fen, "");
    ASSERT_EQ(pairs.size(), 2u) << fen;
    EXPECT_EQ(pairs[0].first, pairs[1].second) << "the same two players with colours reversed: " << fen;
    EXPECT_EQ(pairs[0].second, pairs[1].first) << fen;
  }
  const std::string messages = Messages();
  // The line number counts lines of the file, not usable openings.
  const size_t broken = messages.find("Opening file '" + Path("openings.epd") + "', line 2: not a FEN position (");
  ASSERT_NE(broken, std::string::npos) << messages;
  // The search goes on from the start of the report, so the text of the bad line has to follow the
  // reason in brackets.
  EXPECT_NE(messages.find("): this line is broken", broken), std::string::npos) << messages;
  EXPECT_NE(messages.find("': 3 openings.\n"), std::string::npos) << messages;
  // Looking again from one past the first hit must find nothing: six games were spooled, but the
  // bad line is reported for the file and not for each game.
  EXPECT_EQ(messages.find("line 2", messages.find("line 2") + 1), std::string::npos) << "reported once";
}

TEST_F(OpeningPlanTest, GauntletPairsAndShuffledOrderAreFixedBySeed) {
  WriteFile(Path("openings.epd"), kThreePositions);
  settings().OpeningFile = Path("openings.epd");
  AddPlayer("G", "win");
  AddPlayer("O", "win");
  tourney_->Type = TourneyType::GAUNTLET;
  // With a single opponent, six rounds are six games, so the three openings are again used twice
  // each, with colours reversed.
  tourney_->Rounds = 6;
  ASSERT_TRUE(tourney_->CreateGauntletGames("1"));
  auto played = OpeningsPlayed();
  ASSERT_EQ(played.size(), 3u);
  for (const auto& [fen, pairs] : played) {
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, pairs[1].second);
  }
  // In file order the first pair plays the first position.
  EXPECT_NE(tourney_->Games[0]->CmdLine().find("/fen='rnbqkbnr/pppppppp/8/8/4P3/"), std::string::npos);

  // Without shuffling the seed has no effect and the order is that of the file.
  EXPECT_EQ(OpeningPlan::Order(5, false, 9), (std::vector<size_t>{0, 1, 2, 3, 4}));
  const std::vector<size_t> shuffled = OpeningPlan::Order(50, true, 9);
  EXPECT_EQ(shuffled, OpeningPlan::Order(50, true, 9));
  EXPECT_NE(shuffled, OpeningPlan::Order(50, true, 10));
  // A set drops duplicates, so 50 entries mean that the shuffle lost no opening and repeated none.
  EXPECT_EQ(std::set<size_t>(shuffled.begin(), shuffled.end()).size(), 50u);
}

TEST_F(OpeningPlanTest, StartRepeatAndColourPolicyChooseEachGamesOpening) {
  WriteFile(Path("openings.epd"), kThreePositions);
  settings().OpeningFile = Path("openings.epd");
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  // Colours alternate: A has white in games 1, 3, 5 and B in 2, 4, 6.
  for (int n = 1; n <= 6; ++n) tourney_->AddGame(n % 2 == 1 ? 1 : 2, n % 2 == 1 ? 2 : 1, 1, n);
  struct Case {
    int start, repeat;
    const char* colours;
    std::vector<int> openings;  // of games 1 to 6, numbered from 1 in file order
  };
  // With "swap", game n takes opening (start - 1 + (n - 1) / repeat) % 3 + 1 in whole numbers:
  // start 2, repeat 2, game 5 gives (1 + 2) % 3 + 1 = 1. With "noswap" the repeats are counted
  // separately for each player having white, so with repeat 2 games 1 and 3 share an opening,
  // games 2 and 4 take the next, and games 5 and 6 open new ones.
  const Case cases[] = {
      {1, 2, "swap", {1, 1, 2, 2, 3, 3}},    // as it always was
      {2, 2, "swap", {2, 2, 3, 3, 1, 1}},    // from the second on, wrapping round
      {1, 1, "swap", {1, 2, 3, 1, 2, 3}},    // every game its own
      {3, 3, "swap", {3, 3, 3, 1, 1, 1}},    // three games an opening
      {1, 2, "noswap", {1, 2, 1, 2, 3, 4}},  // A's white games 1 and 3 share one, B's 2 and 4 the next
      {5, 3, "noswap", {2, 3, 2, 3, 2, 3}},  // 5 wraps to 2: A's white games take it, B's the next
  };
  const std::map<std::string, int> numberOf{{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 1},
                                            {"rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1", 2},
                                            {"rnbqkbnr/pppppppp/8/8/2P5/8/PP1PPPPP/RNBQKBNR b KQkq - 0 1", 3}};
  for (const Case& c : cases) {
    settings().OpeningStart = c.start;
    settings().OpeningRepeat = c.repeat;
    settings().OpeningColours = c.colours;
    std::vector<int> played;
    for (const auto& game : tourney_->Games) {
      std::string options;
      // The plan is asked directly, without spooling, so the same six games can be asked again
      // under each case's settings.
      ASSERT_TRUE(openingPlan_.BoardOptionsFor(*tourney_, *game, options, context_.output, settings()));
      // The options have to begin with the 6 characters of the /fen marker, because the value is
      // cut out at a fixed position.
      const std::string fen = options.substr(6, options.find('\'', 6) - 6);
      // An unknown position counts as 0, which no expected list contains, so it fails the
      // comparison instead of throwing.
      played.push_back(numberOf.count(fen) ? numberOf.at(fen) : 0);
    }
    std::vector<int> expected = c.openings;
    // The table may number past the last opening to show the sequence; here 4 becomes (4 - 1) % 3
    // + 1 = 1.
    for (int& n : expected) n = (n - 1) % 3 + 1;
    EXPECT_EQ(played, expected) << "start " << c.start << ", repeat " << c.repeat << ", " << c.colours;
  }
}

TEST_F(OpeningPlanTest, EpdOutAndPgnExtrasReachTheBoard) {
  Settings& s = settings();
  s.EpdOut = "final positions.epd";
  s.PgnExtras = true;
  const std::string options = Spooler::SettingsOptions(s);
  EXPECT_EQ(options, "/epdOut=\"" + platform::Files::FromStartDirectory("final positions.epd") + "\" /pgnExtras ");
  EXPECT_EQ(options.find("/epdOut=\"/"), 0u) << "a relative name is the start directory's";
  // Inside double quotes a shell still expands dollar signs and backquotes, so these get a
  // backslash. The brackets and the space need none there.
  s.EpdOut = "/tmp/$(touch x)`y`.epd";
  EXPECT_EQ(Spooler::SettingsOptions(s), "/epdOut=\"/tmp/\\$(touch x)\\`y\\`.epd\" /pgnExtras ")
      << "a name is a word for the shell, nothing it runs";
}

TEST_F(OpeningPlanTest, SwissRoundsTakeTheNextOpenings) {
  Tourney& t = *tourney_;
  t.Type = TourneyType::SWISS;
  for (const char* name : {"A", "B", "C", "D"}) AddPlayer(name, "win");
  t.AddGame(1, 2, 1, 1);
  t.AddGame(3, 4, 1, 1);
  t.AddGame(2, 1, 2, 1);  // the same two players again in a later round
  t.AddGame(4, 3, 2, 1);
  const auto sequences = OpeningPlan::PairSequences(t);
  // Games 1 and 3 have the same two players with colours reversed, yet get sequences 0 and 2: in a
  // Swiss tourney a later meeting is a new pairing and not the return game of the first.
  EXPECT_EQ(sequences, (std::map<int32_t, size_t>{{1, 0}, {2, 1}, {3, 2}, {4, 3}}));
}

TEST_F(OpeningPlanTest, PgnOpeningsGiveMovesAndAMissingFileSpoolsNothing) {
  WriteFile(Path("book.pgn"), "[Event \"x\"]\n\n1. e4 c5 2. Nf3 d6 *\n");
  settings().OpeningFile = Path("book.pgn");
  // Three plies are three half moves: e4, c5 and Nf3 reach the board as coordinates, and d6 is
  // left out.
  settings().OpeningPlies = 3;
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  tourney_->AddGame(1, 2, 1, 1);
  tourney_->AddGame(2, 1, 1, 2);
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 1, context_));
  EXPECT_NE(tourney_->Games[0]->CmdLine().find(" /moves='e2e4 c7c5 g1f3' "), std::string::npos)
      << tourney_->Games[0]->CmdLine();
  EXPECT_EQ(tourney_->Games[0]->CmdLine().find("/fen="), std::string::npos);

  settings().OpeningFile = Path("missing.epd");
  // The changed file name takes effect at the next game. When it cannot be opened the game is not
  // spooled without an opening; it keeps its status, and the message names both the file and the
  // game.
  EXPECT_FALSE(Spooler::SpoolGame(*tourney_, 2, context_));
  EXPECT_EQ(tourney_->Games[1]->Status, GameStatus::NOTHING_DONE);
  EXPECT_NE(Messages().find("Can't open the opening file '" + Path("missing.epd") + "'.\nGame 2 is not spooled"),
            std::string::npos)
      << Messages();
}

TEST_F(OpeningPlanTest, SettingsOptionsCarryAdjudicationTimePerMoveAndLimits) {
  EXPECT_EQ(Spooler::SettingsOptions(settings()), "") << "all off by default: the command line is as it always was";
  Settings& s = settings();
  s.MoveTime = 0.5;
  s.SearchNodes = 20000;
  s.SearchDepth = 9;
  s.AdjudicateDrawCount = 8;
  s.AdjudicateWinCount = 4;
  s.AdjudicateMaxMoves = 150;
  // One node limit goes out under two options, and so does the depth. The draw move 40 and the
  // scores 10 and 1000 are not set in this test: they are the settings' own values and go along
  // once their counts are above zero.
  EXPECT_EQ(Spooler::SettingsOptions(settings()),
            "/st 0.5 /fnodes 20000 /snodes 20000 /fdepth 9 /sdepth 9 /adjDrawMove 40 /adjDrawCount 8 "
            "/adjDrawScore 10 /adjWinCount 4 /adjWinScore 1000 /adjMaxMoves 150 ");
  // The time margin goes to the board only when it is not the board's own.
  s.TimeMargin = 200;
  EXPECT_NE(Spooler::SettingsOptions(s).find("/adjMaxMoves 150 /timeMargin 200 "), std::string::npos);
  // Back at the board's own margin the option disappears again, so the command line checked below
  // is built without it.
  s.TimeMargin = Settings::kBoardTimeMargin;
  AddPlayer("A", "win");
  AddPlayer("B", "win");
  tourney_->AddGame(1, 2, 1, 1);
  ASSERT_TRUE(Spooler::SpoolGame(*tourney_, 1, context_));
  EXPECT_NE(tourney_->Games[0]->CmdLine().find("/xlegal /st 0.5 /fnodes 20000 "), std::string::npos)
      << tourney_->Games[0]->CmdLine();
}

TEST_F(OpeningPlanTest, SettingsOptionsCarryTablebases) {
  Settings& s = settings();
  s.SyzygyPath = "/data/syzygy 6:/more";
  // The path alone switches nothing on; the number of pieces decides. Once it is set, the path is
  // quoted, so that its space does not split it into two words.
  EXPECT_EQ(Spooler::SettingsOptions(settings()), "") << "SyzygyPieces 0 is off";
  s.SyzygyPieces = 5;
  EXPECT_EQ(Spooler::SettingsOptions(settings()), "/syzygyPath=\"/data/syzygy 6:/more\" /syzygyPieces 5 ");
}

}  // namespace
