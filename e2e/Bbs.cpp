/*
 * Sets up a BBS directory tree on a temporary host directory and runs quillet against it. host()
 * resolves every relative path, and the constructor creates the folders and a symlink to the built
 * program. quilletStart assembles the program path, arguments, environment and working directory
 * that both quillet overloads pass to testing::runProgram. The file also splits command tails and
 * runs quillet by its host path outside any drive map.
 */
#include "e2e/Bbs.h"

#include <algorithm>
#include <filesystem>

namespace quillet::e2e {

namespace fs = std::filesystem;

Bbs::Bbs() {
  for (const char* folder : {"BBS", "UPLOAD", "PCB"}) {
    fs::create_directories(host(folder));
  }
  // The link lets the built program run under its DOS name from the home directory.
  fs::create_symlink(QUILLET_EXECUTABLE, host("BBS/QUILLET.EXE"));
}

std::string Bbs::host(const std::string& relative) const {
  // An empty path gives the root itself, without a trailing slash.
  return relative.empty() ? root_.path() : root_.path() + "/" + relative;
}

void Bbs::put(const std::string& relative, const std::string& bytes) const {
  // Parent directories are created first, so a nested path such as "PCB/NEW/DIR1" can be written
  // directly.
  fs::create_directories(fs::path(host(relative)).parent_path());
  testing::writeHostFile(host(relative), bytes);
}

std::string Bbs::read(const std::string& relative) const {
  return testing::readHostFile(host(relative));
}

bool Bbs::exists(const std::string& relative) const {
  std::error_code missing;
  // symlink_status does not follow links, so a dangling link still counts as existing. The
  // error_code keeps a missing path from throwing.
  return fs::symlink_status(host(relative), missing).type() != fs::file_type::not_found;
}

std::vector<std::string> Bbs::tree() const {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
    const std::string relative = entry.path().lexically_relative(root_.path()).string();
    // Only real directories get the trailing "/", so a link to a directory is listed like a file.
    entries.push_back(entry.is_directory() && !entry.is_symlink() ? relative + "/" : relative);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

ProgramOutcome Bbs::quillet(const std::vector<std::string>& arguments) const {
  return quillet(arguments, RunWith{});
}

ProgramOutcome Bbs::quillet(const std::vector<std::string>& arguments, const RunWith& with) const {
  return testing::runProgram(quilletStart(arguments, with));
}

testing::ProgramStart Bbs::quilletStart(const std::vector<std::string>& arguments,
                                        const RunWith& with) const {
  testing::ProgramStart start;
  start.program = host("BBS/QUILLET.EXE");
  // The first argument is the program name, "QUILLET.EXE".
  start.arguments = {"QUILLET.EXE"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = testing::toolEnvironment();
  // moreDrives is appended as it stands, so it must start with ';'. For example, root "/tmp/x" and
  // ";D=/srv" give "QUILLET_DRIVES=C=/tmp/x;D=/srv".
  start.environment.push_back("QUILLET_DRIVES=C=" + root_.path() + with.moreDrives);
  start.environment.insert(start.environment.end(), with.environment.begin(),
                           with.environment.end());
  start.directory = host("BBS");
  start.input = with.input;
  return start;
}

std::string quilletExecutable() {
  return QUILLET_EXECUTABLE;
}

std::vector<std::string> splitCommandTail(const std::string& tail) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  for (const char c : tail) {
    // Quote characters toggle quoting and stay in the argument. "/FMT:'a  b' X" gives "/FMT:'a
    // b'" and "X", and runs of blanks outside quotes give no empty arguments.
    if (c == '\'') {
      quoted = !quoted;
    }
    if (c == ' ' && !quoted) {
      if (!current.empty()) {
        arguments.push_back(current);
      }
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) {
    arguments.push_back(current);
  }
  return arguments;
}

ProgramOutcome runQuilletFromShell(const std::vector<std::string>& arguments,
                                   const std::string& directory) {
  testing::ProgramStart start;
  // The binary is run directly, and no QUILLET_DRIVES is set.
  start.program = QUILLET_EXECUTABLE;
  start.arguments = {"quillet"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  start.environment = testing::toolEnvironment();
  start.directory = directory;
  return testing::runProgram(start);
}

}  // namespace quillet::e2e
