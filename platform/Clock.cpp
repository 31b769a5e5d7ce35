/*
 * Implements the clock on the host: local wall-clock time through localtime_r, milliseconds from
 * steady_clock, and sleeping through nanosleep.
 */
#include "platform/Clock.h"

#include <time.h>

#include <chrono>
#include <ctime>

namespace quillet {

LocalTime SystemClock::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // std::tm counts years from 1900 and months from 0; tm_year 93 and tm_mon 6 give 1993 and 7.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t SystemClock::steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SystemClock::pause(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  // Splits the duration into whole seconds and leftover nanoseconds; 1500 ms becomes 1 s and 500 ×
  // 1,000,000 ns.
  const timespec wanted{static_cast<std::time_t>(seconds.count()),
                        static_cast<long>((duration - seconds).count() * 1000000)};
  ::nanosleep(&wanted, nullptr);
}

}  // namespace quillet
