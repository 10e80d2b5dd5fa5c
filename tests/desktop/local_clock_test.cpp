#include "desktop/local_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <ostream>
#include <string>

namespace varnelle {
namespace {

// Zones as POSIX rules, so no zone database is needed: a summer time that
// moves by an hour, one that moves by half an hour at a half hour of UTC,
// and a zone a quarter hour off the hour.
struct ZoneCase {
  const char* name;
  const char* tz;
  int64_t around;  // seconds since 1970 near a change of offset
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class LocalClockTest : public ::testing::TestWithParam<ZoneCase> {
 protected:
  void SetUp() override {
    if (const char* tz = getenv("TZ")) saved_ = tz;
    setenv("TZ", GetParam().tz, 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> saved_;
};

::testing::AssertionResult SameAsTheSystem(LocalClock& clock, int64_t t) {
  const TimeOfDay got = clock.At(t);
  const time_t tt = static_cast<time_t>(t);
  tm want{};
  localtime_r(&tt, &want);
  if (got.hour == want.tm_hour && got.minute == want.tm_min && got.second == want.tm_sec) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "at " << t << ": " << got.hour << ":" << got.minute << ":" << got.second
         << ", the system says " << want.tm_hour << ":" << want.tm_min << ":" << want.tm_sec;
}

// Two days across the change, forwards and then backwards (a clock set
// back), in steps that land on every minute and second over the walk.
TEST_P(LocalClockTest, AgreesWithTheSystemAcrossAChangeOfOffset) {
  LocalClock clock;
  const int64_t from = GetParam().around - 24 * 3600;
  const int64_t to = GetParam().around + 24 * 3600;
  for (int64_t t = from; t <= to; t += 7 * 60 + 13) ASSERT_TRUE(SameAsTheSystem(clock, t));
  for (int64_t t = to; t >= from; t -= 11 * 60 + 7) ASSERT_TRUE(SameAsTheSystem(clock, t));
  // Right at the change, second by second.
  for (int64_t t = GetParam().around - 5; t <= GetParam().around + 5; ++t) {
    ASSERT_TRUE(SameAsTheSystem(clock, t));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalClockTest,
    ::testing::Values(
        // Summer time starts on 29 March 2026 at 01:00 UTC.
        ZoneCase{"CentralEuropeSpring", "CET-1CEST,M3.5.0,M10.5.0/3", 1774746000},
        // It ends on 25 October 2026 at 01:00 UTC.
        ZoneCase{"CentralEuropeAutumn", "CET-1CEST,M3.5.0,M10.5.0/3", 1792890000},
        // Half an hour forward on 4 October 2026 at 02:00 local, 15:30 UTC.
        ZoneCase{"HalfHourShift", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1791041400},
        ZoneCase{"QuarterHourZone", "<+0545>-5:45", 1791041400},
        ZoneCase{"BeforeNineteenSeventy", "UTC0", -86400 * 3 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelle
