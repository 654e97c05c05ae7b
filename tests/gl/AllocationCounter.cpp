/*
 * Replaces the global operator new and delete with counted malloc and plain free, so a test can
 * subtract two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> calls{0};
void* allocate(size_t size) {
  ++calls;
  // malloc(0) may return null, which would be thrown as bad_alloc, so zero bytes becomes one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

size_t allocationCount() { return calls; }

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
