#pragma once

#include <string>
#include <vector>

#include "tables/SprtHistory.h"

namespace platform {
class Output;
}  // namespace platform

namespace settings {
class Settings;
struct AssignResult;
}  // namespace settings

namespace tourney {
class Tourney;
}  // namespace tourney

namespace tables {

// The standings table of one tourney: the options that decide its columns and
// the writing of it as text or as an HTML page, to a file or the console.
class ResultTable {
 public:
  ResultTable(tourney::Tourney& tourney, platform::Output& output, settings::Settings& settings);
  ResultTable(const ResultTable&) = delete;
  ResultTable& operator=(const ResultTable&) = delete;

  bool Games = true;        // points cell adds " / " and the games played
  bool HTML = true;         // HTML page instead of text
  bool GridPoints = false;  // grid cells give points instead of one sign per game
  bool Grid = true;
  bool Number = true;
  bool Sort = true;  // rank order, else player-number order
  bool TotalPoints = true;
  bool Comparison = true;  // tie-break columns
  bool Buchholz = true;    // kept and listed only
  bool SB = true;          // kept and listed only
  bool Rank = true;
  bool Bar = true;
  bool BarGraphic = true;  // HTML bar drawn with pictures
  bool AutoSort = true;    // Sort follows whether every game is READY
  bool Elo = false;        // Elo against the field with its 95% interval
  bool LOS = false;        // likelihood of superiority over the next row
  bool Ptnml = false;      // the pairs of games in pentanomial form
  std::string Path;        // the default page when the table was created

  // Writes the table to the file, to the console for "stdout", or to the
  // tourney's default page (FilesPath + "table.htm") for an empty name.
  bool WriteTable(const std::string& fileName);
  // The page written after every collected game: HTML on, default file.
  bool WriteHtml();

  // The standings as the HTML page shows them, the table alone (for the live
  // view).
  std::string HtmlStandings();
  // Where the SPRT stood each time the HTML page was written (it plots the
  // course); read under the tourney's mutex.
  const SprtHistory& SprtCourse() const { return sprtCourse_; }

  // Brings the tourney's Rounds into range for its type and player count.
  void AdjustRounds();

  // An option argument of the Table (tableCommand) or TextTable command:
  // "-name" switches the option on, "-xname" off; unknown names are ignored.
  void ApplyOptionArgument(const std::string& argument, bool tableCommand);

  // Set: stores a switch value when `name` is one of the table's options
  // (unknown otherwise); prints nothing.
  settings::AssignResult AssignVariable(const std::string& name, const std::string& value);
  // Get: the table's variables and their values.
  void ShowVariables() const;

 private:
  bool* OptionNamed(const std::string& name);

  tourney::Tourney& tourney_;
  platform::Output& output_;
  settings::Settings& settings_;
  SprtHistory sprtCourse_;
};

}  // namespace tables
