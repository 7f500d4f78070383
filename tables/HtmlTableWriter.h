#pragma once

#include <string>

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Player;
class Tourney;
}  // namespace tourney

namespace tables {

class GridRow;
class ResultTable;
class TableLayout;

// The standings as a complete web page: the tourney's description, the
// table and a footer.
class HtmlTableWriter {
 public:
  HtmlTableWriter(const tourney::Tourney& tourney, const ResultTable& options, const TableLayout& layout,
                  const settings::Settings& settings);

  std::string Write() const;
  // The standings table alone, as Write has it.
  std::string Table() const;

 private:
  std::string Head() const;
  std::string Description() const;
  std::string GauntletScore() const;
  std::string HeadingCells() const;
  std::string PlayerRow(const tourney::Player& player, GridRow& grid) const;
  std::string PointsText(const tourney::Player& player) const;
  std::string BarText(const tourney::Player& player) const;
  static std::string Footer();

  const tourney::Tourney& tourney_;
  const ResultTable& options_;
  const TableLayout& layout_;
  const settings::Settings& settings_;
};

}  // namespace tables
