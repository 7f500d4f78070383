#pragma once

#include "tourney/BracketChain.h"
#include "tourney/SwissOptions.h"

#include <cstdint>
#include <string>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class Tourney;
class SwissPairer;

// The round driver of a swiss tourney: checks that a round may be paired,
// tries bracket layouts until the pairer finds a pairing, moves the current
// round on, and pairs two players by hand. Keeps no state of its own.
class SwissRound {
 public:
  // What SwissRoundEnd found.
  enum class RoundEnd {
    RoundOpen,        // not a swiss tourney, or some game of the round is unfinished
    NextRound,        // the round ended and the tourney goes on
    TourneyFinished,  // the last round ended: the caller turns AutoRun off
  };

  // Works with the tourney's own pairer.
  SwissRound(Tourney& tourney, platform::Output& output, const SwissOptions& options = {});
  SwissRound(Tourney& tourney, SwissPairer& pairer, platform::Output& output, const SwissOptions& options = {});

  // automatic tries ever wider score windows down and up, then one bracket;
  // otherwise down and/or up with the window 2 * size.
  bool PairRound(int32_t time, bool automatic, bool down, bool up, int32_t size, int32_t strong, int32_t weak);
  // Pairs and commits the bracket with that number of the current chain.
  bool PairBracketNumber(int32_t number);
  // The first round (from 1) in which some player lacks a game; 0 when none.
  int32_t UpdateCurrentRound();
  // Closes a finished round: events, round advance, AutoRun pairing.
  RoundEnd SwissRoundEnd();
  // Pairs two players, each given by number or by the beginning of the name.
  bool PairPlayers(const std::string& firstWord, const std::string& secondWord);

  // The most rounds a field of that many players may play.
  static int32_t MostRounds(size_t players);
  // Whether the setting SwissSystem chooses the matching system.
  bool UsesMatching() const;
  // Whether a round the brackets cannot pair goes to the matching (all but
  // SwissSystem bracketsonly).
  bool FallsBackToMatching() const;

  // The arguments PairRound gets when the round is paired without options.
  static constexpr int32_t kDefaultStrong = 16;
  static constexpr int32_t kDefaultWeak = 10;

 private:
  bool EarlierRoundsFinished() const;
  bool TryLayout(int32_t size, BracketChain::Layout layout, int32_t strong, int32_t weak, bool& created);
  bool PairAutomatically(int32_t strong, int32_t weak);
  void PairWhatTheBracketsCannot(bool timedOut);
  bool PairByWindows(bool down, bool up, int32_t size, int32_t strong, int32_t weak);
  bool BracketStillFree(int32_t number) const;

  Tourney& tourney_;
  SwissPairer* pairer_;  // none while the tourney has no pairer
  platform::Output& out_;
  SwissOptions options_;
};

}  // namespace tourney
