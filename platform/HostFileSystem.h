#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveMap.h"
#include "platform/FileSystem.h"
#include "platform/HostNames.h"

namespace quillet {

// The DOS file services on the host: drive letters through the drive map, each path component
// matched against the host directory without regard to letter case (an exact match wins), ".." held
// at the root of its drive. Names that are created get the name as written.
class HostFileSystem : public FileSystem {
 public:
  // The current drive and directory are those holding `hostWorkingDirectory` (longest match); when
  // no drive holds it, the first mapped drive at its root.
  HostFileSystem(DriveMap drives, const std::string& hostWorkingDirectory);

  std::vector<std::string> find(std::string_view spec, int attributeMask) override;
  std::vector<std::string> filesWithoutDosName(std::string_view spec) override;
  char currentDrive() override { return current_; }
  void selectDrive(char letter) override;
  std::string currentDirectory(char drive = 0) override;
  void changeDirectory(std::string_view path) override;
  void makeDirectory(std::string_view path) override;
  void removeDirectory(std::string_view path) override;
  std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) override;
  void rename(std::string_view from, std::string_view to) override;
  std::unique_ptr<FileReplacement> openForReplacement(std::string_view path,
                                                      std::chrono::milliseconds waitLimit) override;
  void remove(std::string_view path) override;
  DosStamp fileStamp(std::string_view path) override;
  void setFileStamp(std::string_view path, DosStamp stamp) override;
  HostTime fileTime(std::string_view path) override;
  void setFileTime(std::string_view path, const HostTime& time) override;
  std::string hostPath(std::string_view path) override;
  std::optional<std::string> dosPathOf(std::string_view hostPath) override;
  std::unique_ptr<PathLock> tryLock(std::string_view path) override;

  const DriveMap& drives() const { return drives_; }

 private:
  // A DOS path resolved on the host: its drive, its upper-case DOS components from the root, and
  // the host path (the last component as written when nothing matches it).
  struct Resolved {
    char drive = 0;
    std::vector<std::string> components;
    std::string host;
    bool parentExists = false;
  };
  Resolved resolve(std::string_view path);
  // Raises "path not found" unless the directory that holds the path's last component exists.
  Resolved resolveForUse(std::string_view path);
  std::optional<std::vector<std::string>> findNamed(std::string_view spec, const std::string& name,
                                                    int attributeMask);
  std::vector<std::string> matchingNames(const std::string& directory, const std::string& pattern,
                                         int attributeMask);

  DriveMap drives_;
  HostNameIndex names_;
  char current_ = 'C';
  std::map<char, std::vector<std::string>> currentDirectories_;
};

}  // namespace quillet
