#pragma once

// Stand-ins for the machine, for tests: a clock, a keyboard, an environment and a command
// interpreter that do what the test tells them and nothing else.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/CommandInterpreter.h"
#include "platform/Environment.h"
#include "platform/Keyboard.h"

namespace quillet::testing {

// A clock that shows the time it is set to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime time = {1993, 7, 23, 14, 5, 8}) : time_(time) {}
  void set(LocalTime time) { time_ = time; }
  LocalTime now() override { return time_; }
  // Goes on with the time of day: a test that sets a later time has time pass.
  std::int64_t steadyMilliseconds() override {
    return ((((static_cast<std::int64_t>(time_.year) * 12 + time_.month) * 31 + time_.day) * 24 +
             time_.hour) *
                60 +
            time_.minute) *
               60000 +
           time_.second * 1000;
  }
  // A pause returns at once; the clock counts it. The time shown does not move.
  void pause(std::chrono::milliseconds duration) override { paused_ += duration; }
  std::chrono::milliseconds paused() const { return paused_; }

 private:
  LocalTime time_;
  std::chrono::milliseconds paused_{0};
};

// Keys given in advance, for tests.
class ScriptedKeyboard : public Keyboard {
 public:
  void type(int key) { keys_.push_back(key); }
  std::optional<int> poll() override {
    if (keys_.empty()) {
      return std::nullopt;
    }
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  std::deque<int> keys_;
};

// Fixed values, for tests.
class FakeEnvironment : public Environment {
 public:
  FakeEnvironment(std::string tail, std::vector<std::string> strings)
      : tail_(std::move(tail)), strings_(std::move(strings)) {}
  std::string commandTail() override { return tail_; }
  std::vector<std::string> strings() override { return strings_; }

 private:
  std::string tail_;
  std::vector<std::string> strings_;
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

}  // namespace quillet::testing
