#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/Settings.h"

namespace text {
class WordSplitter;
}  // namespace text

namespace settings {

enum class SettingKind { Text, Number, Switch, DebugFiles, Decimal };

// The values a number setting takes; an open end excludes its own value.
struct SettingRange {
  double low = 0;
  double high = 0;
  bool lowOpen = false;
  bool highOpen = false;

  bool Contains(double value) const;
  // "a whole number from 1 to 64", "a number above 0 and below 0.5".
  std::string Describe(bool whole) const;
};

// One key of the settings: its names, its type and where its value lives.
struct SettingField {
  const char* key;
  const char* shortKey;
  SettingKind kind;
  std::string Settings::*text;
  int Settings::*number;
  bool Settings::*flag;
  // The comment lines written above the key in the settings file.
  std::vector<const char*> comments;
  double Settings::*decimal = nullptr;
  // The only values a text setting takes (matched ignoring case), when any.
  std::vector<const char*> choices = {};
  // Numbers outside it are refused with the reason; unset: any value (read
  // as a C library conversion would).
  std::optional<SettingRange> range = std::nullopt;
  // Why a number outside the range is refused, when the range alone does
  // not say it; added to the refusal.
  const char* rangeReason = nullptr;

  // Whether a key typed by the user names this setting.
  bool Matches(const std::string& typed) const;
  // Converts and stores the value, or says why it does not fit. A value the
  // setting cannot read at all (SaveDebugFiles xyz) comes back as unknown:
  // the Set command has always answered it as a name it does not know.
  AssignResult Assign(Settings& settings, const std::string& value) const;
  // The value as written into the settings file.
  std::string FileText(const Settings& settings) const;
  // The value as shown by Get.
  std::string ShowText(const Settings& settings) const;

 private:
  AssignResult AssignInRange(Settings& settings, const std::string& value) const;
  std::string ChoiceList() const;
};

// The keys in the order of their groups.
const std::vector<SettingField>& GeneralFields();
const std::vector<SettingField>& TourneyDefaultFields();
const std::vector<SettingField>& TableDefaultFields();
// Keys added later; the settings file holds them after all the others.
const std::vector<SettingField>& RunningFields();
// The SPRT of a two-player tourney, written after all the others.
const std::vector<SettingField>& SprtFields();
// Openings, adjudication and search limits, written after the others.
const std::vector<SettingField>& GameFields();
// How boards are started (written last in the settings file).
const std::vector<SettingField>& LauncherFields();
// The live view's server (written after the launcher's).
const std::vector<SettingField>& ViewFields();

// The setting that a typed key names, or nullptr.
const SettingField* FindSettingField(const std::string& typed);

// The settings file holds SaveDebugFiles as its number (0, 1 or 2), which the
// Set command refuses; this takes such a line when the file is read.
bool ReadNumericSetting(Settings& settings, const text::WordSplitter& words);

}  // namespace settings
