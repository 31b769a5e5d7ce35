/*
 * Turns inotify records for the given folders into Events. The constructor opens one nonblocking,
 * close-on-exec descriptor and adds a watch per folder for files created there and files renamed
 * into it. next() polls that descriptor, reads one batch and maps each record's watch descriptor
 * back to its folder string.
 */
#include "e2e/FolderWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace quillet::e2e {

FolderWatch::FolderWatch(const std::vector<std::string>& folders)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) {
    throw std::runtime_error(std::string("inotify: ") + std::strerror(errno));
  }
  for (const std::string& folder : folders) {
    const int watch = ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    // A throwing constructor runs no destructor, so the descriptor is closed here before the
    // throw.
    if (watch < 0) {
      ::close(fd_);
      throw std::runtime_error("cannot watch " + folder + ": " + std::strerror(errno));
    }
    watches_.emplace_back(watch, folder);
  }
}

FolderWatch::~FolderWatch() {
  ::close(fd_);
}

std::vector<FolderWatch::Event> FolderWatch::next(std::chrono::microseconds timeout) {
  std::vector<Event> events;
  pollfd ready{fd_, POLLIN, 0};
  // The timeout is rounded up so that, for example, 500 µs waits 1 ms rather than 0, which would
  // make poll return at once.
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
  if (::poll(&ready, 1, static_cast<int>(milliseconds)) <= 0) {
    return events;
  }
  alignas(inotify_event) char buffer[64 * 1024];
  const ssize_t got = ::read(fd_, buffer, sizeof buffer);
  for (ssize_t at = 0; at < got;) {
    inotify_event header;
    std::memcpy(&header, buffer + at, sizeof header);
    const char* name = buffer + at + sizeof header;
    for (const auto& [watch, folder] : watches_) {
      if (watch == header.wd && header.len > 0) {
        events.push_back({folder, std::string(name), (header.mask & IN_MOVED_TO) != 0});
      }
    }
    // Each record takes its header plus `len` name bytes, padding included; the name is
    // NUL-terminated, so std::string(name) stops at its end.
    at += static_cast<ssize_t>(sizeof header + header.len);
  }
  return events;
}

}  // namespace quillet::e2e
