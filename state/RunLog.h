#pragma once

#include <memory>
#include <string>
#include <string_view>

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

 private:
  std::unique_ptr<DosFile> file_;
};

}  // namespace quillet
