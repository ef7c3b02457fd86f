/*
 * Converts the system clock's time since its epoch to fractional days.
 */
#include "engine/clock.h"

#include <chrono>

namespace virelle {

double ClockDays() {
  using namespace std::chrono;
  const auto since = system_clock::now().time_since_epoch();
  return duration<double, std::ratio<86400>>(since).count();
}

}  // namespace virelle
