#include "platform/DosarcServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillet {

namespace {

// The descriptor number the server finds its end of the channel under.
constexpr int kServerChannel = 3;

// A request as dosarc reads it; empty when a text holds a NUL, which would split it in two.
std::string encodeRequest(const std::string& directory, const std::vector<std::string>& arguments) {
  std::string request;
  const auto append = [&request](const std::string& field) {
    request.append(field.c_str(), field.size() + 1);
    return field.find('\0') == std::string::npos;
  };
  bool whole = append(directory);
  for (const std::string& argument : arguments) {
    whole = append(argument) && whole;
  }
  return whole ? request : std::string();
}

// Between fork and exec only async-signal-safe calls.
[[noreturn]] void becomeServer(char* const* argv, int channel) {
  // A process group of its own, like every archiver before it: Ctrl-C at the terminal reaches only
  // quillet (it then acts as ESC, between archives) and never cuts a command short.
  ::setpgid(0, 0);
  const int kept = ::fcntl(channel, F_DUPFD, kServerChannel + 1);
  const int nothing = ::open("/dev/null", O_RDWR);
  if (kept < 0 || nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 ||
      ::dup2(nothing, STDOUT_FILENO) < 0 || ::dup2(nothing, STDERR_FILENO) < 0 ||
      ::dup2(kept, kServerChannel) < 0) {
    ::_exit(DosarcServer::kNotRun);
  }
  // The server outlives many commands: it keeps none of quillet's open files.
  ::close_range(kServerChannel + 1, ~0U, 0);
  ::execv(argv[0], argv);
  ::_exit(DosarcServer::kNotRun);
}

}  // namespace

bool isArchiverCopyName(std::string_view name) {
  constexpr std::string_view kPrefix = ".dosarc-";
  constexpr std::size_t kLetters = 6;
  const auto letterOrDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  return name.size() == kPrefix.size() + kLetters && name.starts_with(kPrefix) &&
         std::all_of(name.begin() + kPrefix.size(), name.end(), letterOrDigit);
}

int DosarcServer::run(const std::vector<std::string>& arguments, const std::string& directory,
                      int output) {
  const std::string request = encodeRequest(directory, arguments);
  if (request.empty() || !deliver(request, output)) {
    return kNotRun;
  }
  return awaitStatus();
}

bool DosarcServer::start() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    return false;
  }
  std::string program = program_;
  std::string serve = "--serve";
  std::string channel = std::to_string(kServerChannel);
  char* const argv[] = {program.data(), serve.data(), channel.data(), nullptr};
  const pid_t child = ::fork();
  if (child == 0) {
    becomeServer(argv, ends[1]);
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return false;
  }
  // Set on both sides of the fork, so that the group is in place whichever side runs first.
  ::setpgid(child, child);
  pid_ = child;
  channel_ = ends[0];
  return true;
}

// Hands the request to a running server. One found gone as the request is sent (killed since the
// last command, or its start failed) never got it: it is replaced, and the request sent again.
bool DosarcServer::deliver(const std::string& request, int output) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (pid_ < 0 && !start()) {
      return false;
    }
    switch (send(request, output)) {
      case Delivery::Sent:
        return true;
      case Delivery::ServerGone:
        stop();
        break;
      case Delivery::Failed:
        return false;
    }
  }
  return false;
}

DosarcServer::Delivery DosarcServer::send(const std::string& request, int output) {
  iovec data{const_cast<char*>(request.data()), request.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* passed = CMSG_FIRSTHDR(&message);
  passed->cmsg_level = SOL_SOCKET;
  passed->cmsg_type = SCM_RIGHTS;
  passed->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(passed), &output, sizeof output);
  for (;;) {
    if (::sendmsg(channel_, &message, MSG_NOSIGNAL) >= 0) {
      return Delivery::Sent;
    }
    if (errno != EINTR) {
      return errno == EPIPE || errno == ECONNRESET ? Delivery::ServerGone : Delivery::Failed;
    }
  }
}

// Waits for the reply. Signals to quillet (Ctrl-C) interrupt the wait but never the command.
int DosarcServer::awaitStatus() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeLimit_;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd reply{channel_, POLLIN, 0};
    const int ready = ::poll(&reply, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready == 0) {
      kill();
      return kCutShort;
    }
    int status = 0;
    const ssize_t got = ready < 0 ? -1 : ::recv(channel_, &status, sizeof status, 0);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got == static_cast<ssize_t>(sizeof status)) {
      return status;
    }
    kill();  // the server broke off the exchange: it is of no further use
    return kCutShort;
  }
}

// The server's whole process group goes: the server, the command it runs and the tools that
// command started.
void DosarcServer::kill() {
  if (pid_ >= 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
  }
  stop();
}

// Closing the channel ends the server; it is then reaped.
void DosarcServer::stop() {
  if (pid_ < 0) {
    return;
  }
  ::close(channel_);
  channel_ = -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace quillet
