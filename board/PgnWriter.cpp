/*
 * Turns a game record into PGN text and stores that text on disk. Texts made by MoveComment can go
 * to Format as the comments of the moves, and the result of Format to Save. Inside Format, move
 * numbers, moves, words of comments and the result become one list of tokens, and lines are laid
 * out only once that list is complete. No state is kept between calls.
 */
#include "board/PgnWriter.h"
#include "text/ControlCharacters.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace board {

namespace {

// A comment's words as tokens: a comment may break between its words like
// any other tokens. Braces inside would end it early and are left out.
void AddComment(std::vector<std::string>& tokens, const std::string& text) {
  std::string clean;
  for (char c : text) clean += c == '{' || c == '}' ? ' ' : c;
  // The braces stick to the first and last word, so "good move" gives the tokens "{good" and
  // "move}". Reading by words also turns line breaks and runs of spaces into plain token borders.
  std::istringstream words("{" + clean + "}");
  for (std::string word; words >> word;) tokens.push_back(word);
}

}  // namespace

std::string PgnWriter::MoveComment(const std::optional<SearchReport>& report, int64_t usedMicros) {
  // Rounds to the nearest hundredth of a second; a negative time counts as zero. 523400
  // microseconds give 52 and so "0.52s".
  const int64_t centiseconds = (std::max<int64_t>(usedMicros, 0) + 5000) / 10000;
  // Adding 100 and dropping the first digit keeps a leading zero: 5 becomes "105", then "05".
  const std::string fraction = std::to_string(100 + centiseconds % 100).substr(1);
  const std::string time = std::to_string(centiseconds / 100) + "." + fraction + "s";
  if (!report) return time;
  std::string score;
  if (report->mate) {
    score = (report->score < 0 ? "-M" : "+M") + std::to_string(report->score < 0 ? -report->score : report->score);
  } else {
    // The sign is written apart from the size, because -7 / 100 is 0 and would lose it; -7 comes
    // out as "-0.07".
    const int size = report->score < 0 ? -report->score : report->score;
    score = (report->score < 0   ? "-"
             : report->score > 0 ? "+"
                                 : "") +
            std::to_string(size / 100) + "." + std::to_string(100 + size % 100).substr(1);
  }
  return score + "/" + std::to_string(report->depth) + " " + time;
}

std::string PgnWriter::MoveComment(const std::optional<SearchReport>& report, int64_t usedMicros, bool extras) {
  std::string comment = MoveComment(report, usedMicros);
  if (!extras || !report) return comment;
  if (report->nodes >= 0) comment += ", n=" + std::to_string(report->nodes);
  int64_t nps = report->nps;
  // A negative field means the engine did not report it. The product is formed in double, as nodes
  // times a million could overflow 64 bits, and a time of zero must not be divided by.
  if (nps < 0 && report->nodes >= 0 && usedMicros > 0)
    nps = static_cast<int64_t>(static_cast<double>(report->nodes) * 1e6 / static_cast<double>(usedMicros));
  if (nps >= 0) comment += ", nps=" + std::to_string(nps);
  if (report->selDepth >= 0) comment += ", s=" + std::to_string(report->selDepth);
  return comment;
}

std::string PgnWriter::Format(const PgnHeader& header, const GameRecord& game, const GameOutcome& outcome,
                              const std::vector<std::string>& comments) {
  std::string text;
  text += Tag("Event", header.event);
  text += Tag("Site", header.site);
  text += Tag("Date", header.date);
  text += Tag("Round", header.round);
  text += Tag("White", header.white);
  text += Tag("Black", header.black);
  text += Tag("Result", outcome.ResultText());
  // One tag is enough when both sides share a time control; whiteTimeControl, when set, goes
  // before timeControl.
  if (header.whiteTimeControl.empty() || header.whiteTimeControl == header.blackTimeControl) {
    text += Tag("TimeControl", header.whiteTimeControl.empty() ? header.timeControl : header.whiteTimeControl);
  } else {
    text += Tag("WhiteTimeControl", header.whiteTimeControl);
    text += Tag("BlackTimeControl", header.blackTimeControl);
  }
  text += Tag("Termination", outcome.TerminationText());
  // A Chess960 game gets its FEN even from the normal start array, while a standard game needs one
  // only when its start differs from kStartFen, move counters included.
  if (game.Start().Chess960()) {
    text += Tag("Variant", "Chess960");
    text += Tag("SetUp", "1");
    text += Tag("FEN", game.Start().Fen());
  } else if (game.Start().Fen() != Position::kStartFen) {
    text += Tag("SetUp", "1");
    text += Tag("FEN", game.Start().Fen());
  }
  text += '\n';
  text += MoveText(game, outcome, comments);
  // The first newline ends the last line of moves, the second leaves an empty line after the game.
  text += "\n\n";
  return text;
}

bool PgnWriter::Save(const std::string& path, const std::string& text, std::string& reason) {
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  // Quorvix reads the file once the game is over: it appears under its name
  // whole or not at all, never cut short by a full disk.
  const std::string partial = path + kPartialSuffix;
  // Cleared so that an error left from an earlier call is not given as the reason.
  errno = 0;
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a failed write may show only now; the stream must be tested
  // after this, not before.
  out.close();
  bool saved = static_cast<bool>(out);
  if (saved) {
    std::error_code renamed;
    std::filesystem::rename(partial, path, renamed);
    saved = !renamed;
    if (!saved) reason = renamed.message();
  } else {
    reason = errno != 0 ? std::strerror(errno) : "write error";
  }
  if (!saved) std::filesystem::remove(partial, ignored);
  return saved;
}

std::string PgnWriter::Tag(const std::string& name, const std::string& value) {
  std::string escaped;
  for (char c : text::ShowControls(value)) {
    // A quote would end the value early and a backslash starts an escape, so both get a backslash
    // in front.
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[" + name + " \"" + escaped + "\"]\n";
}

std::string PgnWriter::MoveText(const GameRecord& game, const GameOutcome& outcome,
                                const std::vector<std::string>& comments) {
  std::vector<std::string> tokens;
  int number = game.Start().FullmoveNumber();
  Color side = game.Start().SideToMove();
  bool afterComment = false;
  for (size_t i = 0; i < game.SanMoves().size(); ++i) {
    // Black's move carries a number only where White's move does not stand right before it: a game
    // starting with Black at move 12 opens "12... Nf6 13. e4".
    if (side == Color::White)
      tokens.push_back(std::to_string(number) + ".");
    else if (i == 0 || afterComment)
      tokens.push_back(std::to_string(number) + "...");
    tokens.push_back(game.SanMoves()[i]);
    afterComment = i < comments.size() && !comments[i].empty();
    if (afterComment) AddComment(tokens, comments[i]);
    if (side == Color::Black) ++number;
    side = Opposite(side);
  }
  if (!outcome.reason.empty()) AddComment(tokens, text::ShowControls(outcome.reason));
  tokens.push_back(outcome.ResultText());

  std::string text, line;
  for (const std::string& token : tokens) {
    // The 1 is the space before the token: a line of 78 still takes one character, but not two. A
    // token longer than the limit gets a line of its own.
    if (!line.empty() && line.size() + 1 + token.size() > kLineWidth) {
      text += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += token;
  }
  return text + line;
}

}  // namespace board
