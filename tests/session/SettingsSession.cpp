// Sessions with the real program: the settings file, Set and Get, aliases,
// help and built-in %-variables.
#include <gtest/gtest.h>

#include "Session.h"

namespace {

// One scripted session: input is given without its final line break or a quit, since the test adds
// both. contains and absent go to ExpectTexts, so a contained text that begins with a line break
// may also match right after a prompt.
struct SettingsCase {
  const char* name;
  const char* input;
  std::vector<std::string> contains;
  std::vector<std::string> absent;
};

class SettingsSessionTest : public ::testing::TestWithParam<SettingsCase> {};

// Each case gets a Session of its own, so settings and aliases that one case leaves on disk can't
// reach another.
TEST_P(SettingsSessionTest, PrintsWhatTheCommandsSay) {
  const SettingsCase& c = GetParam();
  Session session;
  std::string out = session.Run(std::string("set ec off\n") + c.input + "\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, c.contains, c.absent);
}

// Good and bad lines are mixed, so a case also shows the session going on after a refusal: cc is
// refused at 100, then takes 3, and get ge lists Concurrency as 3. Absent texts catch a value that
// is refused and yet reported as set. In SignedExponentsAreOneNumber 2e+1 must print 20 and 5e-1
// must list as 0.5; splitting at the sign would give 3 and 4, the absent values. The case names
// become part of the test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsSessionTest,
    ::testing::Values(
        SettingsCase{"SetMessages",
                     "set ar 1\nSet SaveDebugFiles 1\nset nosuchthing 3",
                     {"Parameter ar set.\n", "I just don't know what you mean by 'SaveDebugFiles'.\n",
                      "I just don't know what you mean by 'nosuchthing'.\n"},
                     {}},
        // A refused value changes nothing and the message says what is accepted.
        SettingsCase{"RefusedValuesSayWhy",
                     "set type x\nset time -5\nset time '-5'\nset time 1/0\nset Rounds abc\nset inc 3\nget to",
                     {"I just don't know what you mean by 'type'.\nType takes g (gauntlet), r (round robin) or s "
                      "(swiss); it stays ",
                      "set takes 2 arguments instead of given 0.\nSet takes a name and a value; a value that begins "
                      "with '-' is written in quotes",
                      "Parameter Time not set: a number of 0 or more is expected, not '-5'.\n",
                      "Parameter time not set: its value divides by zero.\n",
                      "Parameter Rounds not set: a whole number of 0 or more is expected, not 'abc'.\n",
                      "Parameter inc set.\n", "    Inc                 3\n"},
                     {"Parameter type set.", "Parameter time set.", "Parameter Rounds set.",
                      "    Time                1\n", "    Rounds              0\n"}},
        // The settings added later refuse what is outside their range, and
        // the Runner's settings show the old values afterwards.
        SettingsCase{
            "LaterSettingsRefuseOutOfRange",
            "set Concurrency 0\nset cc 100\nset gsw \"abc\"\nset SprtAlpha 7\nset sdepth '-1'\nset cc 3\nget ge",
            {"Parameter Concurrency not set: a whole number from 1 to 64 is expected, not '0'.\n",
             "Parameter Concurrency not set: a whole number from 1 to 64 is expected, not '100'.\n",
             "Parameter GameStartWait not set: a whole number from 0 to 600000 is expected, not 'abc'.\n",
             "Parameter SprtAlpha not set: a number above 0 and below 0.5 is expected, not '7'.\n",
             "Parameter SearchDepth not set: a whole number from 0 to 1000 is expected, not '-1'.\n",
             "Parameter cc set.\n", "    Concurrency           3\n", "    GameStartWait         10000\n",
             "    SprtAlpha             0.05\n"},
            {"Parameter Concurrency set.", "Parameter gsw set.", "Parameter SprtAlpha set."}},
        // Rounds and SubRounds take 0; a gauntlet then plays two rounds.
        SettingsCase{
            "RoundsZeroAndTheGauntlet",
            "createplayer\nA\n\n\n\nx\n\ncreateplayer\nB\n\n\n\nx\n\naddp A\naddp B\n"
            "set SubRounds 0\nset Type g\nset Rounds 0\nprintl %Rounds\ncreateg 1\nprintl %Rounds",
            {"Parameter SubRounds set.\n", "Parameter Rounds set.\n", "\n0\n", "Setting Rounds = 2.\n", "\n2\n"},
            {"not set"}},
        SettingsCase{
            "SetValueWithBlanks", "set co 'Two  blanks'\nget ge", {"    Computer              Two  blanks\n"}, {}},
        SettingsCase{
            "TourneyVariablesThroughSet", "set Rounds 9\nprintl %Rounds", {"Parameter Rounds set.\n", "\n9\n"}, {}},
        SettingsCase{"GetChoices", "get x", {"Possible choises are:\n"}, {}},
        SettingsCase{
            "AliasDefineUseRemove",
            "alias zz 'printl hello'\nzz\nUnalias \"zz\"\nUnalias zz",
            {"Added alias: \n    zz = printl hello\n", "\nhello\n", "Removed alias 'zz'\n", "Can't find alias 'zz'\n"},
            {}},
        SettingsCase{"AliasSelfReference",
                     "alias ls 'LS -all'",
                     {"Alias name can't be substring of its value, that leads to an infinite loop.\n"},
                     {"Added alias"}},
        SettingsCase{"AliasCycleStops",
                     "alias aa bb\nalias \"bb\" \"aa\"\naa\nprintl alive",
                     {"Alias expansion stopped", "\nalive\n"},
                     {}},
        SettingsCase{"AliasListAndRemoveAll",
                     "Unalias -all\nalias k v\nalias",
                     {"Removed all aliases.\n", "    k = v\n"},
                     {"EventGameEnd ="}},
        SettingsCase{"HelpList", "help", {"Available help topics:\n\nAddAllPlayers     AddPlayer"}, {}},
        SettingsCase{"HelpTopic",
                     "h Spoolall",
                     {"Spool [<item> [<number>]]\n-------------------------\n"},
                     {"Available help topics"}},
        // "5e-1" is one number, not 5e minus 1 (which set 4).
        SettingsCase{"SignedExponentsAreOneNumber",
                     "set time 2e+1\nprintl %time\nset time 5e-1\nget to\nset time 5e\nset MoveTime 5e-1\nget games",
                     {"\n20\n", "    Time                0.5\n",
                      "Parameter Time not set: a number of 0 or more is expected, not '5e'.\n",
                      "    MoveTime                 0.5\n"},
                     {"\n3\n", "    Time                4\n"}},
        SettingsCase{
            "BuiltinSettings", "printl %RunnerInterval\nprintl '100%% %%Rounds'", {"2000\n", "100%% %%Rounds\n"}, {}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// Control characters of an opening file and of a tourney name reach the
// console escaped: a terminal would act on them (set its title, clear the
// screen).
TEST(SettingsSession, OutsideControlCharactersAreShownEscaped) {
  Session session;
  // The board is copied in before Run, as the script leaves WinboardPath at its default.
  session.InstallBoard();
  // These names are plain, so an escape character in the output can only stem from the openings or
  // the tourney name.
  session.WriteFile("players.ini",
                    "PLAYER_FILE\nPLAYER\nName:\nAlpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
                    "PLAYER\nName:\nBeta\nProgramExe:\ndraw\nEND_PLAYER\n\n");
  session.WriteFile("openings.epd",
                    "\x1B]0;HACKED\x07\x1B[2J\n"
                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n");
  const std::string out = session.Run(
      "set ec off\nreadplayers players.ini\nset Type r\nset OpeningFile openings.epd\n"
      "set Name \"Cup\x1B[2J\"\naddallplayers\ncreaterrgames\nspool\nget to\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  // No raw escape byte may remain, while the searches below want the four visible characters \x1B
  // in its place; together they rule out that the text was merely dropped.
  EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
  EXPECT_NE(out.find("Opening file 'openings.epd', line 1: "), std::string::npos) << out;
  EXPECT_NE(out.find("\\x1B]0;HACKED\\x07\\x1B[2J"), std::string::npos) << out;
  EXPECT_NE(out.find("    Name                Cup\\x1B[2J\n"), std::string::npos) << out;
}

// Player names with control characters reach the console and the tables
// escaped wherever they are shown: created, added to games, listed, in the
// standings and in the start banner of a game.
TEST(SettingsSession, NamesWithControlCharactersAreShownEscapedEverywhere) {
  Session session;
  session.SetEnv("QUORVIX_TIME_SCALE", "0.01");
  // The literal is split after \x07 because a hex escape takes in every hex digit that follows,
  // and the A of Alpha is one: joined, it would be read as \x07A.
  session.WriteFile("players.ini",
                    "PLAYER_FILE\nPLAYER\nName:\n\x1B]0;T\x07"
                    "Alpha\nProgramExe:\nwin\nEND_PLAYER\n\n"
                    "PLAYER\nName:\nBeta\x1B[2J\nProgramExe:\ndraw\nEND_PLAYER\n\n");
  const std::string board = std::string(QUORVIX_TEST_DATA) + "/running/fake-board.sh";
  // The loop sleeps and asks NextGame again while it gives a number above 0, so table and quit are
  // reached only once it no longer does; otherwise they would follow run directly.
  const std::string out = session.Run(
      "set ec off\nset WinboardPath \"" + board +
      "\"\nset RunnerInterval 100\nset GameStartWait 0\nset GameEndWait 0\n"
      "readplayers players.ini\nset Type r\naddallplayers\ncreaterrgames\nspool -a\n"
      "showplayers\nshowgames\ntexttable\nrun\n"
      "$next = NextGame('-sta', 'spo') ;\nwhile $next > 0\nsleep 100\n$next = NextGame('-sta', 'spo') ;\nendwhile\n"
      "table\nquit\n");
  ASSERT_FALSE(session.TimedOut()) << out;
  EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
  EXPECT_EQ(out.find('\x07'), std::string::npos) << out;
  // The texts include the layout around the name, so each one pins down a certain message or
  // listing, and a failure prints the one that is missing. Alpha has its sequence at the start of
  // the name, Beta at the end.
  for (const char* shown : {"Player \\x1B]0;T\\x07Alpha created.\n", "Player Beta\\x1B[2J created.\n",
                            "Adding game    1 \\x1B]0;T\\x07Alpha -  2 Beta\\x1B[2J",
                            "    Name         : \\x1B]0;T\\x07Alpha\n", "1.\\x1B]0;T\\x07Alpha -   2.Beta\\x1B[2J",
                            "|\\x1B]0;T\\x07Alpha|", "Starting game no. 1\nWhite: \\x1B]0;T\\x07Alpha"})
    EXPECT_NE(out.find(shown), std::string::npos) << shown << "\n" << out;
  // ReadFile gives an empty string for a file that isn't there, and the two absence checks would
  // pass on it; the last search makes sure the table was written and holds the name.
  const std::string table = session.ReadFile("table.htm");
  EXPECT_EQ(table.find('\x1B'), std::string::npos) << table;
  EXPECT_EQ(table.find('\x07'), std::string::npos) << table;
  EXPECT_NE(table.find("\\x1B]0;T\\x07Alpha"), std::string::npos) << table;
}

// Three runs share one Session and so one directory: Run removes only its own .session files, and
// the settings file carries over. The first run creates it, the second changes it, the third reads
// it in a new process.
TEST(SettingsSession, FileIsWrittenAtFirstStartAndKeepsChanges) {
  Session session;
  session.Run("quit\n");
  ASSERT_TRUE(session.Exists("Quorvix.ini"));
  const std::string first = session.ReadFile("Quorvix.ini");
  // rfind from position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(first.rfind("#    Quorvix settings file.\n", 0), 0u);
  // The default board path is made from the program's directory, and is written though no board is
  // installed here.
  EXPECT_NE(first.find("     WinboardPath           " + session.Dir() + "/quorvix-board\n"), std::string::npos)
      << first;

  // Changes made after a cd still land in the program's directory.
  session.Run("set ri 750\nset sdf never\nalias sg ShowGames\ncd /\nquit\n");
  const std::string second = session.ReadFile("Quorvix.ini");
  EXPECT_NE(second.find("     RunnerInterval         750\n"), std::string::npos);
  EXPECT_NE(second.find("     alias sg ShowGames\n"), std::string::npos);

  // This process was told nothing of the changes, so what it lists comes from the file; never is
  // shown as NEVER.
  const std::string out = session.Run("get ge\nalias\nquit\n");
  EXPECT_NE(out.find("    RunnerInterval        750\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    SaveDebugFiles        NEVER\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    sg = ShowGames\n"), std::string::npos) << out;
  EXPECT_NE(session.ReadFile("Quorvix.log").find("--- END OF Quorvix.ini ---"), std::string::npos);
}

// A setting is written when it is typed, not only at Quit: a program killed
// right after keeps it.
TEST(SettingsSession, SettingsTypedSurviveAKill) {
  Session session;
  // Creates the settings file in advance, so the killed run changes an existing one.
  session.Run("quit\n");
  // exec: the shell that kills is the program's own child.
  session.WriteFile("kill.sh", "kill -9 $PPID\n");
  // There is no quit here: the kill ends the program, so no saving at Quit can account for the
  // values found below. printl alive comes after the kill and must not be reached.
  const std::string out =
      session.Run("set Concurrency 3\nset Launcher slurm\nalias sg ShowGames\nsys exec sh kill.sh\nprintl alive\n");
  EXPECT_EQ(out.find("\nalive"), std::string::npos) << out;
  const std::string file = session.ReadFile("Quorvix.ini");
  for (const char* line :
       {"     Concurrency            3\n", "     Launcher               slurm\n", "     alias sg ShowGames\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line << file;
}

}  // namespace
