#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// LZH archives: read and decompressed in-process with liblhasa; a member is added by our own
// code, which drops the old members of that name and appends a stored one.
class LzhArchive final : public ArchiveKind {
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
