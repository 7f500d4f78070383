#pragma once

#include <string>
#include <vector>

namespace tourney {

class PlayerList;

// Imports the two engine lists of WinBoard's winboard.ini into the player
// list: engines of the first list give white options, those of the second
// black options; an engine in both lists becomes one player.
class WinboardIni {
 public:
  // True when the file could be opened (also when it holds no engine list).
  static bool Import(PlayerList& list, const std::string& path);
  // One engine line: the command, then /fd /sd /name /group /rating options
  // and any other WinBoard options.
  static void ParseEngineLine(PlayerList& list, const std::string& line, bool firstList);

  struct Token {
    std::string text;
    size_t end = 0;  // position after the token in the line
  };
  // Blank- and tab-separated tokens; quoted stretches stay whole with their
  // quotes; outside quotes ';' and '=' are tokens of their own.
  static std::vector<Token> Tokenize(const std::string& line);
};

}  // namespace tourney
