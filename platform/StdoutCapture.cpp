/*
 * Swaps the descriptor beneath stdout, so programs started meanwhile inherit the file too; Begin
 * keeps a duplicate for End to put back.
 */
#include "platform/StdoutCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

StdoutCapture::~StdoutCapture() { End(); }

bool StdoutCapture::Begin(const std::string& fileName) {
  std::fflush(stdout);
  savedStdout_ = dup(STDOUT_FILENO);
  int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  dup2(fd, STDOUT_FILENO);
  close(fd);
  return true;
}

void StdoutCapture::End() {
  if (savedStdout_ < 0) return;
  // Text printed during the capture must reach the file before the descriptor changes.
  std::fflush(stdout);
  dup2(savedStdout_, STDOUT_FILENO);
  close(savedStdout_);
  savedStdout_ = -1;
}

}  // namespace platform
