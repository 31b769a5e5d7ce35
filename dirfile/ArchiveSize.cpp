#include "dirfile/ArchiveSize.h"

#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

std::string ArchiveSize(RunContext& run, const std::string& archivePath) {
  run.traceLine("Getting the archives compressed size");
  // Read access is enough for the length, and keeps archives on read-only media usable.
  auto archive = openNamed(run, archivePath, OpenMode::kInput);
  const auto length = archive->length();
  archive->close();
  return std::to_string(length);
}

}  // namespace quillet
