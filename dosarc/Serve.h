#pragma once

#include <signal.h>

#include <functional>
#include <span>
#include <string>

namespace dosarc {

// Blocks SIGINT, SIGQUIT, SIGTERM and SIGHUP, so that they wait until a command is done: an
// archive is replaced whole or not at all, and the temporary copies made on the way are gone
// before a signal can end dosarc. Returns the mask to restore afterwards.
sigset_t holdTerminationSignals();

// Runs one command (NAME ARGUMENTS..., the program name excluded) with standard output already in
// place, and returns its exit status.
using CommandRunner = std::function<int(std::span<const std::string>)>;

// Called in the server itself for each request, before its command starts, with the request's
// directory and arguments: work done once per server rather than once per command. It must not
// throw.
using RequestHook = std::function<void(const std::string&, std::span<const std::string>)>;

// The descriptor named by the command line `--serve FD` (the program name excluded), when it is a
// seqpacket socket; -1 for any other command line.
int servedChannel(std::span<const std::string> arguments);

// `dosarc --serve FD`: the warm dosarc that quillet keeps for a whole run. It reads requests from
// the Unix seqpacket socket `channel`, one message each: NUL-terminated strings, the host
// directory to run in and then the command's arguments, with the descriptor of the command's
// standard output passed along (SCM_RIGHTS). Each command runs in a child process of its own,
// exactly as a one-shot dosarc would: a command that crashes or corrupts its memory takes only
// itself down. The reply is the command's status as one native int: its exit status, 128 plus the
// signal that ended it, or 127 when it could not be started. Returns when the other end of the
// channel closes, even while a command is running (the command then finishes on its own).
// `beforeCommand`, when given, sees each request first.
int serve(int channel, const CommandRunner& run, const RequestHook& beforeCommand = nullptr);

}  // namespace dosarc
