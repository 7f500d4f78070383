#pragma once

#include <string>

class GridRow;
class Player;
class ResultTable;
class TableLayout;
class Tourney;

// The standings as a fixed-width text table with "|" separators.
class TextTableWriter {
 public:
  TextTableWriter(const Tourney& tourney, const ResultTable& options, const TableLayout& layout);

  std::string Write() const;

 private:
  std::string GauntletScoreLine() const;
  std::string HeadingLine() const;
  std::string RuleLine() const;
  std::string PlayerLine(const Player& player, GridRow& grid) const;
  std::string PointsCell(const Player& player) const;

  const Tourney& tourney_;
  const ResultTable& options_;
  const TableLayout& layout_;
};
