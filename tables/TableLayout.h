#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settings {
class Settings;
}  // namespace settings

namespace tourney {
class Player;
class Tourney;
}  // namespace tourney

namespace tables {

class ResultTable;

// What one table output computes before writing: the column widths, the row
// order and which players carry uncertain results.
class TableLayout {
 public:
  TableLayout(tourney::Tourney& tourney, const ResultTable& options, const settings::Settings& settings);

  int32_t RankWidth = 4;
  int32_t NumberWidth = 4;
  int32_t NameWidth = 4;
  int32_t GridWidth = 1;
  int32_t PointsWidth = 4;
  int32_t BuchholzWidth = 5;
  int32_t SBWidth = 5;
  int32_t EloWidth = 3;
  int32_t IntervalWidth = 3;
  int32_t LosWidth = 3;
  int32_t PtnmlWidth = 10;

  // The texts of the statistics columns of one player (empty when it has no
  // finished game, or for LOS when no row follows).
  struct StatCells {
    std::string elo;
    std::string interval;
    std::string los;
    std::string ptnml;
  };
  const StatCells& Stats(const tourney::Player& player) const;
  // One column of the heading, in the order the table shows them; the text
  // and the HTML table name them each in their own words.
  enum class Column { Rank, Number, Name, Grid, Points, Buchholz, SB, Elo, Interval, Los, Ptnml };
  struct Heading {
    Column column = Column::Name;
    int32_t width = 0;       // in the text table
    int32_t gridNumber = 0;  // a grid column's number; 0: a gauntlet's rounds as one column
  };
  const std::vector<Heading>& Headings() const { return headings_; }
  // The SPRT line of a two-player tourney; empty when no SPRT runs.
  const std::string& SprtLine() const { return sprtLine_; }

  // Row positions 1..N hold the players at index 0..N-1 (null for a position
  // that no player takes).
  const std::vector<const tourney::Player*>& Rows() const { return rows_; }
  // 1-based row position of the player with that number, 0 when none.
  int32_t RowPosition(int32_t playerNumber) const;
  // A READY game of the player has result UNKNOWN or UNFINISHED.
  bool IsUncertain(const tourney::Player& player) const;

 private:
  void ComputeWidths(tourney::Tourney& tourney, const ResultTable& options);
  void ComputeRows(const tourney::Tourney& tourney, const ResultTable& options);
  void ComputeHeadings(const tourney::Tourney& tourney, const ResultTable& options);
  void FindUncertainPlayers(const tourney::Tourney& tourney);
  void ComputeStatistics(const tourney::Tourney& tourney, const ResultTable& options,
                         const settings::Settings& settings);

  std::vector<const tourney::Player*> rows_;
  std::vector<int32_t> positionOfNumber_;
  std::vector<bool> uncertainByNumber_;
  std::vector<StatCells> statsByNumber_;
  std::vector<Heading> headings_;
  std::string sprtLine_;
};

}  // namespace tables
