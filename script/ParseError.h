#pragma once
#include <stdexcept>
#include <string>

namespace script {

// A syntax error of the block structure; the line loop reports it and goes on.
class ParseError : public std::runtime_error {
 public:
  explicit ParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace script
