/*
 * Turns a tourney into TRF text and back. Writing finds the last round that has a game and then
 * builds one fixed-column line per player with a ten-column block for each round. Reading works in
 * two stages: the text is parsed into plain records and the two players' blocks of a game are
 * matched into one planned game, and only when all of that has succeeded is the tourney emptied
 * and refilled. The writer lays out its columns in a format string while the reader takes them
 * from constants, so the two have to be changed together.
 */
#include "tourney/TrfFile.h"

#include "platform/Files.h"
#include "platform/Output.h"
#include "text/ControlCharacters.h"
#include "tourney/FileRecord.h"
#include "tourney/PlayerList.h"
#include "tourney/Tourney.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

using namespace platform;

namespace tourney {

namespace {

// Columns of a 001 line, counted from 0.
constexpr size_t kNumberColumn = 4;  // 4 wide
constexpr size_t kNameColumn = 14;   // 33 wide
constexpr size_t kNameWidth = 33;
constexpr size_t kRatingColumn = 48;  // 4 wide
constexpr size_t kPointsColumn = 80;  // 4 wide
constexpr size_t kRankColumn = 85;    // 4 wide
// Points at the opponent's number, not at the start of a written block. The writer's head fills
// columns 0 to 88 and each block opens with two blanks, so the number of round 1 lands on 91 and
// that of round 2 on 101.
constexpr size_t kFirstRoundColumn = 91;
constexpr size_t kRoundWidth = 10;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Without this, text of blanks alone would reach substr with npos, which throws.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// substr throws when it starts beyond the end, and lines are often short because the writer drops
// trailing blanks. A field that starts past the end is therefore empty, and one that is cut off
// gives what is there.
std::string Columns(const std::string& line, size_t from, size_t width) {
  return from < line.size() ? line.substr(from, width) : std::string();
}

// The most rounds a tourney takes, as Set takes them.
constexpr int32_t kMostRounds = 999999999;

enum class Reading { Number, NotANumber, TooLong };

// A whole number in the columns; blank columns are 0. A digit right after
// the columns makes the number longer than they hold, and a number beyond
// int32_t is too long as well: neither is cut to something else.
Reading NumberIn(const std::string& line, size_t from, size_t width, int32_t& value) {
  // Only blanks are trimmed and only digits pass, so a sign or a tab is NotANumber and a negative
  // value can't come out.
  const std::string text = Trim(Columns(line, from, width));
  value = 0;
  if (text.empty()) return Reading::Number;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return Reading::NotANumber;
  // With four columns, "12345" leaves 1234 in the columns and a 5 behind them, so it is TooLong
  // rather than 1234. XXR passes the line's length as the width, which switches this test off and
  // leaves the limit to from_chars.
  if (from + width < line.size() && line[from + width] >= '0' && line[from + width] <= '9') return Reading::TooLong;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return Reading::TooLong;
  return Reading::Number;
}

// ------------------------------------------------------------------ writing --

// What one player's block says of a game, from his side.
char ResultChar(const Game& game, bool white) {
  // A game that is not READY is blank on both sides. GameResultOf reads two blanks as UNKNOWN, so
  // a pairing without a result survives writing and reading.
  if (game.Status != GameStatus::READY) return ' ';
  switch (game.Result) {
    case GameResult::WHITE_WIN:
      return white ? '1' : '0';
    case GameResult::BLACK_WIN:
      return white ? '0' : '1';
    case GameResult::DRAW:
      return '=';
    case GameResult::BOTH_LOSE:
      // Both players get '-', the pair that GameResultOf turns back into BOTH_LOSE.
      return '-';
    default:
      return ' ';
  }
}

// A bye gives the points of its result: full (U), half (H) or none (Z).
char ByeChar(const Game& game) {
  if (game.Status != GameStatus::READY) return ' ';
  switch (game.Result) {
    case GameResult::WHITE_WIN:
      return 'U';
    case GameResult::DRAW:
      return 'H';
    // BLACK_WIN ends up here: the player with the bye is the white side, so a win for black 0
    // gives him nothing. ByeResultOf maps 'Z' back to BLACK_WIN.
    default:
      return 'Z';
  }
}

// A block is two blanks, the opponent in four columns, then colour and result, each after a blank.
// A win with white against player 12 gives "    12 w 1".
std::string RoundBlock(const Game* game, int32_t number) {
  // A round without a game still takes its ten columns; otherwise the later rounds would move left
  // and be read as earlier ones.
  if (game == nullptr) return std::string(kRoundWidth, ' ');
  const bool white = game->WhiteNumber == number;
  const int32_t opponent = white ? game->BlackNumber : game->WhiteNumber;
  char block[16];
  if (opponent == 0)
    std::snprintf(block, sizeof block, "  0000 - %c", ByeChar(*game));
  else
    std::snprintf(block, sizeof block, "  %4d %c %c", opponent, white ? 'w' : 'b', ResultChar(*game, white));
  return block;
}

std::string PlayerLine(const Tourney& tourney, const Player& player, int32_t rounds, std::string& error) {
  // Indexed by round, with slot 0 unused, so the blocks come out in round order whatever the order
  // of GameIndices.
  std::vector<const Game*> games(static_cast<size_t>(rounds) + 1, nullptr);
  for (int32_t index : player.GameIndices) {
    const Game* game = tourney.GameAt(index);
    if (game == nullptr || game->Round < 1 || game->Round > rounds) continue;
    if (games[game->Round] != nullptr) {
      error = player.Name + " has more than one game in round " + std::to_string(game->Round) +
              "; a TRF file holds one game per player and round";
      return std::string();
    }
    games[game->Round] = game;
  }
  char head[128];
  // The three empty strings hold the place of columns that stay blank, so that the points start at
  // column 80. The name is cut or padded to exactly 33 characters for the same reason. Points are
  // kept in quarters: 10 is written as 2.5.
  std::snprintf(head, sizeof head, "001 %4d      %-33.33s %4s %3s %11s %10s %4.1f %4d", player.Number,
                player.Name.c_str(), player.Rating > 0 ? std::to_string(player.Rating % 10000).c_str() : "", "", "", "",
                player.Points / 4.0, player.Rank);
  std::string line = head;
  for (int32_t round = 1; round <= rounds; ++round) line += RoundBlock(games[round], player.Number);
  // This also drops the blocks of final rounds without a game; ReadPlayerLine copes with the
  // shorter line. The leading 001 keeps the line from becoming empty.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The colour the first player had in round 1; white when he had none.
const char* FirstColour(const Tourney& tourney) {
  if (tourney.Players.empty()) return "white1";
  const Player& first = *tourney.Players.front();
  // A bye in round 1 has black 0 and is passed over, since it gives no colour.
  for (int32_t index : first.GameIndices) {
    const Game* game = tourney.GameAt(index);
    if (game && game->Round == 1 && game->BlackNumber != 0)
      return game->WhiteNumber == first.Number ? "white1" : "black1";
  }
  return "white1";
}

// ------------------------------------------------------------------ reading --

struct Block {
  // 0 means a bye, otherwise it is the opponent's pairing number.
  int32_t opponent = 0;
  char colour = '-';
  char result = ' ';
};

struct TrfPlayer {
  int32_t number = 0;
  std::string name;
  int32_t rating = 0;
  // Kept as text because it is only compared, in WarnOfOtherPoints, where an unreadable value
  // counts as a difference and not as an error.
  std::string points;
  // Keyed by round from 1. A round in which the player was not paired has no entry, and PlanGames
  // uses that to find pairings that only one of the two lines shows.
  std::map<int32_t, Block> rounds;
};

struct TrfContent {
  std::string name;
  int32_t rounds = 0;
  std::vector<TrfPlayer> players;  // by pairing number
};

// Fills the player from the fixed columns and stops at the first bad field. The messages count
// columns from 1 and the constants from 0, so kNumberColumn, 4, is reported as column 5.
bool ReadPlayerLine(const std::string& line, int lineNumber, TrfPlayer& player, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  const auto tooLong = [&](const std::string& what) { return fail(what + " has more digits than its columns hold"); };
  switch (NumberIn(line, kNumberColumn, 4, player.number)) {
    case Reading::TooLong:
      return tooLong("the pairing number in columns 5-8");
    case Reading::NotANumber:
      return fail("no pairing number in columns 5-8");
    case Reading::Number:
      // Blank columns read as 0, so this catches a missing number as well as a written 0.
      if (player.number < 1) return fail("no pairing number in columns 5-8");
      break;
  }
  player.name = Trim(Columns(line, kNameColumn, kNameWidth));
  if (player.name.empty()) return fail("no name in columns 15-47");
  switch (NumberIn(line, kRatingColumn, 4, player.rating)) {
    case Reading::TooLong:
      return tooLong("the rating in columns 49-52");
    case Reading::NotANumber:
      return fail("no rating in columns 49-52");
    case Reading::Number:
      break;
  }
  player.points = Trim(Columns(line, kPointsColumn, 4));
  for (int32_t round = 1;; ++round) {
    const size_t start = kFirstRoundColumn + (static_cast<size_t>(round) - 1) * kRoundWidth;
    // The length of the line alone decides how many rounds it holds; the XXR count plays no part
    // here.
    if (start >= line.size()) break;
    // The padding makes text[5] and text[7] exist when the line ends early, for example after "
    // 12 w" for a game without a result yet. Only eight of the ten columns are taken, because the
    // last two are the blanks that lead the next block.
    const std::string text = Columns(line, start, 8) + "        ";
    Block block{0, static_cast<char>(text[5]), static_cast<char>(text[7])};
    switch (NumberIn(text, 0, 4, block.opponent)) {
      case Reading::TooLong:
        return tooLong("round " + std::to_string(round) + ": the opponent's number");
      case Reading::NotANumber:
        return fail("round " + std::to_string(round) + " has no opponent number");
      case Reading::Number:
        break;
    }
    // A blank block also reads as opponent 0. Stored, it would look like a bye without points, and
    // PlanGames would refuse the whole text.
    if (Trim(text).empty()) continue;  // not paired in that round
    if (std::string("wb- ").find(block.colour) == std::string::npos)
      return fail("round " + std::to_string(round) + " has the colour '" + block.colour + "'");
    if (std::string("10=+-WDLHFUZ ").find(block.result) == std::string::npos)
      return fail("round " + std::to_string(round) + " has the result '" + block.result + "'");
    player.rounds[round] = block;
  }
  return true;
}

// Players are collected in a map by pairing number, so their lines may come in any order. What the
// later steps rely on is checked at the end: at least one player, no name twice and numbers
// without a gap.
bool Parse(const std::string& text, TrfContent& content, std::string& error) {
  std::istringstream stream(text);
  std::map<int32_t, TrfPlayer> byNumber;
  int lineNumber = 0;
  for (std::string line; std::getline(stream, line);) {
    ++lineNumber;
    // getline leaves the carriage return of a CRLF line in place, where it would become part of
    // the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string code = line.substr(0, 3);
    if (code == "012") {
      content.name = Trim(line.substr(3));
    } else if (code == "XXR") {
      const Reading rounds = NumberIn(line, 3, line.size(), content.rounds);
      if (rounds == Reading::NotANumber) {
        error = "line " + std::to_string(lineNumber) + ": XXR needs a number of rounds";
        return false;
      }
      if (rounds == Reading::TooLong || content.rounds > kMostRounds) {
        error = "line " + std::to_string(lineNumber) + ": XXR takes at most " + std::to_string(kMostRounds) + " rounds";
        return false;
      }
    } else if (code == "001") {
      TrfPlayer player;
      if (!ReadPlayerLine(line, lineNumber, player, error)) return false;
      // emplace does not overwrite, so a second line with the same number is noticed instead of
      // replacing the first.
      if (!byNumber.emplace(player.number, player).second) {
        error = "line " + std::to_string(lineNumber) + ": pairing number " + std::to_string(player.number) +
                " is given twice";
        return false;
      }
    }
    // Other lines (places, dates, arbiters, XXC ...) do not change the pairing.
  }
  if (byNumber.empty()) {
    error = "no player (001) lines";
    return false;
  }
  // Read looks up engines by name, so two players of one name could not be told apart there.
  std::vector<std::string> names;
  for (const auto& [number, player] : byNumber) names.push_back(player.name);
  std::sort(names.begin(), names.end());
  if (auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
    error = "two players are named '" + *twice + "'";
    return false;
  }
  int32_t expected = 1;
  for (auto& [number, player] : byNumber) {
    // The map runs in rising order, so the first gap shows: with 1, 2 and 4, the third step
    // expects 3 and fails. PlanGames needs this to find player n at index n - 1.
    if (number != expected++) {
      error = "the pairing numbers are not 1 to " + std::to_string(byNumber.size());
      return false;
    }
    content.players.push_back(std::move(player));
  }
  return true;
}

// The white player's result char and the black player's must tell the same.
std::optional<GameResult> GameResultOf(char white, char black) {
  // The pairs are (white, black) and have to match exactly. '1' against '0' is a white win, while
  // '1' against '-' is in no row and gives nullopt. Two blanks are valid and stand for a game
  // paired but without a result.
  static const std::map<std::pair<char, char>, GameResult> results{
      {{'1', '0'}, GameResult::WHITE_WIN}, {{'+', '-'}, GameResult::WHITE_WIN}, {{'W', 'L'}, GameResult::WHITE_WIN},
      {{'0', '1'}, GameResult::BLACK_WIN}, {{'-', '+'}, GameResult::BLACK_WIN}, {{'L', 'W'}, GameResult::BLACK_WIN},
      {{'=', '='}, GameResult::DRAW},      {{'D', 'D'}, GameResult::DRAW},      {{'-', '-'}, GameResult::BOTH_LOSE},
      {{'0', '0'}, GameResult::BOTH_LOSE}, {{' ', ' '}, GameResult::UNKNOWN}};
  const auto it = results.find({white, black});
  if (it == results.end()) return std::nullopt;
  return it->second;
}

// The player with the bye counts as white, so full points are WHITE_WIN and no points are
// BLACK_WIN. A blank gives nullopt, as nothing tells what the bye was worth.
std::optional<GameResult> ByeResultOf(char result) {
  if (result == 'U' || result == 'F' || result == '+' || result == '1' || result == 'W') return GameResult::WHITE_WIN;
  if (result == 'H' || result == '=' || result == 'D') return GameResult::DRAW;
  if (result == 'Z' || result == '-' || result == '0' || result == 'L') return GameResult::BLACK_WIN;
  return std::nullopt;
}

// A game to create: (white, black, result) of a round; a bye has black 0.
struct PlannedGame {
  int32_t round;
  int32_t white;
  int32_t black;
  GameResult result;
};

// Relies on the numbering checked by Parse. Every block that names an opponent is held against
// that opponent's block of the same round before a game is made of it.
bool PlanGames(const TrfContent& content, std::vector<PlannedGame>& games, std::string& error) {
  const int32_t count = static_cast<int32_t>(content.players.size());
  for (const TrfPlayer& player : content.players) {
    for (const auto& [round, block] : player.rounds) {
      const std::string where = "round " + std::to_string(round) + " of player " + std::to_string(player.number);
      if (block.opponent == 0) {
        const auto result = ByeResultOf(block.result);
        if (!result) {
          error = where + ": a bye needs the points it gave (U, F, H or Z)";
          return false;
        }
        games.push_back({round, player.number, 0, *result});
        continue;
      }
      // NumberIn lets no negative number through, so with this test the index into the players is
      // in range.
      if (block.opponent > count || block.opponent == player.number) {
        error = where + ": no opponent " + std::to_string(block.opponent);
        return false;
      }
      const TrfPlayer& other = content.players[static_cast<size_t>(block.opponent) - 1];
      const auto otherBlock = other.rounds.find(round);
      const bool colourless = block.colour == '-';
      // Equal colours are refused, so 'w' against 'w' fails, and a '-' fits only another '-'. An
      // opponent who has no block in this round, or names someone else, fails too.
      if (otherBlock == other.rounds.end() || otherBlock->second.opponent != player.number ||
          (colourless ? otherBlock->second.colour != '-' : otherBlock->second.colour == block.colour)) {
        error = where + ": his opponent's line does not show the same game";
        return false;
      }
      // Each game once: from the white side, or from the lower number when the
      // line gives no colours (a game lost by forfeit before it started).
      const bool white = colourless ? player.number < block.opponent : block.colour == 'w';
      // With '-' on both lines of players 3 and 7, player 3 stands as white and the pass for
      // player 7 ends here, so the game is not planned twice.
      if (!white) continue;
      const auto result = GameResultOf(block.result, otherBlock->second.result);
      if (!result) {
        error = where + ": the results '" + block.result + "' and '" + otherBlock->second.result +
                "' of the two players do not fit";
        return false;
      }
      games.push_back({round, player.number, block.opponent, *result});
    }
  }
  // Games are added round by round, the order in which they were played.
  std::stable_sort(games.begin(), games.end(),
                   [](const PlannedGame& a, const PlannedGame& b) { return a.round < b.round; });
  return true;
}

// The round to pair or to play next: the first with a game missing or
// without result; the last when every round is played. Each player has one
// game a round at most, so a round is finished when its finished games hold
// every player.
int32_t FirstUnfinishedRound(const Tourney& tourney, const std::vector<PlannedGame>& games, int32_t played) {
  std::vector<size_t> finished(static_cast<size_t>(played) + 1, 0);  // players with a result, by round
  for (const PlannedGame& game : games)
    if (game.result != GameResult::UNKNOWN) finished[static_cast<size_t>(game.round)] += game.black == 0 ? 1 : 2;
  // The test against played comes first because finished has no slot beyond it. With 5 players,
  // two finished games and a bye make 2 + 2 + 1 = 5 and the round is done; without the bye it is 4
  // and the round is returned. The last round is not tested, since it is the answer either way.
  for (int32_t round = 1; round < tourney.Rounds; ++round)
    if (round > played || finished[static_cast<size_t>(round)] < tourney.Players.size()) return round;
  // Gives 1 for a text with players but neither games nor XXR, where Rounds is 0.
  return std::max(tourney.Rounds, 1);
}

// The points column of another program may count byes or forfeits
// differently from the games made of them; the games decide here.
void WarnOfOtherPoints(const TrfContent& content, const Tourney& tourney) {
  std::string differ;
  // One index serves both lists, which works because Read adds the players in the order of
  // content.
  for (size_t i = 0; i < content.players.size(); ++i) {
    const std::string& text = content.players[i].points;
    if (text.empty()) continue;
    char* end = nullptr;
    const double points = std::strtod(text.c_str(), &end);
    // Points are kept in quarters, so a text of "2.5" has to meet 10. A text that strtod does not
    // take to its end counts as different.
    if (end != text.c_str() + text.size() || points * 4 != tourney.Players[i]->Points)
      differ += (differ.empty() ? "" : ", ") + text::ShowControls(tourney.Players[i]->Name);
  }
  if (!differ.empty())
    tourney.Out().Print(
        "The points of the TRF file differ from those of its games for %s; "
        "the games count.\n",
        differ.c_str());
}

}  // namespace

// error has to be empty on entry: after each player's line it is error, not the line, that tells
// whether to stop.
std::string TrfFile::Write(const Tourney& tourney, std::string& error) {
  if (tourney.SubRounds > 1) {
    error = "the tourney has " + std::to_string(tourney.SubRounds) +
            " subrounds; a TRF file holds one game per player and round";
    return std::string();
  }
  int32_t rounds = 0;
  for (const auto& game : tourney.Games) rounds = std::max(rounds, game->Round);
  std::string text = "012 " + tourney.Name + "\n";
  for (const auto& player : tourney.Players) {
    const std::string line = PlayerLine(tourney, *player, rounds, error);
    if (!error.empty()) return std::string();
    text += line + "\n";
  }
  // The plan may reach beyond the games: 9 planned rounds with 4 paired so far are written as 9.
  text += "XXR " + std::to_string(std::max(tourney.Rounds, rounds)) + "\n";
  text += std::string("XXC ") + FirstColour(tourney) + "\n";
  return text;
}

bool TrfFile::Save(const Tourney& tourney, const std::string& path) {
  std::string error;
  const std::string text = Write(tourney, error);
  // A successful text is never empty, because it starts with 012 even when the tourney has no name
  // or players.
  if (text.empty()) {
    tourney.Out().Print("Can't write the tourney as TRF: %s.\n", error.c_str());
    return false;
  }
  if (!Files::ReplaceWhole(Files::FromStartDirectory(path), text, false, error)) {
    tourney.Out().Print("Can't write '%s': %s.\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// All that can fail runs first and on local data. Once the clearing starts there is no error
// return, and that keeps the tourney as it was on failure; a new check belongs before that point.
bool TrfFile::Read(const std::string& text, Tourney& tourney, PlayerList* engines, std::string& error) {
  TrfContent content;
  std::vector<PlannedGame> games;
  if (!Parse(text, content, error) || !PlanGames(content, games, error)) return false;
  int32_t played = 0;
  for (const PlannedGame& game : games) played = std::max(played, game.round);

  // Reset before the games go, so that it does not keep pointing to one of them.
  tourney.CurrentGame = nullptr;
  tourney.Games.clear();
  tourney.GamesReplaced();
  tourney.Players.clear();
  tourney.LastGameNumber = 0;
  // The games are recorded first and the tourney becomes a swiss one after:
  // a swiss player weighs his colours anew at each game recorded, which over
  // a file of many rounds takes time in the square of them.
  tourney.Type = TourneyType::ROUND_ROBIN;
  tourney.SubRounds = 1;
  // XXR may be absent or smaller than the games show: 5 planned rounds with games up to round 7
  // make 7.
  tourney.Rounds = std::max(content.rounds, played);
  if (!content.name.empty()) tourney.Name = content.name;
  for (const TrfPlayer& entry : content.players) {
    Player player;
    if (engines != nullptr) {
      const Player* known = engines->FindByName(entry.name);
      // The name is compared again so that only an exact match lends its engine, whatever
      // FindByName accepts.
      if (known != nullptr && known->Name == entry.name) player = *known;
    }
    // Set after the copy, so name and rating come from the text and not from the player list. A
    // blank rating sets 0.
    player.Name = entry.name;
    player.Rating = entry.rating;
    tourney.AddPlayerToTourney(player);
  }
  for (const PlannedGame& planned : games) {
    // The pairing numbers serve directly as player numbers, so all players have to be added, in
    // order, before the first game.
    tourney.AddGame(planned.white, planned.black, planned.round, 1);
    Game& game = *tourney.Games.back();
    if (planned.result == GameResult::UNKNOWN) continue;  // paired, not played yet
    game.Finish(planned.result);
  }
  tourney.Type = TourneyType::SWISS;
  // Makes up for what was put off while recording, once per player and with the type already
  // swiss.
  for (const auto& player : tourney.Players) player->RecomputeColourPreference();
  // Has to come before WarnOfOtherPoints, which compares the new totals.
  tourney.RecalculateScores();
  tourney.CurrentRound = FirstUnfinishedRound(tourney, games, played);
  WarnOfOtherPoints(content, tourney);
  return true;
}

bool TrfFile::Load(const std::string& path, Tourney& tourney, PlayerList* engines) {
  Output& out = tourney.Out();
  FileRecord file;
  if (!file.OpenRead(path)) {
    out.Print("Can't read '%s': %s.\n", path.c_str(), file.Error().c_str());
    return false;
  }
  std::string text;
  // Each line gets its newline back, because Parse splits on it and counts lines for its messages.
  for (std::string line; file.ReadLine(line);) text += line + "\n";
  file.Close();
  std::string error;
  if (!Read(text, tourney, engines, error)) {
    out.Print("Can't read '%s' as a TRF file: %s. The tourney is unchanged.\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace tourney
