/*
 * Splits a command text into words in one pass and joins words back into a line. In Split, `quote`
 * holds the quote character still open, or 0, and decides how the next character is read.
 */
#include "board/ShellWords.h"

namespace board {

std::vector<std::string> ShellWords::Split(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word at all: '' gives one empty word, while blanks in a row
  // give none.
  bool inWord = false;
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote)
        quote = 0;
      else if (c == '\\' && quote == '"' && i + 1 < text.size() &&
               (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == '$' || text[i + 1] == '`'))
        word += text[++i];
      else
        word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == '\\' && i + 1 < text.size()) {
      word += text[++i];
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // Ends the last word; a quote left open simply runs to the end of the text.
  if (inWord) words.push_back(word);
  return words;
}

std::string ShellWords::Join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) {
    if (!line.empty()) line += ' ';
    // Only words of characters no shell treats specially stay bare.
    const bool plain =
        !w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:=,+@%-") ==
                          std::string::npos;
    // An empty word is not plain; written as '' it survives a later Split.
    if (plain) {
      line += w;
      continue;
    }
    line += '\'';
    // Nothing can be escaped within single quotes, so they are closed, an escaped quote is added
    // and they are opened again: it's becomes 'it'\''s'.
    for (char c : w) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

}  // namespace board
