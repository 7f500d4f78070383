#pragma once

#include "tourney/PlayerEngine.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Output;
}  // namespace platform

namespace tourney {

class FileRecord;
class Tourney;

// Colour wishes for the next swiss game (odd = wants white, even = black,
// except NoColourWish).
namespace ColourWish {
constexpr int32_t None = 2;
constexpr int32_t MildWhite = 4;
constexpr int32_t MildBlack = 5;
constexpr int32_t StrongWhite = 8;
constexpr int32_t StrongBlack = 9;
constexpr int32_t AbsoluteWhite = 16;
constexpr int32_t AbsoluteBlack = 17;
}  // namespace ColourWish

// One chess engine: in the player list (Owner == nullptr) or a tourney's copy
// that also carries the standings and the player's games.
class Player {
 public:
  Player() = default;
  Player(const Player& other) = default;
  Player& operator=(const Player& other) = default;
  ~Player();

  int32_t Percentage = 0;
  int32_t ColourPreference = ColourWish::None;
  Tourney* Owner = nullptr;
  int32_t GamesPlayed = 0;
  uint8_t Reserved = 0;  // carried in the tourney file only
  int32_t Rank = 0;
  int32_t SonnebornBerger = 0;  // quarter points
  int32_t Buchholz = 0;         // quarter points
  int32_t Points = 0;           // quarter points: win 4, draw 2
  std::string InitString;
  std::string WhiteOptions;
  std::string BlackOptions;
  std::string ProgramExe;
  std::string Group;
  std::string Dir;
  PlayerEngine Engine;  // its engine's own options, time control and limits
  int32_t Rating = 0;
  std::string Name = "PlayerName";
  int32_t Number = 0;
  std::vector<int32_t> GameIndices;  // 0-based positions in the tourney's game list

  // Called by AddGame for both players of a new game (updates the colour wish
  // in a swiss tourney).
  void RecordGame(int32_t gameIndex);
  // The colour wish from all the games recorded, as the last of them left it
  // in a swiss tourney: for games recorded while the tourney was none.
  void RecomputeColourPreference();
  // Called for every tourney player when the game at that position is removed.
  void ForgetGame(int32_t gameIndex);
  // True for the player's own number or when a READY game joins the two.
  bool HasMet(int32_t opponentNumber) const;
  bool HasGameInRound(int32_t round, bool onlyFinished) const;
  bool HasFinishedRound(int32_t round, bool onlyFinished) const;
  bool HasUnresolvedGame() const;
  void ResetScores();
  void AddPoints(int32_t quarterPoints);
  void Display(platform::Output& out) const;

  // Keeps the opponent index right when a tourney player changes number.
  void RenameOpponent(int32_t oldNumber, int32_t newNumber);
  // Rebuilds the opponent index from GameIndices (after loading).
  void RebuildOpponentIndex();

  // The player record of the tourney file.
  void WriteRecord(FileRecord& file) const;
  bool ReadRecord(FileRecord& file);

 private:
  bool IsWhiteIn(int32_t gameIndex) const;
  int32_t OpponentIn(int32_t gameIndex) const;
  void UpdateColourPreference(int32_t newGameIndex);

  // Opponent number -> positions of the games against that opponent, so
  // HasMet looks only at the few games of one pairing.
  std::unordered_map<int32_t, std::vector<int32_t>> gamesByOpponent_;
};

}  // namespace tourney
