#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace board {

// A program started with its standard input and output on pipes to us.
// Its standard error is shared with ours; no other descriptor of ours
// reaches it. Writing to it never blocks: what the pipe does not take is
// queued and written as the child reads.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts `program` (a path) with `args` (argv[1..]) in `workingDirectory`
  // (empty: ours). False when the pipes or the process could not be made,
  // the directory could not be entered or the program not be executed.
  // With `cpus` the child runs only on those CPUs from its first
  // instruction, and so does every thread it makes; when the system refuses
  // them it starts unpinned and PinFailure() says why.
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& workingDirectory,
             const std::vector<int>& cpus = {});
  // The CPUs the running child may use, as "0,2"; empty when unknown.
  std::string AllowedCpus() const;
  // Why the CPUs asked for at the start were refused; empty when they were not.
  const std::string& PinFailure() const { return pinFailure_; }
  bool Running() const { return pid_ > 0; }
  // Whether the child has exited (it is reaped then).
  bool HasExited() { return pid_ <= 0 || Reap(false); }

  // Queues `data` and writes as much of the queue as the pipe takes now;
  // false when the child no longer reads (its input is closed).
  bool Write(const std::string& data);
  // Bytes written to the child but not yet taken by it.
  size_t Queued() const { return queued_.size() - queuedFrom_; }
  // The descriptor to poll for room while something is queued.
  int InputFd() const { return toChild_; }
  // The descriptor to poll for the child's output.
  int OutputFd() const { return fromChild_; }
  // Reads what is available; 0 at end of output, -1 when nothing was ready.
  long Read(char* buffer, size_t size);
  // Closes our end of its input, which tells most programs to end; what is
  // still queued is dropped.
  void CloseInput();
  // Waits up to `timeoutMs` for the child to exit, then kills it; reaps it.
  void EndWithin(int timeoutMs);

 private:
  bool Reap(bool wait);
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  // Readable once the child has exited (-1 where the system has none).
  int exitFd_ = -1;
  std::string queued_;
  size_t queuedFrom_ = 0;
  std::string pinFailure_;
};

}  // namespace board
