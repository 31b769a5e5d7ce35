#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Runs a DOS command line, with its output redirection, and waits for it to end.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Returns the program's exit status (callers judge a command by what it leaves behind).
  virtual int run(std::string_view commandLine) = 0;
};

// Records command lines and hands each to an optional handler, for tests of the callers.
class RecordingInterpreter : public CommandInterpreter {
 public:
  using Handler = std::function<int(std::string_view)>;
  explicit RecordingInterpreter(Handler handler = {}) : handler_(std::move(handler)) {}
  int run(std::string_view commandLine) override {
    lines.emplace_back(commandLine);
    return handler_ ? handler_(commandLine) : 0;
  }
  std::vector<std::string> lines;

 private:
  Handler handler_;
};

}  // namespace quillet
