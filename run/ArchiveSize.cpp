#include "run/ArchiveSize.h"

#include "run/RunContext.h"

namespace quillet {

std::string ArchiveSize(RunContext& run, const std::string& archivePath) {
  run.traceLine("Getting the archives compressed size");
  run.currentFile = archivePath;
  // Read access is enough for the length, and keeps archives on read-only media usable.
  auto archive = run.fs().open(archivePath, OpenMode::kInput);
  const auto length = archive->length();
  archive->close();
  return std::to_string(length);
}

}  // namespace quillet
