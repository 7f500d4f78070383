#include "running/Runner.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Output.h"
#include "platform/Process.h"
#include "running/BoardRecord.h"
#include "running/CpuPlaces.h"
#include "running/EngineFailure.h"
#include "running/GameLauncher.h"
#include "running/GamePicker.h"
#include "running/Housekeeper.h"
#include "running/ResultCollector.h"
#include "running/RunnerTiming.h"
#include "running/RunningContext.h"
#include "running/SpoolMaintenance.h"
#include "running/SprtStop.h"
#include "script/Events.h"
#include "settings/Settings.h"
#include "text/ControlCharacters.h"
#include "tourney/Tourney.h"

using namespace platform;
using namespace script;
using namespace settings;
using namespace tourney;

namespace running {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string Stars(size_t count) { return std::string(count, '*'); }

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

const char* const kPanicText = "Panic stop by Quorvix\n \n \n \n \ngameends \n \n";

// Far enough in the future to mean "no deadline".
constexpr int64_t kNever = INT64_MAX;

// One setting as it is now: the Set command may change it meanwhile.
template <class T>
T ReadSetting(const Settings& settings, T Settings::*field) {
  const auto lock = settings.Lock();
  return settings.*field;
}

}  // namespace

Runner::Runner(Tourney& tourney, const RunningContext& context, const RunnerSeams& seams)
    : tourney_(tourney),
      context_(context),
      boards_(*seams.boards),
      files_(*seams.files),
      clock_(*seams.clock),
      schedule_(std::make_unique<Schedule>(
          *this, context.output, ReadSetting(context.settings, &Settings::ScheduleInterval), context.timeScale)),
      leftBoards_(tourney, context, boards_),
      standings_(kAfterResultsPace, [this] { return static_cast<double>(clock_.NowMs()); }),
      sprt_(kAfterResultsPace, [this] { return static_cast<double>(clock_.NowMs()); }),
      cluster_(context) {
  // Both threads live from the tourney's creation to its end.
  if (seams.threads) Start();
}

Runner::~Runner() { Stop(); }

void Runner::Start() {
  std::call_once(started_, [this] {
    thread_ = std::thread(&Runner::Loop, this);
    schedule_->Start();
  });
}

void Runner::Quit() {
  quit_.store(true);
  waiter_.Notify();
}

void Runner::Stop() {
  Quit();
  schedule_->Stop();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

size_t Runner::GamesInPlayCount() const {
  std::lock_guard<std::mutex> lock(publishedMutex_);
  return published_.size();
}

void Runner::Finish(QuitMode mode) {
  if (mode == QuitMode::Wait && thread_.joinable()) {
    // No new game; the games in play are watched to their end and collected.
    // The running flag stays as it is, so the saved tourney runs on when loaded.
    noNewGames_.store(true);
    waiter_.Notify();
    const uint64_t from = passes_.load();
    while (!QuitRequested() && (passes_.load() < from + 2 || GamesInPlayCount() > 0)) clock_.SleepMs(50);
  }
  if (mode == QuitMode::End) endBoardsOnQuit_.store(true);
  Stop();
}

void Runner::SwitchOn() {
  collectDue_.store(true);
  running_.store(true);
  context_.output.Print("\n***************\nRunner started.\n***************\n> ");
  switchedOn_.store(true);
  waiter_.Notify();
}

void Runner::SwitchOff() {
  running_.store(false);
  context_.output.Print("\n***************\nRunner stopped.\n***************\n> ");
  waiter_.Notify();
}

void Runner::SetRunningFlag(bool running) {
  collectDue_.store(true);
  running_.store(running);
  waiter_.Notify();
}

int32_t Runner::PlayingGameNumber() const {
  std::lock_guard<std::mutex> lock(publishedMutex_);
  return published_.empty() ? 0 : published_.front().number;
}

std::vector<Runner::GameInPlay> Runner::GamesInPlay() const {
  std::lock_guard<std::mutex> lock(publishedMutex_);
  return published_;
}

Runner::PlayedTimes Runner::TimesOfPlayedGames() const {
  std::lock_guard<std::mutex> lock(publishedMutex_);
  return played_;
}

int64_t Runner::Now() { return static_cast<int64_t>(Clock::SteadySeconds() * 1000.0); }

int64_t Runner::IntervalMs() {
  const int64_t interval = ReadSetting(context_.settings, &Settings::RunnerInterval);
  return std::max<int64_t>(interval, kMinimumInterval);
}

int Runner::Concurrency() {
  return std::clamp(ReadSetting(context_.settings, &Settings::Concurrency), 1, Settings::kMaxConcurrency);
}

void Runner::Loop() {
  while (!QuitRequested()) {
    const int64_t sleep = Pass();
    if (QuitRequested()) break;
    // Woken at once when a board ends or a board's directory changes.
    std::vector<int> boards;
    std::vector<std::string> dirs;
    for (const auto& game : games_) {
      if (game->boardRanAtLook) boards.push_back(game->board->ExitDescriptor());
      if (game->stage != RunningGame::Stage::Closing) dirs.push_back(game->boardDir);
    }
    waiter_.WatchDirectories(dirs);
    waiter_.Wait(sleep, boards);
  }
  // The standings as they stand at the end.
  AfterResults(true);
  // Steps on the cluster are cancelled through Slurm first, so that none
  // outlives the program; what is left of local boards is ended as told.
  cluster_.CancelSteps(games_);
  if (endBoardsOnQuit_.load()) EndBoardsInPlay();
  // Boards waiting for a next game end with their engines.
  keptBoards_.EndAll();
  // Games left behind stay SPOOLED and may be picked again (a board still
  // playing one is waited for by the next run).
  Lock lock(tourney_.Mutex());
  for (const auto& game : games_) tourney_.SetInPlay(game->number, false);
}

void Runner::EndBoardsInPlay() {
  for (const auto& game : games_) {
    if (boards_.HasEnded(*game)) continue;
    // A board whose game is over and that waits for the next is told to end,
    // so that its engines are told to quit, not killed.
    if (game->stage == RunningGame::Stage::Closing && game->boardPlaysOn && game->board->HasInput()) {
      keptBoards_.Retire(std::move(game->board));
      game->board = std::make_unique<ChildProcess>();
      continue;
    }
    game->board->EndAll();
    BoardRecord::Remove(game->boardDir);
    if (game->stage == RunningGame::Stage::Closing) continue;
    // The game is played again; what its board had written of it goes.
    const std::string gameFile = game->GameFile();
    std::ifstream file(gameFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    if (!text.empty() && !ResultCollector::EndsWithResult(text)) Files::Remove(gameFile);
    context_.output.Print("Game %d: its board is ended; the game stays spooled.\n", game->number);
  }
}

int64_t Runner::Pass() {
  struct CountPass {
    std::atomic<uint64_t>& passes;
    ~CountPass() { passes.fetch_add(1); }
  } countPass{passes_};
  int64_t now = clock_.NowMs();
  // A switch-on tries at once, whatever the last look found.
  if (switchedOn_.exchange(false)) {
    nextTryAt_ = 0;
    leftBoards_.SearchAgain();
  }
  keptBoards_.Reap();
  if (!running_.load() || noNewGames_.load())
    keptBoards_.EndFrom(0);
  else
    keptBoards_.EndFrom(Concurrency());
  int64_t next = kNever;
  for (size_t i = 0; i < games_.size() && !QuitRequested(); ++i) next = std::min(next, Advance(*games_[i], now));
  ReleaseClosedGames(clock_.NowMs());
  next = std::min(next, cluster_.CheckJobs(clock_.NowMs()));
  AfterResults(false);
  if (running_.load() && !noNewGames_.load() && !QuitRequested()) {
    now = clock_.NowMs();
    const int64_t retry = StartGames(now);
    if (retry > 0) next = std::min(next, retry);
  }
  // With no game in play the standings are brought up to date at once.
  const bool playing =
      std::any_of(games_.begin(), games_.end(), [](const auto& g) { return g->stage != RunningGame::Stage::Closing; });
  AfterResults(!playing);
  // Idle, the Runner waits for the disk itself: what it says is done is done.
  if (!playing) diskSync_.Drain();
  for (const PacedWork* work : {&standings_, &sprt_})
    if (work->IsMarked()) next = std::min(next, work->NotBefore());
  UpdatePhase();
  PublishGamesInPlay();
  // Boards and debug files wake the thread themselves; the interval is the
  // longest it sleeps in any case.
  now = clock_.NowMs();
  const int64_t untilNext = next == kNever ? kNever : std::max<int64_t>(next - now, 0);
  return std::min(untilNext, IntervalMs());
}

void Runner::UpdatePhase() {
  if (!games_.empty()) {
    phase_ = Phase::Watching;
  } else {
    phase_ = running_.load() ? Phase::Ready : Phase::Idle;
    if (phase_ == Phase::Idle) retryCountdown_ = 0;
  }
}

void Runner::PublishGamesInPlay() {
  std::vector<GameInPlay> games;
  int onCluster = 0;
  for (const auto& game : games_) {
    if (game->stage == RunningGame::Stage::Closing) continue;
    if (game->launcher == GameLauncher::Kind::Slurm) ++onCluster;
    games.push_back({game->number, game->whiteName, game->blackName, game->InBoardDir(kDebugFile), game->startedAt,
                     ClusterLaunch::Queued(*game)});
  }
  clusterGames_.store(onCluster);
  std::lock_guard<std::mutex> lock(publishedMutex_);
  published_ = std::move(games);
}

// ---------------------------------------------------------------------------
// Starting games
// ---------------------------------------------------------------------------

bool Runner::SlotIsHeld(int slot) const {
  return std::any_of(games_.begin(), games_.end(), [&](const auto& game) { return game->slot == slot; });
}

int64_t Runner::StartGames(int64_t now) {
  const int concurrency = Concurrency();
  places_.Resize(concurrency);
  if (!MakeFilesDirectory()) return 0;
  const std::string filesDir = CurrentFilesDirectory();
  if (leftBoards_.SearchDue(filesDir)) AdoptBoardsLeftBehind(filesDir, concurrency, now);
  const Places::Held held = [this](int slot) { return SlotIsHeld(slot); };
  while (running_.load() && !noNewGames_.load() && !QuitRequested()) {
    if (now < nextTryAt_) return nextTryAt_;
    const int slot = places_.FreeSlot(concurrency, now, held);
    // The earliest end wait still running, if a place is only waiting.
    if (slot < 0) return places_.EarliestFree(concurrency, held);
    std::string filesPath;
    {
      Lock lock(tourney_.Mutex());
      filesPath = tourney_.FilesPath;
    }
    if (DebugFileIsBusy(FilesDirectory(filesPath) + Places::Directory(slot, concurrency) + kDebugFile)) {
      nextTryAt_ = now + context_.Scaled(RunnerTiming::kDebugFileBusy);
      return nextTryAt_;
    }
    if (!cluster_.ArgsUsable()) {
      SwitchOff();
      return 0;
    }
    std::unique_ptr<RunningGame> game = TakeNextGame(slot, concurrency);
    if (!game) {
      // Boards kept for a next game end once no game in play can lead to one.
      const bool playing = std::any_of(games_.begin(), games_.end(),
                                       [](const auto& g) { return g->stage != RunningGame::Stage::Closing; });
      if (!playing) keptBoards_.EndFrom(0);
      nextTryAt_ = now + context_.Scaled(RunnerTiming::kNothingToPlay);
      return nextTryAt_;
    }
    PrintStartBanner(*game);
    files_.Remove(game->InBoardDir(kDebugFile));
    if (files_.IsReadable(game->GameFile())) {
      context_.output.Print("Pgn file for this game already exists, skipping.\n");
      ResultCollector::Collection collection;
      {
        Lock lock(tourney_.Mutex());
        ResultCollector::Options options;
        options.standingsLater = true;
        collection = ResultCollector::Collect(tourney_, game->number, context_, options);
        // Saved at once: a kill before the next save would play it again.
        if (collection.collected) {
          MarkResultsIn();
          Housekeeper::Housekeep(tourney_, context_);
        }
      }
      if (!collection.noRoomDir.empty()) {
        LeaveSpooledForLackOfRoom(*game, collection.noRoomDir, collection.reason);
      } else {
        Lock lock(tourney_.Mutex());
        tourney_.SetInPlay(game->number, false);
      }
      continue;
    }
    StartGame(*game, now);
    games_.push_back(std::move(game));
    now = clock_.NowMs();
  }
  return 0;
}

bool Runner::DebugFileIsBusy(const std::string& path) {
  if (!files_.Exists(path) || files_.Remove(path)) return false;
  if (--retryCountdown_ < 0) {
    context_.output.Print("\n%s\nSomething is accessing '%s',\ncan't run a game before it's free.\n%s\n> ",
                          Stars(52).c_str(), path.c_str(), Stars(52).c_str());
    retryCountdown_ = 10;
  }
  return true;
}

std::string Runner::CurrentFilesDirectory() {
  std::string filesPath;
  {
    Lock lock(tourney_.Mutex());
    filesPath = tourney_.FilesPath;
  }
  // Where a game start makes the files directory current.
  const std::string dir = FilesDirectory(filesPath);
  return Files::IsDirectory(dir) ? dir : WithSlash(Files::CurrentDirectory());
}

bool Runner::MakeFilesDirectory() {
  std::string filesPath;
  {
    Lock lock(tourney_.Mutex());
    filesPath = tourney_.FilesPath;
  }
  const std::string dir = FilesDirectory(filesPath);
  std::string reason;
  if (Files::IsDirectory(dir) || Files::CreateDirectory(dir, reason)) return true;
  if (running_.exchange(false))
    context_.output.Print("\n%s\nRunner stopped: can't make the files directory '%s' (%s).\n%s\n> ", Stars(70).c_str(),
                          dir.c_str(), reason.c_str(), Stars(70).c_str());
  return false;
}

void Runner::AdoptBoardsLeftBehind(const std::string& filesDir, int concurrency, int64_t now) {
  const size_t known = games_.size();
  const auto watched = [this](const std::string& dir) {
    return std::any_of(games_.begin(), games_.end(), [&](const auto& game) { return game->boardDir == dir; });
  };
  for (auto& game : leftBoards_.Adopt(filesDir, concurrency, now, watched)) games_.push_back(std::move(game));
  // A board found may have written its whole game already, and be slow to
  // end: no change in its directory and no end of it may come to wake us
  // for a look, so each gets its first look now.
  for (size_t i = known; i < games_.size() && !QuitRequested(); ++i) Advance(*games_[i], now);
}

std::unique_ptr<RunningGame> Runner::TakeNextGame(int slot, int concurrency) {
  Lock lock(tourney_.Mutex());
  ResultCollector::Options options;
  options.standingsLater = true;
  if (CollectionDue(FilesDirectory(tourney_.FilesPath)) &&
      SpoolMaintenance::CollectAll(tourney_, context_, options) > 0) {
    MarkResultsIn();
    // Saved at once: a kill before the next save would play them again.
    Housekeeper::Housekeep(tourney_, context_);
  }
  Game* picked = GamePicker::PickNextGame(tourney_, context_);
  // Done under the lock, so no tourney command is half-way through a relative path.
  Files::ChangeDirectory(FilesDirectory(tourney_.FilesPath));
  if (picked == nullptr) return nullptr;
  std::unique_ptr<RunningGame> game = RunningGame::From(*picked);
  game->slot = slot;
  const double moveTime = ReadSetting(context_.settings, &Settings::MoveTime);
  game->allowedMs =
      RunnerTiming::BoardTimeLimit(tourney_.Time, tourney_.Inc, tourney_.Mps, moveTime, context_.timeScale);
  // The game's files are named from where it started, so that a later change
  // of directory does not lose them.
  game->filesDir = WithSlash(Files::CurrentDirectory());
  game->boardDir = game->filesDir + Places::Directory(slot, concurrency);
  if (concurrency > 1) Files::CreateDirectory(game->boardDir);
  tourney_.SetInPlay(game->number, true);
  return game;
}

bool Runner::CollectionDue(const std::string& filesDir) {
  const bool due =
      collectDue_.exchange(false) || filesDir != collectedIn_ || tourney_.ListVersion() != collectedListVersion_;
  collectedIn_ = filesDir;
  collectedListVersion_ = tourney_.ListVersion();
  return due;
}

void Runner::MarkResultsIn() {
  standings_.Mark();
  sprt_.Mark();
}

void Runner::AfterResults(bool force) {
  // The SPRT first: a verdict stops the Runner before another game starts.
  sprt_.RunIfDue(force, [this] { SprtStop::AfterResult(tourney_, *this, context_); });
  standings_.RunIfDue(force, [this] {
    Lock lock(tourney_.Mutex());
    context_.StandingsChanged(tourney_);
  });
}

void Runner::PrintStartBanner(const RunningGame& game) const {
  size_t done = 0;
  size_t total = 0;
  {
    Lock lock(tourney_.Mutex());
    total = tourney_.Games.size();
    // The games in play are SPOOLED, so none of them is counted twice.
    done = tourney_.ReadyCount() + tourney_.InPlayCount();
  }
  context_.output.Print(
      "\n%s\nStarting game no. %d\nWhite: %-20s Black: %-20s\nBat: %-22s\nPgn: %-22s\n"
      "This is game %zu of %zu.\n%s\n\n> ",
      Stars(70).c_str(), game.number, text::ShowControls(game.whiteName).c_str(),
      text::ShowControls(game.blackName).c_str(), game.cmdLine.c_str(), game.pgnFile.c_str(), done, total,
      Stars(70).c_str());
}

std::string Runner::BoardLine(const RunningGame& game) const {
  std::string line = GameLauncher::ShellLineOf(game.runPrefix + " " + game.cmdLine);
  // With Affinity on, the board pins the engines of this place to its CPUs.
  if (game.launcher == GameLauncher::Kind::Local && ReadSetting(context_.settings, &Settings::Affinity))
    line += CpuPlaces::BoardOption(game.slot, ReadSetting(context_.settings, &Settings::Concurrency));
  if (game.pgnFile.empty() || game.pgnFile[0] == '/') return line;
  // A game file named relative to where the program started (a game spooled
  // before its name was made absolute) is given to the board by its full
  // name: the board runs in the files directory, or one of its own.
  const size_t option = line.find("/sgf=");
  if (option == std::string::npos) return line;
  size_t at = option + 5;
  if (at < line.size() && (line[at] == '"' || line[at] == '\'')) ++at;
  if (line.compare(at, game.pgnFile.size(), game.pgnFile) == 0)
    line.replace(at, game.pgnFile.size(), Files::FromStartDirectory(game.pgnFile));
  return line;
}

void Runner::StartGame(RunningGame& game, int64_t now) {
  RaiseGameBeginEvent(game.whiteName, game.blackName, game.round, game.subRound, game.number, game.whiteNumber,
                      game.blackNumber);
  PrepareLaunch(game);
  // The run file holds the line that is really started.
  const std::string runLine = game.launcher == GameLauncher::Kind::Local ? game.runPrefix + " " + game.cmdLine
                                                                         : GameLauncher::ShellLine(game.launchWords);
  // Without a run file the game is still started from the line itself.
  if (!files_.Write(game.InBoardDir(kRunFile), runLine + '\n'))
    context_.output.Print("Can't write the run file '%s'; starting the game directly.\n", kRunFile);
  if (LaunchBoard(game)) {
    // For a later run, should this one end while the board still plays.
    BoardRecord record;
    record.pid = game.board->Pid();
    record.stamp = ChildProcess::StartStamp(game.board->Pid());
    record.gameNumber = game.number;
    record.gameFile = game.GameFile();
    // The lock tells a later run that this one still watches the board; a
    // directory another live program watches gets no record of ours.
    if (!record.stamp.empty() && game.boardDirLock.TryLock(game.boardDir)) BoardRecord::Write(game.boardDir, record);
  }
  const int64_t startWait = std::max(ReadSetting(context_.settings, &Settings::GameStartWait), 0);
  game.startedAt = now;
  game.deadline = ClusterLaunch::Deadline(game, now);
  game.watchFrom = now + context_.Scaled(startWait);
  game.stage = RunningGame::Stage::Start;
}

bool Runner::LaunchBoard(RunningGame& game) {
  const std::string line = BoardLine(game);
  const std::optional<std::vector<std::string>> words =
      game.launcher == GameLauncher::Kind::Local ? Process::PlainWords(line) : std::nullopt;
  game.boardPlaysOn = words && KeptBoards::KeepsEngine(*words);
  if (!game.boardPlaysOn) {
    keptBoards_.EndFor(game.slot);
    return boards_.Start(game, line, false);
  }
  game.boardProgram = words->front();
  if (std::unique_ptr<ChildProcess> kept = keptBoards_.Take(game.slot, game.boardDir, game.boardProgram)) {
    // The board reads the game's options as one line.
    const std::vector<std::string> options(words->begin() + 1, words->end());
    if (kept->SendLine(GameLauncher::ShellLine(options))) {
      game.board = std::move(kept);
      game.handedToKeptBoard = true;
      return true;
    }
    keptBoards_.Retire(std::move(kept));
  }
  return boards_.Start(game, line, true);
}

// ---------------------------------------------------------------------------
// Watching games
// ---------------------------------------------------------------------------

int64_t Runner::Advance(RunningGame& game, int64_t now) {
  game.boardRanAtLook = !boards_.HasEnded(game);
  if (game.stage != RunningGame::Stage::Closing && ClusterLaunch::Failed(game)) {
    RetryAfterLaunchFailure(game, now);
    return kNever;
  }
  if (game.stage != RunningGame::Stage::Closing && !game.endedForTime && game.deadline > 0 && now >= game.deadline &&
      !boards_.HasEnded(game)) {
    // A hung board would hold its place for ever; it is finished like a
    // board that died.
    context_.output.Print("Game %d: the board has run %lld s, longer than the game's time allows; it is ended.\n",
                          game.number, static_cast<long long>((now - game.startedAt) / 1000));
    // srun hands a SIGTERM on to its step; a kill would leave the step running.
    if (game.launcher == GameLauncher::Kind::Slurm)
      game.board->Signal(SIGTERM);
    else
      game.board->EndAll();
    game.endedForTime = true;
  }
  switch (game.stage) {
    case RunningGame::Stage::Start:
      if (now < game.watchFrom) return std::min(game.watchFrom, game.deadline);
      game.watcher.Reset();
      game.stage = RunningGame::Stage::Watching;
      return AdvanceWatching(game, now);
    case RunningGame::Stage::Watching:
      return AdvanceWatching(game, now);
    case RunningGame::Stage::Closing:
      return kNever;
  }
  return kNever;
}

int64_t Runner::AdvanceWatching(RunningGame& game, int64_t now) {
  const std::string debugFile = game.InBoardDir(kDebugFile);
  const DebugFileWatcher::Outcome outcome = game.watcher.Check(files_, debugFile);
  if (outcome == DebugFileWatcher::Outcome::GameEnded) {
    FinishGame(game, now);
    return kNever;
  }
  const bool boardEnded = boards_.HasEnded(game);
  if (outcome == DebugFileWatcher::Outcome::CannotOpen) {
    if (!boardEnded) {
      // The board still plays (or has not written its file yet): its game
      // is collected when it ends.
      if (game.debugFileSeen && !game.lostDebugFileNoted) {
        context_.output.Print("Game %d: the debug file '%s' is gone; waiting for the board to end.\n", game.number,
                              debugFile.c_str());
        game.lostDebugFileNoted = true;
      }
      return game.endedForTime ? kNever : game.deadline;
    }
    if (TakeBackFromEndedKeptBoard(game)) return kNever;
    // A launcher may end between the first look of this pass and this one.
    if (ClusterLaunch::Failed(game)) {
      RetryAfterLaunchFailure(game, now);
      return kNever;
    }
    if (StopWhenNoRoom(game)) return kNever;
    if (files_.IsReadable(game.GameFile())) {
      context_.output.Print("Game %d: the board has ended without a debug file; its game file is collected.\n",
                            game.number);
      FinishGame(game, now);
    } else if (Panic(game)) {
      FinishGame(game, now);
    }
    return kNever;
  }
  ClusterLaunch::BoardStarted(game, now);
  game.debugFileSeen = true;
  cluster_.BoardAnswered();
  if (!boardEnded) return game.endedForTime ? kNever : game.deadline;
  // The board has ended without its end-of-game line: a short grace for a
  // line still on its way, then the game is finished as it stands.
  if (game.graceUntil == 0) game.graceUntil = now + context_.Scaled(RunnerTiming::kBoardEndGrace);
  if (now < game.graceUntil) return game.graceUntil;
  if (StopWhenNoRoom(game)) return kNever;
  context_.output.Print("Game %d: the board ended without an end-of-game line.\n", game.number);
  FinishGame(game, now);
  return kNever;
}

bool Runner::TakeBackFromEndedKeptBoard(RunningGame& game) {
  if (!game.handedToKeptBoard || game.debugFileSeen || files_.Exists(game.GameFile())) return false;
  context_.output.Print(
      "Game %d: the board kept from the game before ended before it began the game; it is "
      "started again.\n",
      game.number);
  {
    Lock lock(tourney_.Mutex());
    tourney_.ReleaseFromPlay(game.number);
  }
  files_.Remove(game.InBoardDir(kRunFile));
  game.stage = RunningGame::Stage::Closing;
  return true;
}

bool Runner::Panic(RunningGame& game) {
  context_.output.Print(
      "\n%s\nError running game. Stopping game and setting its result to UNKNOWN.\n"
      "Possible reasons for this problem is that you have deleted\n"
      "the game's bat-file, or your player's directory or exe-file name are\n"
      "incorrect or your winboard-path is incorrect.\n%s\n> ",
      Stars(70).c_str(), Stars(70).c_str());
  const bool written = files_.Write(game.InBoardDir(kDebugFile), kPanicText);
  game.watcher.Reset();
  if (written && game.watcher.Check(files_, game.InBoardDir(kDebugFile)) == DebugFileWatcher::Outcome::GameEnded)
    return true;
  GiveUp(game);
  return false;
}

void Runner::GiveUp(RunningGame& game) {
  context_.output.Print("%sError running game. I can't access winboard.debug, stopping runner.%s", Stars(70).c_str(),
                        Stars(70).c_str());
  running_.store(false);
  {
    Lock lock(tourney_.Mutex());
    tourney_.ReleaseFromPlay(game.number);
  }
  game.stage = RunningGame::Stage::Closing;
}

bool Runner::StopWhenNoRoom(RunningGame& game) {
  // The board writes its debug file in its directory and the game file
  // beside the tourney's files.
  std::string dir = game.boardDir;
  std::string reason = Files::WhyNotWritable(dir);
  if (reason.empty()) reason = Files::WhyNoRoom(dir, ResultCollector::LeastFreeBytes());
  if (reason.empty()) {
    reason = ResultCollector::WhyNoRoomFor(game.GameFile(), dir);
    if (reason.empty()) reason = Files::WhyNotWritable(dir);
  }
  if (reason.empty()) return false;
  LeaveSpooledForLackOfRoom(game, dir, reason);
  return true;
}

void Runner::LeaveSpooledForLackOfRoom(RunningGame& game, const std::string& dir, const std::string& reason) {
  if (running_.exchange(false)) {
    context_.output.Print(
        "\n%s\nRunner stopped: can't write in '%s' (%s).\n"
        "Game %d stays spooled; Run plays it once there is room again.\n%s\n> ",
        Stars(70).c_str(), dir.c_str(), reason.c_str(), game.number, Stars(70).c_str());
  } else {
    context_.output.Print("Game %d stays spooled: can't write in '%s' (%s).\n", game.number, dir.c_str(),
                          reason.c_str());
  }
  // A game file the board could not finish would be collected as it
  // stands; a whole one stays to be collected.
  const std::string gameFile = game.GameFile();
  {
    std::ifstream file(gameFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.is_open() && !ResultCollector::EndsWithResult(text)) {
      file.close();
      Files::Remove(gameFile);
    }
  }
  {
    Lock lock(tourney_.Mutex());
    tourney_.ReleaseFromPlay(game.number);
  }
  CloseGame(game, clock_.NowMs());
}

bool Runner::CollectFinishedGame(const RunningGame& running, ResultCollector::Collection& collection) {
  Lock lock(tourney_.Mutex());
  bool unresolved = true;
  Game* game = tourney_.FindGame(running.number);
  if (game != nullptr) {
    ResultCollector::Options options;
    // What the watch read of the debug file: it is not opened again.
    options.boardNotes = running.watcher.OptionNotes();
    options.endLine = running.watcher.EndLine();
    options.standingsLater = true;
    options.diskLater = true;
    collection = ResultCollector::Collect(tourney_, running.number, context_, options);
  }
  if (!collection.noRoomDir.empty()) return true;
  tourney_.ReleaseFromPlay(running.number);
  {
    // Out of what Quit counts before anyone can see the result: a script
    // that waits for the last result and quits finds no game in play.
    std::lock_guard<std::mutex> published(publishedMutex_);
    published_.erase(std::remove_if(published_.begin(), published_.end(),
                                    [&](const GameInPlay& g) { return g.number == running.number; }),
                     published_.end());
  }
  if (game != nullptr) {
    // Only a game still waiting for this result gets UNKNOWN; one the operator
    // took back or settled in the meantime stays as it is.
    if (game->Status == GameStatus::SPOOLED) {
      context_.output.Print("\n%s\nGame %d: %s - %s result not found, and therefore set to UNKNOWN.\n%s\n> ",
                            Stars(79).c_str(), game->Number, game->WhiteName.c_str(), game->BlackName.c_str(),
                            Stars(79).c_str());
      game->Finish(GameResult::UNKNOWN);
    }
    unresolved = IsUnresolved(game->Result);
    RaiseGameEndEvent(game->WhiteName, game->BlackName, game->Round, game->SubRound, game->Number, game->WhiteNumber,
                      game->BlackNumber, ResultText(game->Result), StatusText(game->Status));
  }
  return unresolved;
}

void Runner::KeepOrDropDebugFile(const RunningGame& game, bool unresolved) {
  const Settings::DebugFiles mode = ReadSetting(context_.settings, &Settings::SaveDebugFiles);
  const std::string saved = game.InFilesDir("g" + std::to_string(game.number) + ".debug");
  files_.Remove(saved);
  if (mode == Settings::DebugFiles::ALWAYS || (mode == Settings::DebugFiles::AUTO && unresolved))
    files_.Rename(game.InBoardDir(kDebugFile), saved);
}

void Runner::FinishGame(RunningGame& game, int64_t now) {
  {
    std::lock_guard<std::mutex> lock(publishedMutex_);
    ++played_.games;
    played_.totalMs += std::max<int64_t>(now - game.startedAt, 0);
  }
  ResultCollector::Collection collection;
  const bool unresolved = CollectFinishedGame(game, collection);
  if (!collection.noRoomDir.empty()) {
    LeaveSpooledForLackOfRoom(game, collection.noRoomDir, collection.reason);
    return;
  }
  MarkResultsIn();
  files_.Remove(game.InBoardDir(kRunFile));
  KeepOrDropDebugFile(game, unresolved);
  std::vector<std::string> toSync;
  {
    Lock lock(tourney_.Mutex());
    // The save of the collected result waits for the disk with the copy of
    // the game, away from the Runner's thread.
    Housekeeper::Housekeep(tourney_, context_, Files::Durability::UntilShutdown);
    toSync = {Files::AbsolutePath(TourneyPgnPath(tourney_.PgnFile, tourney_.FilesPath)), tourney_.JournalPath()};
  }
  // The game's own file goes once its copy and its result are on the disk.
  std::vector<std::string> toRemove;
  if (!collection.ownFile.empty()) toRemove.push_back(collection.ownFile);
  diskSync_.Submit(toSync, toRemove);
  CloseGame(game, now);
}

void Runner::CloseGame(RunningGame& game, int64_t now) {
  game.stage = RunningGame::Stage::Closing;
  if (game.slot < 0) return;
  const int64_t endWait = std::max(ReadSetting(context_.settings, &Settings::GameEndWait), 0);
  places_.WaitUntil(game.slot, now + context_.Scaled(endWait));
}

bool Runner::KeepBoardForNextGame(RunningGame& game) {
  if (!game.boardPlaysOn || !game.board->HasInput()) return false;
  // Its game is over and it waits for the next: kept while games are to be
  // started in its place, else told to end (its place is free once it has).
  const bool wanted = running_.load() && !noNewGames_.load() && !QuitRequested() && !game.endedForTime &&
                      game.slot >= 0 && game.slot < Concurrency();
  if (!wanted) {
    game.board->CloseInput();
    return false;
  }
  keptBoards_.Keep(game.slot, game.boardDir, game.boardProgram, std::move(game.board));
  game.board = std::make_unique<ChildProcess>();
  return true;
}

void Runner::ReleaseClosedGames(int64_t now) {
  // A place is free again only once its board has ended: no game starts
  // while the board of the one before still runs.
  games_.erase(std::remove_if(games_.begin(), games_.end(),
                              [&](const auto& game) {
                                if (game->stage != RunningGame::Stage::Closing) return false;
                                if (!boards_.HasEnded(*game) && !KeepBoardForNextGame(*game)) return false;
                                BoardRecord::Remove(game->boardDir);
                                cluster_.StepEnded(*game);
                                places_.FreeBy(game->slot, now);
                                return true;
                              }),
               games_.end());
}

// ---------------------------------------------------------------------------
// Launchers: boards started as Slurm job steps
// ---------------------------------------------------------------------------

void Runner::PrepareLaunch(RunningGame& game) const {
  std::string tourneyName;
  {
    Lock lock(tourney_.Mutex());
    tourneyName = tourney_.Name;
  }
  cluster_.Prepare(game, tourneyName, [this](const RunningGame& g) { return BoardLine(g); });
}

void Runner::RetryAfterLaunchFailure(RunningGame& game, int64_t now) {
  {
    Lock lock(tourney_.Mutex());
    tourney_.ReleaseFromPlay(game.number);
  }
  files_.Remove(game.InBoardDir(kRunFile));
  game.stage = RunningGame::Stage::Closing;
  const std::optional<int64_t> retryAt = cluster_.AfterFailure(game, now, passes_.load(), running_.load());
  if (!retryAt) {
    if (running_.load()) SwitchOff();
    return;
  }
  nextTryAt_ = std::max(nextTryAt_, *retryAt);
}

}  // namespace running
