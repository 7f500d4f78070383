#include "board/UciEngine.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "board/Adjudicator.h"

namespace board {

namespace {

constexpr int64_t kStartWait = 10 * 1000000;

std::string Milliseconds(int64_t micros) { return std::to_string(std::max<int64_t>(0, micros / 1000)); }

// The score of an info line: "score cp X" or "score mate N".
std::optional<int> InfoScore(const std::string& line) {
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    if (word != "score") continue;
    std::string kind;
    long value = 0;
    if (!(in >> kind >> value)) return std::nullopt;
    if (kind == "cp") return static_cast<int>(std::clamp<long>(value, -Adjudicator::kMateScore, Adjudicator::kMateScore));
    if (kind == "mate") {
      const int distance = static_cast<int>(std::min<long>(std::labs(value), 1000));
      return value > 0 ? Adjudicator::kMateScore - distance : -(Adjudicator::kMateScore - distance);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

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
  if (line.starts_with("info ")) {
    if (auto score = InfoScore(line)) score_ = score;
  } else if (line.starts_with("id name ")) {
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
  if (startCommand_.empty()) {
    const std::string fen = game.Start().Fen();
    startCommand_ = fen == Position::kStartFen ? "position startpos" : "position fen " + fen;
    positionCommand_ = startCommand_ + " moves";
  }
  const auto& moves = game.Moves();
  for (; movesInCommand_ < moves.size(); ++movesInCommand_) positionCommand_ += " " + moves[movesInCommand_].Coordinate();
  Send(movesInCommand_ == 0 ? startCommand_ : positionCommand_);

  const TimeControl& tc = settings_.timeControl;
  std::string go = "go";
  if (tc.moveTimeMs > 0) {
    go += " movetime " + std::to_string(tc.moveTimeMs);
  } else {
    go += " wtime " + Milliseconds(clock.RemainingMicros(Color::White)) + " btime " +
          Milliseconds(clock.RemainingMicros(Color::Black));
    if (tc.incrementMs > 0) go += " winc " + std::to_string(tc.incrementMs) + " binc " + std::to_string(tc.incrementMs);
    if (const int toGo = clock.MovesToGo(game.Current().SideToMove())) go += " movestogo " + std::to_string(toGo);
  }
  if (Setup().nodes > 0) go += " nodes " + std::to_string(Setup().nodes);
  if (Setup().depth > 0) go += " depth " + std::to_string(Setup().depth);
  Send(go);
}

void UciEngine::TellResult(const GameOutcome&) {
  // A search still running (its opponent crashed or resigned) is ended.
  Send("stop");
}

}  // namespace board
