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
                           "createrrgames\nset SprtTest on\nset SprtElo0 0\nset SprtElo1 50\n"
                           "alias EventSprtEnd sprtend\nspool -a\nrun\n";

// After the event: wait long enough for a fifth game to have started, then
// show what the handler sees and quit.
const char* const kHandler =
    "printl 'sprt after ' + $SprtGames + ' games, LLR ' + $SprtLLR\n"
    "printl $SprtResult\nsleep 1500\ntexttable -elo -ptnml\nquit\n";

struct SprtCase {
  const char* name;
  const char* results;  // per game, from White's side
  std::vector<std::string> contains;
};

class SprtSessionTest : public ::testing::TestWithParam<SprtCase> {};

// Pairs of games (Alpha's side): H1 sees (win, draw) then (win, win): the
// pair mean .875 with variance .015625 gives LLR 2 * .0715 * (1.75 - 1.0715)
// / .03125 = 3.10 after the second pair, above 2.94. H0 is the mirror image.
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
  contains.insert(contains.end(), {"Game 4: Beta - Alpha : ", "\nsprt after 4 games, LLR ",
                                   "\nRunner stopped.", "No new game is started.\n"});
  ExpectTexts(out, contains, {"Starting game no. 5", "Game 5:"});
  EXPECT_EQ(CountOccurrences(session.ReadFile("board-calls.txt"), "\n"), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Match, SprtSessionTest,
    ::testing::Values(
        SprtCase{"H1", "1-0\n1/2-1/2\n1-0\n0-1\n1-0\n1-0\n",
                 {"SPRT Alpha - Beta, elo0 0 elo1 50 alpha 0.05 beta 0.05: LLR 3.10 (-2.94, 2.94), "
                  "2 pairs of games, H1 accepted\n",
                  "SPRT: H1 accepted, the LLR 3.10 reached the upper bound 2.94.",
                  "\nH1\n", "|+338.0|", "| 0 0 0 1 1|"}},
        SprtCase{"H0", "0-1\n1/2-1/2\n0-1\n1-0\n1-0\n1-0\n",
                 {"LLR -3.76 (-2.94, 2.94), 2 pairs of games, H0 accepted\n",
                  "SPRT: H0 accepted, the LLR -3.76 reached the lower bound -2.94.", "\nH0\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
