#pragma once
#include <cstdint>

// The daily maze: one random maze a day, the same for every player that
// day (a day of the calendar in UTC, so it changes at the same moment
// everywhere), of a fixed size, its seed made from the date alone.
constexpr int kDailyMazeSize = 51;

struct CivilDate {
  int year = 1970, month = 1, day = 1;
  friend bool operator==(CivilDate, CivilDate) = default;
};

// The UTC date of a moment given in seconds since 1970 (the proleptic
// Gregorian calendar: any moment, negative ones too).
CivilDate utcDateOf(int64_t unixSeconds);

// The day's seed: the date as the number YYYYMMDD, stirred by splitmix64 so
// that neighbouring days' mazes have nothing in common.
uint64_t dailyMazeSeed(const CivilDate& date);
