#include "engine/random.h"

#include <chrono>

namespace virelle {

namespace {
// xorshift64*: small, fast and good enough for picking an opening move.
std::uint64_t State = 0x9E3779B97F4A7C15ull;

std::uint64_t Next() {
  State ^= State >> 12;
  State ^= State << 25;
  State ^= State >> 27;
  return State * 0x2545F4914F6CDD1Dull;
}
}  // namespace

void SeedRandom(std::uint64_t seed) {
  State = seed ? seed : 0x9E3779B97F4A7C15ull;  // zero is the one state it never leaves
}

void SeedRandomFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  SeedRandom(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

std::int32_t RandomBelow(std::int32_t n) {
  // Rejection sampling keeps the draw uniform.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t x;
  do x = Next(); while (x >= limit);
  return static_cast<std::int32_t>(x % range);
}

}  // namespace virelle
