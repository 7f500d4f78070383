#pragma once
#include <string>
#include <vector>

namespace board {

// How to start one engine.
struct EngineSetup {
  std::string command;    // program and its arguments, as one text
  std::string directory;  // where it runs; empty: the current directory
  bool uci = false;
};

// Everything the command line asks of the board.
struct BoardOptions {
  bool viewOnly = false;            // /ncp: show games from files, play none
  std::vector<std::string> files;   // PGN files to show in view mode
  std::string pgnPath;              // /sgf
  std::string timeControl = "5";    // /tc
  std::string increment = "0";      // /inc
  std::string movesPerSession = "0";  // /mps
  bool ponder = false;
  bool showThinking = false;
  bool autoflag = false;
  EngineSetup first;                // plays white
  EngineSetup second;               // plays black
  // Options the board does not act on, for the debug file.
  std::vector<std::string> ignored;
};

}  // namespace board
