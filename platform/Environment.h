#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class FileSystem;
class DriveMap;

// The DOS command tail and environment strings the program reads.
class Environment {
 public:
  virtual ~Environment() = default;
  // The arguments as DOS hands them over: joined by single blanks.
  virtual std::string commandTail() = 0;
  // The environment strings in their order, "NAME=value"; PATH in DOS form.
  virtual std::vector<std::string> strings() = 0;
};

// The host's arguments and PATH. Each PATH entry is translated through the drive map into a DOS
// path and the entries are joined with ";"; entries that no drive covers are left out. No other
// host variable is passed on.
class HostEnvironment : public Environment {
 public:
  HostEnvironment(int argc, const char* const* argv, const DriveMap& drives);
  std::string commandTail() override { return tail_; }
  std::vector<std::string> strings() override { return strings_; }

 private:
  std::string tail_;
  std::vector<std::string> strings_;
};

// Joins host arguments by single blanks.
std::string joinArguments(int argc, const char* const* argv);
// The DOS form of a host PATH value under a drive map.
std::string dosSearchPath(const std::string& hostPath, const DriveMap& drives);

// A host setting of whole seconds from `least` to `most`, read from the value of the environment
// variable `name` (`value`, null when it is not set); `fallback` when it is unset or empty. Throws
// std::invalid_argument, with a message for the operator that begins with `name`, for any other
// value.
std::chrono::seconds secondsSetting(std::string_view name, const char* value,
                                    std::chrono::seconds fallback, std::chrono::seconds least,
                                    std::chrono::seconds most);

}  // namespace quillet
