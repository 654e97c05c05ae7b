/*
 * Sends requests for time and random numbers through replaceable function pointers, which start at
 * the real sources and are never null.
 */
#include "base/Seams.h"

#include <allegro5/allegro.h>
#include <cstdlib>

namespace {
double realClock() { return al_get_time(); }
int realRand() { return std::rand(); }
ClockFn clockFn = realClock;
RandomFn randomFn = realRand;
}  // namespace

double gameClock() { return clockFn(); }
int gameRand() { return randomFn(); }
void setGameClock(ClockFn fn) { clockFn = fn ? fn : realClock; }
void setGameRand(RandomFn fn) { randomFn = fn ? fn : realRand; }

