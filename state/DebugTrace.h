#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace quillet {

// QUILLET.DBG: one line for each step the program enters, written only when "/DEBUG" asks.
class DebugTrace {
 public:
  // Creates the trace anew and writes its first line.
  void open(FileSystem& fs, const std::string& path, std::string_view firstLine);
  bool isOpen() const { return file_ != nullptr; }
  // Writes a line when the trace is open; does nothing otherwise.
  void line(std::string_view text);
  void close();

 private:
  std::unique_ptr<DosFile> file_;
};

}  // namespace quillet
