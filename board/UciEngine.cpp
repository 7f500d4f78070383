#include "board/UciEngine.h"

#include <algorithm>

namespace board {

namespace {

constexpr int64_t kStartWait = 10 * 1000000;

std::string Milliseconds(int64_t micros) { return std::to_string(std::max<int64_t>(0, micros / 1000)); }

}  // namespace

void UciEngine::Greet(int64_t nowMicros) {
  Send("uci");
  SetPhase(Phase::Starting, nowMicros + kStartWait);
}

void UciEngine::OnDeadline(int64_t) {
  Note(uciok_ ? "no readyok in time" : "no uciok in time");
  SetPhase(Phase::Failed);
}

std::optional<EngineMessage> UciEngine::Interpret(const std::string& line, int64_t nowMicros) {
  if (line.starts_with("bestmove")) {
    const size_t start = line.find_first_not_of(' ', 8);
    const size_t end = line.find(' ', start == std::string::npos ? line.size() : start);
    const std::string move = start == std::string::npos ? "" : line.substr(start, end - start);
    return EngineMessage{EngineMessage::Kind::Move, move};
  }
  if (line.starts_with("id name ")) {
    ownName_ = line.substr(8);
  } else if (line == "uciok" && !uciok_) {
    uciok_ = true;
    Send("ucinewgame");
    Send("isready");
    SetPhase(Phase::Starting, nowMicros + kStartWait);
  } else if (line == "readyok" && uciok_ && CurrentPhase() == Phase::Starting) {
    SetPhase(Phase::Ready);
  }
  return std::nullopt;
}

void UciEngine::StartThinking(const GameRecord& game, const ChessClock& clock, Color) {
  const auto& moves = game.Moves();
  for (; movesInCommand_ < moves.size(); ++movesInCommand_) positionCommand_ += " " + moves[movesInCommand_].Coordinate();
  Send(movesInCommand_ == 0 ? "position startpos" : positionCommand_);

  const TimeControl& tc = settings_.timeControl;
  std::string go = "go wtime " + Milliseconds(clock.RemainingMicros(Color::White)) + " btime " +
                   Milliseconds(clock.RemainingMicros(Color::Black));
  if (tc.incrementMs > 0) go += " winc " + std::to_string(tc.incrementMs) + " binc " + std::to_string(tc.incrementMs);
  if (const int toGo = clock.MovesToGo(game.Current().SideToMove())) go += " movestogo " + std::to_string(toGo);
  Send(go);
}

void UciEngine::TellResult(const GameOutcome&) {
  // A search still running (its opponent crashed or resigned) is ended.
  Send("stop");
}

}  // namespace board
