/*
 * Checks the texts a player sets for its engine and turns them into command-line options for the
 * board. The settings stay as text, so an empty field can mean that nothing was set, and Value
 * lets the other methods walk them through kFields. Fits is the shared gate: the file reader asks
 * it before storing a value, and BoardOptions asks again before using one.
 */
#include "tourney/PlayerEngine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/Process.h"
#include "tourney/Tourney.h"

using namespace platform;

namespace tourney {

namespace {

bool IsWhole(PlayerEngine::Field field) {
  return field == PlayerEngine::Field::Mps || field == PlayerEngine::Field::Nodes ||
         field == PlayerEngine::Field::Depth;
}

// A number from 0, as the board reads it; the largest ones are the board's
// concern.
bool ReadsAsNumber(const std::string& text, bool whole, double& value) {
  if (text.empty()) return false;
  // strtod sets errno on a range error but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The end pointer must have reached the end of the text, which refuses "5s"; the finite test
  // refuses "inf" and "nan", which strtod accepts.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value) || value < 0 || value > 1e9) return false;
  return !whole || value == std::floor(value);
}

// On, off, or neither (nothing).
std::optional<bool> SwitchValue(const std::string& text) {
  std::string lower;
  // The cast matters because tolower is undefined for negative char values.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "on" || lower == "yes" || lower == "true" || lower == "1") return true;
  if (lower == "off" || lower == "no" || lower == "false" || lower == "0") return false;
  return std::nullopt;
}

}  // namespace

std::string& PlayerEngine::Value(Field field) {
  // Casting const away is allowed because this overload runs only on a non-const object; it keeps
  // the field switch in one place.
  return const_cast<std::string&>(static_cast<const PlayerEngine&>(*this).Value(field));
}

const std::string& PlayerEngine::Value(Field field) const {
  switch (field) {
    case Field::Options:
      return Options;
    case Field::Time:
      return Time;
    case Field::Inc:
      return Inc;
    case Field::Mps:
      return Mps;
    case Field::MoveTime:
      return MoveTime;
    case Field::Nodes:
      return Nodes;
    case Field::Depth:
      return Depth;
    case Field::Keep:
      return Keep;
  }
  // A field added to the enum without a case above would end up reading and overwriting Options.
  return Options;
}

// These keys are part of the player file, which is written and read back through them, so renaming
// one leaves values in existing files unread.
const char* PlayerEngine::Key(Field field) {
  switch (field) {
    case Field::Options:
      return "EngineOptions";
    case Field::Time:
      return "Time";
    case Field::Inc:
      return "Inc";
    case Field::Mps:
      return "Mps";
    case Field::MoveTime:
      return "MoveTime";
    case Field::Nodes:
      return "Nodes";
    case Field::Depth:
      return "Depth";
    case Field::Keep:
      return "KeepEngine";
  }
  return "";
}

bool PlayerEngine::Fits(Field field, const std::string& value, std::string& why) {
  if (value.empty()) return true;
  if (field == Field::Options) {
    // Each option becomes a line of the engine's protocol: a line break in
    // a value would make a second command of its own.
    for (char c : value) {
      // The unsigned comparison lets bytes from 0x80 up pass, as in UTF-8 text, while a tab is
      // refused with the other control characters.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
        why = "engine options must be one line of printable text";
        return false;
      }
    }
    return true;
  }
  if (field == Field::Keep) {
    // This tests whether the text could be read as a switch, not which way it is set, so "off"
    // fits as well as "on".
    if (SwitchValue(value)) return true;
    why = "on or off is needed";
    return false;
  }
  double number = 0;
  if (ReadsAsNumber(value, IsWhole(field), number)) return true;
  why = IsWhole(field) ? "a whole number from 0 is needed" : "a number of seconds from 0 is needed";
  return false;
}

bool PlayerEngine::IsEmpty() const {
  for (Field field : kFields)
    if (!Value(field).empty()) return false;
  return true;
}

bool PlayerEngine::KeepsEngine() const { return SwitchValue(Keep).value_or(false); }

// Each field is settled separately: Time 60 filled from Time 30 and Depth 8 keeps 60 and gains the
// 8.
void PlayerEngine::FillFrom(const PlayerEngine& other) {
  for (Field field : kFields)
    if (Value(field).empty()) Value(field) = other.Value(field);
}

std::string PlayerEngine::BoardOptions(char engine) const {
  const std::string e(1, engine);
  std::string why;
  // The fields are public and can be set without a check, so each is tested here; an empty one
  // yields no option, leaving the board's other settings in force.
  auto fits = [&why](Field field, const std::string& value) { return !value.empty() && Fits(field, value, why); };
  std::string options;
  // The whole option is quoted as one shell word, since a value such as "Skill Level=5" contains a
  // blank.
  if (fits(Field::Options, Options)) options += Process::ShellWord("/" + e + "Options=" + Options) + " ";
  // The board reads a time control as minutes:seconds.
  if (fits(Field::Time, Time)) options += "/" + e + "tc 0:" + SecondsText(std::strtod(Time.c_str(), nullptr)) + " ";
  if (fits(Field::Inc, Inc)) options += "/" + e + "inc " + SecondsText(std::strtod(Inc.c_str(), nullptr)) + " ";
  if (fits(Field::Mps, Mps)) options += "/" + e + "mps " + Mps + " ";
  if (fits(Field::MoveTime, MoveTime))
    options += "/" + e + "st " + SecondsText(std::strtod(MoveTime.c_str(), nullptr)) + " ";
  if (fits(Field::Nodes, Nodes)) options += "/" + e + "nodes " + Nodes + " ";
  if (fits(Field::Depth, Depth)) options += "/" + e + "depth " + Depth + " ";
  // Unlike the other options, this one has no letter for the engine: the first uses /reuse and the
  // second /reuse2. When Keep is off, nothing is added.
  if (KeepsEngine()) options += engine == 'f' ? "/reuse " : "/reuse2 ";
  return options;
}

}  // namespace tourney
