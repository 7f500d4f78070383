#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settings {
class Settings;
struct AssignResult;
}  // namespace settings

namespace tourney {

class Tourney;

// One variable of the tourney that Set, Get and the listing know: its names,
// its kind, the member of the tourney that holds it and the setting that
// gives it its value when the tourney is reset.
struct TourneyField {
  enum class Kind { Text, Switch, Count, Seconds, Type };

  const char* name;
  const char* shortName;  // taken as well as the name
  bool byPrefix;          // any word that begins with shortName names it too
  Kind kind;
  std::string Tourney::*text = nullptr;
  bool Tourney::*flag = nullptr;
  int32_t Tourney::*count = nullptr;
  double Tourney::*seconds = nullptr;
  std::string settings::Settings::*textDefault = nullptr;
  bool settings::Settings::*flagDefault = nullptr;
  int settings::Settings::*numberDefault = nullptr;  // counts, seconds and the type

  // Whether a word typed for Set or Get names this variable.
  bool Matches(const std::string& typed) const;
  // Stores the value; one that does not fit is refused with the reason and
  // the variable keeps its value.
  settings::AssignResult Assign(Tourney& tourney, const std::string& typed, const std::string& value) const;
  // The value as Get and the listing show it.
  std::string Text(const Tourney& tourney) const;
  // Gives the variable its default from the settings.
  void TakeDefault(Tourney& tourney, const settings::Settings& settings) const;
};

// The variables in the order of the listing.
const std::vector<TourneyField>& TourneyFields();
// The variable a typed word names, or nullptr.
const TourneyField* FindTourneyField(const std::string& typed);

}  // namespace tourney
