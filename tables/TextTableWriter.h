/*
 * Declares a writer that reads a computed layout and returns the whole table as one string, with
 * Write joining what the private line builders make.
 */
#pragma once

#include <string>

namespace tourney {
class Player;
class Tourney;
}  // namespace tourney

namespace tables {

class GridRow;
class ResultTable;
class TableLayout;

// The standings as a fixed-width text table with "|" separators.
class TextTableWriter {
 public:
  TextTableWriter(const tourney::Tourney& tourney, const ResultTable& options, const TableLayout& layout);

  std::string Write() const;

 private:
  std::string GauntletScoreLine() const;
  std::string HeadingLine() const;
  std::string RuleLine() const;
  std::string PlayerLine(const tourney::Player& player, GridRow& grid) const;
  std::string PointsCell(const tourney::Player& player) const;

  // Held by reference: the tourney, options and layout must outlive the writer.
  const tourney::Tourney& tourney_;
  const ResultTable& options_;
  const TableLayout& layout_;
};

}  // namespace tables
