/*
 * Plays short move lists from given positions and checks when the rules end a game, with what
 * result and reason. Played builds the GameRecord that RuleJudge::Judge then examines, history
 * included, since repetition cannot be seen in a single position. The two material tests need no
 * moves and ask about a bare Position.
 */
#include <gtest/gtest.h>

#include "board/RuleJudge.h"

namespace board {
namespace {

// Starts from the FEN and plays the moves in order. A move that is not found records a failure and
// is left out, so the caller still gets a game.
GameRecord Played(const char* fen, std::initializer_list<const char*> moves) {
  GameRecord game(*Position::FromFen(fen));
  for (const char* m : moves) {
    const auto move = game.Find(m);
    EXPECT_TRUE(move) << m;
    if (move) game.Play(*move);
  }
  return game;
}

// The moves member does not own its strings' array, which lives only as long as the table it is
// written in.
struct JudgeCase {
  const char* name;
  const char* fen;
  std::initializer_list<const char*> moves;
  const char* result;  // "" while the game goes on
  const char* reason;
};

// The starting position counts as its first occurrence, so the knights' second return, at ply 8,
// makes three. In the castling row the start still has its rights, so the bare placement has
// occurred only twice by then. Mate on the ply that brings the counter to 100 goes before the
// fifty-move rule.
TEST(RuleJudge, EndsGamesByRule) {
  const JudgeCase cases[] = {
      {"fool's mate", Position::kStartFen, {"f3", "e5", "g4", "Qh4"}, "0-1", "Black mates"},
      {"check is not mate", Position::kStartFen, {"e4", "f6", "Qh5"}, "", ""},
      {"stalemate", "7k/8/6Q1/8/8/8/8/K7 w - - 0 1", {"Kb2"}, "1/2-1/2", "Stalemate"},
      {"rook and knight play on", "4k3/8/8/8/8/8/r7/RN2K3 w - - 0 1", {"Rxa2"}, "", ""},
      {"capture leaves K+N v K",
       "4k3/8/8/8/8/8/3r4/3NK3 w - - 0 1",
       {"Kxd2"},
       "1/2-1/2",
       "Insufficient mating material"},
      {"bare kings", "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", {"Kxd2"}, "1/2-1/2", "Insufficient mating material"},
      {"fifty moves", "4k3/8/8/8/8/8/8/R3K3 w - - 99 80", {"Ra2"}, "1/2-1/2", "Fifty-move rule"},
      {"mate on the hundredth ply", "7k/8/6K1/8/8/8/8/R7 w - - 99 80", {"Ra8"}, "1-0", "White mates"},
      {"threefold repetition",
       Position::kStartFen,
       {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"},
       "1/2-1/2",
       "3-fold repetition"},
      {"twice is not enough", Position::kStartFen, {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1"}, "", ""},
      {"lost castling rights make a new position",
       "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
       {"Ke2", "Ke7", "Ke1", "Ke8", "Ke2", "Ke7", "Ke1", "Ke8"},
       "",
       ""},
  };
  for (const JudgeCase& c : cases) {
    const GameRecord game = Played(c.fen, c.moves);
    const auto outcome = RuleJudge::Judge(game);
    // No outcome reads as an empty string, which is how a row says that the game goes on.
    EXPECT_EQ(outcome ? outcome->ResultText() : "", c.result) << c.name;
    EXPECT_EQ(outcome ? outcome->reason : "", c.reason) << c.name;
  }
}

// A position counts as insufficient only if no sequence of moves could mate. Two knights against a
// bare king cannot force mate but can still reach it, hence false.
TEST(RuleJudge, KnowsInsufficientMaterial) {
  const std::pair<const char*, bool> cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},
      {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},    // bishops on one colour
      {"4k1b1/8/8/8/8/8/8/2B1K3 w - - 0 1", false},  // bishops on both colours
      {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
      {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", false},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
  };
  for (const auto& [fen, insufficient] : cases)
    EXPECT_EQ(RuleJudge::InsufficientMaterial(*Position::FromFen(fen)), insufficient) << fen;
}

// Asks about one side only, and the opponent's men matter: a lone knight cannot mate a bare king,
// but can once Black has a pawn.
TEST(RuleJudge, KnowsWhoCanStillMateWhenAFlagFalls) {
  // (position, can white mate)
  const std::pair<const char*, bool> cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
      {"4k3/pppp4/8/8/8/8/8/4K3 w - - 0 1", false},  // a bare king never mates
      {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", false},     // K+N against a bare king
      {"4k3/p7/8/8/8/8/8/4KN2 w - - 0 1", true},     // black's pawn can block its king
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", true},
  };
  for (const auto& [fen, canMate] : cases)
    EXPECT_EQ(RuleJudge::CanMate(*Position::FromFen(fen), Color::White), canMate) << fen;
}

}  // namespace
}  // namespace board
