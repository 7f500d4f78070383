#include "text/WordSplitter.h"

namespace text {

WordSplitter WordSplitter::Standard() {
  WordSplitter splitter;
  for (const char* separator : {" ", "\t", "\n", "\r"}) splitter.AddSeparator(separator);
  for (const char* quote : {"\\\"", "\\'", "\"", "'"}) splitter.AddQuote(quote);
  return splitter;
}

void WordSplitter::AddSeparator(const std::string& separator) {
  if (!separator.empty()) separators_.push_back(separator);
}

void WordSplitter::AddQuote(const std::string& quote) {
  if (!quote.empty()) quotes_.push_back(quote);
}

// Length of the separator that starts at position, 0 when none does.
std::size_t WordSplitter::SeparatorAt(std::size_t position) const {
  for (const std::string& separator : separators_)
    if (text_.compare(position, separator.size(), separator) == 0) return separator.size();
  return 0;
}

// Index+1 of the quote string that starts at position, 0 when none does.
std::size_t WordSplitter::QuoteAt(std::size_t position) const {
  for (std::size_t i = 0; i < quotes_.size(); ++i)
    if (text_.compare(position, quotes_[i].size(), quotes_[i]) == 0) return i + 1;
  return 0;
}

// End (one past) of the closing occurrence of quote, searching from 'from'.
// Inside a single-character quote a backslash protects the next character, so
// the escaped quotes written by Quote-with-escapes do not close the stretch.
std::size_t WordSplitter::ClosingQuote(const std::string& quote, std::size_t from) const {
  std::size_t i = from;
  while (i < text_.size()) {
    if (quote.size() == 1 && text_[i] == '\\') {
      i += 2;
      continue;
    }
    if (text_.compare(i, quote.size(), quote) == 0) return i + quote.size();
    ++i;
  }
  return text_.size();
}

void WordSplitter::Split(const std::string& text) {
  text_ = text;
  words_.clear();
  wordEnds_.clear();
  std::size_t i = 0;
  while (i < text_.size()) {
    if (std::size_t length = SeparatorAt(i)) {
      i += length;
      continue;
    }
    std::size_t start = i;
    while (i < text_.size() && SeparatorAt(i) == 0) {
      if (std::size_t quote = QuoteAt(i)) {
        const std::string& q = quotes_[quote - 1];
        i = ClosingQuote(q, i + q.size());
      } else {
        ++i;
      }
    }
    if (i > text_.size()) i = text_.size();
    words_.push_back(text_.substr(start, i - start));
    wordEnds_.push_back(i);
  }
}

std::string WordSplitter::Word(std::size_t index, bool removeQuotes) const {
  if (index >= words_.size()) return "";
  const std::string& word = words_[index];
  if (removeQuotes) {
    for (const std::string& q : quotes_) {
      if (word.size() >= 2 * q.size() && word.compare(0, q.size(), q) == 0 &&
          word.compare(word.size() - q.size(), q.size(), q) == 0)
        return word.substr(q.size(), word.size() - 2 * q.size());
    }
  }
  return word;
}

std::string WordSplitter::Rest(std::size_t index) const {
  if (index + 1 >= words_.size()) return "";
  return text_.substr(wordEnds_[index]);
}

}  // namespace text
