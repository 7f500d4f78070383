/*
 * Runs one chess engine as a child process and leaves the protocol to the class that Create picks.
 * Output travels from ReadOutput through Receive and Hear to Interpret, which may yield a message
 * for the caller. Input is collected by Send and leaves only with Flush. Both directions are
 * logged through log_, which Renew and DetachLog can point elsewhere, and received_ counts the
 * output against a limit per game, beyond which no more is read.
 */
#include "board/Engine.h"

#include <utility>

#include "board/CecpEngine.h"
#include "board/ProgramLocator.h"
#include "board/ShellWords.h"
#include "board/UciEngine.h"

namespace board {

namespace {

std::string CpuText(const std::vector<int>& cpus) {
  std::string text;
  for (int cpu : cpus) text += (text.empty() ? "" : ",") + std::to_string(cpu);
  return text;
}

}  // namespace

Engine::Engine(std::string label, EngineSetup setup, GameSettings settings, DebugLog& log)
    : settings_(std::move(settings)), label_(std::move(label)), setup_(std::move(setup)), log_(&log) {}

std::unique_ptr<Engine> Engine::Create(std::string label, const EngineSetup& setup, const GameSettings& settings,
                                       DebugLog& log) {
  if (setup.uci) return std::make_unique<UciEngine>(std::move(label), setup, settings, log);
  return std::make_unique<CecpEngine>(std::move(label), setup, settings, log);
}

bool Engine::Launch(int64_t nowMicros) {
  std::vector<std::string> words = ShellWords::Split(setup_.command);
  if (words.empty()) {
    Note("no program given");
    SetPhase(Phase::Failed);
    return false;
  }
  // The child enters this directory before the program is executed, so a program path built on a
  // relative directory would be resolved from the wrong place.
  const std::string directory = setup_.directory.empty() ? "" : ProgramLocator::Absolute(setup_.directory);
  const std::string program = ProgramLocator::Locate(words.front(), directory);
  words.erase(words.begin());
  Note("starting " + ShellWords::Join({program}) + (words.empty() ? "" : " " + ShellWords::Join(words)) +
       (directory.empty() ? "" : " in " + directory));
  if (!process_.Start(program, words, directory, setup_.cpus)) {
    Note("could not be started");
    SetPhase(Phase::Failed);
    return false;
  }
  if (!setup_.cpus.empty()) {
    // Says what the system made of the pin: it keeps only CPUs we may use.
    const std::string got = process_.AllowedCpus();  // empty once it has gone
    if (process_.PinFailure().empty())
      Note("pinned to CPUs " + (got.empty() ? CpuText(setup_.cpus) : got));
    else
      Note("could not be pinned to CPUs " + CpuText(setup_.cpus) + " (" + process_.PinFailure() + ")");
  }
  Greet(nowMicros);
  return true;
}

// Label and log are replaced before the first Note, so that the line goes into the new game's file
// under the new name.
void Engine::Renew(std::string label, GameSettings settings, DebugLog& log, int64_t nowMicros) {
  label_ = std::move(label);
  settings_ = std::move(settings);
  log_ = &log;
  // The flood limit is counted per game.
  received_ = 0;
  ForgetReports();
  Note("kept from the board's game before; a new game begins");
  SetPhase(Phase::Starting);
  BeginNewGame(nowMicros);
}

// A flooded engine is refused because its unread output would be heard in the next game once Renew
// resets the count. HasExited comes last, as it may reap the child.
bool Engine::CanPlayOn() {
  return phase_ == Phase::Ready && !Flooded() && process_.Queued() == 0 && process_.Running() && !process_.HasExited();
}

// To be called before the current log is destroyed if the engine outlives it; the silent log is
// static and stays valid.
void Engine::DetachLog() {
  static DebugLog silent("");
  log_ = &silent;
}

std::string Engine::Name() const {
  // The engine's own name goes into a PGN tag: one line of a sane length.
  if (!ownName_.empty()) {
    std::string name = ownName_.substr(0, kMaxName);
    for (char& c : name)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return name;
  }
  // Without a name of its own the engine is called after its program: "bin/foo -x" gives "foo".
  const std::vector<std::string> words = ShellWords::Split(setup_.command);
  if (words.empty()) return label_;
  const std::string& program = words.front();
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

bool Engine::ReadOutput(std::vector<EngineMessage>& messages, int64_t nowMicros) {
  char buffer[8192];
  long n = -1;
  size_t readNow = 0;
  // Each call reads a bounded amount, so a chatty engine cannot keep the
  // referee from its clock; and nothing more once the engine has flooded.
  while (!Flooded() && readNow < kReadPerCall && (n = process_.Read(buffer, sizeof buffer)) > 0) {
    readNow += static_cast<size_t>(n);
    Receive(buffer, static_cast<size_t>(n), messages, nowMicros);
    // A short read means the pipe was most likely emptied, which saves a further call. Anything
    // left is read next time.
    if (static_cast<size_t>(n) < sizeof buffer) break;
  }
  if (Flooded()) return true;
  if (n != 0) return true;
  ReceiveEnd(messages, nowMicros);
  return false;
}

void Engine::Receive(const char* data, size_t size, std::vector<EngineMessage>& messages, int64_t nowMicros) {
  if (Flooded()) return;
  // The block that crosses the limit is still heard line by line; later calls return at the top,
  // so the note below is written once.
  received_ += size;
  lines_.Append(data, size);
  while (auto line = lines_.NextLine()) Hear(*line, messages, nowMicros);
  if (Flooded()) {
    // What is kept of an unfinished line is logged, not acted on.
    if (auto rest = lines_.Rest()) LogReceived(*rest);
    Note("sent more than " + std::to_string(kMaxOutputPerGame >> 20) + " MiB this game; its output is no longer read");
  }
}

// A last line without a newline still counts, so a final message is not lost.
void Engine::ReceiveEnd(std::vector<EngineMessage>& messages, int64_t nowMicros) {
  if (auto rest = lines_.Rest()) Hear(*rest, messages, nowMicros);
}

void Engine::Hear(const std::string& line, std::vector<EngineMessage>& messages, int64_t nowMicros) {
  // Logged first, so that the line stands in the debug file before anything its interpretation
  // adds.
  LogReceived(line);
  if (auto message = Interpret(line, nowMicros)) messages.push_back(std::move(*message));
}

bool Engine::Flush() {
  if (outgoing_.empty() && process_.Queued() == 0) return true;
  // Also called with nothing new, to push on what the pipe did not take before. Write keeps the
  // unwritten rest in its own queue, so outgoing_ can be cleared.
  const bool written = process_.Write(outgoing_);
  outgoing_.clear();
  return written;
}

// Needs declared_ to be filled already. A setting that fails is noted and kept in optionProblems_,
// and the others are still sent.
void Engine::SendOptions() {
  for (const OptionSetting& setting : setup_.options) {
    std::string problem;
    if (const EngineOption* option = Declared(setting.name)) {
      std::string why;
      if (const std::optional<std::string> value = option->Accept(setting, why))
        SendOption(*option, *value);
      else
        problem = "option " + setting.Text() + " not set: " + why;
    } else if (!SendUnlisted(setting)) {
      problem = "unknown option " + setting.Text() + ": the engine does not list it";
    }
    if (problem.empty()) continue;
    Note(problem);
    optionProblems_.push_back(problem);
  }
}

const EngineOption* Engine::Declared(const std::string& name) const {
  for (const EngineOption& option : declared_)
    if (option.Named(name)) return &option;
  return nullptr;
}

void Engine::Quit() {
  Send("quit");
  // Must come before CloseInput, which drops whatever is still queued.
  Flush();
  process_.CloseInput();
}

void Engine::Send(const std::string& line) {
  LogTraffic('>', line);
  outgoing_ += line;
  outgoing_ += '\n';
}

void Engine::SetPhase(Phase phase, int64_t deadline) {
  phase_ = phase;
  phaseDeadline_ = deadline;
}

void Engine::Note(const std::string& text) { log_->Line(Prefix('-') + text); }

void Engine::LogReceived(const std::string& line) {
  LogTraffic('<', line);
  if (const size_t dropped = lines_.DroppedFromLast())
    Note("the line above was cut at " + std::to_string(LineBuffer::kMaxLine) + " bytes; " + std::to_string(dropped) +
         " more were dropped");
}

void Engine::LogTraffic(char direction, const std::string& text) { log_->Line(Prefix(direction) + text); }

std::string Engine::Prefix(char kind) const {
  // ">first : ", "<second: ", "-first : "
  std::string prefix(1, kind);
  prefix += label_;
  if (label_.size() < 6) prefix.append(6 - label_.size(), ' ');
  return prefix + ": ";
}

}  // namespace board
