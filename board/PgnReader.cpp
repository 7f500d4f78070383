/*
 * Splits PGN text into games with a single pass over the whole input held in memory. The main loop
 * looks at one character, decides what begins there and moves the index past it, with ReadTagValue
 * and SkipVariation doing so for the longer constructs. A game is closed by a result marker, by a
 * tag that follows move text or by the end of input. Moves are collected as written and not
 * checked for legality.
 */
#include "board/PgnReader.h"

#include <cctype>
#include <iterator>

namespace board {

namespace {

bool IsResult(const std::string& token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Expects i on the opening parenthesis and returns the index after its partner, counting nested
// ones: in "(d4 (c4) d5) e5" it stops before " e5". Comments are jumped whole, as a parenthesis
// inside one must not count. An unclosed variation runs to the end of the text.
size_t SkipVariation(const std::string& text, size_t i) {
  int depth = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '{') {
      i = text.find('}', i);
      if (i == std::string::npos) return text.size();
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

}  // namespace

std::vector<PgnGame> PgnReader::Read(std::istream& in) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<PgnGame> games;
  PgnGame game;
  bool inMoves = false, any = false;
  // Stores the game only if something was read for it, so the final call after a result marker
  // adds no empty game.
  auto finish = [&] {
    if (any) games.push_back(std::move(game));
    game = PgnGame{};
    inMoves = any = false;
  };

  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '[') {
      if (inMoves) finish();
      size_t end = i + 1;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '"' &&
             text[end] != ']')
        ++end;
      const std::string name = text.substr(i + 1, end - i - 1);
      i = end;
      game.tags.emplace_back(name, ReadTagValue(text, i));
      any = true;
    } else if (c == '{') {
      const size_t close = text.find('}', i);
      // An unclosed comment swallows the rest of the text.
      i = close == std::string::npos ? text.size() : close + 1;
    } else if (c == ';' || (c == '%' && (i == 0 || text[i - 1] == '\n'))) {
      const size_t eol = text.find('\n', i);
      i = eol == std::string::npos ? text.size() : eol + 1;
    } else if (c == '(') {
      i = SkipVariation(text, i);
    } else {
      size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("[]{}();").find(text[end]) == std::string::npos)
        ++end;
      std::string token = text.substr(i, end - i);
      // A stray closing bracket gives an empty token; stepping over it keeps the loop from
      // standing still.
      i = end == i ? i + 1 : end;
      any = inMoves = true;
      if (IsResult(token)) {
        game.result = token;
        finish();
        continue;
      }
      if (token[0] == '$') continue;
      size_t skip = 0;
      while (skip < token.size() && (std::isdigit(static_cast<unsigned char>(token[skip])) || token[skip] == '.'))
        ++skip;
      // Removes move numbers, alone or attached: "12." and "12" vanish, "12.e4" becomes "e4" and
      // "1...e5" becomes "e5". Castling written "0-0" starts with a digit too, but is kept because
      // no dot ends the digits.
      if (skip > 0 && (skip == token.size() || token[skip - 1] == '.')) token.erase(0, skip);
      if (!token.empty() && token != ".") game.moves.push_back(token);
    }
  }
  finish();
  return games;
}

// Takes i just after the tag's name and leaves it after the closing bracket, or at the end of the
// text.
std::string PgnReader::ReadTagValue(const std::string& text, size_t& i) {
  std::string value;
  const size_t quote = text.find('"', i);
  const size_t close = text.find(']', i);
  // A bracket before any quote means the tag has no quoted value; without this check the quote of
  // a later tag would be taken.
  if (quote == std::string::npos || (close != std::string::npos && close < quote)) {
    i = close == std::string::npos ? text.size() : close + 1;
    return value;
  }
  for (i = quote + 1; i < text.size() && text[i] != '"'; ++i) {
    // A backslash makes the next character literal, so an escaped quote does not end the value.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  // Searched from the closing quote on, so a bracket inside the value does not end the tag.
  const size_t end = text.find(']', i);
  i = end == std::string::npos ? text.size() : end + 1;
  return value;
}

}  // namespace board
