// A stand-in for dosarc in the tests of quillet's command interpreter. `--serve FD` serves requests
// with the real server loop, but the commands only report how they were run, or misbehave on
// request. NAME WORD...: the first WORD picks what a command does:
//   CRASH  dies of SIGABRT, as a command whose memory an upload corrupted
//   HANG   writes "started pid=P server=S group=G" (its own process id, its server's and its
//          process group), never ends
//   SLOW   writes the same "started" line, waits a second, then writes "done"
//   PID    writes "server=S group=G": the server's process id and the command's process group
//   other  writes "cwd=DIR" and "arg=ARG" per argument, exits with status 3
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "Serve.h"

namespace {

int scriptedCommand(std::span<const std::string> arguments) {
  const std::string word = arguments.size() > 1 ? arguments[1] : std::string();
  if (word == "CRASH") {
    std::abort();
  }
  if (word == "HANG" || word == "SLOW") {
    std::cout << "started pid=" << ::getpid() << " server=" << ::getppid()
              << " group=" << ::getpgrp() << std::endl;
  }
  if (word == "HANG") {
    for (;;) {
      ::pause();
    }
  }
  if (word == "SLOW") {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::cout << "done" << std::endl;
    return 0;
  }
  if (word == "PID") {
    std::cout << "server=" << ::getppid() << " group=" << ::getpgrp() << std::endl;
    return 0;
  }
  std::cout << "cwd=" << std::filesystem::current_path().string() << '\n';
  for (const auto& argument : arguments) {
    std::cout << "arg=" << argument << '\n';
  }
  std::cout.flush();
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int channel = dosarc::servedChannel(arguments);
  if (channel < 0) {
    std::cerr << "usage: scripted_dosarc --serve FD\n";
    return 2;
  }
  return dosarc::serve(channel, scriptedCommand);
}
