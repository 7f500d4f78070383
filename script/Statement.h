#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace script {

// One tokenized line of the script language: the line's text (at most
// kMaxText characters, trailing white space removed) and its tokens.
class Statement {
 public:
  static constexpr std::size_t kMaxText = 510;

  Statement() = default;
  explicit Statement(const std::string& line, bool stripQuotes = false);
  virtual ~Statement() = default;
  Statement(const Statement&) = default;
  Statement& operator=(const Statement&) = default;

  // Replaces text and tokens; false (and nothing changed) for a null line.
  bool Tokenize(const char* line);
  bool Tokenize(const std::string& line) { return Tokenize(line.c_str()); }

  std::size_t Count() const { return tokens_.size(); }
  // A copy of the token; the empty text at or past the end.
  std::string Token(std::size_t index) const;
  const std::vector<std::string>& Tokens() const { return tokens_; }
  const std::string& Text() const { return text_; }
  bool StripQuotes() const { return stripQuotes_; }
  // Changes whenever the tokens change (a copy keeps it): evaluation results
  // that depend only on the tokens can be remembered under it.
  std::uint64_t Id() const { return id_; }

  // Replaces every token that begins with '$' by the variable's value as text
  // (current symbol table), from the first token when fromFirst is set, from
  // the second otherwise. Values are not tokenized again.
  void SubstituteVariables(bool fromFirst);

 private:
  void Lex();
  void AddToken(std::string& current);

  static std::uint64_t NextId();

  std::uint64_t id_ = 0;
  bool stripQuotes_ = false;
  std::string text_;
  std::vector<std::string> tokens_;
};

}  // namespace script
