/*
 * Provides two forwarding bases. FileSystemWrapper keeps a reference to another FileSystem, and
 * DosFileWrapper owns an open DosFile; each passes every call through with its arguments and
 * result unchanged. A subclass overrides only the calls it changes and reaches the real object
 * through target(), as FailingFileSystem does for open, remove and the directory calls. The
 * wrapped file system must outlive its wrapper, while a wrapped file is destroyed along with its
 * wrapper.
 */
#pragma once

// Forwarding bases for tests that fail, count or change chosen operations of the file system or of
// an open file: a test overrides only the calls it cares about.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"

namespace quillet::testing {

// Forwards every call to another file system.
class FileSystemWrapper : public FileSystem {
 public:
  // Keeps only a reference; the caller keeps the target alive for as long as the wrapper is used.
  explicit FileSystemWrapper(FileSystem& target) : target_(target) {}

  std::vector<std::string> find(std::string_view spec, int attributeMask) override {
    return target_.find(spec, attributeMask);
  }
  std::vector<std::string> filesWithoutDosName(std::string_view spec) override {
    return target_.filesWithoutDosName(spec);
  }
  char currentDrive() override { return target_.currentDrive(); }
  void selectDrive(char letter) override { target_.selectDrive(letter); }
  // Default arguments of virtual calls come from the static type: a call through a FileSystem
  // reference uses the default declared there, not this one.
  std::string currentDirectory(char drive = 0) override { return target_.currentDirectory(drive); }
  void changeDirectory(std::string_view path) override { target_.changeDirectory(path); }
  void makeDirectory(std::string_view path) override { target_.makeDirectory(path); }
  void removeDirectory(std::string_view path) override { target_.removeDirectory(path); }
  // Exceptions from the target pass through unchanged, so callers see the same errors as from the
  // real file system.
  std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) override {
    return target_.open(path, mode);
  }
  void rename(std::string_view from, std::string_view to) override { target_.rename(from, to); }
  std::unique_ptr<FileReplacement> openForReplacement(
      std::string_view path, std::chrono::milliseconds waitLimit) override {
    return target_.openForReplacement(path, waitLimit);
  }
  void remove(std::string_view path) override { target_.remove(path); }
  DosStamp fileStamp(std::string_view path) override { return target_.fileStamp(path); }
  void setFileStamp(std::string_view path, DosStamp stamp) override {
    target_.setFileStamp(path, stamp);
  }
  HostTime fileTime(std::string_view path) override { return target_.fileTime(path); }
  void setFileTime(std::string_view path, const HostTime& time) override {
    target_.setFileTime(path, time);
  }
  std::string hostPath(std::string_view path) override { return target_.hostPath(path); }
  std::optional<std::string> dosPathOf(std::string_view hostPath) override {
    return target_.dosPathOf(hostPath);
  }
  std::unique_ptr<PathLock> tryLock(std::string_view path) override {
    return target_.tryLock(path);
  }

 protected:
  // Lets an override run its own step first and then call the real operation.
  FileSystem& target() { return target_; }

 private:
  FileSystem& target_;
};

// Forwards every call to another open file.
class DosFileWrapper : public DosFile {
 public:
  // Takes ownership of the open file; every call dereferences it, so it must not be null.
  explicit DosFileWrapper(std::unique_ptr<DosFile> target) : target_(std::move(target)) {}

  std::size_t read(std::span<char> buffer) override { return target_->read(buffer); }
  void write(std::string_view bytes) override { target_->write(bytes); }
  void seek(std::uint64_t position) override { target_->seek(position); }
  std::uint64_t length() override { return target_->length(); }
  // Only forwards the call; the wrapped file itself is freed when this wrapper is destroyed.
  void close() override { target_->close(); }

 protected:
  // Gives subclasses the wrapped file for calls they forward themselves.
  DosFile& target() { return *target_; }

 private:
  std::unique_ptr<DosFile> target_;
};

}  // namespace quillet::testing
