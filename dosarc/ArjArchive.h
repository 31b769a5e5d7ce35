#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ARJ archives: headers read by our own code (for the listing and the checks), members
// extracted and added by the Debian arj program, which alone covers every ARJ method.
class ArjArchive final : public ArchiveKind {
 public:
  std::vector<ListedMember> members(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;

 private:
  std::string listing(std::span<const ListedMember> members) const override;
  void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                  ReplacementFile& copy) const override;
};

}  // namespace dosarc
