#pragma once
#include <cstddef>
#include <cstdint>

// 64-bit FNV-1a: a small, stable hash for naming things by their content
// (the same bytes give the same value on every machine and every run).
constexpr uint64_t kFnvOffset = 14695981039346656037ull;

inline uint64_t fnv1a(const void* data, size_t size, uint64_t hash = kFnvOffset) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 1099511628211ull;
  }
  return hash;
}
