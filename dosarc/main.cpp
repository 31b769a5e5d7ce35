// dosarc NAME ARGUMENTS...: does on host paths what the DOS archiver NAME does with those
// arguments, for the list, extract and add command lines that quillet sends.

#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "Dosarc.h"

int main(int argc, char** argv) {
  // Ctrl-C and the like wait until the command is done: an archive is replaced whole or not at
  // all, and the temporary copies made on the way are gone before a signal can end dosarc.
  sigset_t stopping;
  sigset_t before;
  sigemptyset(&stopping);
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    sigaddset(&stopping, signal);
  }
  sigprocmask(SIG_BLOCK, &stopping, &before);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int status = dosarc::runDosarc(arguments, std::cout, std::cerr);
  std::cout.flush();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return status;
}
