#pragma once
// Header only: the board program uses it too, without the program's libraries.
#include <cstdio>
#include <string>

namespace text {

// Outside text (files, engines, names) made safe to print or to put in a PGN
// tag: control characters, which a terminal would act on, are written as
// \n, \r, \t or \xHH (ESC as \x1B), and so are the C1 controls in their
// UTF-8 form; everything else, backslashes included, stays as it is.
inline std::string ShowControls(const std::string& text) {
  auto hex = [](unsigned char c) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", c);
    return std::string(code);
  };
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      shown += hex(c);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      shown += hex(c) + hex(static_cast<unsigned char>(text[++i]));
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace text
