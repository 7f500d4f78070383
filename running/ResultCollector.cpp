#include "running/ResultCollector.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "console/Output.h"
#include "platform/Files.h"
#include "running/EngineFailure.h"
#include "running/LinePieceReader.h"
#include "tables/ResultTable.h"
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
  if (StartsWithNoCase(line, "[event"))
    return Format("[Event \"%s\"]\n", tourney.Name.c_str());
  if (StartsWithNoCase(line, "[round")) {
    std::string tag = Format("[Round \"%d", game.Round);
    if (tourney.SubRounds > 1) tag += Format(".%d", game.SubRound);
    return tag + "\"]\n";
  }
  if (StartsWithNoCase(line, "[white \""))
    return Format("[Number \"%d\"]\n[White \"%s\"]\n", game.Number, game.WhiteName.c_str());
  if (StartsWithNoCase(line, "[black \""))
    return Format("[Black \"%s\"]\n", game.BlackName.c_str());
  return line;
}

}  // namespace

GameResult ScanResult(const std::string& pgnPath) {
  FilePtr file = OpenFile(pgnPath, "rb");
  if (!file) return GameResult::UNKNOWN;
  LinePieceReader reader(file.get());
  std::string line;
  while (reader.Next(line))
    if (IsResultTag(line)) return ResultOfTag(line);
  return GameResult::UNKNOWN;
}

bool AppendToTourneyPgn(const Tourney& tourney, const Game& game) {
  FilePtr source = OpenFile(game.PgnFile, "rb");
  if (!source) return false;
  std::FILE* target = tourney.PgnFile.empty() ? nullptr : std::fopen(tourney.PgnFile.c_str(), "ab");
  if (target == nullptr) return false;
  LinePieceReader reader(source.get());
  std::string line;
  bool written = true;
  while (written && reader.Next(line)) {
    const std::string out = RewrittenTag(tourney, game, line);
    written = std::fwrite(out.data(), 1, out.size(), target) == out.size();
  }
  // A failed write or close (a full disk) counts as a failed copy, so the
  // game's own file is kept.
  if (std::ferror(source.get())) written = false;
  if (std::fclose(target) != 0) written = false;
  return written;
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
  if (!failure.empty()) failure += '\n';
  if (AppendToTourneyPgn(tourney, *game)) {
    tourney.DeleteGamePgn(gameNumber);
  } else {
    // The game's own file stays (and PgnFile keeps naming it), so its moves
    // are not lost and can be copied by hand or by a later collection.
    Output::Instance().Print("Error copying pgn-file!\n");
  }
  game->Result = result;
  game->Status = GameStatus::READY;

  const std::string stars(54, '*');
  Output::Instance().Print("\n%s\nGame %d: %s - %s : %s\n%s%s\n> ", stars.c_str(), game->Number,
                           game->WhiteName.c_str(), game->BlackName.c_str(),
                           BannerResultText(result), failure.c_str(), stars.c_str());
  if (ResultTable* table = tourney.Table()) table->WriteHtml();
  return true;
}

}  // namespace ResultCollector
