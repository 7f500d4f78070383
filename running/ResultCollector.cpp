#include "running/ResultCollector.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "console/Output.h"
#include "platform/Files.h"
#include "running/EngineFailure.h"
#include "running/LineReader.h"
#include "tables/ResultTable.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

namespace ResultCollector {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const std::string& path, const char* mode) {
  if (path.empty()) return nullptr;
  return FilePtr(std::fopen(path.c_str(), mode));
}

bool StartsWith(const std::string& text, size_t at, const char* literal) {
  size_t length = std::strlen(literal);
  return text.size() >= at + length && text.compare(at, length, literal) == 0;
}

bool IsResultTag(const std::string& line) {
  return line.size() >= 7 && EqualNoCaseN(line.substr(1, 6), "result", 6);
}

GameResult ResultOfTag(const std::string& line) {
  if (StartsWith(line, 9, "1-0")) return GameResult::WHITE_WIN;
  if (StartsWith(line, 9, "0-1")) return GameResult::BLACK_WIN;
  if (StartsWith(line, 9, "1/2-1/2")) return GameResult::DRAW;
  return GameResult::UNFINISHED;
}

std::string RewrittenTag(const Tourney& tourney, const Game& game, const std::string& line) {
  if (StartsWithNoCase(line, "[event")) return PgnTag("Event", tourney.Name);
  if (StartsWithNoCase(line, "[round")) {
    std::string round = std::to_string(game.Round);
    if (tourney.SubRounds > 1) round += "." + std::to_string(game.SubRound);
    return PgnTag("Round", round);
  }
  if (StartsWithNoCase(line, "[white \""))
    return PgnTag("Number", std::to_string(game.Number)) + PgnTag("White", game.WhiteName);
  if (StartsWithNoCase(line, "[black \"")) return PgnTag("Black", game.BlackName);
  return line;
}

// The game file with the tourney's tags; only parts that start a line are
// taken for tags, the rest of a long line is copied as it is.
bool RewrittenGame(const Tourney& tourney, const Game& game, std::string& text) {
  FilePtr source = OpenFile(game.PgnFile, "rb");
  if (!source) return false;
  LineReader reader(source.get());
  LineReader::Part part;
  while (reader.Next(part))
    text += part.startsLine ? RewrittenTag(tourney, game, part.text) : part.text;
  return !std::ferror(source.get());
}

}  // namespace

std::string PgnTag(const std::string& name, const std::string& value) {
  std::string escaped;
  for (char c : ShowControls(value)) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[" + name + " \"" + escaped + "\"]\n";
}

GameResult ScanResult(const std::string& pgnPath) {
  FilePtr file = OpenFile(pgnPath, "rb");
  if (!file) return GameResult::UNKNOWN;
  LineReader reader(file.get());
  LineReader::Part part;
  while (reader.Next(part))
    if (part.startsLine && IsResultTag(part.text)) return ResultOfTag(part.text);
  return GameResult::UNKNOWN;
}

bool AppendToTourneyPgn(const Tourney& tourney, const Game& game, std::string& reason) {
  std::string text;
  if (!RewrittenGame(tourney, game, text)) {
    reason = "can't read the game's file '" + game.PgnFile + "': " + Files::WhyNotReadable(game.PgnFile);
    return false;
  }
  // All of the game or nothing of it, so no half game is left in the file
  // for the next game to be glued to.
  if (!Files::AppendWhole(tourney.PgnFile, text, reason)) {
    reason = "can't append to '" + tourney.PgnFile + "': " + reason;
    return false;
  }
  return true;
}

const char* BannerResultText(GameResult result) {
  switch (result) {
    case GameResult::WHITE_WIN: return "1 - 0";
    case GameResult::BLACK_WIN: return "0 - 1";
    case GameResult::DRAW: return "1/2 - 1/2";
    case GameResult::BOTH_LOSE: return "0 - 0";
    default: return "*";
  }
}

bool CollectResult(Tourney& tourney, int32_t gameNumber) {
  Game* game = tourney.FindGame(gameNumber);
  if (game == nullptr || !Files::IsReadable(game->PgnFile)) return false;

  const GameResult result = ScanResult(game->PgnFile);
  // Read before the game file is copied away.
  std::string failure =
      EngineFailure::NoteFromGameFile(game->PgnFile, game->WhiteName, game->BlackName);
  if (!failure.empty()) failure = ShowControls(failure) + '\n';
  std::string reason;
  if (AppendToTourneyPgn(tourney, *game, reason)) {
    tourney.DeleteGamePgn(gameNumber);
  } else {
    // The game's own file stays (and PgnFile keeps naming it), so its moves
    // are not lost and can be copied by hand or by a later collection.
    Output::Instance().Print("Error copying pgn-file!\n");
    Output::Instance().Print("Game %d: %s; the game is kept in '%s'.\n", gameNumber,
                             reason.c_str(), game->PgnFile.c_str());
  }
  game->Result = result;
  game->Status = GameStatus::READY;

  const std::string stars(54, '*');
  Output::Instance().Print("\n%s\nGame %d: %s - %s : %s\n%s%s\n> ", stars.c_str(), game->Number,
                           ShowControls(game->WhiteName).c_str(), ShowControls(game->BlackName).c_str(),
                           BannerResultText(result), failure.c_str(), stars.c_str());
  if (ResultTable* table = tourney.Table()) table->WriteHtml();
  return true;
}

}  // namespace ResultCollector
