/*
 * Turns each reason a member cannot be used into a DosarcError whose message is the member's name
 * followed by a reason phrase. requireSmallEnough, appendBounded and requireIntact check a member
 * at different stages, and each reports failure through refuseMember.
 */
#include "MemberChecks.h"

#include "ArchiveKind.h"
#include "DosarcError.h"

namespace dosarc {
namespace {

const char* reasonText(Unusable why) {
  switch (why) {
    case Unusable::NotRegularFile:
      return " is not a regular file in the archive";
    case Unusable::Encrypted:
      return " is encrypted";
    case Unusable::Split:
      return " continues in another volume";
    case Unusable::TooLarge:
      return " is larger than 64 KiB";
    case Unusable::Damaged:
      return " is damaged: size or CRC does not match";
  }
  // Reached only for a value outside the listed enumerators.
  return " cannot be used";
}

}  // namespace

void refuseMember(std::string_view name, Unusable why) {
  throw DosarcError(std::string(name) + reasonText(why));
}

void requireSmallEnough(std::string_view name, std::uint64_t size) {
  if (size > kMaxMemberBytes) {
    refuseMember(name, Unusable::TooLarge);
  }
}

void appendBounded(std::string& data, std::string_view chunk, std::string_view name) {
  // The combined size is checked before the append, so `data` never grows past kMaxMemberBytes.
  requireSmallEnough(name, data.size() + chunk.size());
  data += chunk;
}

void requireIntact(std::string_view name, std::uint64_t size, std::uint64_t declaredSize,
                   bool crcMatches) {
  // A wrong size and a wrong CRC both give the same Damaged message.
  if (size != declaredSize || !crcMatches) {
    refuseMember(name, Unusable::Damaged);
  }
}

}  // namespace dosarc
