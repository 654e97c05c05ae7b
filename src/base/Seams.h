#pragma once
// Time and randomness enter the game through these two calls, so a test can
// fix them. The shipped game reads Allegro's clock and the C library's rand.

using ClockFn = double (*)();
using RandomFn = int (*)();

// Seconds on Allegro's clock (al_get_time), unless a test installed its own.
double gameClock();
// The next number of the C library's rand, unless a test installed its own.
int gameRand();

// Install a replacement; nullptr puts the real one back.
void setGameClock(ClockFn fn);
void setGameRand(RandomFn fn);

