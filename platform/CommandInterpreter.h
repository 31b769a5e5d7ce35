#pragma once

#include <string_view>

namespace quillet {

// Runs a DOS command line, with its output redirection, and waits for it to end.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Returns the program's exit status (callers judge a command by what it leaves behind).
  virtual int run(std::string_view commandLine) = 0;
};

}  // namespace quillet
