#pragma once
#include <cstddef>

// Calls of operator new in this test binary so far.
size_t allocationCount();
