#include "dirfile/ArchiveSize.h"

#include "run/RunContext.h"

namespace quillet {

std::string ArchiveSize(RunContext& run, const std::string& path) {
  run.traceLine("Getting the archives compressed size");
  run.currentFile = path;
  // Read-only: the size must never create a file that is not there.
  auto file = run.fs().open(path, OpenMode::kInput);
  const std::uint64_t size = file->length();
  file->close();
  return std::to_string(size);
}

}  // namespace quillet
