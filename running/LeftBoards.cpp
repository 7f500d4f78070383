/*
 * Turns the board records found in the places' directories back into RunningGame objects after a
 * restart. SearchDue lets a directory be searched once until SearchAgain; Adopt then goes through
 * the places, takes each directory's lock, checks the record against the live process and attaches
 * to it. A board whose spooled game is still waiting is watched like a fresh one, and any other
 * just holds its place in the Closing stage.
 */
#include "running/LeftBoards.h"

#include <mutex>

#include "platform/ChildProcess.h"
#include "platform/DirectoryLock.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "running/BoardRecord.h"
#include "running/BoardStarter.h"
#include "running/Places.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/RunningGame.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace settings;
using namespace tourney;

namespace running {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// One setting as it is now: the Set command may change it meanwhile.
template <class T>
T ReadSetting(const Settings& settings, T Settings::*field) {
  // Held until the return value has been copied, so the caller gets a whole value and keeps no
  // lock.
  const auto lock = settings.Lock();
  return settings.*field;
}

}  // namespace

bool LeftBoards::SearchDue(const std::string& filesDir) {
  if (filesDir == searchedIn_) return false;
  searchedIn_ = filesDir;
  return true;
}

std::vector<std::unique_ptr<RunningGame>> LeftBoards::Adopt(const std::string& filesDir, int concurrency, int64_t now,
                                                            const Watched& watched) {
  std::vector<std::unique_ptr<RunningGame>> adopted;
  // Goes up to kMost whatever the concurrency is now, since the earlier run may have used more
  // places.
  for (int place = 0; place <= Places::kMost; ++place) {
    const std::string dir = filesDir + Places::DirectoryNumbered(place);
    BoardRecord record;
    // Directories this run already watches are passed over before their record is read, so its own
    // boards are not adopted twice.
    if (watched(dir) || !BoardRecord::Read(dir, record)) continue;
    auto board = std::make_unique<ChildProcess>();
    DirectoryLock dirLock;
    // The program that started the board still watches it (another program
    // in the same directory): it is not ours to take, nor to end.
    if (!dirLock.TryLock(dir)) {
      context_.output.Print("A board in '%s' is watched by another running program; it is left to it.\n", dir.c_str());
      continue;
    }
    // A record is only a file: it must name a board of ours, not just any
    // live process.
    std::vector<std::string> programs{ReadSetting(context_.settings, &Settings::WinboardPath)};
    {
      // Held for this lookup only and taken again below, so the process is adopted without the
      // tourney's mutex.
      Lock lock(tourney_.Mutex());
      // A game's own command line may start another program than WinboardPath, so its first word
      // is accepted too.
      if (const Game* named = tourney_.FindGame(record.gameNumber))
        if (const auto words = Process::PlainWords(GameLauncher::ShellLineOf(named->CmdLine())))
          programs.push_back(words->front());
    }
    // The process is adopted only after the record has passed the check on directory and program.
    // If either step fails the record is removed; the message appears only when the process it
    // names is alive.
    if (!record.NamesBoardIn(dir, programs) || !boards_.Adopt(*board, record.pid, record.stamp)) {
      if (record.NamesLiveProcess())
        context_.output.Print("The board record in '%s' names a process that is no board of ours; it is removed.\n",
                              dir.c_str());
      BoardRecord::Remove(dir);
      continue;
    }
    Lock lock(tourney_.Mutex());
    // Looked up afresh, because the mutex was free in between and the game may have changed.
    const Game* played = tourney_.FindGame(record.gameNumber);
    // The game must still be spooled, not in play, and have the same game file as the record; a
    // matching number alone could belong to another tourney's game.
    const bool waiting = played != nullptr && played->Status == GameStatus::SPOOLED &&
                         !tourney_.IsInPlay(played->Number) && !played->PgnFile.empty() &&
                         OpenablePath(played->PgnFile) == record.gameFile;
    auto game = waiting ? RunningGame::From(*played) : std::make_unique<RunningGame>();
    if (played != nullptr) game->pgnFile = played->PgnFile;
    game->board = std::move(board);
    // The lock moves into the game, so the directory stays claimed beyond this round of the loop.
    game->boardDirLock = std::move(dirLock);
    // The place whose directory it is, if the places are laid out as then.
    game->slot = Places::SlotOfDirectory(place, concurrency);
    game->filesDir = filesDir;
    game->boardDir = dir;
    if (!waiting) {
      context_.output.Print(
          "A board left by an earlier run still plays in '%s' (no game waiting in this\n"
          "tourney); its place is used again once it ends.\n",
          dir.c_str());
      // No time limit or in-play mark is set here, as there is no result to collect for this
      // tourney.
      game->stage = RunningGame::Stage::Closing;
      adopted.push_back(std::move(game));
      continue;
    }
    // Takes the settings lock inside the tourney's mutex, the same order as in PickNextGame and
    // Housekeep; the reverse order could deadlock.
    const double moveTime = ReadSetting(context_.settings, &Settings::MoveTime);
    game->allowedMs =
        RunnerTiming::BoardTimeLimit(tourney_.Time, tourney_.Inc, tourney_.Mps, moveTime, context_.timeScale);
    game->startedAt = now;
    // The limit counts from the adoption, not from the board's real start: adopted at 5000 with
    // 600000 ms allowed, the deadline is 605000.
    game->deadline = now + game->allowedMs;
    game->watcher.Reset();
    game->stage = RunningGame::Stage::Watching;
    // Marked before the mutex is released, so the game, still SPOOLED, is not picked for a second
    // board.
    tourney_.SetInPlay(game->number, true);
    context_.output.Print(
        "Game %d: its board from an earlier run still plays in '%s';\n"
        "waiting for it to end, then its game is collected.\n",
        game->number, dir.c_str());
    adopted.push_back(std::move(game));
  }
  return adopted;
}

}  // namespace running
