#pragma once

#include <cstdint>
#include <string>

#include "tables/Sprt.h"

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Tourney;
}  // namespace tourney

namespace tables {

// Where the SPRT of a two-player tourney stands: the SprtTest setting is on,
// the tourney has two players, and player 1's results against player 2 are
// tested (pairs of games when their games come in pairs with colours
// reversed, single games otherwise).
struct SprtState {
  bool active = false;  // SprtTest on and two players
  bool valid = false;   // the settings make a test (see Sprt::IsValid)
  Sprt::Hypotheses test;
  std::string first;
  std::string second;
  bool paired = false;
  int32_t games = 0;    // finished games counted
  int32_t samples = 0;  // games, or pairs when paired
  double llr = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  Sprt::Decision decision = Sprt::Decision::Continue;
  // The first player's Elo over the second with its 95% interval, once a
  // game is counted.
  double elo = 0.0;
  double eloLower = 0.0;
  double eloUpper = 0.0;
};

namespace SprtStatus {

// From the settings and the tourney's games; the caller holds the tourney's
// mutex and the settings' lock.
SprtState Evaluate(const tourney::Tourney& tourney, const settings::Settings& settings);

// The line the tables and the progress report show; empty when not active.
std::string Line(const SprtState& state);

}  // namespace SprtStatus

}  // namespace tables
