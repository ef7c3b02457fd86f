/*
 * Formats field values with printf padding and reads typed text in one left-to-right pass, setting
 * the result only on success.
 */
#include "ui/integer_text.h"

#include <cstdio>

namespace virelle {

std::array<char, 12> NumberFieldText(std::int32_t value) {
  // Room for the longest value, -2147483648: eleven characters and the terminating null.
  std::array<char, 12> text{};
  std::snprintf(text.data(), text.size(), "%3d", static_cast<int>(value));
  return text;
}

namespace {

int DigitValue(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9') digit = c - '0';
  else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  // In base 10, 'a' gives 10 and is refused like a stray character.
  return digit < base ? digit : -1;
}

}  // namespace

bool ParseInteger(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return false;
  // The magnitude may reach 2^31 for the most negative value.
  const long long limit = negative ? 2147483648LL : 2147483647LL;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so long input stops before the 64-bit magnitude can overflow.
    if (magnitude > limit) return false;
  }
  // For "-$80000000" the magnitude 2147483648 is negated in 64 bits, then fits.
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace virelle
