/*
 * Decides whether a help topic answers a typed word, and builds the text to show: a page for one
 * topic, or a list of topic names. The list comes from its own fixed table, not from the topics,
 * so a new topic's name must be added there as well.
 */
#include "console/HelpTopic.h"

#include <algorithm>

#include "text/TextUtils.h"

using namespace text;

namespace console {

bool HelpTopic::Matches(const std::string& topic) const {
  return EqualNoCaseN(topic, shortKey, prefixLength) || EqualNoCase(topic, longKey);
}

std::string HelpTopic::Page() const {
  const std::size_t firstLineEnd = syntax.find('\n');
  // Syntax without a line break is underlined over its whole length; "Load file\nLoad" gets nine
  // dashes.
  const std::size_t width = firstLineEnd == std::string::npos ? syntax.size() : firstLineEnd;
  return syntax + "\n" + std::string(width, '-') + "\n" + text;
}

std::string HelpTopicList() {
  static const std::vector<std::vector<const char*>> rows{
      {"AddAllPlayers", "AddPlayer", "AddGroup", "RemovePlayer"},
      {"CreatePlayer", "DeletePlayer", "Available", "Forfeit"},
      {"GetAllResults", "HouseKeep", "Load", "Save"},
      {"ShowPlayer", "Spool", "ReadPlayers", "Replay"},
      {"Reset", "RemoveGame", "WritePlayers", "ShowGames"},
      {"Run", "Stop", "Get", "Set"},
      {"Table", "TextTable", "View", "CreateRRGames"},
      {"CreateGGames", "Quit", "Help", "CreateBrackets"},
      {"Pair", "ShowBrackets", "Unspool", "ReSpool"},
      {"Game", "Player", "AddLogFile", "RemoveLogFile"},
      {"Alias", "Unalias", "Sprt", "Openings"},
      {"Adjudication", "TimeControl", "SwissSystem", "Progress"},
      {"ExportTrf", "ImportTrf"},
      {"TimeMargin", "Affinity"},
  };
  // Names start at offsets 0, 18, 33 and 51. A fourth name has no width here, hence the test on
  // column below, and the max keeps resize from cutting a name longer than its column.
  static const int widths[] = {18, 15, 18};
  std::string list = "Available help topics:\n\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      std::string name = row[column];
      // The last name of a row is not padded.
      if (column < 3 && column + 1 < row.size()) name.resize(std::max<std::size_t>(name.size(), widths[column]), ' ');
      line += name;
    }
    list += line + "\n";
  }
  return list;
}

}  // namespace console
