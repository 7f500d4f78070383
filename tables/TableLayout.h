#pragma once

#include <cstdint>
#include <vector>

class Player;
class ResultTable;
class Tourney;

// What one table output computes before writing: the column widths, the row
// order and which players carry uncertain results.
class TableLayout {
public:
  TableLayout(Tourney& tourney, const ResultTable& options);

  int32_t RankWidth = 4;
  int32_t NumberWidth = 4;
  int32_t NameWidth = 4;
  int32_t GridWidth = 1;
  int32_t PointsWidth = 4;
  int32_t BuchholzWidth = 5;
  int32_t SBWidth = 5;

  // Row positions 1..N hold the players at index 0..N-1 (null for a position
  // that no player takes).
  const std::vector<const Player*>& Rows() const { return rows_; }
  // 1-based row position of the player with that number, 0 when none.
  int32_t RowPosition(int32_t playerNumber) const;
  // A READY game of the player has result UNKNOWN or UNFINISHED.
  bool IsUncertain(const Player& player) const;

private:
  void ComputeWidths(Tourney& tourney, const ResultTable& options);
  void ComputeRows(const Tourney& tourney, const ResultTable& options);
  void FindUncertainPlayers(const Tourney& tourney);

  std::vector<const Player*> rows_;
  std::vector<int32_t> positionOfNumber_;
  std::vector<bool> uncertainByNumber_;
};
