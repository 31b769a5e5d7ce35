/*
 * Lays out and recognizes the lines of a PCBoard DIR entry: the name and size with the size ending
 * in column 21, the entry lead with its date, continuation lines, and info lines found by their
 * label at the description column. It also strips control characters from text and splits a
 * one-line description wider than the column into an entry line and one continuation line.
 */
#include "dirfile/DirLines.h"

#include <array>

#include "archive/DescriptionRewrap.h"
#include "dirfile/DirEntryName.h"

namespace quillet {

// A FILE_ID.DIZ line fills the description column exactly.
static_assert(kDizWidth == kDescriptionWidth);

namespace {
constexpr std::size_t kSizeEndColumn = 21;
constexpr std::size_t kInfoLabelWidth = 7;
constexpr std::array<std::string_view, 3> kInfoLabels = {"Files: ", "Newest:", "Oldest:"};
}  // namespace

// For example "TEST.ZIP" and "18" use 10 columns, leaving a gap of 11 so that the size ends in
// column 21; when name and size pass 21 columns, one space separates them.
std::string nameAndSize(std::string_view name, std::string_view sizeText) {
  const std::size_t used = name.size() + sizeText.size();
  const std::size_t gap = used <= kSizeEndColumn ? kSizeEndColumn - used : 1;
  std::string text(name);
  text.append(gap, ' ');
  text += sizeText;
  return text;
}

// Returns nothing when the first 12 columns are blank or no size follows; the size must be a run
// of digits ending at a space or the line's end, so "Offline" gives nothing.
std::optional<std::string> withSize(std::string_view entryLine, std::string_view sizeText) {
  const std::string_view nameField = entryLine.substr(0, EntryName::kField);
  const std::size_t nameEnd = nameField.find_last_not_of(' ') + 1;
  const std::size_t sizeStart = entryLine.find_first_not_of(' ', nameField.size());
  if (nameEnd == 0 || sizeStart == std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t sizeEnd = sizeStart;
  while (sizeEnd < entryLine.size() && entryLine[sizeEnd] >= '0' && entryLine[sizeEnd] <= '9') {
    ++sizeEnd;
  }
  if (sizeEnd == sizeStart || (sizeEnd < entryLine.size() && entryLine[sizeEnd] != ' ')) {
    return std::nullopt;
  }
  if (entryLine.substr(sizeStart, sizeEnd - sizeStart) == sizeText) {
    return std::string(entryLine);  // the same size stays where it stands
  }
  // The name keeps any leading spaces; everything from the end of the old size, date and text
  // included, follows the new size unchanged.
  return nameAndSize(entryLine.substr(0, nameEnd), sizeText) +
         std::string(entryLine.substr(sizeEnd));
}

std::string entryLead(std::string_view name, std::string_view sizeText, std::string_view date) {
  std::string lead = nameAndSize(name, sizeText);
  lead += "  ";
  lead += date;
  lead += "  ";
  return lead;
}

std::string continuationLine(std::string_view text) {
  std::string line(kContinuationPrefix);
  line += text;
  return line;
}

bool isContinuationLine(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}

// The label is the 7 characters from the description column; a line that ends at that column gives
// an empty label and no match.
bool isInfoLine(std::string_view line) {
  if (line.size() < kDescriptionColumn - 1) {
    return false;
  }
  const std::string_view label = line.substr(kDescriptionColumn - 1, kInfoLabelWidth);
  for (std::string_view known : kInfoLabels) {
    if (label == known) {
      return true;
    }
  }
  return false;
}

std::string withoutControlCharacters(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (const char c : text) {
    // The unsigned byte keeps characters from 0x80 up; NUL, CR, Ctrl-Z and the other bytes below
    // 0x20 go, all but tab.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 || c == '\t') {
      plain.push_back(c);
    }
  }
  return plain;
}

std::vector<std::string> descSdiEntry(std::string_view lead, std::string_view text) {
  if (text.size() <= kDescriptionWidth) {
    return {std::string(lead) + std::string(text)};
  }
  // Breaks at the last space within the column; that space is dropped, and the rest, however long,
  // goes in one continuation line.
  const std::size_t space = text.substr(0, kDescriptionWidth).rfind(' ');
  if (space == std::string_view::npos) {
    // A word wider than the column: cut it rather than lose the line.
    return {std::string(lead) + std::string(text.substr(0, kDescriptionWidth)),
            continuationLine(text.substr(kDescriptionWidth))};
  }
  return {std::string(lead) + std::string(text.substr(0, space)),
          continuationLine(text.substr(space + 1))};
}

}  // namespace quillet
