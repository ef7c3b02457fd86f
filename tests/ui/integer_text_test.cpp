// The number fields of the advanced options dialog.
#include <gtest/gtest.h>

#include "ui/integer_text.h"

namespace virelle {
namespace {

// Checks both directions between a number and its field text: NumberFieldText pads on the left
// with blanks, and ParseInteger reads such text back, with signs and $ hexadecimal too, but must
// refuse anything else.
TEST(NumberFieldText, RightAlignedInThreeCharacters) {
  EXPECT_STREQ(NumberFieldText(4).data(), "  4");
  EXPECT_STREQ(NumberFieldText(12).data(), " 12");
  EXPECT_STREQ(NumberFieldText(0).data(), "  0");
  EXPECT_STREQ(NumberFieldText(99).data(), " 99");
}

TEST(ParseInteger, ReadsWhatTheDialogAccepts) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"  4", 4},      {"0", 0},        {"13", 13},   {"99", 99},   {"100", 100},
      {"-1", -1},      {" 7", 7},       {"+7", 7},    {"$0C", 12},  {"$ff", 255},
      {"-$10", -16},   {"007", 7},      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // A value no case expects, so that a true answer with nothing stored would fail.
    std::int32_t value = -999;
    EXPECT_TRUE(ParseInteger(c.text, value)) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseInteger, RefusesWhatIsNotAnInteger) {
  // A blank may lead but not follow, and 2147483648 is one past the largest 32-bit value.
  for (const char* text : {"", " ", "7 ", "7x", "x7", "1.5", "+", "-", "$", "$G", "0x10", "--1",
                           "2147483648", "-2147483649", "$100000000", "\t7", "１"}) {
    // Must still be 42 after a refusal.
    std::int32_t value = 42;
    EXPECT_FALSE(ParseInteger(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace virelle
