/*
 * Lines go to the log file only when it is open, so with no file nothing is held either. hold
 * diverts lines into memory, release replays them in order through line, and dropHeld discards
 * them. A stamped line is the date, " - ", the time, then the text.
 */
#include "state/RunLog.h"

#include "dos/Numbers.h"
#include "dos/TextLines.h"

namespace quillet {

std::string stampDate(const LocalTime& when) {
  return dos::twoDigits(when.month) + "-" + dos::twoDigits(when.day) + "-" +
         std::to_string(when.year);
}

std::string stampTime(const LocalTime& when) {
  return dos::twoDigits(when.hour) + ":" + dos::twoDigits(when.minute) + ":" +
         dos::twoDigits(when.second);
}

void RunLog::open(FileSystem& fs, const std::string& path) {
  file_ = fs.open(path, OpenMode::kAppend);
}

void RunLog::line(std::string_view text) {
  if (!file_) {
    return;
  }
  if (holding_) {
    held_.emplace_back(text);
    return;
  }
  dos::writeLine(*file_, text);
}

void RunLog::hold() {
  holding_ = true;
}

void RunLog::release() {
  holding_ = false;
  // held_ is moved out and holding_ is cleared first, so each replayed line is written at once
  // rather than held again.
  std::vector<std::string> lines = std::move(held_);
  held_.clear();
  for (const std::string& text : lines) {
    line(text);
  }
}

void RunLog::dropHeld() {
  holding_ = false;
  held_.clear();
}

void RunLog::stampedLine(const LocalTime& when, std::string_view text) {
  line(stampDate(when) + " - " + stampTime(when) + std::string(text));
}

void RunLog::close() {
  if (file_) {
    auto file = std::move(file_);
    file->close();
  }
}

}  // namespace quillet
