/*
 * Builds the upper-cased forms of a DIR line's name field and line start that archive names are
 * matched against.
 */
#include "dirfile/DirEntryName.h"

#include <algorithm>

#include "platform/DosPath.h"

namespace quillet {

EntryName::EntryName(std::string_view line) {
  std::string_view field = line.substr(0, kField);
  const auto first = field.find_first_not_of(' ');
  // An empty or all-space field leaves size_ at 0, so view() is empty and matches no archive name.
  if (first == std::string_view::npos) {
    return;
  }
  // Trims both ends: "  test.zip  " in the first 12 columns becomes TEST.ZIP after the raise
  // below.
  field = field.substr(first, field.find_last_not_of(' ') - first + 1);
  size_ = field.size();
  std::transform(field.begin(), field.end(), chars_.begin(), [](char c) { return upperAscii(c); });
}

bool isEntryLineFor(std::string_view line, std::string_view archiveName) {
  // An exact comparison, so "TEST" does not match a "TEST.ZIP" line; the name passed in must
  // already be upper case.
  return EntryName(line).view() == archiveName;
}

LineStart::LineStart(std::string_view line, std::size_t length) : length_(length) {
  has_ = line.size() >= length;
  if (!has_) {
    return;
  }
  const std::string_view start = line.substr(0, length);
  // Up to 12 characters fit the array; a longer start goes to longer_, and view() picks the same
  // store by length_.
  if (length <= chars_.size()) {
    std::transform(start.begin(), start.end(), chars_.begin(),
                   [](char c) { return upperAscii(c); });
  } else {
    longer_.resize(length);
    std::transform(start.begin(), start.end(), longer_.begin(),
                   [](char c) { return upperAscii(c); });
  }
}

std::string_view LineStart::view() const {
  return length_ <= chars_.size() ? std::string_view(chars_.data(), length_)
                                  : std::string_view(longer_);
}

}  // namespace quillet
