// The system clock as a number of days, the time of day as its fraction.
#pragma once

namespace virelle {

double ClockDays();

}  // namespace virelle
