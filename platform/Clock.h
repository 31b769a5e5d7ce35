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

// A clock that shows the time it is set to.
class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime time = {1993, 7, 23, 14, 5, 8}) : time_(time) {}
  void set(LocalTime time) { time_ = time; }
  LocalTime now() override { return time_; }

 private:
  LocalTime time_;
};

}  // namespace quillet
