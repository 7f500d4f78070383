// Openings, adjudication and a fine time control through the whole path:
// settings typed at the prompt, the spooled command lines, the board's game
// files and the tourney PGN file, played by the Runner with the test engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "Session.h"

namespace {

// Plays six games between two setups of the test engine from a file of openings, then judges them
// by the tags in default.pgn rather than by the screen alone. The player and opening files must be
// written before the script runs, since it reads them by name. The script waits for its own games
// to end, after which the tags are read back into Played records and grouped by FEN. Where
// pgn-extract is installed, it replays the moves as a second opinion.
std::string PlayerRecord(const std::string& name, const std::string& init, const std::string& white,
                         const std::string& black) {
  return "PLAYER\nName:\n" + name + "\nWhiteOptions:\n" + white + "\nBlackOptions:\n" + black + "\nProgramExe:\n" +
         QUORVIX_TEST_ENGINE + "\nGroup:\ntest\nInitString:\n" + init + "\nDir:\n\nEND_PLAYER\n\n";
}

// The second line has only "x" after the board field, so it is skipped and three openings remain.
// With SubRounds 6 that gives each opening two games, one for each colour.
const char* const kOpenings =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n"
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x\n"
    "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1\n"
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n";

// NextGame returns a positive number while a spooled game is left and -1 when there is none. The
// loop also ends after 120 turns, so a game that hangs leads to failed checks instead of an
// endless script. "get games" is there for its OpeningFile line, which the test looks for.
const char* const kScript =
    "set ec off\n"
    "set RunnerInterval 100\n"
    "readplayers engines.plr\n"
    "set Name 'Openings'\n"
    "set Type r\n"
    "set SubRounds 6\n"
    "set time 2\n"
    "set inc 0.05\n"
    "set mps 0\n"
    "set OpeningFile openings.epd\n"
    "set AdjudicateMaxMoves 12\n"
    "get games\n"
    "addallplayers\n"
    "createrrgames\n"
    "spool -a\n"
    "showgames -all\n"
    "run\n"
    "$waited = 0 ;\n"
    "$p = NextGame('-sta', 'spo') ;\n"
    "while $p > 0 && $waited < 120\n"
    "sleep 500\n"
    "$waited += 1 ;\n"
    "$p = NextGame('-sta', 'spo') ;\n"
    "endwhile\n"
    "stop\n"
    "quit\n";

// A tag that the game lacks leaves its field empty, which is how a missing FEN is noticed.
struct Played {
  std::string white, black, fen, termination, timeControl;
};

// An Event tag opens a new record and the tags after it fill that record, so Event has to come
// first in each game; tags before the first one are dropped. The pattern must match the whole
// line, which keeps move text out: [White "Cecp"] gives White and Cecp, but "1. e4 e5" gives
// nothing.
std::vector<Played> GamesOf(const std::string& pgn) {
  std::vector<Played> games;
  const std::regex tag(R"re(\[(\w+) "([^"]*)"\])re");
  std::stringstream lines(pgn);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (!std::regex_match(text, match, tag)) continue;
    if (match[1] == "Event") games.emplace_back();
    if (games.empty()) continue;
    Played& game = games.back();
    if (match[1] == "White") game.white = match[2];
    if (match[1] == "Black") game.black = match[2];
    if (match[1] == "FEN") game.fen = match[2];
    if (match[1] == "Termination") game.termination = match[2];
    if (match[1] == "TimeControl") game.timeControl = match[2];
  }
  return games;
}

// Returns the first path that can be executed, or an empty string, on which the caller leaves out
// the outside check.
std::string PgnExtract() {
  for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract", "/usr/local/bin/pgn-extract"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

TEST(OpeningsSession, ThreePositionsGiveSixGamesEachPositionOncePerColourAdjudicatedAtTheMoveLimit) {
  Session session;
  session.InstallBoard();
  session.SetEnv("QUORVIX_TIME_SCALE", "0.1");
  session.WriteFile("engines.plr", "PLAYER_FILE\n" + PlayerRecord("Cecp", "cecp 3", "", "") +
                                       PlayerRecord("Uci", "uci 4", "/fUCI", "/sUCI"));
  session.WriteFile("openings.epd", kOpenings);
  const std::string out = session.Run(kScript, {}, 180);
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out,
              {"Opening file 'openings.epd', line 2: not a FEN position (", "; skipped.\n",
               "Opening file 'openings.epd': 3 openings.\n", "    OpeningFile              openings.epd\n",
               "Game 6 spooled.\n"},
              {"result not found", "Error running game"});
  EXPECT_EQ(CountOccurrences(out, "line 2:"), 1u) << "a broken line is reported once";

  const std::vector<Played> games = GamesOf(session.ReadFile("default.pgn"));
  ASSERT_EQ(games.size(), 6u) << out;
  // The map points into games, so that vector must not grow or be reordered while the map is in
  // use.
  std::map<std::string, std::vector<const Played*>> byOpening;
  for (const Played& game : games) {
    byOpening[game.fen].push_back(&game);
    EXPECT_EQ(game.termination, "adjudication");
    // The fraction has to survive the whole way from "set inc 0.05" to the tag; an increment cut
    // to whole seconds would not match.
    EXPECT_EQ(game.timeControl, "2+0.05");
  }
  ASSERT_EQ(byOpening.size(), 3u);
  for (const auto& [fen, pair] : byOpening) {
    EXPECT_FALSE(fen.empty());
    ASSERT_EQ(pair.size(), 2u) << fen;
    // If Cecp has white in the first game of an opening, it must have black in the second. Two
    // games with the same colours would compare Cecp with Uci and fail.
    EXPECT_EQ(pair[0]->white, pair[1]->black) << "once per colour: " << fen;
  }

  if (const std::string pgnExtract = PgnExtract(); !pgnExtract.empty()) {
    // The standard error stream is joined in because pgn-extract reports its count and faults
    // there. If popen fails, the loop is skipped and check stays empty, so the search for the
    // count fails.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("'" + pgnExtract + "' -r '" + session.Path("default.pgn") + "' 2>&1").c_str(), "r"), pclose);
    std::string check;
    char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) check.append(buffer, n);
    EXPECT_NE(check.find("6 games matched out of 6."), std::string::npos) << check;
    for (const char* fault : {"Line number", "Failed to make move", "Inconsistent result"})
      EXPECT_EQ(check.find(fault), std::string::npos) << check;
  }
}

}  // namespace
