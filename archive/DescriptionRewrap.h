#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dos/TextLines.h"

namespace quillet {

// The PCBoard description column: FILE_ID.DIZ lines fit in 45 characters, and a rewrapped
// FILE_ID.DIZ keeps at most 450. A DESC.SDI is one line of at most 80.
constexpr std::size_t kDizWidth = 45;
constexpr std::size_t kDizLength = 450;
constexpr std::size_t kSdiLength = 80;

// A FILE_ID.DIZ line that does not fit the description column, trailing blanks counted.
bool isTooWide(std::string_view line);

// Joins FILE_ID.DIZ lines into one text for the rewrap: every non-empty line trimmed and followed
// by a blank, until the text holds 450 characters or the lines run out. A longer text is cut to 450
// characters, even inside a word, and trimmed.
std::string joinDizLines(dos::TextReader& lines);

// Wraps a joined text at blanks into lines of at most 45 characters. A text that fits already is
// one line, left as it is. A run of 45 or more characters without a blank is cut at column 45.
std::vector<std::string> wrapDizText(std::string_view text);

// Joins DESC.SDI lines, untrimmed, each followed by a blank, until the text holds 80 characters or
// the lines run out.
std::string joinSdiLines(dos::TextReader& lines);

// A joined DESC.SDI text longer than 80 characters ends before its last blank within the first 80;
// without such a blank it stays whole.
std::string cutSdiText(std::string_view text);

}  // namespace quillet
