#pragma once
// Counts heap allocations on this thread while armed (the global new is replaced in
// AllocCounter.cpp, its own file so the compiler never sees new and free side by side).
namespace animtest {
void ArmAllocCounter(bool on);
long AllocCount();
}  // namespace animtest
