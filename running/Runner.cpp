#include "running/Runner.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "console/Output.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "running/GamePicker.h"
#include "running/Housekeeper.h"
#include "running/ResultCollector.h"
#include "running/RunnerTiming.h"
#include "running/SpoolMaintenance.h"
#include "running/SprtStop.h"
#include "script/Events.h"
#include "settings/Settings.h"
#include "tourney/Tourney.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string Stars(size_t count) { return std::string(count, '*'); }

// The run file's line as the shell gets it: leading blanks and one '@' (the
// batch echo-off mark) removed.
std::string ShellLineOf(const std::string& runLine) {
  size_t start = runLine.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  if (runLine[start] == '@') ++start;
  return runLine.substr(start);
}

const char* const kPanicText = "Panic stop by Quorvix\n \n \n \n \ngameends \n \n";

}  // namespace

Runner::Runner(Tourney& tourney)
    : tourney_(tourney),
      schedule_(std::make_unique<Schedule>(*this, Settings::Instance().ScheduleInterval)) {
  // Both threads live from the tourney's creation to its end.
  Start();
}

Runner::~Runner() { Stop(); }

void Runner::Start() {
  std::call_once(started_, [this] {
    thread_ = std::thread(&Runner::Loop, this);
    schedule_->Start();
  });
}

void Runner::Quit() {
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    quit_ = true;
  }
  wake_.notify_all();
}

void Runner::Stop() {
  Quit();
  schedule_->Stop();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Runner::SwitchOn() {
  running_.store(true);
  Output::Instance().Print("\n***************\nRunner started.\n***************\n> ");
  {
    std::lock_guard<std::mutex> lock(waitMutex_);
    switchedOn_ = true;
  }
  wake_.notify_all();
}

void Runner::SwitchOff() {
  running_.store(false);
  Output::Instance().Print("\n***************\nRunner stopped.\n***************\n> ");
}

bool Runner::QuitRequested() {
  std::lock_guard<std::mutex> lock(waitMutex_);
  return quit_;
}

bool Runner::Wait(int64_t ms, bool endOnSwitchOn) {
  std::unique_lock<std::mutex> lock(waitMutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(ms, 0)),
                 [&] { return quit_ || (endOnSwitchOn && switchedOn_); });
  // A switch-on seen now (or earlier, while busy) has done its job.
  if (endOnSwitchOn) switchedOn_ = false;
  return !quit_;
}

int64_t Runner::IntervalMs() {
  Lock lock(tourney_.Mutex());  // the Set command writes settings under it
  return std::max<int64_t>(Settings::Instance().RunnerInterval, kMinimumInterval);
}

void Runner::Loop() {
  while (!QuitRequested()) {
    Pass();
    if (!Wait(IntervalMs(), phase_.load() == Phase::Idle)) break;
  }
}

void Runner::Pass() {
  switch (phase_.load()) {
    case Phase::Idle:
      if (running_.load()) {
        retryCountdown_ = 0;
        phase_ = Phase::Ready;
      }
      break;
    case Phase::Ready:
      ReadyPass();
      break;
    case Phase::Watching:
      WatchPass();
      break;
  }
}

bool Runner::DebugFileIsBusy(const std::string& filesPath) {
  const std::string path = filesPath + kDebugFile;
  if (!Files::Exists(path) || Files::Remove(path)) return false;
  if (--retryCountdown_ < 0) {
    Output::Instance().Print(
        "\n%s\nSomething is accessing '%s',\ncan't run a game before it's free.\n%s\n> s",
        Stars(52).c_str(), path.c_str(), Stars(52).c_str());
    retryCountdown_ = 10;
  }
  return true;
}

void Runner::ReadyPass() {
  if (!running_.load()) {
    phase_ = Phase::Idle;
    return;
  }
  std::string filesPath;
  {
    Lock lock(tourney_.Mutex());
    filesPath = tourney_.FilesPath;
  }
  if (DebugFileIsBusy(filesPath)) {
    Wait(RunnerTiming::Scaled(RunnerTiming::kDebugFileBusy));
    return;
  }
  if (!TakeNextGame()) {
    Wait(RunnerTiming::Scaled(RunnerTiming::kNothingToPlay));
    return;
  }
  PrintStartBanner();
  Files::Remove(InGameDir(kDebugFile));
  if (Files::IsReadable(game_.pgnFile)) {
    Output::Instance().Print("Pgn file for this game already exists, skipping.\n");
    Lock lock(tourney_.Mutex());
    ResultCollector::CollectResult(tourney_, game_.number);
    playingNumber_ = 0;
    return;
  }
  StartGame();
}

bool Runner::TakeNextGame() {
  Lock lock(tourney_.Mutex());
  SpoolMaintenance::GetAllResults(tourney_);
  Game* game = GamePicker::PickNextGame(tourney_);
  // Done under the lock, so no tourney command is half-way through a relative path.
  Files::ChangeDirectory(tourney_.FilesPath);
  gameDir_ = Files::CurrentDirectory();
  if (!gameDir_.empty() && gameDir_.back() != '/') gameDir_ += '/';
  if (game == nullptr) return false;
  game_ = PlayingGame{game->Number,      game->Round,     game->SubRound,
                      game->WhiteNumber, game->BlackNumber, game->WhiteName,
                      game->BlackName,   game->CmdLine,   game->RunPrefix,
                      game->PgnFile};
  playingNumber_ = game->Number;
  return true;
}

std::string Runner::InGameDir(const std::string& name) const { return gameDir_ + name; }

void Runner::PrintStartBanner() const {
  Output::Instance().Print(
      "\n%s\nStarting game no. %d\nWhite: %-20s Black: %-20s\nBat: %-22s\nPgn: %-22s\n%s\n\n> ",
      Stars(70).c_str(), game_.number, game_.whiteName.c_str(), game_.blackName.c_str(),
      game_.cmdLine.c_str(), game_.pgnFile.c_str(), Stars(70).c_str());
}

void Runner::StartGame() {
  RaiseGameBeginEvent(game_.whiteName, game_.blackName, game_.round, game_.subRound, game_.number,
                      game_.whiteNumber, game_.blackNumber);
  WriteRunFileAndStart();
  if (!Wait(RunnerTiming::Scaled(RunnerTiming::kAfterGameStart))) return;
  watcher_.Reset();
  phase_ = Phase::Watching;
}

void Runner::WriteRunFileAndStart() const {
  const std::string runLine = game_.runPrefix + " " + game_.cmdLine;
  {
    std::ofstream runFile(InGameDir(kRunFile), std::ios::out | std::ios::trunc);
    runFile << runLine << '\n';
    // Without a run file the game is still started from the line itself.
    if (!runFile.flush())
      Output::Instance().Print("Can't write the run file '%s'; starting the game directly.\n",
                               kRunFile);
  }
  Process::StartDetached(ShellLineOf(runLine));
}

void Runner::WatchPass() {
  switch (watcher_.Check(InGameDir(kDebugFile))) {
    case DebugFileWatcher::Outcome::CannotOpen:
      Panic();
      break;
    case DebugFileWatcher::Outcome::NotYet:
      break;
    case DebugFileWatcher::Outcome::GameEnded:
      FinishGame();
      break;
  }
}

void Runner::Panic() {
  Output::Instance().Print(
      "\n%s\nError running game. Stopping game and setting its result to UNKNOWN.\n"
      "Possible reasons for this problem is that you have deleted\n"
      "the game's bat-file, or your player's directory or exe-file name are\n"
      "incorrect or your winboard-path is incorrect.\n%s\n> ",
      Stars(70).c_str(), Stars(70).c_str());
  bool written = false;
  {
    std::ofstream panicFile(InGameDir(kDebugFile), std::ios::out | std::ios::trunc);
    panicFile << kPanicText;
    written = static_cast<bool>(panicFile.flush());
  }
  if (!Wait(RunnerTiming::Scaled(RunnerTiming::kPanicFileSettle))) return;
  watcher_.Reset();
  const auto outcome =
      written ? watcher_.Check(InGameDir(kDebugFile)) : DebugFileWatcher::Outcome::CannotOpen;
  if (outcome == DebugFileWatcher::Outcome::GameEnded) {
    FinishGame();
    return;
  }
  if (outcome == DebugFileWatcher::Outcome::NotYet) return;  // read on next pass
  Output::Instance().Print(
      "%sError running game. I can't access winboard.debug, stopping runner.%s",
      Stars(70).c_str(), Stars(70).c_str());
  running_.store(false);
  {
    Lock lock(tourney_.Mutex());
    tourney_.CurrentGame = nullptr;
  }
  playingNumber_ = 0;
  phase_ = Phase::Idle;
}

bool Runner::CollectFinishedGame() {
  Lock lock(tourney_.Mutex());
  bool unresolved = true;
  Game* game = tourney_.FindGame(game_.number);
  if (game != nullptr) {
    ResultCollector::CollectResult(tourney_, game_.number);
    // Only a game still waiting for this result gets UNKNOWN; one the operator
    // took back or settled in the meantime stays as it is.
    if (game->Status == GameStatus::SPOOLED) {
      Output::Instance().Print(
          "\n%s\nGame %d: %s - %s result not found, and therefore set to UNKNOWN.\n%s\n> ",
          Stars(79).c_str(), game->Number, game->WhiteName.c_str(), game->BlackName.c_str(),
          Stars(79).c_str());
      game->Result = GameResult::UNKNOWN;
      game->Status = GameStatus::READY;
    }
    unresolved = IsUnresolved(game->Result);
    RaiseGameEndEvent(game->WhiteName, game->BlackName, game->Round, game->SubRound, game->Number,
                      game->WhiteNumber, game->BlackNumber, ResultText(game->Result),
                      StatusText(game->Status));
  }
  tourney_.CurrentGame = nullptr;
  return unresolved;
}

void Runner::KeepOrDropDebugFile(bool unresolved) {
  Settings::DebugFiles mode;
  {
    Lock lock(tourney_.Mutex());
    mode = Settings::Instance().SaveDebugFiles;
  }
  const std::string saved = InGameDir("g" + std::to_string(game_.number) + ".debug");
  Files::Remove(saved);
  if (mode == Settings::ALWAYS || (mode == Settings::AUTO && unresolved))
    Files::Rename(InGameDir(kDebugFile), saved);
}

void Runner::FinishGame() {
  const bool unresolved = CollectFinishedGame();
  SprtStop::AfterResult(tourney_, *this);
  Files::Remove(InGameDir(kRunFile));
  KeepOrDropDebugFile(unresolved);
  {
    Lock lock(tourney_.Mutex());
    Housekeeper::Housekeep(tourney_);
  }
  playingNumber_ = 0;
  if (running_.load()) {
    if (!Wait(RunnerTiming::Scaled(RunnerTiming::kAfterGameEnd))) return;
    phase_ = Phase::Ready;
  } else {
    phase_ = Phase::Idle;
  }
}
