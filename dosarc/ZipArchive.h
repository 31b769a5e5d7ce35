#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ZIP archives, read and written in-process with libzip; listed as PKUNZIP -V lists them.
class ZipArchive final : public ArchiveKind {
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
