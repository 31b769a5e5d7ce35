#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace quillet {

// The DIR file's bytes as lines, read in large blocks and seen without copies. A line ends at
// CR LF, at a CR or at a LF. A run of Ctrl-Z bytes (1Ah, the end mark a DOS editor leaves) is an
// end mark of its own: it ends the line before it and is no part of the line after it, so that
// entries the BBS appended after an editor's end mark are lines like any other. Writing back the
// bytes of every line and end mark, in order, gives the file again byte for byte.
struct DirLine {
  enum class Kind { kLine, kEndMark };
  Kind kind = Kind::kLine;
  std::string_view bytes;  // as in the file, line end included
  std::string_view text;   // without the line end; NUL bytes, which text readers drop, left out
  bool ended = false;      // the line has a line end

  bool isEndMark() const { return kind == Kind::kEndMark; }
  // The line's own line end: CR LF, CR, LF or nothing.
  std::string_view lineEnd() const;
};

class DirLineReader {
 public:
  explicit DirLineReader(DosFile& file);

  // The next line or end mark; false at the end of the file. The views hold until the next call.
  bool next(DirLine& line);

 private:
  // The first byte from `from` on that ends a line or starts an end mark, or the end of the data.
  const char* nextSpecial(const char* from);
  // Moves the unread bytes to the front and reads more; false when the file has no more.
  bool readMore();
  std::string_view withoutNul(std::string_view text);

  DosFile& file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atFileEnd_ = false;
  // Where memchr last found each byte, so that no stretch of the buffer is searched twice.
  const char* nextCr_ = nullptr;
  const char* nextLf_ = nullptr;
  const char* nextMark_ = nullptr;
  std::string clean_;
};

// Writes the new DIR file through one buffer: the bytes of lines kept as they stood, and new lines
// ended by CR LF. A new line never joins a kept line that had no line end: that line is ended
// first.
class DirWriter {
 public:
  explicit DirWriter(DosFile& file);

  // A line or end mark as it stood.
  void keep(const DirLine& line);
  // A line of Quillet's: the text and CR LF.
  void write(std::string_view text);
  // A line whose text Quillet changed: the new text with the line's own line end.
  void replace(const DirLine& line, std::string_view text);
  void flush();

 private:
  void put(std::string_view bytes);

  DosFile& file_;
  std::string buffer_;
  bool lineOpen_ = false;
};

}  // namespace quillet
