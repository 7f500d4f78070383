#pragma once

#include "tourney/Player.h"

#include <memory>
#include <string>
#include <vector>

namespace tourney {

class Tourney;

// The available players of the program; numbers are the 1-based positions.
class PlayerList {
 public:
  explicit PlayerList(Tourney& tourney);

  Tourney& CurrentTourney() { return tourney_; }

  // Creates a list player, or merges the options into the player of the same
  // name. False (nothing printed) when programExe is empty.
  bool CreatePlayer(const std::string& name, const std::string& dir, const std::string& initString,
                    const std::string& whiteOptions, const std::string& blackOptions, const std::string& programExe,
                    const std::string& group, int32_t rating);
  // Gives the player of exactly this name its engine's own settings, or
  // fills those it has not set (a second definition of the same name).
  void SetEngine(const std::string& name, const PlayerEngine& engine);
  Player* FindByNumber(int32_t number);
  // First player whose name begins with the text (case-sensitive).
  Player* FindByName(const std::string& text);
  // No player has exactly this name (case-sensitive).
  bool IsNameFree(const std::string& text) const;
  bool DeletePlayer(int32_t number);
  void ListPlayers(const std::string& text, bool byGroup) const;

  // Player file and winboard.ini (see PlayerFile and WinboardIni).
  bool ReadPlayers(const std::string& path);
  bool WritePlayers(const std::string& path) const;

  size_t Count() const { return Players.size(); }

  std::vector<std::unique_ptr<Player>> Players;

 private:
  void Renumber();

  Tourney& tourney_;
};

}  // namespace tourney
