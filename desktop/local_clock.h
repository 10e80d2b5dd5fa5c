#pragma once
// The time of day on the system clock, cheap enough to read before every
// random draw: the zone's offset from UTC is looked up once and again only
// when the clock enters another quarter of an hour (zones change their
// offset on a quarter hour), so a read is one clock_gettime of the coarse
// clock.

#include <cstdint>

#include "rules/platform.h"

namespace varnelle {

class LocalClock {
 public:
  TimeOfDay Now();
  // The local time of day at a moment in seconds since 1970 (UTC).
  TimeOfDay At(int64_t utcSeconds);

 private:
  int64_t quarter_ = INT64_MIN;  // the quarter hour the offset was read for
  int64_t offset_ = 0;           // seconds east of UTC
};

}  // namespace varnelle
