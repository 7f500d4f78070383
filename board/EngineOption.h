#pragma once
#include <optional>
#include <string>
#include <vector>

namespace board {

// An option the operator wants set in an engine: "Hash=16", or a name
// alone for a button ("Clear Hash").
struct OptionSetting {
  std::string name;
  std::string value;
  bool hasValue = false;

  // "Hash=16,Threads=1,Skill Level=5": settings split at commas, each at
  // its first '='. An entry holding a control character (a line break would
  // start a second protocol command) is refused and told in `refused`.
  static std::vector<OptionSetting> ParseList(const std::string& text, std::vector<std::string>& refused);
  std::string Text() const { return hasValue ? name + "=" + value : name; }
};

// An option an engine declares: UCI "option name N type T ..." or CECP
// feature option="N -T ...".
struct EngineOption {
  enum class Type { Check, Spin, Combo, Button, String };

  std::string name;
  Type type = Type::String;
  long long min = 0;
  long long max = 0;
  std::vector<std::string> choices;  // of a combo

  static std::optional<EngineOption> FromUci(const std::string& line);
  // The value of a CECP feature option="...".
  static std::optional<EngineOption> FromCecp(const std::string& text);

  // The value to send for `setting` in the engine's own spelling: "true" or
  // "false" for a check, a whole number within the range for a spin, one of
  // the choices for a combo, nothing for a button. Nothing, with `why` set,
  // when the value does not fit the option.
  std::optional<std::string> Accept(const OptionSetting& setting, std::string& why) const;

  // Option names are compared without regard to case.
  bool Named(const std::string& other) const;
  static bool SameName(const std::string& a, const std::string& b);
};

}  // namespace board
