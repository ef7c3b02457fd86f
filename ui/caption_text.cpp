/*
 * Both appends go through one bounded copy, so a number is cut like text.
 */
#include "ui/caption_text.h"

#include <cstdio>

namespace virelle {

CaptionText& CaptionText::Append(std::string_view s) {
  for (char c : s) {
    if (length_ == Capacity) break;
    text_[length_++] = c;
  }
  // At length 127 this still fits: the array holds 128.
  text_[length_] = '\0';
  return *this;
}

CaptionText& CaptionText::AppendNumber(long long n) {
  char digits[24];
  int count = std::snprintf(digits, sizeof digits, "%lld", n);
  return Append(std::string_view(digits, static_cast<std::size_t>(count)));
}

}  // namespace virelle
