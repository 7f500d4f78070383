#pragma once

#include <string>

namespace tourney {

class Tourney;
class PlayerList;

// The FIDE tournament report file (TRF-16), the exchange format of swiss
// pairing programs: the tourney's name (012), one 001 line per player with
// his rating, points, rank and one block per round (opponent, colour,
// result), the planned rounds (XXR) and the first round's colour (XXC).
class TrfFile {
 public:
  // The tourney as TRF text; empty, with the reason in error, when it can't
  // be written as one (more than one game of a player in a round).
  static std::string Write(const Tourney& tourney, std::string& error);
  // Writes the tourney to the file; false with a message on failure.
  static bool Save(const Tourney& tourney, const std::string& path);

  // Replaces the tourney's players and games by those of the TRF text and
  // makes it a swiss tourney with the text's rounds. Players whose name is
  // in the player list take its engine; the others have none. On any error
  // the tourney is left as it was and error says what is wrong.
  static bool Read(const std::string& text, Tourney& tourney, PlayerList* engines, std::string& error);
  // Reads the file; false with a message on failure.
  static bool Load(const std::string& path, Tourney& tourney, PlayerList* engines);
};

}  // namespace tourney
