// A two-player match with the SPRT on, played by a board that takes its
// results from a script: the Runner stops once the ratio crosses a bound,
// says which hypothesis won and raises EventSprtEnd, whose handler prints the
// event's variables and the table and quits.
#include <gtest/gtest.h>

#include "Session.h"

namespace {

const std::string kBoard = std::string(QUORVIX_TEST_DATA) + "/sprt/sequence-board.sh";

const char* const kPlayers =
    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nalpha\nEND_PLAYER\n\n"
    "PLAYER\nName:\nBeta\nProgramExe:\nbeta\nEND_PLAYER\n\n";

// A match of 20 games (Alpha white in the odd ones), all spooled at once.
const std::string kMatch = "set ec off\nset WinboardPath \"" + kBoard +
                           "\"\nset RunnerInterval 100\nreadplayers players.ini\n"
                           "set Type r\nset SubRounds 20\naddplayer Alpha\naddplayer Beta\n"
                           "createrrgames\nset SprtTest on\nset SprtElo0 0\nset SprtElo1 250\n"
                           "set SprtAlpha 0.2\nset SprtBeta 0.2\nalias EventSprtEnd sprtend\nspool -a\nrun\n";

// After the event: wait long enough for one more game to have started, then
// show what the handler sees and quit.
const char* const kHandler =
    "printl 'sprt after ' + $SprtGames + ' games, LLR ' + $SprtLLR\n"
    "printl $SprtResult\nsleep 1500\ntexttable -elo -ptnml\nquit\n";

struct SprtCase {
  const char* name;
  const char* results;  // per game, from White's side
  int games;            // played when the test decides
  std::vector<std::string> contains;
};

class SprtSessionTest : public ::testing::TestWithParam<SprtCase> {};

// Pairs of games from Alpha's side, elo0 0 elo1 250 (expected scores .5 and
// .8085), bounds +-1.39. H1 sees (win, draw), then (win, win) twice: the LLR
// goes .14, .96, 1.44, so the third pair decides; two pairs, however
// lopsided, are not enough. H0 sees (loss, draw), (loss, loss): -.96, -1.92.
TEST_P(SprtSessionTest, StopsWhenABoundIsCrossed) {
  const SprtCase& c = GetParam();
  Session session;
  // Half a second for the board to write its files: the machine may be busy.
  session.SetEnv("QUORVIX_TIME_SCALE", "0.05");
  session.WriteFile("players.ini", kPlayers);
  session.WriteFile("results.txt", c.results);
  session.WriteFile("sprtend.TCF", kHandler);
  const std::string out = session.Run(kMatch);
  ASSERT_FALSE(session.TimedOut()) << out;
  std::vector<std::string> contains = c.contains;
  const std::string last = std::to_string(c.games);
  const std::string next = std::to_string(c.games + 1);
  contains.insert(contains.end(), {"Game " + last + ": Beta - Alpha : ", "\nsprt after " + last + " games, LLR ",
                                   "\nRunner stopped.", "No new game is started.\n"});
  ExpectTexts(out, contains, {"Starting game no. " + next, "Game " + next + ":"});
  EXPECT_EQ(CountOccurrences(session.ReadFile("board-calls.txt"), "\n"), size_t(c.games));
}

INSTANTIATE_TEST_SUITE_P(
    Match, SprtSessionTest,
    ::testing::Values(SprtCase{"H1",
                               "1-0\n1/2-1/2\n1-0\n0-1\n1-0\n0-1\n1-0\n1-0\n",
                               6,
                               {"SPRT Alpha - Beta, elo0 0 elo1 250 alpha 0.2 beta 0.2: LLR 1.44 (-1.39, 1.39), "
                                "3 pairs of games, H1 accepted\n",
                                "SPRT: H1 accepted, the LLR 1.44 reached the upper bound 1.39.", "\nH1\n", "|+416.6|",
                                "| 0 0 0 1 2|"}},
                      SprtCase{"H0",
                               "0-1\n1/2-1/2\n0-1\n1-0\n1-0\n1-0\n",
                               4,
                               {"LLR -1.92 (-1.39, 1.39), 2 pairs of games, H0 accepted\n",
                                "SPRT: H0 accepted, the LLR -1.92 reached the lower bound -1.39.", "\nH0\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
