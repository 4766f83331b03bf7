/*
 * Replaces the global allocation operators so that a test can count the heap requests of a stretch
 * of code. Every new ends in Allocate, which counts while the calling thread is armed, and every
 * delete ends in free. The throwing forms differ from the nothrow ones only in turning a null
 * result into bad_alloc.
 */
#include "tests/util/AllocCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// Every form of the global new and delete is replaced, so each pair meets the same heap
// (the sanitizers check that they match).
namespace {
// Both variables are per thread, so allocations made by other threads are not counted.
thread_local bool gArmed = false;
thread_local long gCount = 0;

void* Allocate(std::size_t n, std::size_t align) {
    // Counted before the request is made, so a failed one counts too.
    if (gArmed) ++gCount;
    // malloc(0) may return null, which the throwing forms would take for lack of memory.
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes aligned to 64
    // become 128.
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}
void* AllocateOrThrow(std::size_t n, std::size_t align) {
    if (void* p = Allocate(n, align)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace pd::test {
void ArmAllocCounter(bool on) {
    if (on) gCount = 0;
    gArmed = on;
}
long AllocCount() {
    return gCount;
}
}  // namespace pd::test

void* operator new(std::size_t n) {
    // Alignment 0 stands for no special wish and always takes the malloc branch.
    return AllocateOrThrow(n, 0);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n, 0);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // free accepts memory from aligned_alloc as well as malloc, so the alignment is not needed
    // here.
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
