#include "board/UciEngine.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "board/Adjudicator.h"
#include "board/SystemTime.h"

namespace board {

namespace {

constexpr int64_t kStartWait = 10 * 1000000;

std::string Milliseconds(int64_t micros) { return std::to_string(std::max<int64_t>(0, micros / 1000)); }

// The search report of an info line: "depth D ... score cp X" or
// "score mate N".
struct InfoScore {
  int centipawns = 0;  // mates as the adjudicator counts them
  int value = 0;       // centipawns, or moves to mate
  bool mate = false;
  int depth = 0;
  int64_t nodes = -1;
  int64_t nps = -1;
  int selDepth = -1;
};

// The whole number after a word of an info line; -1 when there is none.
int64_t Counted(std::istringstream& in) {
  long long value = -1;
  if (!(in >> value) || value < 0) {
    in.clear();
    return -1;
  }
  return value;
}

std::optional<InfoScore> ReadInfoScore(const std::string& line) {
  std::istringstream in(line);
  std::optional<InfoScore> found;
  int depth = 0;
  int64_t nodes = -1, nps = -1, selDepth = -1;
  for (std::string word; in >> word;) {
    if (word == "nodes") nodes = Counted(in);
    if (word == "nps") nps = Counted(in);
    if (word == "seldepth") selDepth = std::min<int64_t>(Counted(in), 1000);
    if (word == "depth") {
      long d = 0;
      if (in >> d) depth = static_cast<int>(std::clamp<long>(d, 0, 1000));
      continue;
    }
    if (word != "score") continue;
    std::string kind;
    long value = 0;
    if (!(in >> kind >> value)) return std::nullopt;
    InfoScore score;
    if (kind == "cp") {
      score.centipawns = static_cast<int>(std::clamp<long>(value, -Adjudicator::kMateScore, Adjudicator::kMateScore));
      score.value = score.centipawns;
    } else if (kind == "mate") {
      const int distance = static_cast<int>(std::min<long>(std::labs(value), 1000));
      score.centipawns = value > 0 ? Adjudicator::kMateScore - distance : -(Adjudicator::kMateScore - distance);
      score.value = value > 0 ? distance : -distance;
      score.mate = true;
    } else {
      return std::nullopt;
    }
    found = score;
  }
  if (found) {
    found->depth = depth;
    found->nodes = nodes;
    found->nps = nps;
    found->selDepth = static_cast<int>(selDepth);
  }
  return found;
}

// "bestmove X ponder Y": the word after `key`, or "".
std::string WordAfter(const std::string& line, const std::string& key) {
  std::istringstream in(line);
  for (std::string word; in >> word;)
    if (word == key && in >> word) return word;
  return "";
}

}  // namespace

void UciEngine::Greet(int64_t nowMicros) {
  Send("uci");
  SetPhase(Phase::Starting, nowMicros + kStartWait);
}

void UciEngine::BeginNewGame(int64_t nowMicros) {
  startCommand_.clear();
  positionCommand_.clear();
  movesInCommand_ = 0;
  expectedReply_.clear();
  ponderingOn_.clear();
  deferred_.reset();
  if (!SetVariant()) return;
  Send("ucinewgame");
  Send("isready");
  SetPhase(Phase::Starting, nowMicros + kStartWait);
}

void UciEngine::OnDeadline(int64_t) {
  Note(uciok_ ? "no readyok in time" : "no uciok in time");
  SetPhase(Phase::Failed);
}

std::optional<EngineMessage> UciEngine::Interpret(const std::string& line, int64_t nowMicros) {
  if (line.starts_with("bestmove")) {
    if (staleMoves_ > 0) {
      // The answer to a stopped search: not a move of this turn.
      if (--staleMoves_ == 0 && deferred_) StartDeferredSearch(nowMicros);
      return std::nullopt;
    }
    searching_ = false;
    expectedReply_ = WordAfter(line, "ponder");
    return EngineMessage{EngineMessage::Kind::Move, WordAfter(line, "bestmove")};
  }
  if (line.starts_with("info ")) {
    // What a search stopped at the end of the game before, or after a
    // ponder miss, reports is not this search's.
    if (!line.starts_with("info string") && CurrentPhase() == Phase::Ready && !deferred_) ReadInfo(line);
  } else if (line.starts_with("option ") && !uciok_) {
    if (auto option = EngineOption::FromUci(line)) Declare(std::move(*option));
  } else if (line.starts_with("id name ")) {
    ownName_ = line.substr(8);
  } else if (line == "uciok" && !uciok_) {
    uciok_ = true;
    SendOptions();
    const bool ponderAsked = std::any_of(Setup().options.begin(), Setup().options.end(), [](const OptionSetting& s) {
      return EngineOption::SameName(s.name, "Ponder");
    });
    if (settings_.ponder && !ponderAsked)
      if (const EngineOption* ponder = Declared("Ponder"); ponder && ponder->type == EngineOption::Type::Check)
        SendOption(*ponder, "true");
    if (!SetVariant()) return std::nullopt;
    Send("ucinewgame");
    Send("isready");
    SetPhase(Phase::Starting, nowMicros + kStartWait);
  } else if (line == "readyok" && uciok_ && CurrentPhase() == Phase::Starting) {
    SetPhase(Phase::Ready);
  } else if (line == "readyok" && deferred_) {
    StartDeferredSearch(nowMicros);
  }
  return std::nullopt;
}

void UciEngine::ReadInfo(const std::string& line) {
  const std::optional<InfoScore> info = ReadInfoScore(line);
  if (!info) return;
  score_ = info->centipawns;
  Report(info->value, info->mate, info->depth, info->nodes, info->nps, info->selDepth);
}

bool UciEngine::SetVariant() {
  if (settings_.chess960 == chess960Set_) return true;
  const EngineOption* option = Declared("UCI_Chess960");
  if (!option || option->type != EngineOption::Type::Check) {
    Refuse("does not play Chess960 (it lists no UCI_Chess960 option)");
    return false;
  }
  chess960Set_ = settings_.chess960;
  SendOption(*option, chess960Set_ ? "true" : "false");
  return true;
}

void UciEngine::SendOption(const EngineOption& option, const std::string& value) {
  if (option.type == EngineOption::Type::Button)
    Send("setoption name " + option.name);
  else
    Send("setoption name " + option.name + " value " + value);
}

std::string UciEngine::PositionCommand(const GameRecord& game) {
  if (startCommand_.empty()) {
    const std::string fen = game.Start().Fen();
    startCommand_ = fen == Position::kStartFen ? "position startpos" : "position fen " + fen;
    positionCommand_ = startCommand_ + " moves";
  }
  const auto& moves = game.Moves();
  for (; movesInCommand_ < moves.size(); ++movesInCommand_)
    positionCommand_ += " " + moves[movesInCommand_].Coordinate();
  return movesInCommand_ == 0 ? startCommand_ : positionCommand_;
}

std::string UciEngine::SearchLimits(const ChessClock& clock, Color own, int64_t usedMicros) const {
  const TimeControl& tc = settings_.timeControl;
  std::string limits;
  if (tc.moveTimeMs > 0) {
    limits += " movetime " + std::to_string(tc.moveTimeMs);
  } else {
    // Each side's own clock and increment: they differ under time odds.
    const int64_t white = clock.RemainingMicros(Color::White) - (own == Color::White ? usedMicros : 0);
    const int64_t black = clock.RemainingMicros(Color::Black) - (own == Color::Black ? usedMicros : 0);
    limits += " wtime " + Milliseconds(white) + " btime " + Milliseconds(black);
    const int64_t whiteInc = clock.Control(Color::White).incrementMs;
    const int64_t blackInc = clock.Control(Color::Black).incrementMs;
    if (whiteInc > 0 || blackInc > 0)
      limits += " winc " + std::to_string(whiteInc) + " binc " + std::to_string(blackInc);
    if (const int toGo = clock.MovesToGo(own)) limits += " movestogo " + std::to_string(toGo);
  }
  if (Setup().nodes > 0) limits += " nodes " + std::to_string(Setup().nodes);
  if (Setup().depth > 0) limits += " depth " + std::to_string(Setup().depth);
  return limits;
}

void UciEngine::StartThinking(const GameRecord& game, const ChessClock& clock, Color own) {
  if (!ponderingOn_.empty()) {
    const bool hit = game.Plies() > 0 && game.Moves().back().Coordinate() == ponderingOn_;
    ponderingOn_.clear();
    if (hit) {
      // Its search goes on as an ordinary one; its clock runs from now.
      Send("ponderhit");
      return;
    }
    Send("stop");
    ++staleMoves_;
    searching_ = false;
    ForgetReports();
    // The new search is sent once the stopped one has answered; its clock
    // runs from the opponent's move all the same, so the engine is told
    // what is left then. An engine that answered before the stop still
    // answers the isready.
    Send("isready");
    deferred_ = DeferredSearch{PositionCommand(game), &clock, own, SystemTime::NowMicros()};
    return;
  }
  Send(PositionCommand(game));
  Send("go" + SearchLimits(clock, own));
  searching_ = true;
}

void UciEngine::StartDeferredSearch(int64_t nowMicros) {
  const DeferredSearch search = *deferred_;
  deferred_.reset();
  Send(search.position);
  Send("go" + SearchLimits(*search.clock, search.own, std::max<int64_t>(0, nowMicros - search.turnStartMicros)));
  searching_ = true;
}

void UciEngine::StartPondering(const GameRecord& game, const ChessClock& clock, Color own) {
  const std::string expected = std::move(expectedReply_);
  expectedReply_.clear();
  if (!settings_.ponder || expected.empty()) return;
  const std::optional<Move> reply = game.Find(expected);
  if (!reply) return;  // not a legal reply: nothing to think about
  ponderingOn_ = reply->Coordinate();
  const std::string position = PositionCommand(game);
  Send(position + (movesInCommand_ == 0 ? " moves " : " ") + ponderingOn_);
  Send("go ponder" + SearchLimits(clock, own));
  searching_ = true;
}

void UciEngine::TellResult(const GameOutcome&) {
  // A search still running (its opponent crashed or resigned, or it
  // ponders) is ended; its bestmove, should the engine play on in a next
  // game, is not a move of that game.
  Send("stop");
  if (searching_) ++staleMoves_;
  searching_ = false;
  deferred_.reset();
}

}  // namespace board
