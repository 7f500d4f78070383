#include "console/Aliases.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/Output.h"
#include "script/Statement.h"
#include "settings/Settings.h"
#include "text/TextUtils.h"

using namespace platform;
using namespace text;
using namespace script;
using namespace settings;

namespace console {

namespace {

std::string Lowered(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// First occurrence of `name` in `text` (case ignored) that is not inside quotes.
std::size_t FindOutsideQuotes(const std::string& text, const std::string& lowerText, const std::string& name) {
  const std::string lowerName = Lowered(name);
  for (std::size_t at = lowerText.find(lowerName); at != std::string::npos; at = lowerText.find(lowerName, at + 1)) {
    if (!IsInsideQuotes(text, at)) return at;
  }
  return std::string::npos;
}

// Replaces the first alias name found in the text as a substring. Inside a
// line of several words an alias with an empty value (the event aliases as
// they start) is left alone: it would only delete the word, so that
// "Alias EventGameEnd TextTable" could never be typed.
bool ReplaceFirstAlias(std::string& text, bool skipEmptyValues) {
  const std::string lowerText = Lowered(text);
  for (const AliasEntry& alias : Settings::Instance().Aliases) {
    if (alias.name.empty() || (skipEmptyValues && alias.value.empty())) continue;
    std::size_t at = FindOutsideQuotes(text, lowerText, alias.name);
    if (at != std::string::npos) {
      text.replace(at, alias.name.size(), alias.value);
      return true;
    }
  }
  return false;
}

bool ExpandToken(std::string& token, int& budget) {
  bool changed = false;
  while (budget > 0 && ReplaceFirstAlias(token, true)) {
    --budget;
    changed = true;
  }
  return changed;
}

void ReportCycle() {
  Output::Instance().Print("Alias expansion stopped after %d replacements: aliases keep expanding each other.\n",
                           kMaxAliasReplacements);
}

}  // namespace

bool ExpandAliasesOnce(std::string& line, int& budget) {
  if (budget <= 0) return false;
  Statement statement(line);
  if (statement.Count() == 0) return false;
  if (statement.Count() == 1) {
    if (!ReplaceFirstAlias(line, false)) return false;
    --budget;
    return true;
  }
  std::vector<std::string> tokens = statement.Tokens();
  bool changed = false;
  for (std::string& token : tokens) {
    if (!IsQuoted(token) && ExpandToken(token, budget)) changed = true;
  }
  if (!changed) return false;
  std::string rebuilt;
  for (const std::string& token : tokens) {
    if (!rebuilt.empty()) rebuilt += ' ';
    rebuilt += token;
  }
  line = rebuilt;
  return true;
}

bool ExpandAliases(std::string& line) {
  int budget = kMaxAliasReplacements;
  bool changed = false;
  while (!line.empty() && line[0] != '!' && ExpandAliasesOnce(line, budget)) {
    changed = true;
    if (budget <= 0) {
      // Either a cycle or a runaway chain: the half-expanded line is not run.
      ReportCycle();
      line.clear();
      return true;
    }
  }
  return changed;
}

void ListAliases() {
  Output& output = Output::Instance();
  for (const AliasEntry& alias : Settings::Instance().Aliases)
    output.Print("    %s = %s\n", alias.name.c_str(), alias.value.c_str());
}

}  // namespace console
