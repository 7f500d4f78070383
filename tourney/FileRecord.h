#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/Files.h"

namespace tourney {

// Line-wise text file access shared by the records that live in the tourney
// file (players, games, the tourney itself). Reading drops a '\r' before the
// line break, so files written on Windows read the same; lines of any length
// are read whole.
class FileRecord {
 public:
  FileRecord() = default;
  // A copied record never shares the open file of its source.
  FileRecord(const FileRecord&) {}
  FileRecord& operator=(const FileRecord&) { return *this; }
  virtual ~FileRecord();

  // Writing gathers the text and Close puts it in place as a whole (a
  // temporary file renamed over the old one), so no failure or kill ever
  // leaves a half-written file. With keepBackup the old file stays as
  // path + ".bak".
  bool OpenWrite(const std::string& path, bool keepBackup = false);
  bool OpenRead(const std::string& path);
  // Reads the lines of a text instead of a file.
  void OpenText(const std::string& text);
  // Writes into memory; TakeText hands over what was written.
  void OpenMemory();
  std::string TakeText();
  bool IsOpen() const { return file_ != nullptr || writing_ || reading_; }
  // Closes the file; false when it could not be read or written whole
  // (Error() then says why).
  bool Close();
  // The system's reason for the last failure to open, read or write.
  const std::string& Error() const { return error_; }
  // Lines read so far.
  int LineNumber() const { return lineNumber_; }
  // The first line read by ReadInt that held no number, 0 when none.
  int FirstLineWithoutNumber() const { return lineWithoutNumber_; }

  void WriteLine(const std::string& text);
  void WriteInt(long long value);
  void WriteBool(bool value);
  // The text as a quoted literal with backslash escapes.
  void WriteText(const std::string& text);

  // Each Read* consumes one line and returns false when the file had no more
  // lines. ReadInt leaves value unchanged when the line holds no leading
  // decimal number (and still returns true).
  bool ReadLine(std::string& line);
  bool ReadInt(int& value);
  bool ReadInt(unsigned& value);
  bool ReadInt(long long& value);
  bool ReadBool(bool& value);
  bool ReadText(std::string& text);

  // True when a line could be parsed as a decimal integer at its start.
  static bool ParseLeadingInt(const std::string& line, long long& value);

 private:
  bool ReadNumberLine(long long& value, bool& found);

  std::FILE* file_ = nullptr;
  // The line getline reads a file into, kept from line to line.
  char* lineBuffer_ = nullptr;
  size_t lineCapacity_ = 0;
  bool writing_ = false;
  bool inMemory_ = false;
  // Reading a text: the text and how far it was read.
  bool reading_ = false;
  std::string text_;
  size_t textAt_ = 0;
  bool keepBackup_ = false;
  std::string path_;
  std::string written_;
  // Where a file being written goes, a piece at a time.
  std::unique_ptr<platform::Files::Replacement> replacement_;
  std::string error_;
  int lineNumber_ = 0;
  int lineWithoutNumber_ = 0;
};

}  // namespace tourney
