// The number fields of the advanced options dialog: how a value is shown
// and how a typed text is read back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace virelle {

// Decimal, right-aligned in three characters: "  4", " 12".
std::array<char, 12> NumberFieldText(std::int32_t value);

// Leading blanks, an optional sign, then decimal digits or "$" and hex
// digits, and nothing after them; the value must fit in 32 signed bits.
// False when the text is not an integer.
bool ParseInteger(std::string_view text, std::int32_t& value);

}  // namespace virelle
