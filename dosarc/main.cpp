// dosarc NAME ARGUMENTS...: does on host paths what the DOS archiver NAME does with those
// arguments, for the list, extract and add command lines that quillet sends.
// dosarc --serve FD: runs such command lines for quillet, one request after another, as long as
// quillet keeps its end of the socket FD open.

#include <signal.h>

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments.front() == "--serve") {
    const int channel = dosarc::servedChannel(arguments);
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
  // An add first clears away what killed adds left beside its archive.
  dosarc::clearFolderBeforeAdd(arguments);
  const int status = runCommand(arguments);
  sigprocmask(SIG_SETMASK, &signalsBefore, nullptr);
  return status;
}
