/*
 * Replays the games of PGN files and prints their tags and final positions. Show takes the files
 * in turn, goes on to the next when one cannot be opened, and hands each game to ShowGame.
 * ShowGame settles the start position, then plays the moves one by one into a GameRecord, which
 * reads each move's text against the position reached so far.
 */
#include "board/GameViewer.h"

#include <fstream>

#include "board/BoardDiagram.h"
#include "board/GameRecord.h"

namespace board {

int GameViewer::Show(const std::vector<std::string>& files, std::ostream& out) {
  if (files.empty()) out << "No game file given.\n";
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      out << "Cannot open " << file << ".\n";
      continue;
    }
    const std::vector<PgnGame> games = PgnReader::Read(in);
    if (games.empty()) out << "No games in " << file << ".\n";
    for (size_t i = 0; i < games.size(); ++i) {
      out << "Game " << i + 1 << " of " << file << ":\n";
      ShowGame(games[i], out);
      out << '\n';
    }
  }
  return 0;
}

void GameViewer::ShowGame(const PgnGame& game, std::ostream& out) {
  for (const auto& [name, value] : game.tags) out << '[' << name << " \"" << value << "\"]\n";
  std::optional<Position> start = Position::Start();
  std::string problem;
  const std::string variant = game.Tag("Variant");
  const bool chess960 = variant == "Chess960" || variant == "fischerandom";
  if (chess960) start = Position::Chess960Start(518);
  // A FEN tag replaces the start chosen above, but is still read with the variant's flag.
  if (!game.Tag("FEN").empty()) start = Position::FromFen(game.Tag("FEN"), problem, chess960);
  if (!start) {
    out << "The FEN tag is not a position: " << problem << ".\n";
    return;
  }
  GameRecord record(*start);
  for (const std::string& text : game.moves) {
    const std::optional<Move> move = record.Find(text);
    // The moves before this one stay played, so an illegal third move still shows the board after
    // 2 plies.
    if (!move) {
      out << "Stopped at move \"" << text << "\", which is not legal here.\n";
      break;
    }
    record.Play(*move);
  }
  out << "Final position after " << record.Plies() << " plies (result " << game.result << "):\n";
  out << BoardDiagram::Text(record.Current());
}

}  // namespace board
