#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/SprtHistory.h"

namespace view {

// What the live view shows of the tourney, copied by the program where it
// already updates the standings, so that the server never takes the
// tourney's lock. Immutable once published.
struct LiveSnapshot {
  struct Row {
    int32_t rank = 0;
    int32_t number = 0;
    std::string name;
    double points = 0.0;
    int32_t games = 0;
    std::string elo, interval, los, ptnml;  // empty when the table leaves them out
  };
  struct FinishedGame {
    std::string white, black, result, round;
    std::string pgn;  // its text from the tourney's PGN file
  };

  uint64_t version = 0;
  std::string title;
  // The standings table as the HTML page has it (its texts escaped there).
  std::string standingsHtml;
  std::vector<Row> rows;
  // The newest last, at most kFinishedShown.
  std::vector<FinishedGame> finished;
  static constexpr size_t kFinishedShown = 10;

  std::string sprtLine;  // empty when no SPRT runs
  tables::SprtHistory sprt;

  int32_t gamesDone = 0;
  int32_t gamesToGo = 0;
  std::string expectedEnd;  // empty while unknown
};

}  // namespace view
