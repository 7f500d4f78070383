#pragma once

#include <string>

namespace tourney {

// What a player sets for its own engine, whatever colour it plays: the
// engine's own options and its own time control and search limits. An empty
// text leaves the tourney's value (or the settings') in force.
struct PlayerEngine {
  std::string Options;   // the engine's options: "Hash=16,Threads=1,Skill Level=5"
  std::string Time;      // base time in seconds
  std::string Inc;       // seconds added per move
  std::string Mps;       // moves per time control
  std::string MoveTime;  // seconds per move
  std::string Nodes;     // nodes per search
  std::string Depth;     // plies per search
  // "on": the engine stays alive from one game of its board to the next
  // (a board plays on while one of its engines is kept).
  std::string Keep;

  enum class Field { Options, Time, Inc, Mps, MoveTime, Nodes, Depth, Keep };
  static constexpr Field kFields[] = {Field::Options,  Field::Time,  Field::Inc,   Field::Mps,
                                      Field::MoveTime, Field::Nodes, Field::Depth, Field::Keep};

  std::string& Value(Field field);
  const std::string& Value(Field field) const;
  // The key of the player file ("EngineOptions", "Time", ...).
  static const char* Key(Field field);
  // Empty, or what the field takes: one line of text for the options, a
  // number from 0 for the times (whole for Mps, Nodes and Depth), on or off
  // for Keep. `why` says what is wrong otherwise.
  static bool Fits(Field field, const std::string& value, std::string& why);
  bool IsEmpty() const;
  // Keep is on ("on", "yes", "true" or "1", in any case).
  bool KeepsEngine() const;
  // A second definition of the player fills what the first left empty.
  void FillFrom(const PlayerEngine& other);

  // The board options for the engine that plays first ('f', white) or
  // second ('s', black), each followed by a blank; fields that do not fit
  // are left out.
  std::string BoardOptions(char engine) const;
};

}  // namespace tourney
