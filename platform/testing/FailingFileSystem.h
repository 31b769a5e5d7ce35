/*
 * Wraps another file system and makes chosen operations throw DosError. fail() adds rules and can
 * be chained. Open, remove, makeDirectory and removeDirectory check the rules before forwarding. A
 * write rule does not fail the open: it wraps the opened file so that each write throws. Paths
 * match a rule by substring, and the first matching rule in the order added wins.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"

namespace quillet::testing {

// A file system that raises chosen run-time errors: each rule names a kind of operation, a text
// the path contains and the error number. Every other call goes through.
class FailingFileSystem : public FileSystemWrapper {
 public:
  enum class Operation { kOpen, kWrite, kRemove, kMakeDirectory, kRemoveDirectory };

  explicit FailingFileSystem(FileSystem& target) : FileSystemWrapper(target) {}

  // Returns the same object, so rules can be chained: fail(...).fail(...).
  FailingFileSystem& fail(Operation operation, std::string pathPart, int number) {
    rules_.push_back({operation, std::move(pathPart), number});
    return *this;
  }

  std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) override {
    // An open rule throws before the target is touched, so nothing is opened or created.
    failIf(Operation::kOpen, path);
    auto file = target().open(path, mode);
    // With a write rule, the real open still happens and may create the file; reads, seeks, length
    // and close pass through, and only write throws.
    if (const Rule* rule = ruleFor(Operation::kWrite, path)) {
      return std::make_unique<FailingWrites>(std::move(file), rule->number, std::string(path));
    }
    return file;
  }
  void remove(std::string_view path) override {
    failIf(Operation::kRemove, path);
    target().remove(path);
  }
  void makeDirectory(std::string_view path) override {
    failIf(Operation::kMakeDirectory, path);
    target().makeDirectory(path);
  }
  void removeDirectory(std::string_view path) override {
    failIf(Operation::kRemoveDirectory, path);
    target().removeDirectory(path);
  }

 private:
  class FailingWrites : public DosFileWrapper {
   public:
    FailingWrites(std::unique_ptr<DosFile> file, int number, std::string path)
        : DosFileWrapper(std::move(file)), number_(number), path_(std::move(path)) {}
    // The bytes never reach the wrapped file, so its contents stay as they were.
    void write(std::string_view) override { throw DosError(number_, path_); }

   private:
    int number_;
    std::string path_;
  };

  struct Rule {
    Operation operation;
    std::string pathPart;
    int number;
  };

  // Scans rules in the order they were added and returns a pointer into rules_; a later fail()
  // call may move the vector, so the pointer is used at once.
  const Rule* ruleFor(Operation operation, std::string_view path) const {
    for (const auto& rule : rules_) {
      if (rule.operation == operation && path.find(rule.pathPart) != std::string_view::npos) {
        return &rule;
      }
    }
    return nullptr;
  }
  void failIf(Operation operation, std::string_view path) const {
    if (const Rule* rule = ruleFor(operation, path)) {
      throw DosError(rule->number, std::string(path));
    }
  }

  std::vector<Rule> rules_;
};

}  // namespace quillet::testing
