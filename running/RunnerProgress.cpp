/*
 * Prints the progress report from a copy of the Runner's list of games in play, the status counts
 * of the tourney's games and the times of the games played so far. Show prints these in turn and
 * hands the counts to ShowEstimate, which projects the mean time of a game onto the games left.
 * Plies are counted afresh for each report, by reading the debug file of each started board from
 * its beginning.
 */
#include "running/RunnerProgress.h"

#include <algorithm>
#include <fstream>

#include "platform/Output.h"
#include "running/Runner.h"
#include "running/RunningContext.h"
#include "running/ScheduleTime.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace text;
using namespace tourney;

namespace running {

namespace RunnerProgress {

namespace {

// A board's line of what an engine said: "<first : move e2e4".
bool IsEngineMove(const std::string& line) {
  if (line.empty() || line[0] != '<') return false;
  // The cut is at the first ": ", so "<first : move e2e4" leaves "move e2e4". The blank in "move "
  // keeps out longer words that merely begin the same way.
  const size_t colon = line.find(": ");
  if (colon == std::string::npos) return false;
  const std::string said = line.substr(colon + 2);
  return StartsWithNoCase(said, "move ") || StartsWithNoCase(said, "bestmove ");
}

std::string TimeText(std::time_t t) {
  if (t == 0) return "none";
  std::string text = ScheduleTime::AscTime(t);
  // Show prints both times within one line, so a line break at the end has to go.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

struct GameCounts {
  int ready = 0;
  int spooled = 0;
  int nothingDone = 0;
};

GameCounts CountGames(const Tourney& tourney) {
  GameCounts counts;
  for (const auto& game : tourney.Games) {
    if (game->Status == GameStatus::READY)
      ++counts.ready;
    else if (game->Status == GameStatus::SPOOLED)
      ++counts.spooled;
    else
      ++counts.nothingDone;
  }
  return counts;
}

void ShowEstimate(const GameCounts& counts, const Runner::PlayedTimes& played, int inPlay,
                  const RunningContext& context) {
  Output& out = context.output;
  // Games in play are still SPOOLED, so they are part of what is left until their result is
  // collected.
  const int left = counts.spooled + counts.nothingDone;
  if (left == 0) {
    out.Print("Time left: none, every game is played.\n");
    return;
  }
  if (played.games == 0) {
    out.Print("Time left: not known until a game has been played.\n");
    return;
  }
  const int64_t perGame = played.totalMs / played.games;
  int concurrency = 1;
  {
    const auto lock = context.settings.Lock();
    concurrency = context.settings.Concurrency;
  }
  // Places beyond the games left would not shorten the wait, and the lower bound of 1 keeps the
  // division below valid whatever the setting holds.
  const int places = std::max(1, std::min(concurrency, left));
  // The games in play are about half done, on average.
  const double gamesLeft = left - 0.5 * inPlay;
  // With 10 games left, 2 of them in play, 60000 ms a game and 2 places: (10 - 1) * 60000 / 2 /
  // 1000 gives 270 seconds, shown as "4:30".
  const int64_t seconds = static_cast<int64_t>(gamesLeft * perGame / places / 1000.0);
  out.Print("Time left: about %s (%d %s left, %s a game so far)\n", Duration(seconds).c_str(), left,
            left == 1 ? "game" : "games", Duration(perGame / 1000).c_str());
}

}  // namespace

std::string Duration(int64_t seconds) {
  // A negative time is shown as "0:00". 3723 seconds split into 1, 2 and 3 and give "1:02:03";
  // below an hour the minutes are not padded.
  seconds = std::max<int64_t>(seconds, 0);
  const int64_t hours = seconds / 3600;
  const int64_t minutes = seconds / 60 % 60;
  if (hours > 0)
    return Format("%lld:%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                  static_cast<long long>(seconds % 60));
  return Format("%lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds % 60));
}

// A file that can't be opened counts as 0 plies, since the first getline already fails.
int CountPlies(const std::string& debugFile) {
  std::ifstream file(debugFile, std::ios::binary);
  int plies = 0;
  for (std::string line; std::getline(file, line);)
    if (IsEngineMove(line)) ++plies;
  return plies;
}

void Show(Tourney& tourney, Runner* runner, const RunningContext& context) {
  Output& out = context.output;
  if (runner == nullptr) {
    out.Print("Runner: none\n");
    return;
  }
  Schedule& schedule = runner->GetSchedule();
  out.Print("Runner: %s   start time: %s   stop time: %s\n", runner->IsRunning() ? "on" : "off",
            TimeText(schedule.StartTime()).c_str(), TimeText(schedule.StopTime()).c_str());
  const std::vector<Runner::GameInPlay> games = runner->GamesInPlay();
  if (games.empty()) {
    out.Print("No game is being played.\n");
  } else {
    const int64_t now = Runner::Now();
    for (const Runner::GameInPlay& game : games) {
      // The board of a queued game has not started, so there are no plies to count and the time
      // shown is the time spent waiting.
      if (game.queued) {
        out.Print("Pending game %d: %s - %s, waiting in the Slurm queue for %s\n", game.number, game.whiteName.c_str(),
                  game.blackName.c_str(), Duration((now - game.startedAt) / 1000).c_str());
        continue;
      }
      out.Print("Playing game %d: %s - %s, %s, %d plies\n", game.number, game.whiteName.c_str(), game.blackName.c_str(),
                Duration((now - game.startedAt) / 1000).c_str(), CountPlies(game.debugFile));
    }
  }
  const GameCounts counts = CountGames(tourney);
  out.Print("Games: %d READY, %d SPOOLED, %d NOTHING DONE, %zu in all\n", counts.ready, counts.spooled,
            counts.nothingDone, tourney.Games.size());
  ShowEstimate(counts, runner->TimesOfPlayedGames(), static_cast<int>(games.size()), context);
  std::string sprt;
  {
    // The readSprt hook expects the tourney's mutex to be held; the line is copied out so that
    // printing happens after the release.
    std::lock_guard lock(tourney.Mutex());
    sprt = context.ReadSprt(tourney).line;
  }
  if (!sprt.empty()) out.Print("%s\n", sprt.c_str());
}

}  // namespace RunnerProgress

}  // namespace running
