/*
 * Cuts a byte stream that arrives in arbitrary chunks into lines. Append grows one unfinished line
 * through Keep and, at a newline, moves it to a queue from which NextLine takes the oldest. Rest
 * hands out the unfinished tail, so it belongs after NextLine has run dry.
 */
#include "board/LineBuffer.h"

#include <cstring>
#include <utility>

namespace board {

void LineBuffer::Append(const char* data, size_t size) {
  while (size > 0) {
    const char* newline = static_cast<const char*>(std::memchr(data, '\n', size));
    const size_t length = newline ? static_cast<size_t>(newline - data) : size;
    Keep(data, length);
    if (!newline) return;
    // The "\r\n" may be split over two calls, so the carriage return is looked for in the
    // collected text. Once bytes were dropped, the last kept one is not the line's end and stays.
    if (!partial_.text.empty() && partial_.text.back() == '\r' && partial_.dropped == 0) partial_.text.pop_back();
    complete_.push_back(std::move(partial_));
    partial_ = Line{};
    data += length + 1;
    size -= length + 1;
  }
}

void LineBuffer::Keep(const char* data, size_t size) {
  // Cannot wrap below zero, as the text never grows past maxLine_.
  const size_t room = maxLine_ - partial_.text.size();
  const size_t kept = size < room ? size : room;
  partial_.text.append(data, kept);
  partial_.dropped += size - kept;
}

std::optional<std::string> LineBuffer::NextLine() {
  if (complete_.empty()) return std::nullopt;
  Line line = std::move(complete_.front());
  complete_.pop_front();
  droppedFromLast_ = line.dropped;
  return std::move(line.text);
}

std::optional<std::string> LineBuffer::Rest() {
  if (partial_.text.empty() && partial_.dropped == 0) return std::nullopt;
  droppedFromLast_ = partial_.dropped;
  std::string rest = std::move(partial_.text);
  partial_ = Line{};
  return rest;
}

}  // namespace board
