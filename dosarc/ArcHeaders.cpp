/*
 * Checks the decode library's ARC listing before dosarc acts on it. parseArcHeaders refuses any
 * listing that is missing, any that neither reaches a 1A 00 marker nor ends exactly at the
 * archive's end after at least one member, and any member whose method lies outside 1 to 11.
 * isStored and dataEnd give an entry's storage and the offset where its data ends.
 */
#include "ArcHeaders.h"

#include <algorithm>

#include "DosarcError.h"
#include "dosarc/decode/Bytes.h"

namespace dosarc {
namespace {

constexpr int kLastKnownMethod = 11;

}  // namespace

ArcHeaders parseArcHeaders(std::string_view bytes) {
  const std::optional<decode::ArcListing> listing = decode::listArc(decode::asBytes(bytes));
  if (!listing) {
    throw DosarcError("not an ARC archive");
  }
  // Old archives may stop right after the last member's data, without the closing 1A 00.
  const bool endsWithLastMember = !listing->members.empty() && listing->endOffset == bytes.size();
  if (!listing->complete && !endsWithLastMember) {
    throw DosarcError("archive is truncated or damaged");
  }
  const auto unknown = std::find_if(
      listing->members.begin(), listing->members.end(),
      [](const ArcEntry& entry) { return entry.method < 1 || entry.method > kLastKnownMethod; });
  if (unknown != listing->members.end()) {
    throw DosarcError("unknown ARC method " + std::to_string(unknown->method));
  }
  return ArcHeaders{listing->members, listing->endOffset, listing->complete};
}

bool isStored(const ArcEntry& entry) {
  return entry.method == 1 || entry.method == 2;
}

std::size_t dataEnd(const ArcEntry& entry) {
  return entry.dataOffset + entry.packedSize;
}

}  // namespace dosarc
