#include "board/CecpEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "board/Adjudicator.h"
#include "board/MoveNotation.h"

namespace board {

namespace {

constexpr int64_t kSecond = 1000000;
// A version 1 engine says nothing to "protover"; this long we wait for
// features (some engines take seconds to start on a busy machine).
constexpr int64_t kFeatureWait = 5 * kSecond;
// An engine that asked for time with done=0, or owes us a pong.
constexpr int64_t kSlowStartWait = 10 * kSecond;

// Features the board understands or that need nothing from it.
const std::set<std::string> kAcceptedFeatures = {
    "ping",  "setboard", "playother", "san",      "usermove", "time",    "draw",     "sigint",    "sigterm",
    "reuse", "analyze",  "myname",    "variants", "colors",   "ics",     "name",     "pause",     "nps",
    "debug", "memory",   "smp",       "egt",      "option",   "exclude", "setscore", "highlight", "done"};

std::string LastWord(const std::string& text) {
  const size_t end = text.find_last_not_of(" \t");
  if (end == std::string::npos) return "";
  const size_t start = text.find_last_of(" \t:", end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::string Centiseconds(int64_t micros) { return std::to_string(micros / 10000); }

bool IsInteger(const std::string& word) {
  const size_t start = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
  return word.size() > start && word.size() < 12 && word.find_first_not_of("0123456789", start) == std::string::npos;
}

// A thinking line "PLY SCORE TIME NODES PV..." (the ply may carry a mark
// such as '.' or '&'). Mates are written 100000 + N for a mate in N moves.
struct Thinking {
  int ply = 0;
  long score = 0;
  int64_t nodes = -1;
};

constexpr long kCecpMate = 100000;

std::optional<Thinking> ReadThinking(const std::string& line) {
  std::istringstream in(line);
  std::string ply, score, time, nodes;
  if (!(in >> ply >> score >> time >> nodes)) return std::nullopt;
  if (!std::isdigit(static_cast<unsigned char>(ply[0])) || !IsInteger(score) || !IsInteger(time) || !IsInteger(nodes))
    return std::nullopt;
  Thinking thinking;
  thinking.ply = static_cast<int>(std::min<long>(std::strtol(ply.c_str(), nullptr, 10), 1000));
  thinking.score = std::strtol(score.c_str(), nullptr, 10);
  const long long counted = std::strtoll(nodes.c_str(), nullptr, 10);
  if (counted >= 0) thinking.nodes = counted;
  return thinking;
}

}  // namespace

void CecpEngine::Greet(int64_t nowMicros) {
  Send("xboard");
  Send("protover 2");
  SetPhase(Phase::Starting, nowMicros + kFeatureWait);
}

void CecpEngine::OnDeadline(int64_t nowMicros) {
  if (!featuresDone_) {
    Note(features_.empty() ? "no features: a version 1 engine" : "features not finished in time");
    FinishFeatures(nowMicros);
  } else {
    Note("no answer to ping");
    SetPhase(Phase::Failed);
  }
}

void CecpEngine::FinishFeatures(int64_t nowMicros) {
  featuresDone_ = true;
  SendOptions();
  StartGame(nowMicros);
}

void CecpEngine::BeginNewGame(int64_t nowMicros) {
  toldGame_ = false;
  lastRelayed_.clear();
  StartGame(nowMicros);
}

void CecpEngine::StartGame(int64_t nowMicros) {
  if (settings_.chess960 && !PlaysVariant("fischerandom")) {
    Refuse("does not play Chess960 (its variants feature lacks fischerandom)");
    return;
  }
  Send("new");
  if (settings_.chess960) Send("variant fischerandom");
  Send(settings_.timeControl.CecpCommand());
  if (Setup().depth > 0) Send("sd " + std::to_string(Setup().depth));
  if (Setup().nodes > 0) Note("a node limit cannot be given over CECP; not acted on");
  // Its scores go into the game's move comments (and the adjudication).
  Send("post");
  Send(settings_.ponder ? "hard" : "easy");
  Send("computer");
  if (Feature("ping", false)) {
    Send("ping " + std::to_string(++pingsSent_));
    SetPhase(Phase::Starting, nowMicros + kSlowStartWait);
  } else {
    SetPhase(Phase::Ready);
  }
}

bool CecpEngine::PlaysVariant(const std::string& variant) const {
  const auto it = features_.find("variants");
  if (it == features_.end()) return false;
  std::istringstream names(it->second);
  for (std::string name; std::getline(names, name, ',');)
    if (name == variant) return true;
  return false;
}

bool CecpEngine::Feature(const std::string& name, bool fallback) const {
  const auto it = features_.find(name);
  return it == features_.end() ? fallback : it->second == "1";
}

void CecpEngine::AnswerFeatures(const std::string& line, int64_t nowMicros) {
  size_t i = 7;  // after "feature"
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t eq = line.find('=', i);
    if (eq == std::string::npos) break;
    const std::string name = line.substr(i, eq - i);
    std::string value;
    i = eq + 1;
    if (i < line.size() && line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      value = line.substr(i + 1, (close == std::string::npos ? line.size() : close) - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      const size_t end = line.find(' ', i);
      value = line.substr(i, (end == std::string::npos ? line.size() : end) - i);
      i = end == std::string::npos ? line.size() : end;
    }
    const bool accepted = kAcceptedFeatures.count(name) > 0;
    Send((accepted ? "accepted " : "rejected ") + name);
    if (!accepted) continue;
    features_[name] = value;
    if (name == "myname") ownName_ = value;
    if (name == "option" && !featuresDone_)
      if (auto option = EngineOption::FromCecp(value)) Declare(std::move(*option));
    if (name == "done" && !featuresDone_) {
      if (value == "1")
        FinishFeatures(nowMicros);
      else
        SetPhase(Phase::Starting, nowMicros + kSlowStartWait);
    }
  }
}

std::optional<EngineMessage> CecpEngine::Interpret(const std::string& line, int64_t nowMicros) {
  using Kind = EngineMessage::Kind;
  if (line.starts_with("feature ")) {
    AnswerFeatures(line, nowMicros);
    return std::nullopt;
  }
  if (line.starts_with("pong ")) {
    // In a further game only the answer to the last ping: an engine kept
    // from the game before may still answer an older one.
    const bool current = pingsSent_ <= 1 || LastWord(line) == std::to_string(pingsSent_);
    if (featuresDone_ && CurrentPhase() == Phase::Starting && current) SetPhase(Phase::Ready);
    return std::nullopt;
  }
  if (line.starts_with("move ")) return EngineMessage{Kind::Move, LastWord(line)};
  if (line.starts_with("My move is")) return EngineMessage{Kind::Move, LastWord(line)};
  if (line == "resign" || line.starts_with("resign ")) return EngineMessage{Kind::Resign, ""};
  if (line.starts_with("offer draw")) return EngineMessage{Kind::DrawOffer, ""};
  if (line.starts_with("Illegal move")) {
    // Only a refusal of the move we sent counts; some engines answer
    // commands they do not know with "Illegal move" too.
    const std::string refused = LastWord(line);
    if (!lastRelayed_.empty() && refused == lastRelayed_) return EngineMessage{Kind::RefusesMove, refused};
    return std::nullopt;
  }
  if (auto thinking = ReadThinking(line)) {
    // Thinking of the game before (an engine kept for this one) does not count.
    if (CurrentPhase() != Phase::Ready) return std::nullopt;
    // Scores beyond a mate's are an engine's own markings of mates.
    score_ = static_cast<int>(std::clamp<long>(thinking->score, -Adjudicator::kMateScore, Adjudicator::kMateScore));
    const long size = std::labs(thinking->score);
    if (size > kCecpMate && size < 2 * kCecpMate)
      Report(static_cast<int>(thinking->score > 0 ? size - kCecpMate : kCecpMate - size), true, thinking->ply,
             thinking->nodes);
    else
      Report(*score_, false, thinking->ply, thinking->nodes);
    return std::nullopt;
  }
  return ResultClaim(line);
}

std::optional<EngineMessage> CecpEngine::ResultClaim(const std::string& line) const {
  using Result = GameOutcome::Result;
  std::string reason;
  const size_t open = line.find('{');
  if (open != std::string::npos) reason = line.substr(open + 1, line.find('}', open) - open - 1);
  const std::string first = line.substr(0, line.find(' '));
  Result claimed;
  if (first == "1-0")
    claimed = Result::WhiteWins;
  else if (first == "0-1")
    claimed = Result::BlackWins;
  else if (first == "1/2-1/2")
    claimed = Result::Draw;
  else
    return std::nullopt;
  return EngineMessage{EngineMessage::Kind::Claim, reason, claimed};
}

void CecpEngine::StartThinking(const GameRecord& game, const ChessClock& clock, Color own) {
  // A game that does not begin with our first move (or our answer to it)
  // from the normal position is set up first, then we are told to go.
  // A Chess960 game always is: the engine may pick a start of its own.
  const bool setUp =
      !toldGame_ && (game.Start().Fen() != Position::kStartFen || game.Start().Chess960() || game.Plies() > 1);
  toldGame_ = true;
  if (setUp) SetUpGame(game);
  if (Feature("time", true)) {
    Send("time " + Centiseconds(clock.RemainingMicros(own)));
    Send("otim " + Centiseconds(clock.RemainingMicros(Opposite(own))));
  }
  // Otherwise, at our turn the last move, if any, is the opponent's: relay
  // it. With none we move first and are told to go.
  if (setUp || game.Plies() == 0)
    Send("go");
  else
    SendMove(game, game.Plies() - 1);
}

void CecpEngine::SendMove(const GameRecord& game, int ply) {
  // Chess960 castling goes as O-O or O-O-O, as CECP has it.
  const Move& move = game.Moves()[ply];
  const bool castle960 = game.Start().Chess960() && move.IsCastle();
  lastRelayed_ = castle960               ? std::string(move.to > move.from ? "O-O" : "O-O-O")
                 : Feature("san", false) ? game.SanMoves()[ply]
                                         : move.Coordinate();
  Send(Feature("usermove", false) ? "usermove " + lastRelayed_ : lastRelayed_);
}

void CecpEngine::SetUpGame(const GameRecord& game) {
  Send("force");
  const Position& start = game.Start();
  if (start.Fen() != Position::kStartFen || start.Chess960()) {
    if (Feature("setboard", false))
      Send("setboard " + start.Fen());
    else
      SendEdit(start);
  }
  for (int ply = 0; ply < game.Plies(); ++ply) SendMove(game, ply);
}

void CecpEngine::SendEdit(const Position& pos) {
  // Edit mode keeps the side to move; a first move from the normal
  // position hands the move to black. Castling rights follow from kings
  // and rooks on their squares; an en-passant chance is lost.
  if (pos.SideToMove() == Color::Black) Send(Feature("usermove", false) ? "usermove a2a3" : "a2a3");
  Send("edit");
  Send("#");
  for (Color side : {Color::White, Color::Black}) {
    if (side == Color::Black) Send("c");
    for (Square s = 0; s < 64; ++s) {
      const Piece p = pos.At(s);
      if (p != kEmpty && ColorOf(p) == side)
        Send(std::string(1, " PNBRQK"[static_cast<int>(TypeOf(p))]) + SquareName(s));
    }
  }
  Send(".");
}

void CecpEngine::SendOption(const EngineOption& option, const std::string& value) {
  if (option.type == EngineOption::Type::Button)
    Send("option " + option.name);
  else if (option.type == EngineOption::Type::Check)
    Send("option " + option.name + "=" + (value == "true" ? "1" : "0"));
  else
    Send("option " + option.name + "=" + value);
}

bool CecpEngine::SendUnlisted(const OptionSetting& setting) {
  // The protocol's own commands for the hash size and the threads, where
  // the engine has asked for them.
  const EngineOption hash{"Hash", EngineOption::Type::Spin, 1, 1 << 20, {}};
  const EngineOption threads{"Threads", EngineOption::Type::Spin, 1, 1024, {}};
  std::string why;
  if (hash.Named(setting.name) && Feature("memory", false)) {
    if (const auto value = hash.Accept(setting, why)) {
      Send("memory " + *value);
      return true;
    }
  } else if ((threads.Named(setting.name) || EngineOption::SameName(setting.name, "Cores")) && Feature("smp", false)) {
    if (const auto value = threads.Accept(setting, why)) {
      Send("cores " + *value);
      return true;
    }
  }
  return false;
}

void CecpEngine::TellDrawOffer() {
  if (Feature("draw", true)) Send("draw");
}

void CecpEngine::TellResult(const GameOutcome& outcome) {
  Send("result " + outcome.ResultText() + " {" + outcome.reason + "}");
}

}  // namespace board
