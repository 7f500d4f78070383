#pragma once
#include <string>
#include <utility>
#include <vector>

// Runs the built board program in a fresh temporary directory, as Quorvix
// does, and collects what it left behind.
class BoardRunner {
 public:
  struct Outcome {
    int exitStatus = -1;
    std::string pgn;     // the PGN file named by /sgf
    std::string debug;   // winboard.debug
    std::string output;  // standard output
    double seconds = 0;
  };

  BoardRunner();
  ~BoardRunner();

  const std::string& Directory() const { return dir_; }
  // Shell text put before the board's program name, such as "ulimit -f 0; "
  // or "timeout -s KILL 60 ".
  void SetShellPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  // Runs the board with `arguments` appended as they are (already a shell
  // text) and the PGN file "games/game.pgn".
  Outcome Play(const std::string& arguments);
  // Runs the board with exactly these arguments, e.g. for view mode.
  Outcome Run(const std::string& arguments);

  static std::string TestEngine(const std::string& modeAndArgs);
  static std::string ReadFile(const std::string& path);
  // The text with its line breaks as blanks: PGN move text reads the same
  // wherever its lines were broken.
  static std::string OneLine(std::string text);

 private:
  std::string dir_;
  std::string prefix_;
};
