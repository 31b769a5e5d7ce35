/*
 * Turns a DOS command line into an archiver run on the host. parseCommandLine splits the line into
 * a program, blank-separated arguments and one ">" or ">>" target. HostCommandInterpreter::run
 * refuses any name but the listed archivers, and refuses everything when dosarc was not executable
 * at construction. Otherwise it maps DOS-path arguments and the DOS current directory to host
 * paths, opens the output descriptor and hands all three to the DosarcServer. archiverTimeLimit
 * reads the timeout setting, and findDosarc searches for the dosarc executable.
 */
#include "platform/HostCommandInterpreter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/DosError.h"
#include "platform/DosPath.h"
#include "platform/Environment.h"

#ifndef QUILLET_LIBEXEC_DIR
// Second place findDosarc looks; a build can define the macro to point elsewhere.
#define QUILLET_LIBEXEC_DIR "/usr/local/libexec/quillet"
#endif

namespace quillet {

namespace {

// Splits on runs of spaces only, so tabs stay inside tokens; "ARJ  A -e" gives {"ARJ", "A", "-e"},
// with no empty tokens from leading, doubled or trailing blanks.
std::vector<std::string> blankSeparated(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') {
      ++at;
    }
    // find returns npos after the last word; clamping it to the size ends the loop.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) {
      tokens.emplace_back(text.substr(at, end - at));
    }
    at = end;
  }
  return tokens;
}

// Strips spaces only; an empty or all-blank target yields an empty string, which openOutput treats
// as no redirection.
std::string trimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Needs both execute permission for this process and a regular file, so an executable directory is
// rejected; an empty path is false without touching the file system.
bool isExecutable(const std::string& path) {
  return !path.empty() && ::access(path.c_str(), X_OK) == 0 &&
         std::filesystem::is_regular_file(path);
}

// Opens what the child's standard output goes to: the redirection target, or /dev/null.
int openOutput(FileSystem& fs, const ParsedCommand& command) {
  // Both "NUL" in any letter case and a missing redirection discard the output.
  if (command.redirection.empty() || upperAscii(command.redirection) == "NUL") {
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  const std::string host = fs.hostPath(command.redirection);
  // ">>" appends and ">" truncates; a new file gets 0666 less the umask.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (command.append ? O_APPEND : O_TRUNC);
  const int fd = ::open(host.c_str(), flags, 0666);
  // Failing here raises before any command has run.
  if (fd < 0) {
    throw DosError(dosErrorFromErrno(errno), command.redirection);
  }
  return fd;
}

}  // namespace

// Only the first '>' splits the line. "LHA L A.LZH >>OUT.LST" finds it at index 12, sees a second
// '>', sets append and leaves "OUT.LST". A blank line leaves program empty, which isArchiverName
// refuses.
ParsedCommand parseCommandLine(std::string_view commandLine) {
  ParsedCommand command;
  const auto arrow = commandLine.find('>');
  std::string_view words = commandLine.substr(0, arrow);
  if (arrow != std::string_view::npos) {
    std::string_view target = commandLine.substr(arrow + 1);
    if (!target.empty() && target.front() == '>') {
      command.append = true;
      target.remove_prefix(1);
    }
    command.redirection = trimmedBlanks(target);
  }
  auto tokens = blankSeparated(words);
  if (!tokens.empty()) {
    command.program = tokens.front();
    command.arguments.assign(tokens.begin() + 1, tokens.end());
  }
  return command;
}

// "d:X.ZIP" counts through its drive letter; options like "-E" and bare names stay as typed,
// relative to the working directory. The cast keeps isalpha from seeing a negative char.
bool isDosPathArgument(std::string_view argument) {
  const bool driveLetter = argument.size() >= 2 && argument[1] == ':' &&
                           std::isalpha(static_cast<unsigned char>(argument[0]));
  return driveLetter || argument.find('\\') != std::string_view::npos;
}

// Whole-name match after upper-casing, so "zoo" passes but "PKZIP.EXE" does not.
bool isArchiverName(std::string_view program) {
  static constexpr std::array<std::string_view, 8> kNames = {"ARC",   "ARJ",     "LHA", "PAK",
                                                             "PKZIP", "PKUNZIP", "SQZ", "ZOO"};
  const std::string upper = upperAscii(program);
  for (const auto name : kNames) {
    if (upper == name) {
      return true;
    }
  }
  return false;
}

// Members initialise in declaration order, so isExecutable reads dosarcPath before it is moved
// into server_.
HostCommandInterpreter::HostCommandInterpreter(FileSystem& fs, std::string dosarcPath,
                                               std::chrono::milliseconds timeLimit)
    : fs_(fs), dosarcFound_(isExecutable(dosarcPath)), server_(std::move(dosarcPath), timeLimit) {}

int HostCommandInterpreter::run(std::string_view commandLine) {
  const ParsedCommand command = parseCommandLine(commandLine);
  if (!isArchiverName(command.program) || !dosarcFound_) {
    return 1;  // Bad command or file name
  }
  // The program name goes first, as typed, without upper-casing.
  std::vector<std::string> arguments = {command.program};
  for (const auto& argument : command.arguments) {
    arguments.push_back(isDosPathArgument(argument) ? fs_.hostPath(argument) : argument);
  }
  // Resolved on each call, so a directory change between commands takes effect.
  const std::string directory = fs_.hostPath(".");
  // If opening the target throws, nothing has started yet.
  const int output = openOutput(fs_, command);
  const int status = server_.run(arguments, directory, output);
  ::close(output);
  return status;
}

// Unset means the default; accepted values run from one second to kLongestArchiverTimeLimit.
std::chrono::seconds archiverTimeLimit(const char* setting) {
  return secondsSetting("QUILLET_ARCHIVER_TIMEOUT", setting, kDefaultArchiverTimeLimit,
                        std::chrono::seconds(1), kLongestArchiverTimeLimit);
}

std::string findDosarc(const std::string& programPath) {
  namespace fs = std::filesystem;
  const std::string beside = (fs::path(programPath).parent_path() / "dosarc").string();
  if (isExecutable(beside)) {
    return beside;
  }
  const std::string installed = std::string(QUILLET_LIBEXEC_DIR) + "/dosarc";
  if (isExecutable(installed)) {
    return installed;
  }
  // Empty PATH entries are skipped rather than taken as the current directory.
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string directory(rest.substr(0, colon));
      // With no colon left, the last entry is taken and the loop ends.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (!directory.empty() && isExecutable(directory + "/dosarc")) {
        return directory + "/dosarc";
      }
    }
  }
  // Returned even when not executable; the constructor then sets dosarcFound_ false and every
  // command gets status 1.
  return beside;
}

}  // namespace quillet
