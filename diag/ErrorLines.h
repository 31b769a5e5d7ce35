#pragma once

#include <string>

namespace quillet {

// What the error trap says about a run-time error: the line for the screen and the line for
// QUILLET.ERR, which differ only for "already open".
struct ErrorLines {
  std::string screen;
  std::string file;
};

// The report lines for an error number and the file it concerns.
ErrorLines errorLinesFor(int errorNumber, const std::string& fileName);

}  // namespace quillet
