#pragma once

#include <chrono>
#include <cstdint>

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
  // Milliseconds since a fixed moment, for measuring waits: never goes back, whatever the date
  // and time do.
  virtual std::int64_t steadyMilliseconds() = 0;
  // Waits, doing nothing, for about that long (a signal may end it early).
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime now() override;
  std::int64_t steadyMilliseconds() override;
  void pause(std::chrono::milliseconds duration) override;
};

}  // namespace quillet
