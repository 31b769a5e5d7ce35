#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace quillet {

// The stamp of a run-log line: "mm-dd-yyyy" and "hh:mm:ss".
std::string stampDate(const LocalTime& when);
std::string stampTime(const LocalTime& when);

// QUILLET.LOG in the work directory: the operator's record of a run, merged into the home
// directory's QUILLET.LOG at the end.
class RunLog {
 public:
  // Opens the log for appending (creating it when absent).
  void open(FileSystem& fs, const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // Writes a line when the log is open; does nothing otherwise.
  void line(std::string_view text);
  // date + " - " + time + text.
  void stampedLine(const LocalTime& when, std::string_view text);
  void close();

  // Lines that report changes not yet made for good wait: from hold() on they are kept in memory,
  // in order, and written by release() once the changes are made, or dropped when they failed.
  void hold();
  void release();
  void dropHeld();

 private:
  std::unique_ptr<DosFile> file_;
  bool holding_ = false;
  std::vector<std::string> held_;
};

}  // namespace quillet
