#pragma once
#include <memory>

class Tourney;
class PlayerList;
class Interpreter;

// Owns the current tourney, the list of available players and the
// interpreter. The objects live as long as the holder; Reset and Load change
// the tourney's contents, never the object.
class TourneyHolder {
 public:
  TourneyHolder();
  ~TourneyHolder();
  TourneyHolder(const TourneyHolder&) = delete;
  TourneyHolder& operator=(const TourneyHolder&) = delete;

  static TourneyHolder& Instance();
  static bool IsInstalled();
  static void Install(TourneyHolder* holder);

  Tourney& GetTourney() { return *tourney_; }
  PlayerList& GetPlayerList() { return *players_; }
  Interpreter& GetInterpreter() { return *interpreter_; }

  // Stops the Runner and the Schedule, so that nothing prints any more.
  void StopBackgroundActivity();

 private:
  std::unique_ptr<Tourney> tourney_;
  std::unique_ptr<PlayerList> players_;
  std::unique_ptr<Interpreter> interpreter_;
};
