#include "dirfile/DirEntryName.h"

#include "dos/TextColumns.h"
#include "platform/DosPath.h"

namespace quillet {

namespace {
constexpr std::size_t kNameField = 12;
}  // namespace

// The entry name field, stripped of its padding, names the archive in any letter case.
bool isEntryLineFor(std::string_view line, std::string_view archiveName) {
  return upperAscii(dos::trimmed(line.substr(0, kNameField))) == archiveName;
}

}  // namespace quillet
