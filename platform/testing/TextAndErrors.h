#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/DosError.h"

namespace quillet::testing {

enum class CarriageReturn {
  kKept,    // a CR before the LF stays in its line, so that line ends can be compared
  kDropped  // CR LF and LF end a line alike
};

// The lines of `text`, split at each LF; text after the last LF is a line too.
inline std::vector<std::string> linesOf(const std::string& text,
                                        CarriageReturn cr = CarriageReturn::kKept) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (cr == CarriageReturn::kDropped && !line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// The DOS error number `operation` raises, or 0 when it raises none.
inline int dosErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const DosError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace quillet::testing
