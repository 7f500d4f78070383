/*
 * Takes bytes until a line break, a full piece or EOF ends the piece.
 */
#include "running/LinePieceReader.h"

bool LinePieceReader::Next(std::string& piece) {
  piece.clear();
  while (piece.size() < kPieceLength) {
    const int c = std::getc(file_);
    if (c == EOF) break;
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}
