/*
 * Reads option text from two sides and brings them together. ParseList cuts the operator's list
 * into settings, while FromUci and FromCecp turn an engine's declaration in either protocol into
 * the same EngineOption. Accept then checks a setting against the type, range and choices stored
 * there and gives the text to send. A declaration that cannot be read comes back as nothing; a
 * refused setting comes with a reason in words.
 */
#include "board/EngineOption.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace board {

namespace {

std::string Trim(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool HasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // strtoll sets errno only on failure, so an old ERANGE has to be cleared first. The test of
  // `end` refuses trailing text, as in "16MB".
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The words from `from` up to the next keyword, joined by blanks.
std::string Phrase(const std::vector<std::string>& words, size_t& from, const std::vector<std::string>& keywords) {
  std::string phrase;
  // Stops on the keyword and leaves `from` there for the caller to read on; a keyword straight
  // away gives an empty phrase.
  for (; from < words.size() && std::find(keywords.begin(), keywords.end(), words[from]) == keywords.end(); ++from)
    phrase += (phrase.empty() ? "" : " ") + words[from];
  return phrase;
}

}  // namespace

std::vector<OptionSetting> OptionSetting::ParseList(const std::string& text, std::vector<std::string>& refused) {
  std::vector<OptionSetting> settings;
  std::istringstream in(text);
  for (std::string entry; std::getline(in, entry, ',');) {
    if (HasControl(entry)) {
      refused.push_back("engine option refused, it holds a control character: " + entry);
      continue;
    }
    const size_t eq = entry.find('=');
    OptionSetting setting;
    // Without a '=' `eq` is npos and the whole entry is the name. "Hash=" and "Hash" both end with
    // an empty value; only hasValue tells them apart.
    setting.name = Trim(entry.substr(0, eq));
    if (eq != std::string::npos) {
      setting.value = Trim(entry.substr(eq + 1));
      setting.hasValue = true;
    }
    if (setting.name.empty()) {
      // An entry of blanks, as between two commas, is skipped silently; "=5" is reported.
      if (!Trim(entry).empty()) refused.push_back("engine option without a name: " + entry);
      continue;
    }
    settings.push_back(std::move(setting));
  }
  return settings;
}

std::optional<EngineOption> EngineOption::FromUci(const std::string& line) {
  static const std::vector<std::string> kKeywords = {"name", "type", "default", "min", "max", "var"};
  const std::vector<std::string> words = Words(line);
  if (words.size() < 5 || words[0] != "option" || words[1] != "name") return std::nullopt;
  EngineOption option;
  size_t i = 2;
  // Only "type" ends the name, so a name may hold words like "min" or "default". `i` stops on
  // "type" or at the end, and the test below covers both a missing "type" and one with nothing
  // after it.
  option.name = Phrase(words, i, {"type"});
  if (option.name.empty() || i + 1 >= words.size()) return std::nullopt;
  const std::string& type = words[i + 1];
  if (type == "check")
    option.type = Type::Check;
  else if (type == "spin")
    option.type = Type::Spin;
  else if (type == "combo")
    option.type = Type::Combo;
  else if (type == "button")
    option.type = Type::Button;
  else if (type == "string")
    option.type = Type::String;
  else
    return std::nullopt;
  i += 2;
  // For "option name Hash type spin default 16 min 1 max 1024" `i` is 5 here. Each round takes one
  // key and the words up to the next; "default" is read only to step past it, and a bound that is
  // no number becomes 0.
  while (i < words.size()) {
    const std::string key = words[i++];
    const std::string value = Phrase(words, i, kKeywords);
    if (key == "min")
      option.min = WholeNumber(value).value_or(0);
    else if (key == "max")
      option.max = WholeNumber(value).value_or(0);
    else if (key == "var")
      option.choices.push_back(value);
  }
  return option;
}

std::optional<EngineOption> EngineOption::FromCecp(const std::string& text) {
  // "NAME -TYPE ARGS": the name may hold blanks, the type starts with " -".
  size_t dash = text.find(" -");
  // A dash not followed by a letter belongs to the name: in "Bias -5 -spin 0 -10 10" the first is
  // passed over and the name is "Bias -5".
  while (dash != std::string::npos &&
         (dash + 2 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[dash + 2]))))
    dash = text.find(" -", dash + 1);
  if (dash == std::string::npos) return std::nullopt;
  EngineOption option;
  option.name = Trim(text.substr(0, dash));
  // In "Hash -spin 64 1 1024" `dash` is 4 and `typeEnd` 10, so the type is "spin" and the
  // arguments start at 11.
  const size_t typeEnd = std::min(text.find(' ', dash + 1), text.size());
  const std::string type = text.substr(dash + 2, typeEnd - dash - 2);
  const std::string args = typeEnd < text.size() ? text.substr(typeEnd + 1) : "";
  if (option.name.empty()) return std::nullopt;
  if (type == "check") {
    option.type = Type::Check;
  } else if (type == "spin" || type == "slider") {
    option.type = Type::Spin;
    const std::vector<std::string> words = Words(args);
    if (words.size() < 3) return std::nullopt;
    option.min = WholeNumber(words[1]).value_or(0);
    option.max = WholeNumber(words[2]).value_or(0);
  } else if (type == "combo") {
    option.type = Type::Combo;
    size_t start = 0;
    for (;;) {
      // "Solid /// *Normal /// Risky" gives Solid, Normal and Risky; the last piece has no
      // separator after it and ends the loop.
      const size_t sep = args.find("///", start);
      std::string choice = Trim(args.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
      if (!choice.empty() && choice[0] == '*') choice.erase(0, 1);  // the default
      if (!choice.empty()) option.choices.push_back(choice);
      if (sep == std::string::npos) break;
      start = sep + 3;
    }
  } else if (type == "button" || type == "save" || type == "reset") {
    option.type = Type::Button;
  } else if (type == "string" || type == "file" || type == "path") {
    option.type = Type::String;
  } else {
    return std::nullopt;
  }
  return option;
}

std::optional<std::string> EngineOption::Accept(const OptionSetting& setting, std::string& why) const {
  const std::string& value = setting.value;
  switch (type) {
    case Type::Button:
      // An empty string is success with no value to send, unlike nullopt; a value given to a
      // button is ignored.
      return std::string();
    case Type::Check: {
      const std::string v = Trim(value);
      if (EqualNoCase(v, "true") || v == "1" || EqualNoCase(v, "on")) return std::string("true");
      if (EqualNoCase(v, "false") || v == "0" || EqualNoCase(v, "off")) return std::string("false");
      why = "a check takes true or false";
      return std::nullopt;
    }
    case Type::Spin: {
      const std::optional<long long> number = WholeNumber(Trim(value));
      if (!number || *number < min || *number > max) {
        why = "a whole number from " + std::to_string(min) + " to " + std::to_string(max) + " is needed";
        return std::nullopt;
      }
      // Printed anew from the number, so "+016" goes out as "16".
      return std::to_string(*number);
    }
    case Type::Combo:
      for (const std::string& choice : choices)
        if (EqualNoCase(choice, Trim(value))) return choice;
      why = "not one of its choices";
      return std::nullopt;
    case Type::String:
      // "Name=" passes and gives an empty value; "Name" alone is refused.
      if (!setting.hasValue) {
        why = "a value is needed";
        return std::nullopt;
      }
      return value;
  }
  return std::nullopt;
}

bool EngineOption::Named(const std::string& other) const { return EqualNoCase(name, other); }

bool EngineOption::SameName(const std::string& a, const std::string& b) { return EqualNoCase(a, b); }

}  // namespace board
