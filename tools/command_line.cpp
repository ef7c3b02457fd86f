/*
 * Turns raw arguments into range-checked numbers and name-value options, raising CommandLineError
 * for what does not fit. A command walks its arguments by index, asks IsOptionArgument about one
 * and hands an option to TakeOption, which may step the index onto the value so that the caller's
 * own increment then passes it. The views in an Option point into the argument strings, which must
 * outlive it.
 */
#include "tools/command_line.h"

#include <charconv>

namespace virelle::tool {

std::int64_t ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                              std::string_view what) {
  const std::string quoted = std::string(what) + " '" + std::string(text) + "'";
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars accepts a leading '-' but no '+' and no blanks, which is the
  // form wanted here.
  const auto [end, error] = std::from_chars(first, last, value);
  // On overflow from_chars still moves end past the digits and leaves value at 0, so a number too
  // long for 64 bits gets through here and is caught by the error test below, even where 0 is in
  // range. "12x" stops at the x and fails here.
  if (text.empty() || error == std::errc::invalid_argument || end != last) {
    throw CommandLineError(quoted + " is not a whole number");
  }
  if (error == std::errc::result_out_of_range || value < min || value > max) {
    throw CommandLineError(quoted + " is out of range " + std::to_string(min) + ".." +
                           std::to_string(max));
  }
  return value;
}

int ParseThreads(std::string_view text, std::string_view command) {
  return static_cast<int>(ParseWholeNumber(text, 1, MaxThreads, std::string(command) + ": threads"));
}

bool IsOptionArgument(std::string_view argument) {
  std::size_t dashes = 0;
  while (dashes < 2 && dashes < argument.size() && argument[dashes] == '-') ++dashes;
  // A lone "-" has nothing after its dash and "---" has a third dash there, so neither is an
  // option.
  return dashes > 0 && dashes < argument.size() && argument[dashes] >= 'a' &&
         argument[dashes] <= 'z';
}

Option TakeOption(std::span<char* const> arguments, std::size_t& at, std::string_view command,
                  std::initializer_list<std::string_view> known) {
  Option option{arguments[at], {}};
  const std::size_t equals = option.name.find('=');
  // The cut is at the first '=': "--save=a=b" gives the value "a=b", and "--save=" gives an empty
  // value without taking the next argument.
  if (equals != std::string_view::npos) {
    option.value = option.name.substr(equals + 1);
    option.name = option.name.substr(0, equals);
  }
  bool isKnown = false;
  for (std::string_view name : known) isKnown = isKnown || name == option.name;
  if (!isKnown) {
    throw CommandLineError(std::string(command) + ": unknown option '" + std::string(option.name) + "'");
  }
  if (equals == std::string_view::npos) {
    if (at + 1 == arguments.size()) {
      throw CommandLineError(std::string(command) + ": " + std::string(option.name) + " needs a value");
    }
    // The next argument is taken as it stands, even when it begins with a dash.
    option.value = arguments[++at];
  }
  return option;
}

}  // namespace virelle::tool
