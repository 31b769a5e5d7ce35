#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ARJ archives: headers read by our own code (for the listing and the checks), members
// extracted and added by the Debian arj program, which alone covers every ARJ method.
class ArjArchive final : public ArchiveKind {
 public:
  std::string list(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;
  void add(const std::filesystem::path& archive, const AddedFile& file) const override;
};

}  // namespace dosarc
