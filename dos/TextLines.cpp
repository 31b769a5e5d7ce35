#include "dos/TextLines.h"

#include "platform/DosError.h"

namespace quillet::dos {

namespace {
constexpr char kEndOfText = '\x1a';
constexpr std::size_t kChunk = 16384;

// The bytes that end a line, end the file or are dropped.
bool isSpecial(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == kEndOfText;
}
}  // namespace

TextReader::TextReader(DosFile& file, LineEnds ends) : file_(file), ends_(ends), buffer_(kChunk) {}

bool TextReader::fill() {
  if (endOfFile_) {
    return false;
  }
  if (position_ < size_) {
    return true;
  }
  size_ = file_.read(buffer_);
  position_ = 0;
  if (size_ == 0) {
    endOfFile_ = true;
  }
  return size_ > 0;
}

int TextReader::peek() {
  while (fill()) {
    const char c = buffer_[position_];
    if (c == kEndOfText) {
      endOfFile_ = true;
      return -1;
    }
    if (c != '\0') {
      return static_cast<unsigned char>(c);
    }
    ++position_;
  }
  return -1;
}

void TextReader::skipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (fill() &&
      std::string_view(buffer_.data() + position_, size_ - position_).starts_with(kMark)) {
    position_ += kMark.size();
  }
}

bool TextReader::atEnd() {
  return peek() < 0;
}

std::string TextReader::readLine() {
  if (atEnd()) {
    throw DosError(dos_error::kInputPastEnd, "input past end");
  }
  std::string line;
  bool afterBareLf = false;
  for (int c = peek(); c >= 0; c = peek()) {
    // Plain text up to the next byte that means something is taken in one piece.
    const char* begin = buffer_.data() + position_;
    const char* end = buffer_.data() + size_;
    const char* plain = begin;
    while (plain < end && !isSpecial(*plain)) {
      ++plain;
    }
    if (plain > begin) {
      line.append(begin, plain);
      position_ += static_cast<std::size_t>(plain - begin);
      afterBareLf = false;
      continue;
    }
    ++position_;
    // A CR straight after a bare LF is text too: a file with LF CR line ends reads as one line.
    if (c == '\r' && !afterBareLf) {
      if (peek() == '\n') {
        ++position_;
      }
      break;
    }
    if (c == '\n' && ends_ == LineEnds::kCarriageReturnOrLf) {
      break;
    }
    afterBareLf = c == '\n';
    line.push_back(static_cast<char>(c));
  }
  return line;
}

void writeLine(DosFile& file, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  file.write(line);
}

}  // namespace quillet::dos
