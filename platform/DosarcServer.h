#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Whether a host file name is that of the copy dosarc writes beside an archive while it replaces
// it (dosarc/ReplacementFile: ".dosarc-" and six letters or digits). Such a file is dosarc's own,
// live or left by a killed add (the next dosarc server clears those away), and never an upload.
bool isArchiverCopyName(std::string_view name);

// One `dosarc --serve` kept running for all the archiver commands of a run, so that a command costs
// a fork of an already loaded program rather than a whole program start. dosarc runs each command
// in a child process of its own; the server is in a process group of its own, with standard input,
// output and error on /dev/null, and ends when its end of the channel closes, which happens also
// when quillet is killed.
//
// A request is one message on a Unix seqpacket socket: NUL-terminated strings, the host directory
// to run in and then dosarc's arguments, with the descriptor of the command's standard output
// passed along (SCM_RIGHTS). The reply is the command's status as one native int (dosarc/Serve.h
// reads and answers this format).
class DosarcServer {
 public:
  // What run() returns when no server could take the command.
  static constexpr int kNotRun = 127;
  // What run() returns when the command was cut short: past the time limit, or its server died.
  static constexpr int kCutShort = 128 + SIGKILL;

  DosarcServer(std::string program, std::chrono::milliseconds timeLimit)
      : program_(std::move(program)), timeLimit_(timeLimit) {}
  DosarcServer(const DosarcServer&) = delete;
  DosarcServer& operator=(const DosarcServer&) = delete;
  ~DosarcServer() { stop(); }

  // Runs `dosarc ARGUMENTS...` in the host `directory`, standard output to `output`, and returns
  // its status. A server that ended since the last command is replaced. A command that runs past
  // the time limit is killed, with its server, which the next command replaces.
  int run(const std::vector<std::string>& arguments, const std::string& directory, int output);

 private:
  enum class Delivery { Sent, ServerGone, Failed };

  bool start();
  bool deliver(const std::string& request, int output);
  Delivery send(const std::string& request, int output);
  int awaitStatus();
  void kill();
  void stop();

  std::string program_;
  std::chrono::milliseconds timeLimit_;
  pid_t pid_ = -1;
  int channel_ = -1;
};

}  // namespace quillet
