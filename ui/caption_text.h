// A short caption held in a fixed buffer, so that refreshing the panels
// during a search allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace virelle {

class CaptionText {
 public:
  static constexpr std::size_t Capacity = 127;

  CaptionText() { text_[0] = '\0'; }
  explicit CaptionText(std::string_view s) { text_[0] = '\0'; Append(s); }

  // Text beyond the capacity is dropped: a label cuts it anyway.
  CaptionText& Append(std::string_view s);
  CaptionText& AppendNumber(long long n);
  const char* c_str() const { return text_.data(); }
  std::string_view view() const { return {text_.data(), length_}; }

 private:
  std::array<char, Capacity + 1> text_;
  std::size_t length_ = 0;
};

}  // namespace virelle
