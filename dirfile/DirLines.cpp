#include "dirfile/DirLines.h"

#include <array>

#include "archive/DescriptionRewrap.h"

namespace quillet {

// A FILE_ID.DIZ line fills the description column exactly.
static_assert(kDizWidth == kDescriptionWidth);

namespace {
constexpr std::size_t kSizeEndColumn = 21;
constexpr std::size_t kInfoLabelWidth = 7;
constexpr std::array<std::string_view, 3> kInfoLabels = {"Files: ", "Newest:", "Oldest:"};
}  // namespace

std::string entryLead(std::string_view name, std::string_view sizeText, std::string_view date) {
  const std::size_t used = name.size() + sizeText.size();
  const std::size_t gap = used <= kSizeEndColumn ? kSizeEndColumn - used : 1;
  std::string lead(name);
  lead.append(gap, ' ');
  lead += sizeText;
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

std::vector<std::string> descSdiEntry(std::string_view lead, std::string_view text) {
  if (text.size() <= kDescriptionWidth) {
    return {std::string(lead) + std::string(text)};
  }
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
