// What every command of virelle-engine shares: the error that a wrong command
// line raises, and strict parsing of its numbers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace virelle::tool {

// A wrong command line. main() prints its message as one line on standard
// error and exits with status 2; commands raise it before printing anything.
class CommandLineError : public std::runtime_error {
 public:
  explicit CommandLineError(const std::string& message) : std::runtime_error(message) {}
};

// The whole of text as a decimal number in min..max: an optional leading '-'
// and digits only, no blanks, no '+', no trailing characters, no overflow.
// what names the argument in the error message.
std::int64_t ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                              std::string_view what);

// Positions begin with '-' as often as not, so only a dash followed by a
// lower-case letter (the options' names) marks an option.
bool IsOptionArgument(std::string_view argument);

}  // namespace virelle::tool
