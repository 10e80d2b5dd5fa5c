#include "desktop/local_clock.h"

#include <time.h>

namespace varnelle {

namespace {
constexpr int64_t kQuarter = 15 * 60;
constexpr int64_t kDay = 24 * 60 * 60;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
}  // namespace

TimeOfDay LocalClock::Now() {
  // The coarse clock is the time of the last timer tick (a few ms at most
  // behind): plenty for a time of day in whole seconds, and a read takes a
  // few nanoseconds where the fine clock asks the hardware.
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return At(now.tv_sec);
}

TimeOfDay LocalClock::At(int64_t utcSeconds) {
  const int64_t quarter = FloorDiv(utcSeconds, kQuarter);
  if (quarter != quarter_) {
    // Picks up a changed zone (TZ or the system's zone file) as well.
    tzset();
    const time_t t = static_cast<time_t>(utcSeconds);
    tm local{};
    offset_ = localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
    quarter_ = quarter;
  }
  const int64_t inDay = (utcSeconds + offset_) - FloorDiv(utcSeconds + offset_, kDay) * kDay;
  return {static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
          static_cast<int>(inDay % 60)};
}

}  // namespace varnelle
