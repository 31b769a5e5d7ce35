#pragma once

// Running a Debian archiver for the kinds no library covers: by absolute path, with an argument
// vector (never a shell), in a directory of the caller's choosing, with bounded output.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dosarc {

struct ToolLimits {
  std::size_t outputBytes = 0;  // standard output kept; writing more stops the tool
  std::size_t fileBytes = 0;    // the largest file the tool may write
  int seconds = 120;            // the tool is stopped after this long
};

struct ToolResult {
  int exitStatus = -1;  // -1 when the tool was stopped or died of a signal
  std::string output;   // its standard output, at most ToolLimits::outputBytes
  bool outputTooLong = false;
};

// The absolute path of `name` in an absolute directory of PATH; throws when there is none.
std::filesystem::path findTool(std::string_view name);

// Runs argv (argv[0] an absolute path) in `workDir` with standard input and standard error on
// /dev/null and an environment of PATH, HOME (the work directory), LC_ALL and TZ only.
ToolResult runTool(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                   const ToolLimits& limits);

}  // namespace dosarc
