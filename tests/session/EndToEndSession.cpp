// A whole tourney with real engines: the program spools a round robin of two
// CECP engines and one UCI engine, its Runner plays the games through the
// board program found next to it, and the standings, the game statuses and
// the tourney PGN file must agree with each other. It is typed at a
// terminal that stays open. Skipped when an engine or
// pgn-extract is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PtySession.h"

namespace {

// Engines and tools may live outside PATH (Debian puts them in /usr/games).
std::string FindProgram(const std::string& name) {
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::stringstream parts(path);
    for (std::string dir; std::getline(parts, dir, ':');)
      if (!dir.empty()) dirs.push_back(dir);
  }
  dirs.insert(dirs.end(), {"/usr/games", "/usr/local/games"});
  for (const auto& dir : dirs) {
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs a command through the shell and returns what it wrote on both channels.
std::string Capture(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return "popen failed";
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
  return output;
}

// Player 3 is the UCI engine, so it plays white in one game and black in another.
const char* const kPlayers =
    "PLAYER_FILE\n"
    "PLAYER\nName:\nFairymax\nWhiteOptions:\n\nBlackOptions:\n\nProgramExe:\nfairymax\nGroup:\ncecp\n"
    "InitString:\n\nDir:\n\nEND_PLAYER\n\n"
    "PLAYER\nName:\nPhalanx\nWhiteOptions:\n\nBlackOptions:\n\nProgramExe:\nphalanx\nGroup:\ncecp\n"
    "InitString:\n\nDir:\n\nEND_PLAYER\n\n"
    "PLAYER\nName:\nStockfish\nWhiteOptions:\n/fUCI\nBlackOptions:\n/sUCI\nProgramExe:\nstockfish\n"
    "Group:\nuci\nInitString:\n\nDir:\n\nEND_PLAYER\n\n";

// Ten seconds a side, sudden death: a game takes at most about twenty seconds.
// These lines are typed at a terminal; then no key is pressed while the
// Runner plays the games.
const char* const kSetup =
    "set ec off\n"
    "set RunnerInterval 100\n"
    "readplayers engines.plr\n"
    "set Name 'EndToEnd'\n"
    "set Type r\n"
    "set SubRounds 1\n"
    "set time 10\n"
    "set inc 0\n"
    "set mps 0\n"
    "set Ponder off\n"
    "addallplayers\n"
    "createrrgames\n"
    "spool -a\n"
    "run";

// Then every game is reported through the built-in functions (one call per
// statement: a call's argument runs on to the end of the expression).
const char* const kReport =
    "stop\n"
    "$g = NextGame ;\n"
    "while $g > 0\n"
    "$status = GameGetStatus($g) ;\n"
    "$result = GameGetResult($g) ;\n"
    "$white = GameGetWhite($g) ;\n"
    "$black = GameGetBlack($g) ;\n"
    "printl 'reported ' + $g + ' ' + $status + ' ' + $result + ' ' + $white + ' ' + $black\n"
    "$g = NextGame($g) ;\n"
    "endwhile\n"
    "texttable\n"
    "quit";

struct ReportedGame {
  std::string status;
  std::string result;
  std::string white;
  std::string black;
};

// Tourney player numbers follow the order of the player file.
const std::vector<std::string> kNames = {"", "Fairymax", "Phalanx", "Stockfish"};

std::string NameOf(const std::string& number) {
  const int n = std::atoi(number.c_str());
  return n > 0 && n < static_cast<int>(kNames.size()) ? kNames[n] : "player" + number;
}

std::map<int, ReportedGame> ReportedGames(const std::string& output) {
  std::map<int, ReportedGame> games;
  const std::regex line(R"(reported (\d+) (\S+) (\S+) (\d+) (\d+)\n)");
  for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
    games[std::stoi((*it)[1])] = {(*it)[2], (*it)[3], NameOf((*it)[4]), NameOf((*it)[5])};
  return games;
}

struct PgnGame {
  std::string white;
  std::string black;
  std::string result;
};

// The games of the tourney PGN file by their Number tag.
std::map<int, PgnGame> PgnGamesByNumber(const std::string& pgn, int& gamesWithoutNumber) {
  std::map<int, PgnGame> games;
  gamesWithoutNumber = 0;
  const std::regex tag(R"re(\[(\w+) "([^"]*)"\])re");
  std::stringstream lines(pgn);
  int number = -1;
  PgnGame game;
  auto finish = [&] {
    if (number > 0)
      games[number] = game;
    else if (!game.result.empty())
      ++gamesWithoutNumber;
    number = -1;
    game = PgnGame{};
  };
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (!std::regex_match(text, match, tag)) continue;
    if (match[1] == "Event") finish();
    if (match[1] == "Number") number = std::stoi(match[2]);
    if (match[1] == "White") game.white = match[2];
    if (match[1] == "Black") game.black = match[2];
    if (match[1] == "Result") game.result = match[2];
  }
  finish();
  return games;
}

std::string ResultTag(const std::string& result) {
  if (result == "WHITE_WIN") return "1-0";
  if (result == "BLACK_WIN") return "0-1";
  if (result == "DRAW") return "1/2-1/2";
  return "?" + result;
}

// How the Runner announces a collected result.
std::string Announcement(int number, const ReportedGame& game) {
  const std::string result = game.result == "WHITE_WIN"   ? "1 - 0"
                             : game.result == "BLACK_WIN" ? "0 - 1"
                             : game.result == "DRAW"      ? "1/2 - 1/2"
                                                          : "*";
  return "Game " + std::to_string(number) + ": " + game.white + " - " + game.black + " : " + result + "\n";
}

// The text table's points cell: whole points, ".5" or ".0", " / " and the games played.
std::string PointsCell(int quarters, int games) {
  return std::to_string(quarters / 4) + (quarters % 4 == 2 ? ".5" : ".0") + " / " + std::to_string(games) + "|";
}

std::string TableRow(const std::string& output, const std::string& name) {
  std::stringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("|" + name + " ") != std::string::npos || line.find("|" + name + "|") != std::string::npos)
      return line;
  return "";
}

TEST(EndToEndSession, RoundRobinOfRealEnginesIsPlayedCollectedAndTabled) {
  for (const char* program : {"fairymax", "phalanx", "stockfish", "pgn-extract"})
    if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
  const std::string pgnExtract = FindProgram("pgn-extract");

  PtySession session;
  session.InstallBoard();
  // The Runner's fixed pauses around each game shrink to less than a third
  // (three seconds still leave the board ample time to open its debug file
  // on a busy machine); the games themselves run at their real time control.
  session.SetEnv("QUORVIX_TIME_SCALE", "0.3");
  session.WriteFile("engines.plr", kPlayers);
  session.Start();
  session.TypeLines(kSetup);
  for (const char* announced : {"\nGame 1: ", "\nGame 2: ", "\nGame 3: "})
    ASSERT_TRUE(session.WaitForScreen(announced, 120)) << session.Screen();
  session.TypeLines(kReport);
  ASSERT_TRUE(session.WaitForExit(60)) << session.Screen();
  const std::string out = session.Screen();
  EXPECT_NE(out.find("Runner started."), std::string::npos) << out;
  EXPECT_EQ(out.find("result not found"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error running game"), std::string::npos) << out;

  // Every game is READY with a real chess result.
  const std::map<int, ReportedGame> reported = ReportedGames(out);
  ASSERT_EQ(reported.size(), 3u) << out;
  for (const auto& [number, game] : reported) {
    EXPECT_EQ(game.status, "READY") << "game " << number << "\n" << out;
    EXPECT_NE(ResultTag(game.result)[0], '?') << "game " << number << ": " << game.result << "\n" << out;
    EXPECT_NE(out.find(Announcement(number, game)), std::string::npos) << Announcement(number, game) << out;
  }

  // The tourney PGN file holds each game once, with the program's names and
  // numbers and the same result the tourney recorded.
  ASSERT_TRUE(session.Exists("default.pgn")) << out;
  const std::string pgn = session.ReadFile("default.pgn");
  int withoutNumber = 0;
  const std::map<int, PgnGame> pgnGames = PgnGamesByNumber(pgn, withoutNumber);
  EXPECT_EQ(withoutNumber, 0) << pgn;
  ASSERT_EQ(pgnGames.size(), reported.size()) << pgn;
  std::map<std::string, int> quarters;
  std::map<std::string, int> played;
  for (const auto& [number, game] : reported) {
    ASSERT_EQ(pgnGames.count(number), 1u) << "game " << number << " missing\n" << pgn;
    const PgnGame& written = pgnGames.at(number);
    EXPECT_EQ(written.white, game.white) << "game " << number;
    EXPECT_EQ(written.black, game.black) << "game " << number;
    EXPECT_EQ(written.result, ResultTag(game.result)) << "game " << number;
    quarters[game.white] += game.result == "WHITE_WIN" ? 4 : game.result == "DRAW" ? 2 : 0;
    quarters[game.black] += game.result == "BLACK_WIN" ? 4 : game.result == "DRAW" ? 2 : 0;
    ++played[game.white];
    ++played[game.black];
  }
  EXPECT_EQ(CountOccurrences(pgn, "[Event \"EndToEnd\"]\n"), 3u) << "the tourney name replaces the event:\n" << pgn;

  // The game files were moved into the tourney file, not left behind.
  for (const auto& [number, game] : reported)
    EXPECT_FALSE(session.Exists("g" + std::to_string(number) + ".PGN")) << "game " << number;

  // The standings agree with the results.
  for (const auto& [name, points] : quarters) {
    const std::string row = TableRow(out, name);
    ASSERT_FALSE(row.empty()) << name << "\n" << out;
    EXPECT_NE(row.find(PointsCell(points, played[name])), std::string::npos)
        << name << " should have " << PointsCell(points, played[name]) << "\n"
        << row;
  }
  EXPECT_TRUE(session.Exists("table.htm"));

  // pgn-extract replays every move and checks every result against the board.
  const std::string check = Capture("'" + pgnExtract + "' -r '" + session.Path("default.pgn") + "'");
  EXPECT_NE(check.find("3 games matched out of 3."), std::string::npos) << check;
  for (const char* fault : {"Line number", "Failed to make move", "Inconsistent result"})
    EXPECT_EQ(check.find(fault), std::string::npos) << check << "\n" << pgn;
}

// An engine tester's round robin: two levels of one UCI engine with their
// own options (one at time odds), two CECP engines with theirs, pondering on
// and the games starting from an opening file.
const char* const kTesterPlayers =
    "PLAYER_FILE\n"
    "PLAYER\nName:\nSF5\nWhiteOptions:\n/fUCI\nBlackOptions:\n/sUCI\nProgramExe:\nstockfish\nGroup:\nuci\n"
    "InitString:\n\nDir:\n\nEngineOptions:\nHash=16,Threads=1,Skill Level=5\nTime:\n1.5\nEND_PLAYER\n\n"
    "PLAYER\nName:\nSF10\nWhiteOptions:\n/fUCI\nBlackOptions:\n/sUCI\nProgramExe:\nstockfish\nGroup:\nuci\n"
    "InitString:\n\nDir:\n\nEngineOptions:\nHash=16,Threads=1,Skill Level=10\nEND_PLAYER\n\n"
    "PLAYER\nName:\nFairymax\nWhiteOptions:\n\nBlackOptions:\n\nProgramExe:\nfairymax\nGroup:\ncecp\n"
    "InitString:\n\nDir:\n\nEngineOptions:\nHash=8,Multi-PV Margin=0,Bogus=1\nEND_PLAYER\n\n"
    "PLAYER\nName:\nPhalanx\nWhiteOptions:\n\nBlackOptions:\n\nProgramExe:\nphalanx\nGroup:\ncecp\n"
    "InitString:\n\nDir:\n\nEngineOptions:\nRandomizer (0-50)=5\nInc:\n0.2\nEND_PLAYER\n\n";

const char* const kTesterSetup =
    "set ec off\n"
    "set RunnerInterval 100\n"
    "set SaveDebugFiles always\n"
    "readplayers engines.plr\n"
    "set Name 'Testers'\n"
    "set Type r\n"
    "set SubRounds 1\n"
    "set time 2\n"
    "set inc 0.05\n"
    "set mps 0\n"
    "set Ponder on\n"
    "set OpeningFile openings.epd\n"
    "set AdjudicateMaxMoves 30\n"
    "addallplayers\n"
    "createrrgames\n"
    "spool -a\n"
    "run";

TEST(EndToEndSession, EngineTestersRoundRobinWithOptionsTimeOddsPonderAndOpenings) {
  for (const char* program : {"fairymax", "phalanx", "stockfish", "pgn-extract"})
    if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
  const std::string pgnExtract = FindProgram("pgn-extract");

  PtySession session;
  session.InstallBoard();
  session.SetEnv("QUORVIX_TIME_SCALE", "0.3");
  session.WriteFile("engines.plr", kTesterPlayers);
  session.WriteFile("openings.epd",
                    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\n"
                    "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2\n");
  session.Start();
  session.TypeLines(kTesterSetup);
  for (int game = 1; game <= 6; ++game)
    ASSERT_TRUE(session.WaitForScreen("\nGame " + std::to_string(game) + ": ", 120)) << session.Screen();
  session.TypeLines("stop\nquit");
  ASSERT_TRUE(session.WaitForExit(60)) << session.Screen();
  const std::string out = session.Screen();
  EXPECT_EQ(out.find("result not found"), std::string::npos) << out;
  EXPECT_EQ(out.find("Engine failure"), std::string::npos) << out;
  // The option Fairymax does not know is told in the banner of each of its games.
  EXPECT_EQ(CountOccurrences(out, " (Fairy-Max 5.0b): unknown option Bogus=1: the engine does not list it\n"), 3u)
      << out;

  ASSERT_TRUE(session.Exists("default.pgn")) << out;
  const std::string pgn = session.ReadFile("default.pgn");
  EXPECT_EQ(CountOccurrences(pgn, "[Event \"Testers\"]\n"), 6u) << pgn;
  // Time odds: SF5's games name both sides' controls, the others one.
  EXPECT_EQ(CountOccurrences(pgn, "TimeControl \"1.5+0.05\"]"), 3u) << pgn;
  EXPECT_EQ(CountOccurrences(pgn, "TimeControl \"2+0.2\"]"), 3u) << pgn;
  EXPECT_GE(CountOccurrences(pgn, "[TimeControl \"2+0.05\"]"), 1u) << pgn;
  // Engine moves carry score, depth and time; the opening's are the FEN.
  const std::regex evaluation(R"(\{[+-](\d+\.\d\d|M\d+)/\d+ \d+\.\d\ds\})");
  EXPECT_GE(std::distance(std::sregex_iterator(pgn.begin(), pgn.end(), evaluation), std::sregex_iterator()), 60) << pgn;
  EXPECT_EQ(CountOccurrences(pgn, "[SetUp \"1\"]"), 6u);

  // What each engine was told, from the kept debug files.
  std::string debug;
  for (int game = 1; game <= 6; ++game) debug += session.ReadFile("g" + std::to_string(game) + ".debug");
  for (const char* told :
       {"setoption name Skill Level value 5\n", "setoption name Skill Level value 10\n",
        "setoption name Hash value 16\n", "setoption name Ponder value true\n", ": go ponder ", ": memory 8\n",
        ": option Multi-PV Margin=0\n", ": option Randomizer (0-50)=5\n", ": hard\n", "unknown option Bogus=1"})
    EXPECT_NE(debug.find(told), std::string::npos) << told;

  // pgn-extract replays every game from its FEN and takes the comments.
  const std::string check = Capture("'" + pgnExtract + "' -r '" + session.Path("default.pgn") + "'");
  EXPECT_NE(check.find("6 games matched out of 6."), std::string::npos) << check;
  for (const char* fault : {"Line number", "Failed to make move", "Inconsistent result", "rror"})
    EXPECT_EQ(check.find(fault), std::string::npos) << check << "\n" << pgn;
}

// Openings chosen finer, the final positions in an EPD file and the search
// figures in the move comments, with a UCI and a CECP engine.
TEST(EndToEndSession, OpeningStartRepeatNoswapEpdOutAndPgnExtras) {
  for (const char* program : {"fairymax", "stockfish", "pgn-extract"})
    if (FindProgram(program).empty()) GTEST_SKIP() << program << " is not installed";
  const std::string pgnExtract = FindProgram("pgn-extract");
  const std::vector<std::string> openings = {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
                                             "rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2",
                                             "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
                                             "rnbqkbnr/pppppp1p/6p1/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2"};

  PtySession session;
  session.InstallBoard();
  session.SetEnv("QUORVIX_TIME_SCALE", "0.3");
  session.WriteFile(
      "engines.plr",
      "PLAYER_FILE\n"
      "PLAYER\nName:\nStockfish\nWhiteOptions:\n/fUCI\nBlackOptions:\n/sUCI\nProgramExe:\nstockfish\n"
      "Group:\nuci\nInitString:\n\nDir:\n\nEngineOptions:\nHash=16,Threads=1,Skill Level=3\nEND_PLAYER\n\n"
      "PLAYER\nName:\nFairymax\nWhiteOptions:\n\nBlackOptions:\n\nProgramExe:\nfairymax\nGroup:\ncecp\n"
      "InitString:\n\nDir:\n\nEND_PLAYER\n\n");
  session.WriteFile("openings.epd", openings[0] + "\n" + openings[1] + "\n" + openings[2] + "\n" + openings[3] + "\n");
  session.Start();
  session.TypeLines(
      "set ec off\nset RunnerInterval 100\nreadplayers engines.plr\nset Name 'Extras'\nset Type r\n"
      "set SubRounds 4\nset time 2\nset inc 0.05\nset mps 0\nset OpeningFile openings.epd\n"
      "set OpeningStart 2\nset OpeningRepeat 2\nset OpeningColours noswap\nset EpdOut final.epd\n"
      "set PgnExtras on\nset AdjudicateMaxMoves 25\naddallplayers\ncreaterrgames\nspool -a\nrun");
  for (int game = 1; game <= 4; ++game)
    ASSERT_TRUE(session.WaitForScreen("\nGame " + std::to_string(game) + ": ", 120)) << session.Screen();
  session.TypeLines("stop\nquit");
  ASSERT_TRUE(session.WaitForExit(60)) << session.Screen();
  const std::string pgn = session.ReadFile("default.pgn");
  EXPECT_EQ(CountOccurrences(pgn, "[Event \"Extras\"]\n"), 4u) << session.Screen();

  // Each engine plays its two white games from one opening, the second and
  // third of the file: from OpeningStart on, the same colours sharing one.
  std::map<std::string, std::vector<std::string>> whiteFens;
  const std::regex tags(R"re(\[White "([^"]*)"\][\s\S]*?\[FEN "([^"]*)"\])re");
  for (auto it = std::sregex_iterator(pgn.begin(), pgn.end(), tags); it != std::sregex_iterator(); ++it)
    whiteFens[(*it)[1]].push_back((*it)[2]);
  ASSERT_EQ(whiteFens.size(), 2u) << pgn;
  std::vector<std::string> used;
  for (const auto& [white, fens] : whiteFens) {
    ASSERT_EQ(fens.size(), 2u) << white;
    EXPECT_EQ(fens[0], fens[1]) << white;
    used.push_back(fens[0]);
  }
  std::sort(used.begin(), used.end());
  std::vector<std::string> expected = {openings[1], openings[2]};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(used, expected);

  // Stockfish gives nodes, nps and selective depth; Fairymax its nodes.
  const std::regex uciExtras(R"(\{[+-]?(\d+\.\d\d|M\d+)/\d+ \d+\.\d\ds, n=\d+, nps=\d+, s=\d+\})");
  const std::regex cecpExtras(R"(\{[+-]?(\d+\.\d\d|M\d+)/\d+ \d+\.\d\ds, n=\d+, nps=\d+\})");
  EXPECT_GE(std::distance(std::sregex_iterator(pgn.begin(), pgn.end(), uciExtras), std::sregex_iterator()), 10) << pgn;
  EXPECT_GE(std::distance(std::sregex_iterator(pgn.begin(), pgn.end(), cecpExtras), std::sregex_iterator()), 10) << pgn;

  // One EPD line a game: the final positions pgn-extract finds, in the
  // order the games were collected.
  const std::string check = Capture("'" + pgnExtract + "' -F '" + session.Path("default.pgn") + "'");
  EXPECT_NE(check.find("4 games matched out of 4."), std::string::npos) << check;
  std::vector<std::string> finals;
  const std::regex finalFen(R"(\{ "(\S+ \S+ \S+) \S+ \d+ \d+" \})");
  for (auto it = std::sregex_iterator(check.begin(), check.end(), finalFen); it != std::sregex_iterator(); ++it)
    finals.push_back((*it)[1]);
  std::vector<std::string> epd;
  std::stringstream lines(session.ReadFile("final.epd"));
  const std::regex epdLine(R"((\S+ [wb] \S+) \S+ hmvc \d+; fmvn \d+;)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(line, match, epdLine)) << line;
    epd.push_back(match[1]);
  }
  std::sort(finals.begin(), finals.end());
  std::sort(epd.begin(), epd.end());
  EXPECT_EQ(epd, finals) << check;
}

}  // namespace
