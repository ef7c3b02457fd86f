// The pseudo-random generator of the opening move, seeded once.
#pragma once

#include <cstdint>

namespace virelle {

void SeedRandom(std::uint64_t seed);
void SeedRandomFromClock();
std::int32_t RandomBelow(std::int32_t n);  // uniform in 0..n-1

}  // namespace virelle
