#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/EngineOption.h"

namespace board {

// CPU numbers go up to this (excluded), as many as the system's CPU sets hold.
constexpr int kMaxCpu = 1024;

// How to start one engine.
struct EngineSetup {
  std::string command;    // program and its arguments, as one text
  std::string directory;  // where it runs; empty: the current directory
  bool uci = false;
  int64_t nodes = 0;  // /fnodes, /snodes: most nodes per search; 0: no limit
  int depth = 0;      // /fdepth, /sdepth: deepest search in plies; 0: no limit
  // /fOptions, /sOptions: the engine's own options, set before the game.
  std::vector<OptionSetting> options;
  // /ftc /finc /fmps /fst (/stc ...): this engine's own time control instead
  // of the game's; empty texts: the game's.
  std::string timeControl;
  std::string increment;
  std::string movesPerSession;
  std::string moveTime;
  // /reuse, /reuse2: the engine may stay for the board's next game, which
  // the board then reads from its standard input.
  bool reuse = false;
  // /affinity: the CPUs the engine is pinned to; empty: not pinned.
  std::vector<int> cpus;

  bool HasOwnTimeControl() const {
    return !timeControl.empty() || !increment.empty() || !movesPerSession.empty() || !moveTime.empty();
  }
  // Whether an engine started for `other` is the engine this setup asks
  // for: the same program in the same directory, speaking the same
  // protocol, with the same options set. Time controls and search limits
  // are told anew each game.
  bool SameEngineAs(const EngineSetup& other) const;
};

// When the board ends a game on the engines' scores or its length. A count
// of 0 switches that rule off; all are off unless asked for.
struct AdjudicationRules {
  int drawMoveNumber = 0;  // /adjDrawMove: draws only after this move
  int drawMoveCount = 0;   // /adjDrawCount: moves of each side within the score
  int drawScore = 0;       // /adjDrawScore: centipawns either way
  int winMoveCount = 0;    // /adjWinCount: moves both engines agree on a side
  int winScore = 0;        // /adjWinScore: centipawns that side is ahead
  int maxMoves = 0;        // /adjMaxMoves: a draw after this many moves

  bool Any() const { return drawMoveCount > 0 || winMoveCount > 0 || maxMoves > 0; }
};

// When the board ends a game by the endgame tables; off unless asked for.
struct TablebaseRules {
  std::string path;  // /syzygyPath: the tables' directories, separated by ':'
  int pieces = 0;    // /syzygyPieces: positions of at most this many pieces are probed

  bool On() const { return pieces > 0 && !path.empty(); }
};

// Everything the command line asks of the board.
struct BoardOptions {
  bool viewOnly = false;              // /ncp: show games from files, play none
  std::vector<std::string> files;     // PGN files to show in view mode
  std::string pgnPath;                // /sgf
  std::string epdPath;                // /epdOut: the final position is appended to it
  bool pgnExtras = false;             // /pgnExtras: nodes, nps, seldepth in move comments
  std::string timeControl = "5";      // /tc
  std::string increment = "0";        // /inc
  std::string movesPerSession = "0";  // /mps
  std::string moveTime;               // /st: seconds (or min:sec) per move
  std::string startFen;               // /fen: where the game starts
  std::string startMoves;             // /moves: played from there first
  bool chess960 = false;              // /variant fischerandom
  AdjudicationRules adjudication;
  TablebaseRules tablebases;
  bool ponder = false;
  bool showThinking = false;
  bool autoflag = false;
  // /timeMargin: how far past zero (ms) a move still counts with /autoflag.
  int timeMarginMs = 50;
  EngineSetup first;   // plays white
  EngineSetup second;  // plays black
  // Options the board does not act on, for the debug file.
  std::vector<std::string> ignored;
};

}  // namespace board
