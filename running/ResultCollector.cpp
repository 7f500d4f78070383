#include "running/ResultCollector.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/Files.h"
#include "platform/Output.h"
#include "running/CollectedFiles.h"
#include "running/FinishedGame.h"
#include "running/RunningContext.h"
#include "running/TourneyPgnIndex.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace text;
using namespace settings;
using namespace tourney;

namespace running {

namespace ResultCollector {

namespace {

// The tourney PGN file where it is opened, whatever the current directory.
std::string TourneyPgnOf(const Tourney& tourney) { return TourneyPgnPath(tourney.PgnFile, tourney.FilesPath); }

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

// The game's text with the tourney's tags; only parts that start a line are
// taken for tags, the rest of a long line is copied as it is.
std::string RewrittenGame(const Tourney& tourney, const Game& game, const std::string& gameText) {
  std::string text;
  text.reserve(gameText.size() + 256);
  ForEachLinePart(gameText, [&](const std::string& part, bool startsLine) {
    text += startsLine ? RewrittenTag(tourney, game, part) : part;
  });
  return text;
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

bool EndsWithResult(const std::string& gameText) {
  const size_t last = gameText.find_last_not_of(" \t\r\n");
  if (last == std::string::npos) return false;
  const size_t before = gameText.find_last_of(" \t\r\n)}", last);
  const size_t first = before == std::string::npos ? 0 : before + 1;
  const std::string token = gameText.substr(first, last + 1 - first);
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool AppendToTourneyPgn(const Tourney& tourney, const Game& game, const FinishedGame& finished, std::string& reason,
                        bool& alreadyThere, bool synced) {
  alreadyThere = false;
  if (!finished.readError.empty()) {
    reason = "can't read the game's file '" + game.PgnFile + "': " + finished.readError;
    return false;
  }
  const std::string text = RewrittenGame(tourney, game, finished.text);
  // A file cut short (the board could not finish it) would have the next
  // game glued onto its last line.
  if (!EndsWithResult(text)) {
    reason = "the game's file '" + game.PgnFile + "' ends before the game's result";
    return false;
  }
  // Collected before, by a run that ended before it could save the tourney.
  if (TourneyPgnIndex::Holds(TourneyPgnOf(tourney), text)) {
    alreadyThere = true;
    return true;
  }
  // All of the game or nothing of it, so no half game is left in the file
  // for the next game to be glued to.
  if (!Files::AppendWhole(TourneyPgnOf(tourney), text, reason,
                          synced ? Files::Durability::OnDisk : Files::Durability::UntilShutdown)) {
    reason = "can't append to '" + tourney.PgnFile + "': " + reason;
    return false;
  }
  return true;
}

int64_t LeastFreeBytes() {
  const char* text = std::getenv("QUORVIX_LEAST_FREE_BYTES");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end != text && value >= 0) return static_cast<int64_t>(value);
  }
  return static_cast<int64_t>(64 * 1024);
}

std::string WhyNoRoomFor(const std::string& path, std::string& dir) {
  const std::string absolute = Files::AbsolutePath(path.empty() ? std::string(".") : path);
  const size_t slash = absolute.find_last_of('/');
  dir = slash == std::string::npos ? std::string(".") : absolute.substr(0, slash + 1);
  return Files::WhyNoRoom(dir, LeastFreeBytes());
}

const char* BannerResultText(GameResult result) {
  switch (result) {
    case GameResult::WHITE_WIN:
      return "1 - 0";
    case GameResult::BLACK_WIN:
      return "0 - 1";
    case GameResult::DRAW:
      return "1/2 - 1/2";
    case GameResult::BOTH_LOSE:
      return "0 - 0";
    default:
      return "*";
  }
}

namespace {

bool IsNoRoom(const std::string& reason) {
  return reason.find(Files::ErrorText(ENOSPC)) != std::string::npos ||
         reason.find(Files::ErrorText(EDQUOT)) != std::string::npos;
}

void DropGameFile(Tourney& tourney, const Game& game, const RunningContext& context) {
  bool autoSave = false;
  {
    const auto lock = context.settings.Lock();
    autoSave = context.settings.AutoSave;
  }
  if (!autoSave) {
    tourney.DeleteGamePgn(game.Number);
    return;
  }
  context.collectedFiles->Add(game.Number, game.PgnFile);
}

// The game forgets its own file, which the caller removes once the copy is
// on the disk; only a file the program named for the game is ever removed.
std::string TakeOwnFile(Tourney& tourney, Game& game) {
  if (!HasOwnPgnFile(game, tourney.FilesPath) || !Files::IsReadable(OpenablePath(game.PgnFile))) return std::string();
  const std::string file = Files::AbsolutePath(OpenablePath(game.PgnFile));
  game.ForgetPgnFile();
  return file;
}

}  // namespace

void DropCollectedFiles(Tourney& tourney, const RunningContext& context) { context.collectedFiles->DropSaved(tourney); }

Collection Collect(Tourney& tourney, int32_t gameNumber, const RunningContext& context, const Options& options) {
  const Game* game = tourney.FindGame(gameNumber);
  if (game == nullptr || !Files::IsReadable(OpenablePath(game->PgnFile))) return Collection();
  // The game's file is read here once; everything below works on the text.
  const std::optional<FinishedGame> finished = FinishedGame::Read(OpenablePath(game->PgnFile));
  if (!finished) return Collection();
  return Collect(tourney, gameNumber, *finished, context, options);
}

Collection Collect(Tourney& tourney, int32_t gameNumber, const FinishedGame& finished, const RunningContext& context,
                   const Options& options) {
  Collection collection;
  Game* game = tourney.FindGame(gameNumber);
  if (game == nullptr) return collection;

  const GameResult result = finished.result;
  std::string reason;
  bool alreadyThere = false;
  const bool appended = AppendToTourneyPgn(tourney, *game, finished, reason, alreadyThere, !options.diskLater);
  if (!appended) {
    std::string dir;
    const std::string noRoom = WhyNoRoomFor(TourneyPgnOf(tourney), dir);
    if (IsNoRoom(reason) || !noRoom.empty()) {
      // Nothing is lost: the game stays SPOOLED with its file, to be
      // collected once there is room again.
      collection.noRoomDir = dir;
      collection.reason = noRoom.empty() ? reason : noRoom;
      return collection;
    }
  }
  std::string failure = finished.EngineNote(game->WhiteName, game->BlackName);
  if (!failure.empty()) failure = ShowControls(failure) + '\n';
  // The board's notes come a line each; the line breaks stay.
  std::istringstream notes(options.boardNotes);
  for (std::string note; std::getline(notes, note);) failure += ShowControls(note) + '\n';
  const std::string disagreement = finished.CheckAgainstEndLine(options.endLine);
  if (!disagreement.empty()) failure += ShowControls(disagreement) + '\n';
  if (appended) {
    if (alreadyThere)
      context.output.Print("Game %d is in '%s' already; it is not appended again.\n", gameNumber,
                           tourney.PgnFile.c_str());
    if (options.diskLater)
      collection.ownFile = TakeOwnFile(tourney, *game);
    else
      DropGameFile(tourney, *game, context);
  } else {
    // The game's own file stays (and PgnFile keeps naming it), so its moves
    // are not lost and can be copied by hand or by a later collection.
    context.output.Print("Error copying pgn-file!\n");
    context.output.Print("Game %d: %s; the game is kept in '%s'.\n", gameNumber, reason.c_str(), game->PgnFile.c_str());
  }
  game->Finish(result);
  collection.collected = true;

  const std::string stars(54, '*');
  context.output.Print("\n%s\nGame %d: %s - %s : %s\n%s%s\n> ", stars.c_str(), game->Number,
                       ShowControls(game->WhiteName).c_str(), ShowControls(game->BlackName).c_str(),
                       BannerResultText(result), failure.c_str(), stars.c_str());
  if (!options.standingsLater) context.StandingsChanged(tourney);
  return collection;
}

bool CollectResult(Tourney& tourney, int32_t gameNumber, const RunningContext& context, const Options& options) {
  const Collection collection = Collect(tourney, gameNumber, context, options);
  if (!collection.noRoomDir.empty())
    context.output.Print("Game %d stays spooled: can't write in '%s' (%s).\n", gameNumber, collection.noRoomDir.c_str(),
                         collection.reason.c_str());
  return collection.collected;
}

}  // namespace ResultCollector

}  // namespace running
