#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardOptions.h"
#include "board/ChessClock.h"
#include "board/ChildProcess.h"
#include "board/DebugLog.h"
#include "board/EngineMessage.h"
#include "board/EngineOption.h"
#include "board/GameRecord.h"
#include "board/GameSettings.h"
#include "board/LineBuffer.h"

namespace board {

// One engine program and the conversation with it. The protocol classes
// say what to send and what the answers mean; this class owns the process,
// buffers what goes out until the referee next waits, logs the traffic and
// cuts the output into lines.
class Engine {
 public:
  enum class Phase { Starting, Ready, Failed };
  // An engine that sends more than this in one game floods the board and
  // loses; a busy engine showing its thinking sends a few MiB at most.
  static constexpr size_t kMaxOutputPerGame = 32u << 20;
  // What one call of ReadOutput reads at most.
  static constexpr size_t kReadPerCall = 1u << 20;
  static constexpr size_t kMaxName = 100;
  // An engine that leaves this much of what we sent it unread has stopped
  // reading its input; a game sends it a few KiB at most.
  static constexpr size_t kMaxUnread = 1u << 20;

  // `label` names the engine in the debug file: "first" or "second".
  Engine(std::string label, EngineSetup setup, GameSettings settings, DebugLog& log);
  virtual ~Engine() = default;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static std::unique_ptr<Engine> Create(std::string label, const EngineSetup& setup, const GameSettings& settings,
                                        DebugLog& log);

  // Starts the program and greets it; false when it could not be started.
  bool Launch(int64_t nowMicros);
  // Begins a further game with an engine kept from the game before: under
  // its new label, settings and debug file it is told of the new game, and
  // is Starting until it says it is ready.
  void Renew(std::string label, GameSettings settings, DebugLog& log, int64_t nowMicros);
  // Whether it may play on in another game: it started, still runs, took
  // all it was sent and never flooded the board.
  bool CanPlayOn();
  // Leaves the debug file of its game, which ends before the engine does.
  void DetachLog();
  // The settings it was started (or last renewed) with.
  const GameSettings& Settings() const { return settings_; }
  const EngineSetup& Setup() const { return setup_; }
  Phase CurrentPhase() const { return phase_; }
  // When the current start-up step gives up waiting.
  int64_t PhaseDeadline() const { return phaseDeadline_; }
  // Called once the deadline has passed while starting.
  virtual void OnDeadline(int64_t nowMicros) = 0;

  // The engine's own name, else its program's name.
  std::string Name() const;
  int OutputFd() const { return process_.OutputFd(); }
  // Reads what the engine wrote; each whole line is logged and interpreted.
  // False once its output has ended (it exited or crashed).
  bool ReadOutput(std::vector<EngineMessage>& messages, int64_t nowMicros);
  // What ReadOutput does with the bytes it read, and at the end of the
  // output; also for feeding an engine's text without a process.
  void Receive(const char* data, size_t size, std::vector<EngineMessage>& messages, int64_t nowMicros);
  void ReceiveEnd(std::vector<EngineMessage>& messages, int64_t nowMicros);
  // It sent more than kMaxOutputPerGame: its output is no longer read.
  bool Flooded() const { return received_ > kMaxOutputPerGame; }
  // Sends what was queued, as far as the engine takes it now (never
  // waiting); false when the engine no longer listens.
  bool Flush();
  // What was sent waits for the engine to read it: poll this descriptor
  // for room (-1 when nothing waits).
  int InputFdToWatch() const { return process_.Queued() > 0 ? process_.InputFd() : -1; }
  // It left more than kMaxUnread of its input unread.
  bool StoppedReading() const { return process_.Queued() > kMaxUnread; }

  // Asks the engine to move in the current position of `game`; `own` is the
  // colour it plays.
  virtual void StartThinking(const GameRecord& game, const ChessClock& clock, Color own) = 0;
  // Its opponent offers a draw.
  virtual void TellDrawOffer() {}
  virtual void TellResult(const GameOutcome& outcome) = 0;
  // The score of its last search report since the last call (centipawns,
  // from its own side); nothing when it reported none.
  std::optional<int> TakeScore() {
    const std::optional<int> score = score_;
    score_.reset();
    return score;
  }
  // Its search report since the last call, for the move's PGN comment.
  std::optional<SearchReport> TakeReport() {
    const std::optional<SearchReport> report = report_;
    report_.reset();
    return report;
  }
  // Tells the engine the move it may think about on its opponent's time
  // (UCI pondering); CECP engines ponder by themselves after "hard".
  virtual void StartPondering(const GameRecord&, const ChessClock&, Color) {}
  // The options asked for that did not reach the engine, in words.
  const std::vector<std::string>& OptionProblems() const { return optionProblems_; }
  // Why it was not let play (it does not play the game's variant); empty
  // when it was.
  const std::string& Refusal() const { return refusal_; }
  // Says goodbye and closes its input; EndProcess then waits for it.
  void Quit();
  void EndProcess(int timeoutMs) { process_.EndWithin(timeoutMs); }

 protected:
  virtual std::optional<EngineMessage> Interpret(const std::string& line, int64_t nowMicros) = 0;
  virtual void Greet(int64_t nowMicros) = 0;
  // Tells a kept engine that a new game begins and asks whether it is ready.
  virtual void BeginNewGame(int64_t nowMicros) = 0;
  void Send(const std::string& line);
  void SetPhase(Phase phase, int64_t deadline = 0);
  void Note(const std::string& text);
  // Fails it for a reason of the game's, not of its start.
  void Refuse(const std::string& why) {
    refusal_ = why;
    Note(why);
    SetPhase(Phase::Failed);
  }
  // An option the engine lists as its own.
  void Declare(EngineOption option) { declared_.push_back(std::move(option)); }
  // Sends the options asked for, once the engine has listed its own: those
  // it lists, with values that fit; the rest are noted and left out.
  void SendOptions();
  const EngineOption* Declared(const std::string& name) const;
  virtual void SendOption(const EngineOption& option, const std::string& value) = 0;
  // An option the engine does not list may still have a command of the
  // protocol's own; true when it was sent that way.
  virtual bool SendUnlisted(const OptionSetting&) { return false; }
  void Report(int score, bool mate, int depth, int64_t nodes = -1, int64_t nps = -1, int selDepth = -1) {
    report_ = SearchReport{score, mate, depth, nodes, nps, selDepth};
  }
  // What a search that was thrown away reported does not count.
  void ForgetReports() {
    report_.reset();
    score_.reset();
  }

  GameSettings settings_;
  std::string ownName_;
  std::optional<int> score_;

 private:
  void LogTraffic(char direction, const std::string& text);
  void Hear(const std::string& line, std::vector<EngineMessage>& messages, int64_t nowMicros);
  void LogReceived(const std::string& line);
  std::string Prefix(char kind) const;

  std::string label_;
  EngineSetup setup_;
  DebugLog* log_;
  ChildProcess process_;
  LineBuffer lines_;
  std::string outgoing_;
  size_t received_ = 0;
  Phase phase_ = Phase::Starting;
  int64_t phaseDeadline_ = 0;
  std::vector<EngineOption> declared_;
  std::vector<std::string> optionProblems_;
  std::optional<SearchReport> report_;
  std::string refusal_;
};

}  // namespace board
