// dosarc NAME ARGUMENTS...: does on host paths what the DOS archiver NAME does with those
// arguments, for the list, extract and add command lines that quillet sends.
// dosarc --serve FD: runs such command lines for quillet, one request after another, as long as
// quillet keeps its end of the socket FD open.

#include <signal.h>
#include <sys/socket.h>

#include <charconv>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "Dosarc.h"
#include "FolderSweep.h"
#include "Serve.h"

namespace {

int runCommand(std::span<const std::string> arguments) {
  const int status = dosarc::runDosarc(arguments, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

// The descriptor named by `--serve FD`, when it is a seqpacket socket; -1 otherwise.
int servedChannel(std::span<const std::string> arguments) {
  int fd = -1;
  if (arguments.size() != 2) {
    return -1;
  }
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments.front() == "--serve") {
    const int channel = servedChannel(arguments);
    if (channel < 0) {
      std::cerr << "dosarc: --serve needs the number of a seqpacket socket descriptor\n";
      return 1;
    }
    // The first command in each folder clears away what killed adds left there.
    dosarc::FolderSweep sweep;
    return dosarc::serve(
        channel, runCommand,
        [&sweep](const std::string& directory, std::span<const std::string> command) {
          sweep.clearFolderOf(directory, command);
        });
  }
  const sigset_t signalsBefore = dosarc::holdTerminationSignals();
  const int status = runCommand(arguments);
  sigprocmask(SIG_SETMASK, &signalsBefore, nullptr);
  return status;
}
