// Sessions with the swiss commands: Pair, CreateBrackets, ShowBrackets, ExportTrf and ImportTrf.
#include <gtest/gtest.h>

#include "PtySession.h"
#include "Session.h"

namespace {

// Players are numbered in the order they are added, and AddAllPlayers takes them in file order:
// Crafty 18 is 1, Gnu 2, Fruit 3, Toga 4. The expected pairings rest on these numbers, so a player
// put in between would change them.
const char* const kPlayerFile =
    "PLAYER_FILE\n"
    "PLAYER\nName:\nCrafty 18\nProgramExe:\ncrafty\nEND_PLAYER\n\n"
    "PLAYER\nName:\nGnu\nProgramExe:\ngnuchess\nEND_PLAYER\n\n"
    "PLAYER\nName:\nFruit\nProgramExe:\nfruit\nEND_PLAYER\n\n"
    "PLAYER\nName:\nToga\nProgramExe:\ntoga\nEND_PLAYER\n\n";

// The input starts when the players are read and the type is s. Each case adds the players it
// needs itself, or switches the type to provoke a refusal.
struct SwissCase {
  const char* name;
  const char* input;
  std::vector<std::string> contains;
  std::vector<std::string> absent;
};

class SwissSessionTest : public ::testing::TestWithParam<SwissCase> {};

TEST_P(SwissSessionTest, PrintsWhatTheCommandsSay) {
  const SwissCase& c = GetParam();
  Session session;
  session.WriteFile("players.ini", kPlayerFile);
  const std::string out =
      session.Run(std::string("set ec off\nReadPlayers \"players.ini\"\nReset\nset type s\n") + c.input + "\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, c.contains, c.absent);
}

// Four players on 0.0 form one bracket, and round 1 sets its upper half against the lower: 1 meets
// 3 and 2 meets 4. PairOneBracket pairs bracket 1 twice; the second time it is out of date.
// ManualPairing gives Toga away with the first Pair, so toga gnu is refused and Gnu is still free
// for Fruit. In MatchingGivesTheOddPlayerABye the adding order makes Gnu 1, Toga 2 and Fruit 3;
// Fruit is left over and meets number 0, BYE.
INSTANTIATE_TEST_SUITE_P(
    Commands, SwissSessionTest,
    ::testing::Values(
        SwissCase{"ShowBracketsGate", "set type r\nShowBrackets\nprintl after", {"Tourney type not SWISS.after\n"}, {}},
        SwissCase{"NothingToPairOrShowSaysWhy",
                  "set rounds 1\nAddAllPlayers\nShowBrackets\nPair\nPair",
                  {"There are no brackets to show: Pair or CreateBrackets makes them.\n",
                   "All 1 rounds of the tourney are paired already; there is no round left to pair.\n"},
                  {}},
        SwissCase{"CreateAndShow",
                  "AddAllPlayers\nCreateBrackets",
                  {"1 brackets created.\n\nBracket  1 (0.0)\n     1. Crafty 18      \n     2. Gnu            \n"
                   "     3. Fruit          \n     4. Toga           \n"},
                  {}},
        SwissCase{
            "PairRoundOne",
            "AddAllPlayers\nPair\nShowBrackets",
            {"Pairing swiss round 1... 1 brackets created.\n", "Adding game    3 Fruit        -  1 Crafty 18   \n",
             "Adding game    2 Gnu          -  4 Toga        \n"},
            {"Timeout"}},
        SwissCase{"PairOneBracket",
                  "AddAllPlayers\nCreateBrackets\nPair 1\nPair 1\nPair 7",
                  {"     1. Crafty 18       -  3. Fruit\n", "Adding game    3 Fruit", "Bracket 1 is out of date",
                   "No bracket number 7 found!\n"},
                  {}},
        SwissCase{"PairOptions",
                  "AddAllPlayers\nPair \"-down\" \"-si\" 1 \"-ti\" 3 \"-xyz\"",
                  {"Pairing swiss round 1... Pairing Down, Bracket size 2...\n1 brackets created.\n",
                   "Adding game    3 Fruit"},
                  {"Pairing Up"}},
        SwissCase{"ManualPairing",
                  "AddAllPlayers\nPair crafty 4\nPair toga gnu\nPair gnu fruit",
                  {"Adding game    1 Crafty 18    -  4 Toga        \n", "Player Toga already has a pair for round 1!\n",
                   "Adding game    2 Gnu          -  3 Fruit       \n"},
                  {}},
        SwissCase{"OddField",
                  "AddPlayer Gnu\nAddPlayer Toga\nAddPlayer Fruit\nPair",
                  {"In swiss tourneys total number of players must be even.\n"},
                  {"Pairing swiss round"}},
        SwissCase{
            "MatchingGivesTheOddPlayerABye",
            "AddPlayer Gnu\nAddPlayer Toga\nAddPlayer Fruit\nset SwissSystem matching\nPair",
            {"Adding game    1 Gnu          -  2 Toga        \n", "Adding game    3 Fruit        -  0 BYE         \n"},
            {"must be even"}},
        // Written and read back, the players keep their engines from the list
        // and round 2 pairs as it would have without the detour.
        SwissCase{"TrfRoundTrip",
                  "set rounds 3\nAddAllPlayers\nPair\nExportTrf \"cup.trf\"\nReset\nImportTrf \"cup.trf\"\n"
                  "ShowPlayers\nImportTrf \"missing.trf\"\nExportTrf \"no/such/dir/x.trf\"",
                  {"Tourney written as TRF to 'cup.trf'.\n",
                   "Tourney read from the TRF file 'cup.trf': 4 players, 2 games, round 1.\n",
                   "Adding game    3 Fruit        -  1 Crafty 18   \n", "crafty", "Can't read 'missing.trf'",
                   "Can't write 'no/such/dir/x.trf'"},
                  {}},
        SwissCase{"NotSwiss",
                  "AddAllPlayers\nset type r\nPair",
                  {"This command has only effect on swiss tourneys. Try CreateRRGames or "
                   "CreateGauntletGames instead.\n"},
                  {"Adding game"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With AutoRun the Runner pairs and plays every planned round, the last one
// included, and only its end finishes the tourney.
TEST(SwissAutoRunSession, PlaysEveryPlannedRound) {
  std::string players = "PLAYER_FILE\n";
  // Six players make three games a round, so three rounds end with game 9, the number awaited
  // below.
  for (int i = 1; i <= 6; ++i)
    players +=
        "PLAYER\nName:\nE" + std::to_string(i) + "\nProgramExe:\n" + (i % 2 ? "win" : "draw") + "\nEND_PLAYER\n\n";
  // The later commands must wait for what the screen shows. Session::Run would feed the whole
  // script at once, and quit could come before the rounds are played.
  PtySession session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  session.WriteFile("players.ini", players);
  session.Start();
  session.TypeLines("set ec off\nset WinboardPath \"" + std::string(QUORVIX_TEST_DATA) +
                    "/running/fake-board.sh\"\nset RunnerInterval 100\nreadplayers players.ini\n"
                    "set Type s\nset Rounds 3\nAddAllPlayers\nset AutoRun on\nPair\nrun");
  // The end of the tourney is the signal to go on; ASSERT stops the test here, since the steps
  // after it depend on it.
  ASSERT_TRUE(session.WaitForScreen("Tourney finished.")) << session.Screen();
  session.Type("showgames");
  ASSERT_TRUE(session.WaitForScreen("9.")) << session.Screen();
  session.Type("quit");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  const std::string screen = session.Screen();
  EXPECT_NE(screen.find("Pairing swiss round 3... "), std::string::npos) << screen;
  // Three rounds are planned, so a fourth must not be paired even with AutoRun on.
  EXPECT_EQ(screen.find("Pairing swiss round 4"), std::string::npos) << screen;
  // The screen shows round 3 as paired; the game file shows that a game of it was recorded too.
  const std::string pgn = session.ReadFile("default.pgn");
  EXPECT_NE(pgn.find("[Round \"3\"]"), std::string::npos) << pgn;
}

}  // namespace

// A tourney read from a TRF file has no tourney file of its own: no save
// without a name writes it over the file of the tourney it replaced.
TEST(SwissTrfSession, AnImportedTourneyIsNotSavedOverTheLoadedTourneysFile) {
  Session session;
  session.WriteFile("players.ini", kPlayerFile);
  // The name tells the two files apart: cup.trf is exported while the tourney is called Imported,
  // and a.ini is saved after the change to Loaded.
  std::string out = session.Run(
      "set ec off\nset as 0\nReadPlayers \"players.ini\"\nset type s\nset rounds 3\nset Name 'Imported'\n"
      "AddAllPlayers\nPair\nExportTrf \"cup.trf\"\nset Name 'Loaded'\nSave \"a.ini\"\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  // The later checks look for Loaded in a.ini again, so it has to be there to begin with.
  ASSERT_NE(session.ReadFile("a.ini").find("\"Loaded\""), std::string::npos);

  // The import takes the place of the tourney loaded from a.ini, so a save that still used the old
  // file name would put Imported there.
  out = session.Run("set ec off\nset as 1\nLoad \"a.ini\"\nImportTrf \"cup.trf\"\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, {"The imported tourney has no file name yet, so it is not saved; Save <file_path> names it.\n"}, {});
  EXPECT_NE(session.ReadFile("a.ini").find("\"Loaded\""), std::string::npos) << "the loaded tourney's file kept";

  // Save without a name has no file to go to and fails; Save with b.ini then names one and
  // succeeds.
  out = session.Run("set ec off\nset as 1\nLoad \"a.ini\"\nImportTrf \"cup.trf\"\nSave\nSave \"b.ini\"\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, {"Saving tourney failed!\n", "Tourney saved.\n"}, {});
  // b.ini must hold the imported tourney, a.ini still the loaded one.
  EXPECT_NE(session.ReadFile("a.ini").find("\"Loaded\""), std::string::npos);
  EXPECT_NE(session.ReadFile("b.ini").find("\"Imported\""), std::string::npos);
}
