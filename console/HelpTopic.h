#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace console {

// One help topic: matched by its short key over `prefixLength` characters
// (a topic equal to the key when the key is shorter) or by its long key whole.
struct HelpTopic {
  std::string shortKey;
  std::size_t prefixLength;
  std::string longKey;
  std::string syntax;  // the syntax line(s); the first one is underlined
  std::string text;    // the manual text after the dash line

  bool Matches(const std::string& topic) const;
  // Syntax line, a dash line as long as it, and the text.
  std::string Page() const;
};

// The topics in the order they are tried.
const std::vector<HelpTopic>& HelpTopics();

// The list of topic names shown when no topic matches.
std::string HelpTopicList();

}  // namespace console
