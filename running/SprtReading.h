#pragma once

#include <cstdint>
#include <string>

namespace running {

// Where the SPRT of a two-player tourney stands, as the games' running needs
// it: the line the progress report shows and whether a bound was crossed.
struct SprtReading {
  enum class Verdict { Continue, AcceptH1, AcceptH0 };

  bool active = false;  // an SPRT runs for this tourney
  std::string line;     // empty when none runs
  Verdict verdict = Verdict::Continue;
  double llr = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  int32_t games = 0;  // finished games counted
};

}  // namespace running
