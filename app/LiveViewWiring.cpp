/*
 * Feeds the live server with snapshots of the tourney. ConnectLiveView creates the server, gives
 * it a way to ask the Runner for the games in play, and adds publishing to the context's
 * standingsChanged hook. Each change of the standings then runs TakeSnapshot, which gathers the
 * table rows, the game counts, the last finished games and the expected end into one shared,
 * constant object. ApplyLiveViewSettings does the same outside the hook, after the server has
 * followed the settings.
 */
#include "app/LiveViewWiring.h"

#include <atomic>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/Files.h"
#include "running/Runner.h"
#include "running/RunningContext.h"
#include "settings/Settings.h"
#include "tables/ResultTable.h"
#include "tables/TableLayout.h"
#include "tourney/Game.h"
#include "tourney/Player.h"
#include "tourney/Tourney.h"
#include "view/LiveServer.h"

using namespace platform;
using namespace running;
using namespace settings;
using namespace tables;
using namespace tourney;
using namespace view;

namespace app {

namespace {

// How much of the tourney PGN file's end is read for the last games.
constexpr long kPgnTail = 64 * 1024;

// Returns the value between the quotes of a PGN tag, or an empty string when the tag is missing or
// not closed. For name Round and the text [Round "3"] it gives 3.
std::string Tag(const std::string& game, const std::string& name) {
  const std::string start = "[" + name + " \"";
  const size_t at = game.find(start);
  if (at == std::string::npos) return std::string();
  const size_t end = game.find("\"]", at + start.size());
  return end == std::string::npos ? std::string() : game.substr(at + start.size(), end - at - start.size());
}

// The last games of the tourney's PGN file, which the Runner appends to as
// it collects them.
std::vector<LiveSnapshot::FinishedGame> LastGames(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<LiveSnapshot::FinishedGame> games;
  if (!file) return games;
  file.seekg(0, std::ios::end);
  const long size = static_cast<long>(file.tellg());
  // The tail can begin in the middle of a game. What stands before the first "[Event " found in it
  // is left out, as no start is recorded there.
  file.seekg(size > kPgnTail ? size - kPgnTail : 0);
  std::string text(static_cast<size_t>(std::min(size, kPgnTail)), '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Drops the unread rest of the buffer in case fewer bytes came back than were asked for.
  text.resize(static_cast<size_t>(file.gcount()));
  std::vector<size_t> starts;
  // The first search also accepts a tag at the very start of the text, where no line break
  // precedes it. Later searches need the line break and stop on it, hence the step of one to the
  // bracket.
  for (size_t at = text.find("[Event "); at != std::string::npos; at = text.find("\n[Event ", at + 1))
    starts.push_back(at == 0 || text[at] == '[' ? at : at + 1);
  // The comparison comes before the subtraction because the sizes are unsigned: with fewer games
  // than are shown, the difference would wrap round.
  for (size_t i = starts.size() > LiveSnapshot::kFinishedShown ? starts.size() - LiveSnapshot::kFinishedShown : 0;
       i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    std::string game = text.substr(starts[i], end - starts[i]);
    games.push_back({Tag(game, "White"), Tag(game, "Black"), Tag(game, "Result"), Tag(game, "Round"), game});
  }
  return games;
}

// Takes the average time of the played games, times the games to go, shared among the games run at
// once. Ten games in 600000 ms average 60000; with 20 to go and a concurrency of 4 that is 300
// seconds from now. The text is empty when there is no Runner, nothing left to play or no played
// game to average.
std::string ExpectedEnd(Runner* runner, int32_t toGo, int concurrency) {
  if (runner == nullptr || toGo == 0) return std::string();
  const Runner::PlayedTimes played = runner->TimesOfPlayedGames();
  if (played.games == 0) return std::string();
  const int64_t seconds = played.totalMs / played.games * toGo / std::max(concurrency, 1) / 1000;
  const std::time_t end = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&end, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::shared_ptr<const LiveSnapshot> TakeSnapshot(Tourney& tourney, ResultTable& table, Settings& settings,
                                                 Runner* runner) {
  static std::atomic<uint64_t> versions{0};
  auto snapshot = std::make_shared<LiveSnapshot>();
  snapshot->version = ++versions;
  // Held until the snapshot is returned, so the standings, the counts and the rows describe the
  // same state of the games.
  std::lock_guard lock(tourney.Mutex());
  snapshot->standingsHtml = table.HtmlStandings();
  snapshot->title = tourney.Name;
  std::map<int32_t, int32_t> played;
  for (const auto& game : tourney.Games) {
    if (game->Status == GameStatus::READY) {
      ++snapshot->gamesDone;
      ++played[game->WhiteNumber];
      ++played[game->BlackNumber];
    } else {
      ++snapshot->gamesToGo;
    }
  }
  int concurrency = 1;
  {
    // Taken inside the tourney's lock; code needing both must keep that order to avoid a deadlock.
    // The block releases it before the PGN file is read.
    const auto settingsLock = settings.Lock();
    concurrency = settings.Concurrency;
    const TableLayout layout(tourney, table, settings);
    int32_t rank = 0;
    for (const Player* player : layout.Rows()) {
      ++rank;
      // An empty row still uses up a rank, so the players after it keep the place they have in the
      // layout.
      if (player == nullptr) continue;
      const TableLayout::StatCells& stats = layout.Stats(*player);
      // Points are stored in quarters, so 10 is sent as 2.5. Columns switched off in the table are
      // sent as empty text.
      snapshot->rows.push_back({rank, player->Number, player->Name, player->Points / 4.0, played[player->Number],
                                table.Elo ? stats.elo : "", table.Elo ? stats.interval : "", table.LOS ? stats.los : "",
                                table.Ptnml ? stats.ptnml : ""});
    }
    snapshot->sprtLine = layout.SprtLine();
  }
  snapshot->sprt = table.SprtCourse();
  snapshot->finished = LastGames(Files::FromStartDirectory(TourneyPgnPath(tourney.PgnFile, tourney.FilesPath)));
  snapshot->expectedEnd = ExpectedEnd(runner, snapshot->gamesToGo, concurrency);
  return snapshot;
}

}  // namespace

std::unique_ptr<LiveServer> ConnectLiveView(RunningContext& context, Tourney& tourney, ResultTable& table,
                                            std::function<Runner*()> runnerOf) {
  auto server = std::make_unique<LiveServer>(context.output, context.settings);
  server->SetGamesInPlay([runnerOf] {
    Runner* runner = runnerOf();
    return runner ? runner->GamesInPlay() : std::vector<Runner::GameInPlay>{};
  });
  // The hook keeps this bare pointer while the caller gets the ownership, so the server must live
  // as long as the hook can be called.
  LiveServer* live = server.get();
  Settings& settings = context.settings;
  // Published where the standings are rewritten, and only when the server
  // is on: nobody watching costs a game nothing.
  auto before = std::move(context.standingsChanged);
  // Extends the handler already present, which runs first. ConnectTablesToRunning assigns this
  // hook outright, so it has to be called before ConnectLiveView or the publishing is lost.
  context.standingsChanged = [before, live, &table, &settings, runnerOf](Tourney& changed) {
    if (before) before(changed);
    if (live->IsOn()) live->Publish(TakeSnapshot(changed, table, settings, runnerOf()));
  };
  // No Runner is passed here, so a first snapshot published at this point has no expected end.
  ApplyLiveViewSettings(*server, tourney, table, nullptr);
  return server;
}

void ApplyLiveViewSettings(LiveServer& server, Tourney& tourney, ResultTable& table, Runner* runner) {
  server.Apply();
  if (server.IsOn()) server.Publish(TakeSnapshot(tourney, table, Settings::Instance(), runner));
}

}  // namespace app
