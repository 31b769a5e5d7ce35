#pragma once

#include <span>

#include "ArchiveKind.h"
#include "ListingLine.h"

namespace dosarc {

// How a listing lays out the members: ARC's layout or PAK's.
using ListingFormat = std::string (*)(std::span<const ListedMember> members);

// ARC archives, and PAK archives, which begin like ARC archives and so meet ARC commands as often
// as PAK ones: headers read and stored members added by our own code, distilled PAK members
// decompressed by our own decoder, the other methods by the Debian unar program.
class ArcArchive final : public ArchiveKind {
 public:
  explicit ArcArchive(ListingFormat listingFormat) : listingFormat_(listingFormat) {}

  std::vector<ListedMember> members(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;

 private:
  std::string listing(std::span<const ListedMember> members) const override;
  void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                  ReplacementFile& copy) const override;

  ListingFormat listingFormat_;
};

}  // namespace dosarc
