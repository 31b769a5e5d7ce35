#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quillet::e2e {

// Names that appear in host folders, as they appear (inotify): files created there and files
// renamed into place there. A test that must act at a moment of a running program's work (the
// creation of a temporary copy, the rename that puts a new file in place) learns of it within
// microseconds, where polling would miss what lives for less than its interval.
class FolderWatch {
 public:
  struct Event {
    std::string folder;  // as given to the constructor
    std::string name;
    bool renamedInto = false;  // else created
  };

  explicit FolderWatch(const std::vector<std::string>& folders);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // The events that came since the last call, waiting at most `timeout` for the first.
  std::vector<Event> next(std::chrono::microseconds timeout);

 private:
  int fd_ = -1;
  std::vector<std::pair<int, std::string>> watches_;  // watch descriptor, folder
};

}  // namespace quillet::e2e
