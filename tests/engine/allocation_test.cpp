// A search must not allocate: this test binary replaces the global
// allocation functions and counts their calls while the computer chooses.
#include <cstdint>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/parallel_search.h"
#include "engine/selection.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Gates both counters, so that what the test framework and the set-up allocate outside the
// measured call is left out.
bool Counting = false;
std::int64_t Allocations = 0;
std::int64_t Releases = 0;

// Asks malloc for one byte when the size is 0, because operator new must return a non-null pointer
// and malloc(0) may return null. The count rises before malloc is tried, so a failed request
// counts as well.
void* Allocate(std::size_t size) {
  if (Counting) ++Allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void Release(void* memory) {
  // Deleting null releases nothing, so it is not counted.
  if (Counting && memory != nullptr) ++Releases;
  std::free(memory);
}

}  // namespace

// The forms below are replaced together: memory that comes from malloc here must also end in free,
// whichever form of delete receives it.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // The nothrow forms must report failure as null, so the exception from Allocate is caught here
    // and goes no further.
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }

namespace virelle {
namespace {

// The fast form on a context made beforehand, on one thread and on two.
TEST(AllocationTest, ChoosingAMoveAllocatesNothingAndLeavesTheState) {
  struct Case {
    const char* position;
    std::int32_t level;
  };
  const Case cases[] = {
      // Two passes (horizon 6 after depth 3), then an exhaustive search.
      {"----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 6},
      {"-OOO-XOO-OOOXOOOOOOXOXOOOOXOOXOOOXOOOXOOOOXOOOOOO-XXXOOO--XXXOOO X", 1},
  };
  // Static, so it is built once, before Counting is first set; whatever its construction allocates
  // stays out of the figures.
  static SelectionContext context;
  ReservePool(2);  // the helper threads start beforehand, as at start-up
  for (const int threads : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.position);
      test::ResetEngine();
      test::SetPosition(c.position);
      Level = c.level;
      test::ComputerToMove();
      const auto before = test::TakeSnapshot();
      // Built before counting begins: only SelectMove itself is measured.
      const SelectionInput input = CurrentSelectionInput();
      context.threads = threads;
      Allocations = 0;
      Releases = 0;
      Counting = true;
      const SelectionResult result = SelectMove(input, context);
      // Switched off before the checks, because a failing expectation builds its message on the
      // heap.
      Counting = false;
      EXPECT_EQ(Allocations, 0);
      EXPECT_EQ(Releases, 0);
      // Shows that the measured call really searched; a move chosen without a search would make
      // the zero counts meaningless.
      EXPECT_TRUE(result.searched);
      EXPECT_TRUE(IsLegalMove(result.square, SideToMove));
      EXPECT_EQ(test::TakeSnapshot(), before);
    }
  }
}

// Backs up the zeros expected above: if the replaced functions were not the ones in use, the
// counters would stay at 0 and that test would pass without proving anything.
TEST(AllocationTest, TheCounterSeesAllocations) {
  // Storing the pointer in a volatile object makes it observable, so that the pair of calls is not
  // optimised away.
  static void* volatile probe = nullptr;
  Allocations = 0;
  Releases = 0;
  Counting = true;
  probe = ::operator new(16);
  ::operator delete(probe);
  Counting = false;
  EXPECT_GE(Allocations, 1);
  EXPECT_GE(Releases, 1);
}

}  // namespace
}  // namespace virelle
