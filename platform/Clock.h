#pragma once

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
};

class SystemClock : public Clock {
 public:
  LocalTime now() override;
};

}  // namespace quillet
