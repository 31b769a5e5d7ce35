#include "dirfile/DirEntryName.h"

#include "platform/DosPath.h"

namespace quillet {

namespace {
constexpr std::size_t kNameField = 12;

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

bool isEntryLineFor(std::string_view line, std::string_view archiveName) {
  return upperAscii(trimSpaces(line.substr(0, kNameField))) == archiveName;
}

}  // namespace quillet
