#pragma once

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
};

class SystemClock : public Clock {
 public:
  LocalTime now() override;
  std::int64_t steadyMilliseconds() override;
};

}  // namespace quillet
