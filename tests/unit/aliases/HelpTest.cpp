/*
 * Checks the console help: which page a typed word brings up, how pages and the topic list are
 * laid out, and that a registered hook answers before the built-in topics. Output is obtained by
 * running ShowHelp with standard output captured, while the layout checks also read the topic
 * records directly. The hook outlives a single call, so the test that installs it has to take it
 * out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Help.h"
#include "console/HelpTopic.h"

using namespace console;

namespace {

// Google Test allows one capture of standard output at a time, so callers must not have one open.
// The flush moves text still in the stdio buffer into the capture before it is read.
std::string HelpFor(const std::string& topic) {
  testing::internal::CaptureStdout();
  ShowHelp(topic);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// Without a newline, find gives npos and substr returns the whole text, so one-line syntaxes work
// too.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

}  // namespace

TEST(Help, TopicSelection) {
  const std::string list = HelpTopicList();
  struct Case {
    const char* topic;
    const char* syntax;  // nullptr: the topic list
  };
  // Pins words one by one, since no plain prefix rule covers them. Case is ignored, and Spoolall
  // still finds Spool, but rempx finds nothing. sp and q are not enough, though remp is.
  const std::vector<Case> cases{
      {"", nullptr},
      {"xyz", nullptr},
      {"sp", nullptr},
      {"spool", "Spool [<item> [<number>]]"},
      {"Spoolall", "Spool [<item> [<number>]]"},
      {"remp", "RemovePlayer (remp) <player>"},
      {"rempx", nullptr},
      {"RemovePlayer", nullptr},
      {"removep", "RemovePlayer (remp) <player>"},
      {"DeletePlayer", nullptr},
      {"RemoveGame", nullptr},
      {"readplayers", "ReadPlayers (readp) <player-file_path>"},
      {"createg", "CreateGauntletGames (createg)"},
      {"CreateRRGames", "CreateRRGames (createrr)"},
      {"q", nullptr},
      {"QUIT", "Quit (q)"},
      {"unalias", "Unalias <alias_name>"},
      {"ali", "Alias <alias_name> <alias_value>"},
      {"sprt", "Sprt: Set SprtTest on, SprtElo0, SprtElo1, SprtAlpha, SprtBeta"},
      {"openings", "Set OpeningFile <file>    Set OpeningPlies <n>"},
      {"adjudication", "Set AdjudicateDrawMove <m>   Set AdjudicateDrawCount <n>"},
      {"timecontrol", "Set time <seconds>   Set inc <seconds>   Set mps <moves>"},
      {"progress", "Progress (prog)"},
  };
  for (const Case& c : cases) {
    const std::string shown = HelpFor(c.topic);
    // The fallback must equal the whole list, while a page is recognised by its first line alone.
    if (c.syntax == nullptr)
      EXPECT_EQ(shown, list) << c.topic;
    else
      EXPECT_EQ(FirstLine(shown), c.syntax) << c.topic;
  }
}

TEST(Help, PagesAreUnderlinedAndComplete) {
  const std::vector<HelpTopic>& topics = HelpTopics();
  // Changes with every topic added or removed.
  ASSERT_EQ(topics.size(), 53u);
  for (const HelpTopic& topic : topics) {
    const std::string page = topic.Page();
    const std::string first = FirstLine(topic.syntax);
    const std::string dashes = std::string(first.size(), '-') + "\n";
    // The underline is as long as the first syntax line but follows the last one. For "Quit (q)",
    // eight dashes must start at position 9; a ninth dash would move the match to 10.
    EXPECT_EQ(page.find(dashes), topic.syntax.size() + 1) << first;
    EXPECT_GT(topic.text.size(), 20u) << first;
    EXPECT_EQ(topic.text.back(), '\n') << first;
  }
  EXPECT_EQ(HelpFor("pair").substr(0, 92),
            "Pair [<bracket>] [<player1> <player2>] [-size <size>] [-time <seconds>]\n"
            "     [-down/-up]\n---");
  // Quit's page begins with its old three lines; wait and stop come after.
  EXPECT_EQ(HelpFor("qui").substr(0, 92),
            "Quit (q)\n--------\nDo you really need help for this?\nQuit (q) [wait | stop]\nEnds the program.");
}

// The lines of the manual that are quoted word for word.
TEST(Help, PagesHoldTheirFixedLines) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"ReadPlayers", "\nThis command must not be used with winboard.ini!\n"},
      {"WritePlayers", "\nThis command must not be used with winboard.ini!\n"},
      {"Reset", "\nClears the whole tourney, and sets the variable-values to defaults.\n"},
      {"CreateG", "\nLike CreateRRGames, but creates games for a Gauntlet-type tourney.\n"},
  };
  // The newlines at both ends make each text match as a complete line.
  for (const auto& [topic, line] : cases) EXPECT_NE(HelpFor(topic).find(line), std::string::npos) << topic;
}

TEST(Help, TopicList) {
  const std::string list = HelpTopicList();
  // Cutting at CreatePlayer also checks that it opens the second row.
  EXPECT_EQ(list.substr(0, list.find("CreatePlayer")),
            "Available help topics:\n\n"
            "AddAllPlayers     AddPlayer      AddGroup          RemovePlayer\n");
  EXPECT_NE(list.find("\nCreateGGames      Quit           Help              CreateBrackets\n"), std::string::npos);
  EXPECT_NE(list.find("\nAlias             Unalias        Sprt              Openings\nAdjudication      TimeControl    "
                      "SwissSystem       Progress\n"),
            std::string::npos)
      << list;
}

TEST(Help, UserFunctionHelpComesFirst) {
  SetFunctionHelpHook([](const std::string& topic) {
    if (topic != "spool") return false;
    std::printf("# my function\n");
    return true;
  });
  // Equality shows that a hook returning true suppresses the built-in page.
  EXPECT_EQ(HelpFor("spool"), "# my function\n");
  // Here the hook returns false, so the built-in page appears.
  EXPECT_EQ(FirstLine(HelpFor("set")), "Set <variable> <value>");
  // Otherwise later lookups of spool in this process would still reach the hook.
  SetFunctionHelpHook(nullptr);
}
