#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

namespace platform {

// A program started as our own child (a line through /bin/sh -c, or a
// program with its arguments and no shell), so that we learn when it ends.
// It runs in a session of its own with its standard input and output on
// /dev/null, or its input on a channel we write lines to. Ending or
// destroying the object never kills it.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the line in `workDir` (the current directory when empty). A line
  // that is one plain command is started without a shell between. With
  // `withInput` its standard input is a channel for SendLine; it sees its
  // input end when CloseInput is called or we exit. False when no process
  // could be made.
  bool Start(const std::string& commandLine, const std::string& workDir, bool withInput = false);
  // Writes one line to the child's input without waiting; false when the
  // child has no input channel, is gone or does not take the whole line now.
  bool SendLine(const std::string& line);
  bool HasInput() const { return input_ >= 0; }
  // Closes the child's input: it reads its end.
  void CloseInput();
  // Starts the program (the first argument, looked up in PATH when it holds
  // no '/') with the arguments, no shell between, in `workDir`, its standard
  // error appended to `errorFile` (/dev/null when empty). False when no
  // process could be made.
  bool StartProgram(const std::vector<std::string>& arguments, const std::string& workDir,
                    const std::string& errorFile);
  bool IsStarted() const { return pid_ > 0; }
  // Whether the process has ended; it is reaped then.
  bool HasEnded();
  // A descriptor that becomes readable when the process ends; -1 when the
  // system offers none (then only HasEnded tells).
  int ExitDescriptor() const { return exitFd_; }
  // How the ended process ended: its exit status, 128 + the signal that
  // killed it, or -1 while it runs (or when it was reaped elsewhere).
  int ExitStatus() const { return exitStatus_; }
  // Sends the signal to the process and everything in its session's group.
  void Signal(int signal) const;

  pid_t Pid() const { return pid_; }
  // When the process started, as the system counts it; together with the
  // process id it names the process even after the id is reused. Empty
  // when there is no such process or it has ended.
  static std::string StartStamp(pid_t pid);
  // Watches a process started by an earlier run of the program (not our
  // child) that is still the one with that start stamp. False when it has
  // ended already.
  bool Adopt(pid_t pid, const std::string& stamp);
  // Kills the process and everything it started in its session.
  void EndAll();

 private:
  pid_t pid_ = -1;
  // Set for an adopted process: it ends when its stamp goes.
  std::string adoptedStamp_;
  int exitFd_ = -1;
  // Our end of the child's input channel (a socket, so that writing to a
  // child that is gone fails instead of raising SIGPIPE).
  int input_ = -1;
  bool ended_ = false;
  int exitStatus_ = -1;
};

}  // namespace platform
