#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandInterpreter.h"
#include "platform/DosarcServer.h"
#include "platform/FileSystem.h"

namespace quillet {

// A DOS command line taken apart: the program, its arguments and one output redirection.
struct ParsedCommand {
  std::string program;
  std::vector<std::string> arguments;
  std::string redirection;  // the DOS path after ">", empty when there is none
  bool append = false;      // ">>" rather than ">"
};
ParsedCommand parseCommandLine(std::string_view commandLine);

// Whether a command-line argument names a DOS path (a drive letter or a backslash in it), as
// opposed to an option or a bare member name.
bool isDosPathArgument(std::string_view argument);

// The DOS archiver names the interpreter knows: ARC, ARJ, LHA, PAK, PKZIP, PKUNZIP, SQZ, ZOO.
bool isArchiverName(std::string_view program);

// How long one archiver command may take before it is killed, unless QUILLET_ARCHIVER_TIMEOUT
// says otherwise. dosarc already stops each Debian archiver it runs after two minutes, and a
// command may run two of them: this limit catches a command that hangs in dosarc itself.
inline constexpr std::chrono::seconds kDefaultArchiverTimeLimit{300};
inline constexpr std::chrono::seconds kLongestArchiverTimeLimit{86400};

// The time limit QUILLET_ARCHIVER_TIMEOUT sets (`setting`, null when it is not set): a whole number
// of seconds from 1 to a day. Throws std::invalid_argument, with a message that begins
// "QUILLET_ARCHIVER_TIMEOUT:", for any other value.
std::chrono::seconds archiverTimeLimit(const char* setting);

// Runs archiver command lines on the host. The archiver names run as `dosarc NAME ARGS...`, handed
// to one dosarc server that lasts the whole run; every argument that is a DOS path is translated
// to its host path; no shell is involved, so no text of a file name can become a command. The
// command runs in the host directory of the DOS current directory, in a process group other than
// quillet's, with standard input empty, standard error discarded and the termination signals held
// until it is done; one that runs past `timeLimit` is killed. Any other program name is refused
// ("Bad command or file name") with status 1.
class HostCommandInterpreter : public CommandInterpreter {
 public:
  HostCommandInterpreter(FileSystem& fs, std::string dosarcPath,
                         std::chrono::milliseconds timeLimit = kDefaultArchiverTimeLimit);
  int run(std::string_view commandLine) override;

 private:
  FileSystem& fs_;
  bool dosarcFound_;
  DosarcServer server_;
};

// Where dosarc is: beside the running program, else where the install puts it, else on the host
// PATH. `programPath` is the host path of the running program.
std::string findDosarc(const std::string& programPath);

}  // namespace quillet
