#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tourney {
class Game;
class Player;
class Tourney;
}  // namespace tourney

namespace tables {

class ResultTable;
class TableLayout;

// The grid cells of one table row. The row player's own games are indexed
// once by opponent and by round, so a cell never looks at other games.
class GridRow {
 public:
  GridRow(const tourney::Tourney& tourney, const ResultTable& options, const TableLayout& layout);

  void Load(const tourney::Player& rowPlayer);
  // Number of grid columns: players in a round robin, rounds otherwise.
  int32_t Columns() const;
  // The unpadded cell of a column (1-based).
  std::string Cell(int32_t column) const;

 private:
  std::string RoundRobinCell(int32_t column) const;
  std::string SwissCell(int32_t round) const;
  std::string SwissSubRoundsCell(int32_t round) const;
  std::string GauntletCell(int32_t round) const;

  const std::vector<int32_t>& GamesAgainst(int32_t opponentNumber) const;
  const std::vector<int32_t>& GamesInRound(int32_t round) const;
  int32_t OpponentIn(const tourney::Game& game) const;
  // The opponent as the grid names it: row position when sorted, else number.
  int32_t OpponentLabel(int32_t opponentNumber) const;
  // Quarter points the row player took from a READY game.
  int32_t PointsIn(const tourney::Game& game) const;
  bool Won(const tourney::Game& game) const;

  const tourney::Tourney& tourney_;
  const ResultTable& options_;
  const TableLayout& layout_;
  const tourney::Player* row_ = nullptr;
  std::vector<std::vector<int32_t>> gamesByOpponent_;
  std::vector<std::vector<int32_t>> gamesByRound_;
};

}  // namespace tables
