/*
 * Turns run output into text the tests can compare: timestamps in a log are masked, and the start
 * banner is cut from a screen and reshaped into the redraw banner, whose two notice lines keep
 * their text but begin at another column.
 */
#include "e2e/RunTexts.h"
#include "platform/testing/TextAndErrors.h"

#include <regex>
#include <sstream>
#include <vector>

namespace quillet::e2e {

namespace {

using testing::linesOf;

constexpr std::size_t kStartNoticeColumn = 44;
constexpr std::size_t kRedrawNoticeColumn = 33;
const std::string kHelpHint = "Execute without parameters for help screen.\n\n";

std::string noticeOf(const std::string& line) {
  // Columns count from 1, so column 44 begins at index 43; a line shorter than 44 characters
  // yields an empty notice.
  return line.size() >= kStartNoticeColumn ? line.substr(kStartNoticeColumn - 1) : std::string();
}

std::string padded(const std::string& text, std::size_t column) {
  // Adds blanks so that what follows starts at the 1-based column. For example, the 23-character
  // version line with column 33 gets 32 - 23 = 9 blanks. Longer text gets none.
  return text + std::string(text.size() < column - 1 ? column - 1 - text.size() : 0, ' ');
}

}  // namespace

std::string withStampsMasked(const std::string& log) {
  static const std::regex stamp("\\d\\d-\\d\\d-\\d{4}( *) - \\d\\d:\\d\\d:\\d\\d");
  return std::regex_replace(log, stamp, "MM-DD-YYYY$1 - HH:MM:SS");
}

std::string startBanner(const std::string& screen) {
  const auto end = screen.find(kHelpHint);
  return screen.starts_with("Quillet v3.0") && end != std::string::npos
             ? screen.substr(0, end + kHelpHint.size())
             : std::string();
}

std::string redrawBanner(const std::string& startBanner) {
  const std::vector<std::string> lines = linesOf(startBanner);
  if (lines.size() < 2) {
    return {};
  }
  return padded("Quillet v3.0    7/23/93", kRedrawNoticeColumn) + noticeOf(lines[0]) + "\n" +
         padded("", kRedrawNoticeColumn) + noticeOf(lines[1]) + "\n\n" + kHelpHint;
}

}  // namespace quillet::e2e
