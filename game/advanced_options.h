// The advanced options: the level up to 12, the evaluation's coefficients
// and the analysis panel.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace virelle {

// What the dialog read, in its fields' order; a field left out (its text was
// no number, or one before it was not) changes nothing.
struct AdvancedOptions {
  std::optional<std::int32_t> level;
  // Structure, mobility 1, mobility 2, frontier, discs.
  std::array<std::optional<std::int32_t>, 5> coefficients;
  std::optional<bool> trace;
};

// Takes each value that is given and in range (levels 1 to 12, coefficients
// 0 to 99); the level menu and the panel show the change.
void ApplyAdvancedOptions(const AdvancedOptions& options);

}  // namespace virelle
