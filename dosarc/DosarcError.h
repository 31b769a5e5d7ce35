#pragma once

#include <stdexcept>
#include <string>

namespace dosarc {

// Every failure dosarc reports: the message becomes the one line on standard error.
class DosarcError : public std::runtime_error {
 public:
  explicit DosarcError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace dosarc
