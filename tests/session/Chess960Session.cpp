// Chess960 through the whole path: the Variant setting typed at the prompt,
// start positions chosen for each pair without an opening file, Stockfish
// playing it at a tiny time control, and an engine that does not announce
// Chess960 refused with the reason in the tourney PGN file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "Session.h"

namespace {

// Returns the first executable match in the order listed, or an empty string, which the test takes
// as not installed and skips.
std::string Installed(const std::string& program) {
  for (const std::string dir : {"/usr/games/", "/usr/bin/", "/usr/local/bin/"})
    if (access((dir + program).c_str(), X_OK) == 0) return dir + program;
  return "";
}

// Builds one PLAYER record, each label on its own line with its value on the next, so an empty
// value leaves a blank line. A UCI engine is flagged in both option fields, /fUCI under
// WhiteOptions and /sUCI under BlackOptions.
std::string Player(const std::string& name, const std::string& exe, const std::string& init, bool uci) {
  return "PLAYER\nName:\n" + name + "\nWhiteOptions:\n" + (uci ? "/fUCI" : "") + "\nBlackOptions:\n" +
         (uci ? "/sUCI" : "") + "\nProgramExe:\n" + exe + "\nGroup:\ntest\nInitString:\n" + init +
         "\nDir:\n\nEND_PLAYER\n\n";
}

// The polling loop ends when NextGame no longer returns a positive number, or after 240 sleeps, so
// that stop and quit are still reached if a game stays spooled.
const char* const kScript =
    "set ec off\n"
    "set RunnerInterval 100\n"
    "readplayers engines.plr\n"
    "set Name 'Frc'\n"
    "set Type r\n"
    "set SubRounds 2\n"
    "set time 1\n"
    "set inc 0.05\n"
    "set mps 0\n"
    "set Variant fischerandom\n"
    "set AdjudicateMaxMoves 25\n"
    "get Variant\n"
    "addallplayers\n"
    "createrrgames\n"
    "spool -a\n"
    "run\n"
    "$waited = 0 ;\n"
    "$p = NextGame('-sta', 'spo') ;\n"
    "while $p > 0 && $waited < 240\n"
    "sleep 500\n"
    "$waited += 1 ;\n"
    "$p = NextGame('-sta', 'spo') ;\n"
    "endwhile\n"
    "stop\n"
    "quit\n";

struct Played {
  std::string white, black, result, variant, fen, text;
};

// An Event tag starts a new game, so it must come before the game's other tags; lines ahead of the
// first one are dropped. A tag the PGN lacks leaves its field empty.
std::vector<Played> GamesOf(const std::string& pgn) {
  std::vector<Played> games;
  // The raw string needs its own delimiter because the pattern contains )" itself, which would end
  // a plain one.
  const std::regex tag(R"re(\[(\w+) "([^"]*)"\])re");
  std::stringstream lines(pgn);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    const bool isTag = std::regex_match(text, match, tag);
    if (isTag && match[1] == "Event") games.emplace_back();
    if (games.empty()) continue;
    Played& game = games.back();
    if (!isTag) {
      // Joining with a space lets a search find a phrase that the PGN wraps over two lines.
      game.text += text + " ";
      continue;
    }
    if (match[1] == "White") game.white = match[2];
    if (match[1] == "Black") game.black = match[2];
    if (match[1] == "Result") game.result = match[2];
    if (match[1] == "Variant") game.variant = match[2];
    if (match[1] == "FEN") game.fen = match[2];
  }
  return games;
}

TEST(Chess960Session, StockfishPlaysPairsFromShuffledStartsAndFairymaxIsRefused) {
  if (Installed("stockfish").empty() || Installed("fairymax").empty())
    GTEST_SKIP() << "stockfish or fairymax is not installed";
  Session session;
  session.InstallBoard();
  session.SetEnv("QUORVIX_TIME_SCALE", "0.1");
  session.WriteFile("engines.plr", "PLAYER_FILE\n" + Player("Stockfish", "stockfish", "", true) +
                                       Player("Random960", QUORVIX_TEST_ENGINE, "cecp960 5", false) +
                                       Player("Fairymax", "fairymax", "", false));
  const std::string out = session.Run(kScript, {}, 300);
  ASSERT_FALSE(session.TimedOut()) << out;
  ExpectTexts(out, {"Variant", "fischerandom", "Game 6 spooled.\n"}, {"result not found", "Error running game"});

  const std::vector<Played> games = GamesOf(session.ReadFile("default.pgn"));
  // Three players make three pairs, and SubRounds 2 gives each pair two games: 3 x 2 = 6.
  ASSERT_EQ(games.size(), 6u) << out;
  std::map<std::string, std::vector<const Played*>> byStart;
  for (const Played& game : games) {
    EXPECT_EQ(game.variant, "Chess960");
    // A start position: pieces on the back ranks behind full pawn rows.
    EXPECT_TRUE(std::regex_match(game.fen, std::regex("[a-z]{8}/p{8}/8/8/8/8/P{8}/[A-Z]{8} w KQkq - 0 1"))) << game.fen;
    // The stored pointers stay valid because games is const and outlives the map.
    byStart[game.fen].push_back(&game);
    const bool refused = game.white == "Fairymax" || game.black == "Fairymax";
    if (refused) {
      const std::string reason = std::string(game.white == "Fairymax" ? "White" : "Black") +
                                 "'s engine does not play Chess960 (its variants feature lacks fischerandom)";
      EXPECT_NE(game.text.find(reason), std::string::npos) << game.text;
      // The side Fairymax holds loses: 0-1 when it has White, 1-0 when it has Black.
      EXPECT_EQ(game.result, game.white == "Fairymax" ? "0-1" : "1-0") << game.text;
    } else {
      // The refusal reason contains the word "engine", so its absence tells a played game from a
      // refused one.
      EXPECT_EQ(game.text.find("engine"), std::string::npos) << "played to its end: " << game.text;
      // Without its first letter the word matches both "Illegal" and "illegal".
      EXPECT_EQ(game.text.find("llegal"), std::string::npos) << game.text;
    }
  }
  ASSERT_EQ(byStart.size(), 3u) << "each pair its own start position";
  for (const auto& [fen, pair] : byStart) {
    ASSERT_EQ(pair.size(), 2u) << fen;
    EXPECT_EQ(pair[0]->white, pair[1]->black) << "both colours from one start: " << fen;
  }
}

}  // namespace
