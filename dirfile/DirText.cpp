/*
 * Reads the DIR file's bytes as lines and end marks, and buffers the new DIR file's bytes for
 * writing. DirLineReader keeps one buffer that starts at one block and doubles only when a single
 * unfinished line fills it. Its next call cuts complete items from that buffer and calls readMore
 * when it needs more bytes. DirWriter collects bytes and writes them a block at a time, so the
 * last bytes reach the file only through flush. Its lineOpen_ flag carries, from one call to the
 * next, whether the last line lacked a line end.
 */
#include "dirfile/DirText.h"

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {
// Large enough for few calls, small enough that a small DIR file touches as much memory as a big
// one.
constexpr std::size_t kBlock = 64 * 1024;
constexpr char kEndMark = '\x1a';

// The first `c` in [from, end), or end; `cached` keeps the last answer while it lies ahead.
const char* findFrom(const char*& cached, const char* from, const char* end, char c) {
  // A cached hit at or after `from` is still the first one, because it was found by a search that
  // began no later. A cached end stays valid until readMore clears the caches.
  if (cached == nullptr || cached < from) {
    const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    cached = found != nullptr ? static_cast<const char*>(found) : end;
  }
  return cached;
}
}  // namespace

std::string_view DirLine::lineEnd() const {
  if (!ended) {
    return {};
  }
  return bytes.ends_with("\r\n") ? bytes.substr(bytes.size() - 2) : bytes.substr(bytes.size() - 1);
}

DirLineReader::DirLineReader(DosFile& file) : file_(file), buffer_(kBlock) {}

const char* DirLineReader::nextSpecial(const char* from) {
  const char* end = buffer_.data() + end_;
  const char* cr = findFrom(nextCr_, from, end, '\r');
  const char* lf = findFrom(nextLf_, from, end, '\n');
  const char* mark = findFrom(nextMark_, from, end, kEndMark);
  return std::min({cr, lf, mark});
}

bool DirLineReader::readMore() {
  if (atFileEnd_) {
    return false;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // The buffer can be full only when an unfinished line starts at the front and fills it; for
  // example, 64 KiB grows to 128 KiB.
  if (end_ == buffer_.size()) {
    buffer_.resize(buffer_.size() * 2);  // a line longer than the block
  }
  // The caches are cleared because the move or resize shifts the bytes, and the newly read bytes
  // may hold the searched characters.
  nextCr_ = nextLf_ = nextMark_ = nullptr;
  const std::size_t got = file_.read(std::span<char>(buffer_.data() + end_, buffer_.size() - end_));
  end_ += got;
  atFileEnd_ = got == 0;
  return got > 0;
}

// This copies only when a NUL is present. The returned view then points into clean_, so it lasts
// until the next call.
std::string_view DirLineReader::withoutNul(std::string_view text) {
  if (std::memchr(text.data(), '\0', text.size()) == nullptr) {
    return text;
  }
  clean_.clear();
  for (const char c : text) {
    if (c != '\0') {
      clean_.push_back(c);
    }
  }
  return clean_;
}

bool DirLineReader::next(DirLine& line) {
  for (;;) {
    const char* begin = buffer_.data() + begin_;
    const char* end = buffer_.data() + end_;
    const char* special = begin < end ? nextSpecial(begin) : end;
    std::size_t length = 0;  // of the line or end mark with its line end, when complete
    // A run of end marks that reaches the end of the buffered data before the file ends may go on
    // in the next block, so the reader waits for more bytes.
    if (special < end && *special == kEndMark && special == begin) {
      const char* after = special;
      while (after < end && *after == kEndMark) {
        ++after;
      }
      if (after < end || atFileEnd_) {
        line.kind = DirLine::Kind::kEndMark;
        line.bytes = std::string_view(begin, static_cast<std::size_t>(after - begin));
        line.text = {};
        line.ended = false;
        begin_ += line.bytes.size();
        return true;
      }
    } else if (special < end) {
      const bool crLf = *special == '\r' && special + 1 < end && special[1] == '\n';
      // A CR that is the last byte read may be the first half of CR LF, so the line is not cut
      // until more bytes arrive.
      const bool undecided = *special == '\r' && special + 1 == end && !atFileEnd_;
      if (!undecided) {
        // A Ctrl-Z inside a line ends that line without a line end and is not counted in its
        // length. For "ABC" followed by 1Ah, the line "ABC" comes back unended, and the mark comes
        // on the next call.
        const bool ended = *special != kEndMark;
        length = static_cast<std::size_t>(special - begin) + (crLf ? 2 : ended ? 1 : 0);
        line.kind = DirLine::Kind::kLine;
        line.bytes = std::string_view(begin, length);
        line.text = withoutNul(std::string_view(begin, static_cast<std::size_t>(special - begin)));
        line.ended = ended;
        begin_ += length;
        return true;
      }
    } else if (atFileEnd_ && begin < end) {
      line.kind = DirLine::Kind::kLine;
      line.bytes = std::string_view(begin, static_cast<std::size_t>(end - begin));
      line.text = withoutNul(line.bytes);
      line.ended = false;
      begin_ = end_;
      return true;
    }
    // readMore fails only once the file is exhausted. Any leftover bytes are cut on the next pass,
    // so false comes back only when nothing remains.
    if (!readMore() && begin_ == end_) {
      return false;
    }
  }
}

DirWriter::DirWriter(DosFile& file) : file_(file) {
  buffer_.reserve(kBlock);
}

void DirWriter::put(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBlock) {
    flush();
  }
}

void DirWriter::keep(const DirLine& line) {
  put(line.bytes);
  lineOpen_ = line.kind == DirLine::Kind::kLine && !line.ended;
}

// If "LAST" was kept without a line end and then write("NEW") is called, the output is
// "LAST\r\nNEW\r\n".
void DirWriter::write(std::string_view text) {
  if (lineOpen_) {
    put("\r\n");
  }
  put(text);
  put("\r\n");
  lineOpen_ = false;
}

void DirWriter::replace(const DirLine& line, std::string_view text) {
  put(text);
  put(line.lineEnd());
  // A replaced line that had no line end leaves the line open, just as keep would.
  lineOpen_ = !line.ended;
}

void DirWriter::flush() {
  if (!buffer_.empty()) {
    file_.write(buffer_);
    buffer_.clear();
  }
}

}  // namespace quillet
