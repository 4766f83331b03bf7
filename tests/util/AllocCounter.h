#pragma once
// Counts heap allocations on this thread while armed: the global new is replaced in
// AllocCounter.cpp (the library test_alloc_counter, its own file so the compiler never sees
// new and free side by side). A test program or bench that links it counts with:
//
//   pd::test::ArmAllocCounter(true);
//   ...steady frames...
//   pd::test::ArmAllocCounter(false);
//   EXPECT_EQ(pd::test::AllocCount(), 0);
namespace pd::test {
// Arming starts the count at zero; disarming keeps it for AllocCount.
void ArmAllocCounter(bool on);
long AllocCount();
}  // namespace pd::test
