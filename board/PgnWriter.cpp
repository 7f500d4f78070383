#include "board/PgnWriter.h"
#include "text/ControlCharacters.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace board {

std::string PgnWriter::Format(const PgnHeader& header, const GameRecord& game, const GameOutcome& outcome) {
  std::string text;
  text += Tag("Event", header.event);
  text += Tag("Site", header.site);
  text += Tag("Date", header.date);
  text += Tag("Round", header.round);
  text += Tag("White", header.white);
  text += Tag("Black", header.black);
  text += Tag("Result", outcome.ResultText());
  text += Tag("TimeControl", header.timeControl);
  text += Tag("Termination", outcome.TerminationText());
  if (game.Start().Fen() != Position::kStartFen) {
    text += Tag("SetUp", "1");
    text += Tag("FEN", game.Start().Fen());
  }
  text += '\n';
  text += MoveText(game, outcome);
  text += "\n\n";
  return text;
}

bool PgnWriter::Save(const std::string& path, const std::string& text) {
  std::error_code ignored;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

std::string PgnWriter::Tag(const std::string& name, const std::string& value) {
  std::string escaped;
  for (char c : ShowControls(value)) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[" + name + " \"" + escaped + "\"]\n";
}

std::string PgnWriter::MoveText(const GameRecord& game, const GameOutcome& outcome) {
  std::vector<std::string> tokens;
  int number = game.Start().FullmoveNumber();
  Color side = game.Start().SideToMove();
  for (size_t i = 0; i < game.SanMoves().size(); ++i) {
    if (side == Color::White)
      tokens.push_back(std::to_string(number) + ".");
    else if (i == 0)
      tokens.push_back(std::to_string(number) + "...");
    tokens.push_back(game.SanMoves()[i]);
    if (side == Color::Black) ++number;
    side = Opposite(side);
  }
  if (!outcome.reason.empty()) {
    // The comment may break between its words like any other tokens.
    std::istringstream words("{" + ShowControls(outcome.reason) + "}");
    for (std::string word; words >> word;) tokens.push_back(word);
  }
  tokens.push_back(outcome.ResultText());

  std::string text, line;
  for (const std::string& token : tokens) {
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
