#include "platform/LineReader.h"

namespace platform {

int LineReader::Get() {
  if (text_ == nullptr) return std::getc(file_);
  if (at_ >= text_->size()) return EOF;
  return static_cast<unsigned char>((*text_)[at_++]);
}

bool LineReader::Next(Part& part) {
  part.text.clear();
  part.startsLine = atLineStart_;
  while (part.text.size() < maxLength_) {
    const int c = Get();
    if (c == EOF) break;
    part.text.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (part.text.empty()) return false;
  part.full = part.text.size() == maxLength_;
  // A part cut short by the end of the file is read again from its start
  // by a reader that looks again later, so only a line break starts a line.
  atLineStart_ = part.EndsLine();
  return true;
}

}  // namespace platform
