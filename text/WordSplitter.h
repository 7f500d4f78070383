#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace text {

// Splits a text into words at configurable separators; a quoted stretch that
// starts inside a word extends the word to the matching closing quote, so
// blanks inside quotes do not end a word. Quotes stay part of the word.
class WordSplitter {
 public:
  WordSplitter() = default;

  // The configuration the program uses: blank, tab, LF, CR as separators and
  // the quote strings \" \' " ' in that order.
  static WordSplitter Standard();

  void AddSeparator(const std::string& separator);
  void AddQuote(const std::string& quote);

  void Split(const std::string& text);
  // The i-th word (from 0), empty when there are fewer; removeQuotes strips a
  // matching pair of outer quote strings.
  std::string Word(std::size_t index, bool removeQuotes = false) const;
  // The split text after the i-th word (separators included) to its end;
  // empty when the i-th word is the last one or beyond.
  std::string Rest(std::size_t index) const;
  std::size_t Count() const { return words_.size(); }

 private:
  std::size_t SeparatorAt(std::size_t position) const;
  std::size_t QuoteAt(std::size_t position) const;
  std::size_t ClosingQuote(const std::string& quote, std::size_t from) const;

  std::vector<std::string> separators_;
  std::vector<std::string> quotes_;
  std::string text_;
  std::vector<std::string> words_;
  std::vector<std::size_t> wordEnds_;
};

}  // namespace text
