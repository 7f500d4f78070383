/*
 * Loads a list of openings from a file and passes each entry through Opening::Build, so that what
 * is stored has been played out once. Load settles the format and rewinds the stream; ReadEpd then
 * works line by line, while ReadPgn cuts the text into games and hands the pieces to AddPgnGames.
 * Good entries collect in openings_ and refused ones in problems_, and one bad entry does not stop
 * the rest. Load sets chess960_ before reading, because both readers depend on it; further loads
 * add to the same lists.
 */
#include "board/OpeningBook.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "board/PgnReader.h"

namespace board {

namespace {

std::string Trimmed(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_last_not_of(" \t\r") - start + 1);
}

// An empty word is refused explicitly, since all_of is true for an empty range.
bool IsNumber(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool EndsWithPgn(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pgn";
}

// The FEN of a position, or empty for the normal start position (a
// Chess960 game names its start always).
std::string FenUnlessStart(const Position& pos) {
  const std::string fen = pos.Fen();
  return fen == Position::kStartFen && !pos.Chess960() ? "" : fen;
}

}  // namespace

bool OpeningBook::Load(const std::string& path, int plies, bool chess960) {
  chess960_ = chess960;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bool pgn = EndsWithPgn(path);
  if (!pgn) {
    std::string first;
    while (first.empty() && std::getline(in, first)) first = Trimmed(first);
    // Without a .pgn name, the first line that is not blank decides: an opening bracket marks a
    // tag.
    pgn = !first.empty() && first[0] == '[';
    // Looking for that line may have run into the end of a short or blank file, and seekg does
    // nothing while the stream is in a failed state.
    in.clear();
    in.seekg(0);
  }
  if (pgn)
    ReadPgn(in, plies);
  else
    ReadEpd(in);
  return true;
}

std::string OpeningBook::FenOfEpd(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  // Stops at six fields, the length of a full FEN. Four are enough for an EPD, and missing
  // castling or en passant fields are filled with "-" below.
  for (std::string word; fields.size() < 6 && in >> word;) fields.push_back(word);
  if (fields.size() < 2) return "";
  while (fields.size() < 4) fields.push_back("-");
  std::string halfmove = "0", fullmove = "1";
  // Both must be numbers to count as move counters; in an EPD line the fifth field is usually an
  // operation name.
  if (fields.size() == 6 && IsNumber(fields[4]) && IsNumber(fields[5])) {
    halfmove = fields[4];
    fullmove = fields[5];
  } else {
    // EPD keeps the counters, if at all, in the hmvc and fmvn operations.
    for (const auto& [opcode, value] : {std::pair{"hmvc ", &halfmove}, std::pair{"fmvn ", &fullmove}}) {
      const size_t at = line.find(opcode);
      if (at == std::string::npos) continue;
      // Skips the five characters of the operation name and its blank. From "hmvc 3; fmvn 10;" the
      // first pass reads "3;" and keeps "3", the second reads "10;" and keeps "10". An operand
      // that is not a number leaves the default.
      std::istringstream operand(line.substr(at + 5));
      std::string number;
      operand >> number;
      while (!number.empty() && number.back() == ';') number.pop_back();
      if (IsNumber(number)) *value = number;
    }
  }
  return fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " " + halfmove + " " + fullmove;
}

void OpeningBook::ReadEpd(std::istream& in) {
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const std::string fen = FenOfEpd(text);
    std::string error;
    // A line with too few fields is passed on as it stands. The empty string would make Build take
    // the default start and accept the line as a valid opening.
    const std::optional<GameRecord> game = Opening::Build(fen.empty() ? text : fen, "", error, chess960_);
    if (!game) {
      problems_.push_back({number, error});
      continue;
    }
    openings_.push_back({FenUnlessStart(game->Start()), {}});
  }
}

void OpeningBook::ReadPgn(std::istream& in, int plies) {
  // Games are cut apart here, not by the PGN reader, to know their lines:
  // a tag after move text begins the next game.
  std::string text;
  int firstLine = 0, number = 0;
  bool inMoves = false;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty()) {
      text += '\n';
      continue;
    }
    if (trimmed[0] == '[' && inMoves) {
      AddPgnGames(text, firstLine, plies);
      text.clear();
      inMoves = false;
      firstLine = 0;
    }
    // Set at the first line that is not blank, so a problem points at the game's own text and not
    // at the gap before it. Zero means that no such line has been seen yet.
    if (firstLine == 0) firstLine = number;
    if (trimmed[0] != '[' && trimmed[0] != '%') inMoves = true;
    text += line + '\n';
  }
  // The last game has no following tag to trigger the call in the loop.
  AddPgnGames(text, firstLine, plies);
}

void OpeningBook::AddPgnGames(const std::string& text, int firstLine, int plies) {
  std::istringstream in(text);
  // A piece of text can still hold several games when they follow one another without tags; they
  // all report the same first line.
  for (const PgnGame& game : PgnReader::Read(in)) {
    const std::string fen = game.Tag("FEN");
    // A limit longer than the game is cut to its length: 8 plies of a 5-ply game give 5, and a
    // limit of 0 or less takes them all.
    const size_t count =
        plies > 0 ? std::min<size_t>(static_cast<size_t>(plies), game.moves.size()) : game.moves.size();
    std::string moves;
    for (size_t i = 0; i < count; ++i) moves += game.moves[i] + " ";
    std::string error;
    const std::optional<GameRecord> record = Opening::Build(fen, moves, error, chess960_);
    if (!record) {
      problems_.push_back({firstLine, error});
      continue;
    }
    Opening opening{FenUnlessStart(record->Start()), {}};
    // The moves are stored in coordinates as Build resolved them, whatever notation the file used.
    for (const Move& move : record->Moves()) opening.moves.push_back(move.Coordinate());
    openings_.push_back(std::move(opening));
  }
}

}  // namespace board
