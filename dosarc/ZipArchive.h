#pragma once

#include "ArchiveKind.h"

namespace dosarc {

// ZIP archives, read and written in-process with libzip; listed as PKUNZIP -V lists them.
class ZipArchive final : public ArchiveKind {
 public:
  std::string list(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;
  void add(const std::filesystem::path& archive, const AddedFile& file) const override;
};

}  // namespace dosarc
