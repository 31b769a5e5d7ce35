#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace quillet::dos {

// Reads text lines the DOS way: a line ends at CR, and a LF right after the CR belongs to the line
// end; a LF elsewhere is an ordinary character, and so is a CR right after such a LF; NUL bytes are
// dropped; the byte 1Ah ends the file.
// Lines have no length limit.
class TextReader {
 public:
  enum class LineEnds {
    kCarriageReturn,      // only CR ends a line
    kCarriageReturnOrLf,  // a bare LF ends a line too (text made on Unix)
  };

  explicit TextReader(DosFile& file, LineEnds ends = LineEnds::kCarriageReturn);

  // Passes over a UTF-8 byte-order mark at the start of the file: text made by an editor that
  // writes one does not begin with it. Called before the first line is read.
  void skipByteOrderMark();
  // True when no line is left.
  bool atEnd();
  // The next line without its line end. Reading past the end raises "input past end".
  std::string readLine();

 private:
  bool fill();
  int peek();

  DosFile& file_;
  LineEnds ends_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool endOfFile_ = false;
};

// Writes a line and its CR LF.
void writeLine(DosFile& file, std::string_view text);

}  // namespace quillet::dos
