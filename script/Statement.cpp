/*
 * Cuts a script line into tokens and replaces variable tokens by their values. Tokenize stores the
 * trimmed text and Lex splits it in one pass, tracking quotes and backslashes; SubstituteVariables
 * then works on the finished tokens. Both steps that change tokens also take a new id, so results
 * remembered under an id cannot be applied to different tokens.
 */
#include "script/Statement.h"

#include <atomic>

#include "script/SymbolTable.h"

namespace script {

// Atomic, so that statements built on different threads never share an id.
std::uint64_t Statement::NextId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Statement::Statement(const std::string& line, bool stripQuotes) : stripQuotes_(stripQuotes) { Tokenize(line); }

std::string Statement::Token(std::size_t index) const {
  return index < tokens_.size() ? tokens_[index] : std::string();
}

// A null line returns false before anything is changed: the old tokens, text and id stay.
bool Statement::Tokenize(const char* line) {
  if (line == nullptr) return false;
  tokens_.clear();
  id_ = NextId();
  text_ = line;
  // Longer lines are cut; the buffer never holds more than kMaxText characters.
  if (text_.size() > kMaxText) text_.resize(kMaxText);
  if (!text_.empty() && text_[0] == '\n') {
    text_.clear();
  } else {
    // Trimming stops at one character, so a line of blanks keeps its first; Lex makes no token of
    // it.
    std::size_t end = text_.size();
    while (end > 1 && (text_[end - 1] == ' ' || text_[end - 1] == '\t' || text_[end - 1] == '\n')) --end;
    text_.resize(end);
  }
  Lex();
  return true;
}

namespace {

// A number up to the 'e' of its exponent ("5e", "2.5E"): the sign after it
// belongs to the exponent, "5e-1" is one number and no difference.
bool EndsInExponentMark(const std::string& word) {
  if (word.size() < 2 || (word.back() != 'e' && word.back() != 'E')) return false;
  bool digit = false;
  bool point = false;
  for (std::size_t i = 0; i + 1 < word.size(); ++i) {
    if (word[i] >= '0' && word[i] <= '9')
      digit = true;
    else if (word[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

}  // namespace

// May add an empty token, since operators end the current word even when there is none; Lex
// removes the empty ones at its end.
void Statement::AddToken(std::string& current) {
  tokens_.push_back(current);
  current.clear();
}

void Statement::Lex() {
  std::string cur;
  bool inDouble = false;
  bool inSingle = false;
  bool escape = false;
  const std::string& s = text_;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // A backslash protects just the next character and itself stays in the token. After two
    // backslashes the flag is off again, so a quote behind them opens or closes a string as usual.
    const bool wasEscaped = escape;
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (c == '"' && !wasEscaped) {
      if (inDouble) {
        inDouble = false;
        cur += c;
        if (!inSingle) {
          if (stripQuotes_ && cur.size() >= 2) cur = cur.substr(1, cur.size() - 2);
          AddToken(cur);
        }
      } else {
        inDouble = true;
        // An opening quote ends the word before it: ab"cd" gives ab and "cd". Inside single quotes
        // it is only text.
        if (!inSingle && !cur.empty()) AddToken(cur);
        cur += c;
      }
    } else if (c == '"') {
      cur += c;
    } else if (c == '\'' && !inDouble && !wasEscaped) {
      if (inSingle) {
        inSingle = false;
        cur += c;
        if (stripQuotes_ && cur.size() >= 2) cur = cur.substr(1, cur.size() - 2);
        AddToken(cur);
      } else {
        inSingle = true;
        if (!cur.empty()) AddToken(cur);
        cur += c;
      }
    } else if (c == '\'') {
      cur += c;
    } else if (c == '\\') {
      cur += c;
      escape = !escape;
    } else if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      if (inDouble || inSingle) {
        cur += c;
      } else if (!cur.empty()) {
        AddToken(cur);
      }
    } else if (inDouble || inSingle) {
      cur += c;
    } else if (c == '(' || c == ')' || c == ',' || c == ';') {
      AddToken(cur);
      tokens_.emplace_back(1, c);
    } else if ((c == '&' && next == '&') || (c == '|' && next == '|')) {
      AddToken(cur);
      tokens_.emplace_back(2, c);
      ++i;
    } else if ((c == '+' || c == '-') && next >= '0' && next <= '9' && EndsInExponentMark(cur)) {
      // For "5e-1", cur is "5e" and next is '1', so the minus joins the number. "5-1" has no
      // exponent mark and gives 5, - and 1.
      cur += c;
    } else if (c == '=' || c == '<' || c == '>' || c == '+' || c == '-' || c == '*' || c == '/') {
      AddToken(cur);
      if (next == '=') {
        tokens_.push_back(std::string(1, c) + "=");
        ++i;
      } else {
        tokens_.emplace_back(1, c);
      }
    } else if (c == '!' && next == '=') {
      AddToken(cur);
      tokens_.push_back("!=");
      ++i;
    } else {
      // A single '&' or '|', or a '!' without '=', also lands here and becomes part of the word.
      cur += c;
    }
    if (wasEscaped) escape = false;
  }
  // A string left open at the end of the line is kept as a token with its opening quote.
  if (!cur.empty()) tokens_.push_back(cur);
  std::erase_if(tokens_, [](const std::string& token) { return token.empty(); });
}

// Without fromFirst the first token keeps its name, as an assignment needs its target and not the
// value. A value replaces its token whole and is not split again, so one with blanks stays a
// single token. text_ keeps the unsubstituted line.
void Statement::SubstituteVariables(bool fromFirst) {
  id_ = NextId();
  for (std::size_t i = fromFirst ? 0 : 1; i < tokens_.size(); ++i)
    if (!tokens_[i].empty() && tokens_[i][0] == '$') tokens_[i] = SymbolTable::Current().GetAsString(tokens_[i]);
}

}  // namespace script
