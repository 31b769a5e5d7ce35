#pragma once

#include <chrono>

namespace quillet {

// A local date and time.
struct LocalTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
  // Waits, doing nothing, for about that long (a signal may end it early).
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime now() override;
  void pause(std::chrono::milliseconds duration) override;
};

}  // namespace quillet
