#include "Serve.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "Descriptor.h"

namespace dosarc {
namespace {

constexpr int kNotStarted = 127;
// Far more than any command line quillet sends: a few host paths.
constexpr std::size_t kRequestLimit = 64 * 1024;

struct Request {
  std::string directory;
  std::vector<std::string> arguments;
  Descriptor output;
};

enum class Received { Request, Malformed, ChannelClosed };

// The first descriptor passed with the message; any further ones are closed unused.
Descriptor passedDescriptor(msghdr& message) {
  Descriptor first;
  for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr;
       part = CMSG_NXTHDR(&message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) {
      continue;
    }
    const std::size_t count = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < count; ++i) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
      if (!first.valid()) {
        first.reset(fd);
      } else {
        ::close(fd);
      }
    }
  }
  return first;
}

// Splits the NUL-terminated strings of a request: the directory, then at least one argument.
bool readFields(const std::vector<char>& buffer, std::size_t size, Request& request) {
  if (size == 0 || buffer[size - 1] != '\0') {
    return false;
  }
  std::vector<std::string> fields;
  for (std::size_t at = 0; at < size;) {
    const std::size_t end = static_cast<std::size_t>(
        static_cast<const char*>(std::memchr(buffer.data() + at, '\0', size - at)) - buffer.data());
    fields.emplace_back(buffer.data() + at, end - at);
    at = end + 1;
  }
  if (fields.size() < 2) {
    return false;
  }
  request.directory = std::move(fields.front());
  request.arguments.assign(std::make_move_iterator(fields.begin() + 1),
                           std::make_move_iterator(fields.end()));
  return true;
}

Received receive(int channel, std::vector<char>& buffer, Request& request) {
  iovec data{buffer.data(), buffer.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got = -1;
  do {
    got = ::recvmsg(channel, &message, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    return Received::ChannelClosed;
  }
  request.output = passedDescriptor(message);
  const bool cut = (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
  if (cut || !request.output.valid() ||
      !readFields(buffer, static_cast<std::size_t>(got), request)) {
    return Received::Malformed;
  }
  return Received::Request;
}

// The child does what a one-shot dosarc does, in the directory and with the output asked for.
[[noreturn]] void becomeCommand(const Request& request, int channel, const CommandRunner& run,
                                const sigset_t& signalsBefore) {
  ::close(channel);  // the channel's end must close with the server alone
  if (::dup2(request.output.get(), STDOUT_FILENO) < 0 || ::chdir(request.directory.c_str()) != 0) {
    ::_exit(kNotStarted);
  }
  ::close(request.output.get());
  const int status = run(request.arguments);
  // A termination signal that arrived meanwhile now ends the command, as it ends a one-shot dosarc.
  ::sigprocmask(SIG_SETMASK, &signalsBefore, nullptr);
  ::_exit(status);
}

int waitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return kNotStarted;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The command's status once it ends; nullopt when the other end of the channel closes first.
std::optional<int> awaitCommand(int channel, pid_t child) {
  // Called through syscall(): Debian 12's <sys/pidfd.h> cannot be used from C++.
  const Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  if (!ended.valid()) {
    return waitStatus(child);
  }
  pollfd watch[2] = {{ended.get(), POLLIN, 0}, {channel, POLLRDHUP, 0}};
  for (;;) {
    if (::poll(watch, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return waitStatus(child);
    }
    if (watch[0].revents != 0) {
      return waitStatus(child);
    }
    if ((watch[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
      return std::nullopt;
    }
  }
}

bool reply(int channel, int status) {
  ssize_t sent = -1;
  do {
    sent = ::send(channel, &status, sizeof status, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == static_cast<ssize_t>(sizeof status);
}

}  // namespace

int servedChannel(std::span<const std::string> arguments) {
  if (arguments.size() != 2 || arguments[0] != "--serve") {
    return -1;
  }
  int fd = -1;
  const std::string& text = arguments[1];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
  int type = 0;
  socklen_t length = sizeof type;
  if (error != std::errc() || end != text.data() + text.size() || fd < 0 ||
      ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_SEQPACKET) {
    return -1;
  }
  return fd;
}

sigset_t holdTerminationSignals() {
  sigset_t stopping;
  sigset_t before;
  sigemptyset(&stopping);
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    sigaddset(&stopping, signal);
  }
  ::sigprocmask(SIG_BLOCK, &stopping, &before);
  return before;
}

int serve(int channel, const CommandRunner& run, const RequestHook& beforeCommand) {
  // Held for the server's whole life: it ends when quillet's end of the channel closes, and each
  // command starts with them held, as a one-shot dosarc does.
  const sigset_t signalsBefore = holdTerminationSignals();
  std::vector<char> buffer(kRequestLimit);
  for (;;) {
    Request request;
    const Received received = receive(channel, buffer, request);
    if (received == Received::ChannelClosed) {
      return 0;
    }
    int status = kNotStarted;
    if (received == Received::Request) {
      if (beforeCommand) {
        beforeCommand(request.directory, request.arguments);
      }
      const pid_t child = ::fork();
      if (child == 0) {
        becomeCommand(request, channel, run, signalsBefore);
      }
      request.output.reset();
      if (child > 0) {
        const std::optional<int> ended = awaitCommand(channel, child);
        if (!ended) {
          return 0;
        }
        status = *ended;
      }
    }
    if (!reply(channel, status)) {
      return 0;
    }
  }
}

}  // namespace dosarc
