/*
 * open replaces any owned file with a new output file and writes the first line. line writes only
 * while a file is owned, and close moves the file out before closing it, so later lines are
 * dropped.
 */
#include "state/DebugTrace.h"

#include "dos/TextLines.h"

namespace quillet {

void DebugTrace::open(FileSystem& fs, const std::string& path, std::string_view firstLine) {
  file_ = fs.open(path, OpenMode::kOutput);
  line(firstLine);
}

void DebugTrace::line(std::string_view text) {
  if (file_) {
    dos::writeLine(*file_, text);
  }
}

void DebugTrace::close() {
  if (file_) {
    auto file = std::move(file_);
    file->close();
  }
}

}  // namespace quillet
