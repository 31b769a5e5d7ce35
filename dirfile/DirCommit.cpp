#include "dirfile/DirCommit.h"

#include <chrono>

#include "dirfile/DirEdits.h"
#include "platform/DosError.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Another run holds the lock only while it writes one commit.
constexpr auto kLockWait = std::chrono::seconds(60);
// A writer that changes the DIR file without the lock, faster than it can be read, wins in the end.
constexpr int kAttempts = 10;

// An open file that names its path as the run's current file before each operation, so that a
// failure while one file is read and another written names the right one.
class NamedFile : public DosFile {
 public:
  NamedFile(RunContext& run, DosFile& file, std::string path)
      : run_(run), file_(file), path_(std::move(path)) {}

  std::size_t read(std::span<char> buffer) override {
    run_.nameFile(path_);
    return file_.read(buffer);
  }
  void write(std::string_view bytes) override {
    run_.nameFile(path_);
    file_.write(bytes);
  }
  void seek(std::uint64_t position) override {
    run_.nameFile(path_);
    file_.seek(position);
  }
  std::uint64_t length() override {
    run_.nameFile(path_);
    return file_.length();
  }
  void close() override {
    run_.nameFile(path_);
    file_.close();
  }

 private:
  RunContext& run_;
  DosFile& file_;
  std::string path_;
};

// One try: false when the DIR file changed before the copy could take its place.
bool tryCommit(RunContext& run, const DirEdits& edits) {
  const std::string& dirFile = run.options.dirFile;
  run.nameFile(dirFile);
  const auto replacement = run.fs().openForReplacement(dirFile, kLockWait);
  const std::string& copyPath = replacement->copyPath();
  run.nameFile(copyPath);
  NamedFile copy(run, replacement->createCopy(), copyPath);
  NamedFile dir(run, replacement->original(), dirFile);
  edits.apply(dir, copy);
  run.nameFile(copyPath);
  return replacement->commit();
}

}  // namespace

void commitDirEdits(RunContext& run, const DirEdits& edits) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (tryCommit(run, edits)) {
      return;
    }
  }
  run.nameFile(run.options.dirFile);
  throw DosError(dos_error::kPathFileAccessError, run.options.dirFile);
}

}  // namespace quillet
