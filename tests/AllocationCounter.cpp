/*
 * Replaces the global allocation operators so that each heap request raises one process-wide
 * counter before it goes to malloc or aligned_alloc. A test reads the counter before and after a
 * stretch of code and compares the two values. In sanitizer builds the operators are left out and
 * the count stays zero, so callers ask available() first.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define WENDRIX_COUNT_ALLOCATIONS 0
#else
#define WENDRIX_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::size_t> allocationCount{0};
}

namespace allocations {
std::size_t count() { return allocationCount.load(std::memory_order_relaxed); }
bool available() { return WENDRIX_COUNT_ALLOCATIONS != 0; }
}  // namespace allocations

#if WENDRIX_COUNT_ALLOCATIONS
// Zero bytes become one, because malloc(0) may return null and would then look like a failure.
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned types (the tween pool's cache-line chunks) come through these: counted like the rest.
void* operator new(std::size_t size, std::align_val_t alignment) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
