#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace board {

// A program started with its standard input and output on pipes to us.
// Its standard error is shared with ours.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts `program` (a path) with `args` (argv[1..]) in `workingDirectory`
  // (empty: ours). False when the pipes or the process could not be made;
  // a program that cannot be executed exits at once with status 127.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::string& workingDirectory);
  bool Running() const { return pid_ > 0; }

  // Writes all of `data`; false when the child no longer reads.
  bool Write(const std::string& data);
  // The descriptor to poll for the child's output.
  int OutputFd() const { return fromChild_; }
  // Reads what is available; 0 at end of output, -1 when nothing was ready.
  long Read(char* buffer, size_t size);
  // Closes our end of its input, which tells most programs to end.
  void CloseInput();
  // Waits up to `timeoutMs` for the child to exit, then kills it; reaps it.
  void EndWithin(int timeoutMs);

 private:
  bool Reap(bool wait);
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

}  // namespace board
