/*
 * Turns whole command strings into BoardOptions and checks the fields. ParseLine cuts a string
 * into words with ShellWords::Split and hands them to CommandLine::Parse, so a splitting mistake
 * shows up as a wrong option too. The last test takes the splitter alone, then the round trip
 * through ShellWords::Join.
 */
#include <gtest/gtest.h>

#include "board/CommandLine.h"
#include "board/ShellWords.h"

namespace board {
namespace {

BoardOptions ParseLine(const std::string& line) { return CommandLine::Parse(ShellWords::Split(line)); }

TEST(CommandLine, ReadsTheComposersLine) {
  // As /bin/sh hands it over: quotes removed, values with blanks kept whole.
  const BoardOptions o = ParseLine(
      "/xponder /cp /mg 1 /sgf=games/g12.PGN /tc 5 /inc 0 /mps 0 /clock /thinking /xlegal /fd=/e/a "
      "/fcp=a.exe /sd=\"/e b\" /scp='b.exe -x'  /debug /xexit /xpopup /autoflag ");
  EXPECT_FALSE(o.viewOnly);
  EXPECT_FALSE(o.ponder);
  EXPECT_TRUE(o.showThinking);
  EXPECT_TRUE(o.autoflag);
  EXPECT_EQ(o.pgnPath, "games/g12.PGN");
  EXPECT_EQ(o.timeControl, "5");
  EXPECT_EQ(o.increment, "0");
  EXPECT_EQ(o.movesPerSession, "0");
  EXPECT_EQ(o.first.directory, "/e/a");
  EXPECT_EQ(o.first.command, "a.exe");
  EXPECT_EQ(o.second.directory, "/e b");
  EXPECT_EQ(o.second.command, "b.exe -x");
  EXPECT_FALSE(o.first.uci);
  EXPECT_TRUE(o.files.empty());
  // Known but irrelevant options are noted, never fatal.
  EXPECT_EQ(o.ignored, (std::vector<std::string>{"/mg 1", "/clock", "/xlegal", "/debug", "/xexit", "/xpopup"}));
}

TEST(CommandLine, AcceptsDashFormsEqualsFormsCaseAndUnknownOptions) {
  const BoardOptions o = ParseLine("-TC=0:10 -inc 2 -fcp 'fairymax -x' -fUCI /SUCI /ponder /weird=1 /odd x.pgn");
  EXPECT_EQ(o.timeControl, "0:10");
  EXPECT_EQ(o.increment, "2");
  EXPECT_EQ(o.first.command, "fairymax -x");
  EXPECT_TRUE(o.first.uci);
  EXPECT_TRUE(o.second.uci);
  EXPECT_TRUE(o.ponder);
  // An unknown option takes no value from the next word: /odd leaves x.pgn to be a file. The known
  // /mg in the test above is noted together with its 1.
  EXPECT_EQ(o.ignored, (std::vector<std::string>{"/weird=1", "/odd"}));
  EXPECT_EQ(o.files, std::vector<std::string>{"x.pgn"});
}

TEST(CommandLine, ViewModeTakesFilesIncludingAbsolutePaths) {
  const BoardOptions o = ParseLine("/ncp /td 0 /home/me/games.pgn");
  EXPECT_TRUE(o.viewOnly);
  // The path begins with a slash as options do, yet must count as a file, while the 0 after /td
  // must not.
  EXPECT_EQ(o.files, std::vector<std::string>{"/home/me/games.pgn"});
}

TEST(ShellWords, SplitsLikeTheShell) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"prog -hash 32", {"prog", "-hash", "32"}},
      {"  'a b'  \"c d\" e\\ f ", {"a b", "c d", "e f"}},
      {"x=\"q\\\"uote\" ''", {"x=q\"uote", ""}},
      {"", {}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(ShellWords::Split(text), words) << text;
  const std::vector<std::string> awkward = {"a b", "it's", "plain", ""};
  // Only the round trip is checked, so Join may quote as it likes. Joined by bare blanks, "a b"
  // would become two words and the empty word would vanish.
  EXPECT_EQ(ShellWords::Split(ShellWords::Join(awkward)), awkward);
}

}  // namespace
}  // namespace board
