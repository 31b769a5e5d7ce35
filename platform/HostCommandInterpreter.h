#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandInterpreter.h"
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

// Runs archiver command lines on the host. The archiver names run `dosarc NAME ARGS...`; every
// argument that is a DOS path is translated to its host path; the program runs without a shell,
// so no text of a file name can become a command, in the host directory of the DOS current
// directory, with standard input empty and standard error discarded. Any other program name is
// refused ("Bad command or file name") with status 1.
class HostCommandInterpreter : public CommandInterpreter {
 public:
  HostCommandInterpreter(FileSystem& fs, std::string dosarcPath)
      : fs_(fs), dosarc_(std::move(dosarcPath)) {}
  int run(std::string_view commandLine) override;

 private:
  FileSystem& fs_;
  std::string dosarc_;
};

// Where dosarc is: beside the running program, else where the install puts it, else on the host
// PATH. `programPath` is the host path of the running program.
std::string findDosarc(const std::string& programPath);

}  // namespace quillet
