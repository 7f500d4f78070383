#pragma once
// Runs the real program in a fresh temporary directory: the program file is
// copied there (so its settings file lands there too), a script is typed on
// its standard input, and what it printed and left behind can be examined.
#include <map>
#include <string>
#include <vector>

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Types `input` on standard input and waits for the program to end (it must
  // quit by itself; after `timeoutSeconds` it is killed). Returns standard output.
  std::string Run(const std::string& input, const std::vector<std::string>& args = {}, int timeoutSeconds = 60);

  int ExitStatus() const { return exitStatus_; }
  bool TimedOut() const { return timedOut_; }
  const std::string& StandardError() const { return standardError_; }
  const std::string& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  bool Exists(const std::string& name) const;
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, const std::string& content) const;
  // Copies the board program next to the program, where it is looked for by default.
  void InstallBoard() const;
  void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

 private:
  std::string dir_;
  std::string standardError_;
  int exitStatus_ = -1;
  bool timedOut_ = false;
  std::map<std::string, std::string> env_;
};

// Whether the output holds the text; a text that begins with a line break
// also matches right after a prompt, wherever the prompt happened to fall.
bool OutputContains(const std::string& output, const std::string& text);

// Expects every text of `contains` in `output` and none of `absent`.
void ExpectTexts(const std::string& output, const std::vector<std::string>& contains,
                 const std::vector<std::string>& absent);

// Counts the times `needle` occurs in `text`.
size_t CountOccurrences(const std::string& text, const std::string& needle);
