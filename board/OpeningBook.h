#pragma once
#include <istream>
#include <string>
#include <vector>

#include "board/Opening.h"

namespace board {

// An opening file: EPD/FEN lines (one position a line), or PGN games whose
// first plies are the opening. Entries that cannot be played are skipped
// and reported with the number of the line they start on.
class OpeningBook {
 public:
  struct Problem {
    int line = 0;
    std::string text;
  };

  // Reads a file; a name ending in ".pgn", or a file whose first text is a
  // tag, is read as PGN. `plies` cuts each PGN game (0: all its moves).
  // False when the file cannot be opened. With `chess960` its positions
  // are Chess960 ones (X-FEN or Shredder-FEN castling).
  bool Load(const std::string& path, int plies, bool chess960 = false);
  void ReadEpd(std::istream& in);
  void ReadPgn(std::istream& in, int plies);

  const std::vector<Opening>& Openings() const { return openings_; }
  const std::vector<Problem>& Problems() const { return problems_; }

 private:
  // The FEN record of an EPD or FEN line; empty when it has too few fields.
  static std::string FenOfEpd(const std::string& line);
  void AddPgnGames(const std::string& text, int firstLine, int plies);

  std::vector<Opening> openings_;
  std::vector<Problem> problems_;
  bool chess960_ = false;
};

}  // namespace board
