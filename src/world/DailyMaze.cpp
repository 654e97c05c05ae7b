/*
 * Turns Unix seconds into a UTC calendar date, and a date into a 64-bit seed, using integer
 * arithmetic alone.
 */
#include "world/DailyMaze.h"

CivilDate utcDateOf(int64_t unixSeconds) {
  // Days since 1970-01-01, rounded down, then Howard Hinnant's
  // civil_from_days.
  int64_t days = unixSeconds / 86400;
  // Division truncates toward zero: second -1 gives day 0 and must step back to -1, 1969-12-31.
  if (unixSeconds % 86400 < 0) --days;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years here begin in March, so the leap day comes last; mp 10 is January.
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

uint64_t dailyMazeSeed(const CivilDate& date) {
  uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(date.year) * 10000 + date.month * 100 + date.day);
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
