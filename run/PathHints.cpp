/*
 * Builds hint lines for a refused path argument. The first line always quotes the argument as
 * received. The rest depends on its shape: a host path, a path using slashes, a path with no
 * backslash at all, or a DOS path whose host location is then shown.
 */
#include "run/PathHints.h"

#include <algorithm>

#include "diag/HostHints.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

std::string quotedForShell(const std::string& dosPath) {
  return "'" + dosPath + "'";
}

}  // namespace

std::vector<std::string> refusedPathHints(RunContext& run, std::string_view argumentName,
                                          const std::string& received, const std::string& checked) {
  std::vector<std::string> lines = {"The " + std::string(argumentName) +
                                    " argument reached Quillet as \"" + received + "\"."};
  // A leading '/' marks a host path. When a drive maps it, the hint offers the DOS form.
  if (received.starts_with('/')) {
    lines.emplace_back(
        "That is a host path; Quillet takes DOS paths (a drive letter, backslashes).");
    if (const auto dos = run.fs().dosPathOf(received)) {
      lines.push_back("As a DOS path, in single quotes for the shell: " + quotedForShell(*dos));
    } else {
      lines.emplace_back("No drive holds it: map one to a host directory in QUILLET_DRIVES.");
    }
  } else if (received.find('/') != std::string::npos) {
    std::string dos = received;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    lines.emplace_back("DOS paths take backslashes, not slashes.");
    lines.push_back("In single quotes for the shell: " + quotedForShell(dos));
  } else if (received.find('\\') == std::string::npos) {
    lines.emplace_back(
        "It holds no backslash: a shell takes away backslashes that are not quoted.");
    lines.emplace_back(
        "Put DOS paths in single quotes: quillet 'C:\\UPLOAD\\*.*' 'C:\\PCB\\MAIN\\DIR1'");
  } else {
    // The argument has backslashes, so the hints show where the checked DOS path lies on the host.
    const auto where = whereOnTheHost(run, checked);
    lines.insert(lines.end(), where.begin(), where.end());
  }
  return lines;
}

}  // namespace quillet
