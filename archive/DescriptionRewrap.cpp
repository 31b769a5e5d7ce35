#include "archive/DescriptionRewrap.h"

#include "dos/TextColumns.h"

namespace quillet {

namespace {

// The column (from 1) of the last blank within the first 45 characters, or 0 when there is none.
std::size_t wrapColumn(std::string_view text) {
  for (std::size_t column = kDizWidth; column >= 1; --column) {
    if (text[column - 1] == ' ') {
      return column;
    }
  }
  return 0;
}

}  // namespace

bool isTooWide(std::string_view line) {
  return line.size() > kDizWidth;
}

std::string joinDizLines(dos::TextReader& lines) {
  std::string text;
  while (text.size() < kDizLength && !lines.atEnd()) {
    const std::string line = lines.readLine();
    if (!line.empty()) {
      text += dos::trimmed(line);
      text += ' ';
    }
  }
  if (text.size() > kDizLength) {
    text = std::string(dos::trimmed(std::string_view(text).substr(0, kDizLength)));
  }
  return text;
}

std::vector<std::string> wrapDizText(std::string_view text) {
  if (text.size() <= kDizWidth) {
    return {std::string(text)};
  }
  std::vector<std::string> lines;
  std::string_view rest = text;
  while (rest.size() > kDizWidth) {
    const std::size_t column = wrapColumn(rest);
    // Without a blank to break at, the word is cut and goes on in the next line.
    const std::size_t lineEnd = column == 0 ? kDizWidth : column - 1;
    lines.emplace_back(dos::rightTrimmed(rest.substr(0, lineEnd)));
    rest = dos::leftTrimmed(rest.substr(lineEnd));
  }
  lines.emplace_back(dos::trimmed(rest));
  return lines;
}

std::string joinSdiLines(dos::TextReader& lines) {
  std::string text;
  while (text.size() < kSdiLength && !lines.atEnd()) {
    text += lines.readLine();
    text += ' ';
  }
  return text;
}

std::string cutSdiText(std::string_view text) {
  if (text.size() <= kSdiLength) {
    return std::string(text);
  }
  const std::size_t blank = text.substr(0, kSdiLength).find_last_of(' ');
  return std::string(blank == std::string_view::npos ? text : text.substr(0, blank));
}

}  // namespace quillet
