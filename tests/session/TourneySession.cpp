// Sessions with the real program: players, games and the tourney file.
#include <gtest/gtest.h>

#include "Session.h"

namespace {

// The order matters: the cases refer to players by number as well as by name, so Gnu is 2 and
// Fruit is 3 once all are added. The groups differ on purpose for the group commands: Crafty 18 is
// in two, Gnu and Fruit in one each, Toga in none. The first record gives some fields an empty
// line as value, while the others leave those fields out.
const char* const kPlayerFile =
    "PLAYER_FILE\nPLAYER\nName:\nCrafty 18\nWhiteOptions:\n/w\nBlackOptions:\n\nProgramExe:\ncrafty\n"
    "Group:\nfast strong\nInitString:\n\nDir:\n\nEND_PLAYER\n\n"
    "PLAYER\nName:\nGnu\nProgramExe:\ngnuchess\nGroup:\nslow\nEND_PLAYER\n\n"
    "PLAYER\nName:\nFruit\nProgramExe:\nfruit\nGroup:\nfast\nEND_PLAYER\n\n"
    "PLAYER\nName:\nToga\nProgramExe:\ntoga\nEND_PLAYER\n\n";

// A script and the texts its output must and must not hold. Both suites below feed it to the same
// test body.
struct TourneyCase {
  const char* name;
  // Follows a fixed opening that has already read the players and reset the tourney. Commands that
  // ask questions take their answers from these same lines, so one answer too few or too many
  // turns commands into answers or answers into commands.
  const char* input;
  std::vector<std::string> contains;
  // Catches what a positive check can't see, such as a filter that lists too much or a command
  // that goes on after refusing.
  std::vector<std::string> absent;
};

class TourneySessionTest : public ::testing::TestWithParam<TourneyCase> {};

// The players read before Reset are still available after it, which the AddPlayer cases rely on.
// Reset comes first so that each script starts from an empty tourney with default settings.
TEST_P(TourneySessionTest, PrintsWhatTheCommandsSay) {
  const TourneyCase& c = GetParam();
  Session session;
  session.WriteFile("players.ini", kPlayerFile);
  // The std::string is needed because c.input is a plain pointer, and two C strings can't be
  // joined with +.
  const std::string out =
      session.Run(std::string("set ec off\nReadPlayers \"players.ini\"\nReset\n") + c.input + "\nquit\n");
  // A script that leaves the program waiting ends here with its output shown, before the texts are
  // compared.
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, c.contains, c.absent);
}

// CreatePlayer asks for six texts in the order Name, Dir, InitString, Options, ProgramExe,
// EngineOptions. NoExe gets four blank answers, the fourth for ProgramExe, and the createp after
// them must run as a command, so the refusal comes before EngineOptions is asked. A refused value
// leaves the old one: after the two-line "Hash=8" attempt the player still shows Hash=16. A failed
// Load likewise leaves SaveFile at tourney.ini. Four players give 4 * 3 / 2 = 6 games, hence "Game
// 6 spooled.". AddGroup goes group by group, so Fruit from fast becomes number 2, ahead of Gnu
// from slow.
INSTANTIATE_TEST_SUITE_P(
    Players, TourneySessionTest,
    ::testing::Values(
        // The answers are the lines after the command; an empty name cancels.
        TourneyCase{"CreatePlayerAsksForEachText",
                    "CreatePlayer\nMy Engine\n/opt/engines\n-hash 32\n/fUCI\nmyengine\nHash=16,Skill Level=5\n"
                    "createp\nGnu\n\n\n\nx\ncreatep\nNoExe\n\n\n\n\ncreatep\n\n"
                    "ShowPlayers My\nAddPlayer \"My Engine\"\nPlayer 1 time 1.5\nPlayer 1 inc fast\n"
                    "Player 1 eng \"Hash=8\\nquit\"\nPlayer 1",
                    {"Name: \nDir: \nInitString: \nOptions: \nProgramExe: \nEngineOptions: \n"
                     "Player My Engine created.\n",
                     "Player Time set to '1.5'.\n", "Player Inc not set: a number of seconds from 0 is needed.\n",
                     "Player EngineOptions not set: engine options must be one line of printable text.\n",
                     "    EngineOptions: Hash=16,Skill Level=5\n    Time         : 1.5\n\n",
                     "A player named 'Gnu' already exists; no player created.\n",
                     "No player created: the ProgramExe of the engine is needed.\n", "Name: \nNo player created.\n",
                     "Player My Engine added to tourney.\n", "    Dir          : /opt/engines\n",
                     "    InitString   : -hash 32\n"},
                    {"Player NoExe created", "CreatePlayer\n"}},
        TourneyCase{"FailedLoadAndIdleCommandsSayWhy",
                    "Load nonexist.ini\nget ge\nset wp \"/bin/sh\"\nSpool -a\nset type r\nAddAllPlayers\nTable\n"
                    "CreateRRGames\nSpool -a\nSpool -a",
                    {"Loading tourney failed!\nThe file 'nonexist.ini' does not exist or cannot be read; nothing was "
                     "changed.\n",
                     "    SaveFile              tourney.ini\n",
                     "No game spooled: the tourney has no games yet (CreateRRGames, CreateGauntletGames or Pair "
                     "create them).\n",
                     "Table written to 'table.htm'.\n", "Game 6 spooled.\n",
                     "No game spooled: every game is played or spooled already.\n"},
                    {"nonexist.ini\n    Extension"}},
        TourneyCase{"ReadAndList",
                    "Available -g fast\nAvailable gn",
                    {"Players read.\n", " 3. Fruit                 Groups: fast\n", " 2. Gnu"},
                    {" 1. Crafty 18             Groups: fast strong\n"}},
        TourneyCase{"AddPlayerCaseRules",
                    "AddPlayer Craf\nAddPlayer crafty\nAddPlayer 9",
                    {"Player Crafty 18 added to tourney.\n",
                     "Adding player failed: player named 'crafty' does not exist.\nPlease notice that names are case "
                     "sensitive.\n",
                     "Adding player failed: player no. 9 does not exist.\n"},
                    {}},
        TourneyCase{
            "AddGroupAndShow",
            "AddGroup \"fast slow\"\nShowPlayers fru\nShowPlayers zz",
            {"Player Crafty 18 added to tourney.\nPlayer Fruit added to tourney.\nPlayer Gnu added to tourney.\n",
             "Player number 2:\n    Name         : Fruit\n", "Player named 'zz' not found.\n"},
            {"Toga added"}},
        TourneyCase{"PlayerVariables",
                    "AddAllPlayers\nPlayer 2 dir \"/opt/gnu\"\nPlayer gnu name Fruit\nPlayer 2 gro\nPlayer 2 "
                    "xyz\nPlayer\nPlayer 8 dir",
                    {"Player dir set to /opt/gnu.\n", "Name Fruit already taken.\n", "Player group cleared.\n",
                     "I don't understand the command 'xyz'.\n", "You didn't specify a player.\n",
                     "Can't find player number 8.\n"},
                    {}},
        TourneyCase{"RemoveAndDelete",
                    "AddAllPlayers\nRemovePlayer 2\nRemovePlayer Nobody\nDeletePlayer gnu\nDeletePlayer Gnu\nAvailable",
                    {"Player removed succesfully.\n", "Remove player failed!\n",
                     "Can't find player 'gnu'.\nNote that when deleting, player name is case-sensitive.\n",
                     "Player 'Gnu' deleted from player list.\n", " 3. Toga"},
                    {}},
        TourneyCase{"WritePlayersRefusesWinboardIni",
                    "WritePlayers \"C:\\\\WB\\\\WINBOARD.INI\"\nWritePlayers\nWritePlayers \"out.ini\"",
                    {"This command must not be used with winboard.ini!\n", "I need a file where to write!\n",
                     "Players written.\n"},
                    {}}));

// The round robin cases depend on the order of creation: game 1 is Crafty 18 - Gnu, game 2 Fruit -
// Crafty 18, game 3 Gnu - Fruit. ShowGames -res d must therefore list game 1, set to a draw, and
// not game 2, won by Black. RemoveGame -pla 2 takes game 1 because Gnu is player 2, and must pass
// over game 2, where Gnu doesn't play. With two rounds the gauntlet pairs Gnu with Crafty 18 twice
// running, as games 1 and 2, with the colours swapped.
INSTANTIATE_TEST_SUITE_P(
    Games, TourneySessionTest,
    ::testing::Values(
        TourneyCase{"RoundRobinAndResults",
                    "set type r\nAddAllPlayers\nCreateRRGames\nGame 1 res \"1/2-1/2\"\nGame 2 res black\nGame 3 res "
                    "unfinished\n"
                    "Game 3 res maybe\nShowGames -res d",
                    {"Creating Round Robin games...\n", "Adding game    1 Crafty 18    -  2 Gnu         \n", "ready.\n",
                     "Result of game 1. Crafty 18 - Gnu set 1/2 - 1/2.\n",
                     "Result of game 2. Fruit - Crafty 18 set 0 - 1.\n", "Result of game 3. Gnu - Fruit set *.\n",
                     "I don't understand the result 'maybe'.\nPossible choices:\n1-0     = white win\n",
                     "  1. Round  2    1.Crafty 18 -   2.Gnu         -READY          1 / 2\n"},
                    {"  2. Round"}},
        // Unquoted results, as help shows them, are read as typed.
        TourneyCase{
            "ResultsAsTyped",
            "set type r\nAddAllPlayers\nCreateRRGames\nGame 1 result 1-0\nGame 2 result 1/2-1/2\n"
            "Game 3 res 0 - 1",
            {"Result of game 1. Crafty 18 - Gnu set 1 - 0.\n", "Result of game 2. Fruit - Crafty 18 set 1/2 - 1/2.\n",
             "Result of game 3. Gnu - Fruit set 0 - 1.\n"},
            {"I don't understand"}},
        TourneyCase{
            "RoundRobinGate",
            "set type s\nCreateRRGames",
            {"This command has only effect on Round robin tourneys.\nTry Pair or CreateGauntletGames instead.\n"},
            {"Creating"}},
        TourneyCase{
            "GameMessages",
            "set type r\nAddAllPlayers\nCreateRRGames\nGame\nGame x\nGame 99\nGame 1\nGame 1 sta 2\nGame 1 sta\nGame 1 "
            "cmd \"board -x\"",
            {"You didn't specify a game.\n", "Game number expected, 'x' found.\n", "Game number 99 does not exist.\n",
             "You didn't specify a command for game, so here's it's data:\nGame number 1:\n",
             "Status of game 1. Crafty 18 - Gnu set to READY.\nYou should also set the result.\n",
             "You didn't specify status.\nPossible choices:\n0 = NOTHING DONE\n1 = SPOOLED\n2 = READY\n",
             "Game 1 command line set to (without quotes) \"board -x\".\n"},
            {}},
        TourneyCase{"RemoveGamesAndForfeit",
                    "set type r\nAddAllPlayers\nCreateRRGames\nRemoveGame\nRemoveGame -pla 2\nRemoveGame -res "
                    "xyz\nForfeitPlayer Fru\nForfeitPlayer zz\nShowGames",
                    {"No games removed, because you didn't specify one!\n", "Removing game 1...removed.\n",
                     "All games of player Fruit adjudicated as win for the opponent.\n",
                     "Can't find player zz.\nNo player named 'zz' found.\n"},
                    {"Removing game 2..."}},
        TourneyCase{"Gauntlet",
                    "set type g\nset rounds 2\nAddAllPlayers\nCreateGauntletGames Gnu\nShowGames -pla 2",
                    {"Creating Gauntlet games...", "  1. Round  1    2.Gnu       -   1.Crafty 18   -NOTHING DONE\n",
                     "  2. Round  2    1.Crafty 18 -   2.Gnu         -NOTHING DONE\n"},
                    {}}));

// Saves a tourney, clears it, loads it back and then tries a damaged file, all in one run. The
// final queries come after the failed load, so they show both that cup.ini restored the data and
// that junk.ini did not disturb it.
TEST(TourneyFileSessionTest, SaveResetLoadAndRefuseDamage) {
  Session session;
  session.WriteFile("players.ini", kPlayerFile);
  // Starts with the right heading, so it is the control bytes after it that must get the file
  // refused. The length counts 13 bytes for the heading line, two control bytes and a newline, 16
  // in all.
  session.WriteFile("junk.ini", std::string("TOURNEY_FILE\n\x01\x02\n", 16));
  // After C++ unescaping the program reads set name "Club \"A\"", a quoted value with quotes
  // inside it. This checks that such a name survives the command line, the saved file and the
  // load.
  const std::string out = session.Run(
      "set ec off\nReadPlayers \"players.ini\"\nReset\nset type r\nset name \"Club \\\"A\\\"\"\nAddAllPlayers\n"
      "CreateRRGames\nGame 1 res w\nSave \"cup.ini\"\nReset\nShowGames\nLoad \"cup.ini\"\nLoad \"junk.ini\"\n"
      "ShowPlayers 1\nget to\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  EXPECT_NE(out.find("Tourney saved.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Tourney reseted.\n"), std::string::npos);
  // There are two Load commands, and this message and the failure below must both appear, so one
  // has to succeed and the other has to fail.
  EXPECT_NE(out.find("Tourney loaded.\n"), std::string::npos);
  EXPECT_NE(out.find("Loading tourney failed!\n"), std::string::npos);
  EXPECT_NE(out.find("    Name         : Crafty 18\n"), std::string::npos);
  // Printed by the last get, after Reset had cleared the name, so the value can only have come
  // from cup.ini.
  EXPECT_NE(out.find("    Name                Club \"A\"\n"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this tests that the file begins
  // with its heading. A plain find would also accept the heading further down.
  EXPECT_EQ(session.ReadFile("cup.ini").rfind("TOURNEY_FILE\n", 0), 0u);
  // A finished save must leave nothing under this second name beside the real file.
  EXPECT_FALSE(session.Exists("cup.ini.saving"));
}

}  // namespace
