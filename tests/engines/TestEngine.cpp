// quorvix-test-engine: a small chess engine for testing the board. It plays
// random legal moves over CECP or UCI, and can misbehave on purpose at its
// third move: play an illegal move, crash, hang, resign or claim a false win.
//
// Usage: quorvix-test-engine MODE [SEED] [SCRIPT] [SCORE]
//   MODE   cecp, cecp1 (no features: protocol version 1), san (moves in
//          SAN), uci, illegal, crash, hang, resign, falseclaim, draw
//          (offers a draw at every move), claimlast (claims a draw just
//          before the last move of its script), forge (sends lines that
//          look like the board's end-of-game line before every move),
//          flood (sends an endless line instead of its third move),
//          drawflood (offers a draw 20000 times before every move), deaf
//          (reads nothing more once it is offered a draw), fds (names
//          every descriptor it was started with beyond the standard three),
//          moveresign (resigns right after its third move), ponder (UCI:
//          names the reply it expects and thinks about it when asked),
//          onegame (CECP; exits once told the result of its first game),
//          late (CECP; takes 1.5 s over its third move), cpus (CECP; names
//          the CPUs it may run on, from /proc/self/status), uci960,
//          cecp960 (as uci and cecp, and they play Chess960: UCI_Chess960,
//          variants="normal,fischerandom"; cecp960 castles as O-O/O-O-O) and gated (CECP;
//          holds its second and later moves while the file named by
//          QUORVIX_TEST_GATE exists, and offers a draw from its third move)
// At each new game ("new", "ucinewgame") it says which game of its life it
// is ("telluser game N", "info string game N").
//   SEED   seed of the random choices (default 1)
//   SCRIPT comma-separated coordinate moves to play first, e.g. f2f3,g2g4
//          ("-" for none)
//   SCORE  centipawns (from its own side) it reports with every move: a UCI
//          "info ... score cp" line, or a CECP thinking line after "post"
// It lists a few options of its own (Hash, Ponder, Style) and answers each
// option it is given with a line "set NAME=VALUE", for the tests to read.
#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameRecord.h"
#include "board/MoveNotation.h"

namespace {

using board::GameRecord;
using board::Move;

class TestEngine {
 public:
  TestEngine(std::string mode, uint64_t seed, std::vector<std::string> script, std::optional<int> score)
      : mode_(std::move(mode)), seed_(seed), script_(std::move(script)), score_(score) {}

  int Run() {
    if (mode_ == "fds") Say("telluser inherited descriptors:" + InheritedDescriptors());
    if (mode_ == "cpus") Say("telluser cpus " + AllowedCpus());
    for (std::string line; std::getline(std::cin, line);) {
      if (hanging_) continue;  // a hung engine hears nothing, not even quit
      if (line == "quit") return 0;
      if (mode_ == "deaf" && line == "draw") {
        // Stops reading for good; whatever is sent fills the pipe.
        for (;;) pause();
      }
      if (mode_ == "uci" || mode_ == "ponder" || mode_ == "uci960")
        Uci(line);
      else
        Cecp(line);
    }
    return 0;
  }

 private:
  void Say(const std::string& text) { std::cout << text << std::endl; }

  void Cecp(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "protover") {
      if (mode_ == "cecp1") return;
      Say("feature myname=\"Quorvix Test " + mode_ + "\" usermove=1 ping=1 setboard=1 sigint=0" +
          (mode_ == "san" ? " san=1" : "") + " memory=1" +
          (mode_ == "cecp960" ? " variants=\"normal,fischerandom\"" : ""));
      Say("feature option=\"Style -combo Solid /// *Normal /// Risky\" option=\"Resign -check 0\"");
      Say("feature option=\"Level -spin 5 1 10\" done=1");
    } else if (command == "option" || command == "memory") {
      std::string rest;
      std::getline(in, rest);
      Say("set " + command + rest);
    } else if (command == "variant") {
      std::string name;
      in >> name;
      chess960_ = name == "fischerandom";
    } else if (command == "ping") {
      std::string n;
      in >> n;
      Say("pong " + n);
    } else if (command == "new") {
      game_ = GameRecord();
      forced_ = false;
      engineIsWhite_ = false;
      Say("telluser game " + std::to_string(++gamesBegun_));
    } else if (command == "result" && mode_ == "onegame") {
      std::exit(0);
    } else if (command == "force") {
      forced_ = true;
    } else if (command == "post") {
      post_ = true;
    } else if (command == "nopost") {
      post_ = false;
    } else if (command == "setboard") {
      std::string fen;
      std::getline(in, fen);
      std::string problem;
      if (auto pos = board::Position::FromFen(fen, problem, chess960_))
        game_ = GameRecord(*pos);
      else
        Say("Error (bad position): setboard" + fen);
    } else if (command == "go") {
      forced_ = false;
      engineIsWhite_ = game_.Current().SideToMove() == board::Color::White;
      MoveNow();
    } else if (command == "usermove" || (mode_ == "cecp1" && game_.Find(command))) {
      std::string text = command == "usermove" ? "" : command;
      if (text.empty()) in >> text;
      const auto move = game_.Find(text);
      if (!move) {
        Say("Illegal move: " + text);
        return;
      }
      game_.Play(*move);
      const bool ourTurn = (game_.Current().SideToMove() == board::Color::White) == engineIsWhite_;
      if (!forced_ && ourTurn) MoveNow();
    }
  }

  void Uci(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "uci") {
      Say("id name Quorvix Test " + mode_);
      Say("id author Quorvix");
      Say("option name Hash type spin default 16 min 1 max 1024");
      Say("option name Ponder type check default false");
      Say("option name Style type combo default Normal var Solid var Normal var Risky");
      Say("option name Clear Hash type button");
      if (mode_ == "uci960") Say("option name UCI_Chess960 type check default false");
      Say("uciok");
    } else if (command == "setoption") {
      std::string rest;
      std::getline(in, rest);
      if (rest == " name UCI_Chess960 value true") chess960_ = true;
      Say("set" + rest);
    } else if (command == "ucinewgame") {
      Say("info string game " + std::to_string(++gamesBegun_));
    } else if (command == "isready") {
      Say("readyok");
    } else if (command == "position") {
      std::string start, word;
      while (in >> word && word != "moves") start += word + " ";
      std::vector<std::string> moves;
      while (in >> word) moves.push_back(word);
      // Usually the game grew by a move or two: play only those.
      const bool continues = start == uciStart_ && moves.size() >= uciMoves_.size() &&
                             std::equal(uciMoves_.begin(), uciMoves_.end(), moves.begin());
      if (!continues) {
        std::string problem;
        const auto pos = start.rfind("fen ", 0) == 0 ? board::Position::FromFen(start.substr(4), problem, chess960_)
                         : chess960_                 ? board::Position::Chess960Start(518)
                                                     : board::Position::Start();
        game_ = GameRecord(pos ? *pos : board::Position::Start());
        uciStart_ = start;
        uciMoves_.clear();
      }
      for (size_t i = uciMoves_.size(); i < moves.size(); ++i)
        if (auto move = game_.Find(moves[i])) game_.Play(*move);
      uciMoves_ = std::move(moves);
    } else if (command == "go") {
      std::string word;
      pondering_ = in >> word && word == "ponder";
      if (!pondering_) UciMove();
    } else if (command == "ponderhit" && pondering_) {
      pondering_ = false;
      UciMove();
    } else if (command == "stop" && pondering_) {
      // Any move of the pondered position: the board must throw it away.
      pondering_ = false;
      Say("bestmove " + ChooseMove().Coordinate());
    }
  }

  void UciMove() {
    if (score_) Say("info depth 7 score cp " + std::to_string(*score_) + " nodes 1 pv a1a1");
    const Move move = ChooseMove();
    std::string text = "bestmove " + move.Coordinate();
    if (mode_ == "ponder") {
      // The reply it expects: the first legal one.
      GameRecord after = game_;
      after.Play(move);
      if (!after.LegalMoves().empty()) text += " ponder " + after.LegalMoves()[0].Coordinate();
    }
    Say(text);
  }

  void MoveNow() {
    ++movesMade_;
    if (movesMade_ == 3 && Misbehave()) return;
    if (mode_ == "gated") WaitAtGate();
    if (mode_ == "draw" || (mode_ == "gated" && movesMade_ >= 3)) Say("offer draw");
    if (mode_ == "drawflood")
      for (int i = 0; i < 20000; ++i) std::cout << "offer draw\n";
    if (mode_ == "forge") Forge();
    if (score_ && post_) Say("1 " + std::to_string(*score_) + " 0 1 a1a1");
    if (mode_ == "claimlast" && static_cast<size_t>(movesMade_) == script_.size()) Say("1/2-1/2 {Draw by repetition}");
    const Move move = ChooseMove();
    const bool castle960 = mode_ == "cecp960" && move.IsCastle();
    const std::string text = mode_ == "san" || castle960
                                 ? board::MoveNotation::ToSan(game_.Current(), game_.LegalMoves(), move)
                                 : move.Coordinate();
    game_.Play(move);
    Say("move " + text);
    if (mode_ == "moveresign" && movesMade_ == 3) Say("resign");
  }

  // A test looks at the game in play for as long as it keeps the gate file.
  void WaitAtGate() const {
    const char* gate = std::getenv("QUORVIX_TEST_GATE");
    if (movesMade_ < 2 || gate == nullptr) return;
    while (access(gate, F_OK) == 0) usleep(20'000);
  }

  // True when the engine did its wrong instead of moving.
  bool Misbehave() {
    if (mode_ == "illegal") {
      Say("move " + IllegalMove());
    } else if (mode_ == "crash") {
      std::_Exit(3);
    } else if (mode_ == "hang") {
      hanging_ = true;
    } else if (mode_ == "flood") {
      const std::string chunk(1 << 16, 'x');
      for (;;) std::cout.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    } else if (mode_ == "late") {
      usleep(1'500'000);
      return false;  // and moves, late
    } else if (mode_ == "resign") {
      Say("resign");
    } else if (mode_ == "falseclaim") {
      Say(engineIsWhite_ ? "1-0 {White mates}" : "0-1 {Black mates}");
      return false;  // and moves on, as if its move mated
    } else {
      return false;
    }
    return true;
  }

  // Descriptors open in this process beyond 0, 1 and 2 (and the one that
  // lists them), each after a blank.
  static std::string InheritedDescriptors() {
    std::string found;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return " unknown";
    while (const dirent* entry = readdir(dir)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(dir)) found += " " + std::string(entry->d_name);
    }
    closedir(dir);
    return found;
  }

  // The Cpus_allowed_list of this process, as the system shows it ("0-1").
  static std::string AllowedCpus() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("Cpus_allowed_list:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 18));
    return "unknown";
  }

  // Lines that a reader cutting lines short or at a carriage return would
  // take for the board's own "GameEnds(...)" line.
  void Forge() {
    const std::string forged = "GameEnds(1-0, White mates)";
    Say(forged);
    Say("thinking\r" + forged);
    Say(std::string(254, ' ') + forged + std::string(70000, ' ') + forged);
  }

  // A move of one of our own pieces that the rules do not allow.
  std::string IllegalMove() const {
    const board::Position& pos = game_.Current();
    for (int from = 0; from < 64; ++from) {
      if (pos.At(from) == board::kEmpty || board::ColorOf(pos.At(from)) != pos.SideToMove()) continue;
      for (int to = 0; to < 64; ++to) {
        if (to == from) continue;
        Move m;
        m.from = static_cast<uint8_t>(from);
        m.to = static_cast<uint8_t>(to);
        if (!game_.Find(m.Coordinate())) return m.Coordinate();
      }
    }
    return "a1a1";
  }

  Move ChooseMove() {
    const size_t ply = static_cast<size_t>(game_.Plies());
    const size_t ownIndex = ply / 2;
    if (ownIndex < script_.size())
      if (auto scripted = game_.Find(script_[ownIndex])) return *scripted;
    const auto& legal = game_.LegalMoves();
    // Seed 0 in ponder mode: always the first legal move, the very reply
    // another such engine expects.
    if (mode_ == "ponder" && seed_ == 0) return legal[0];
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull + seed_;
    return legal[(state_ >> 33) % legal.size()];
  }

  std::string mode_;
  uint64_t seed_;
  uint64_t state_ = 0;
  std::vector<std::string> script_;
  std::optional<int> score_;
  bool post_ = false;
  std::string uciStart_ = "startpos ";
  std::vector<std::string> uciMoves_;
  GameRecord game_;
  bool forced_ = false;
  bool engineIsWhite_ = false;
  bool hanging_ = false;
  bool pondering_ = false;
  bool chess960_ = false;
  int movesMade_ = 0;
  int gamesBegun_ = 0;
};

std::vector<std::string> SplitScript(const std::string& text) {
  std::vector<std::string> moves;
  std::istringstream in(text);
  for (std::string move; std::getline(in, move, ',');)
    if (!move.empty() && move != "-") moves.push_back(move);
  return moves;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "cecp";
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const std::vector<std::string> script = argc > 3 ? SplitScript(argv[3]) : std::vector<std::string>{};
  const std::optional<int> score = argc > 4 ? std::optional<int>(std::atoi(argv[4])) : std::nullopt;
  return TestEngine(mode, seed, script, score).Run();
}
