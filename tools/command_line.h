// What every command of virelle-engine shares: the error that a wrong command
// line raises, and strict parsing of its numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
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

// One option of a command line, "--name=value" or "--name value". `at` is the
// option's index in arguments and moves past a value taken from the next
// argument. An option not among `known`, or one without its value, is an
// error; `command` names the command in the message.
struct Option {
  std::string_view name;
  std::string_view value;
};
Option TakeOption(std::span<char* const> arguments, std::size_t& at, std::string_view command,
                  std::initializer_list<std::string_view> known);

// The value of --threads: how many threads the search uses, 1..MaxThreads.
constexpr int MaxThreads = 64;
int ParseThreads(std::string_view text, std::string_view command);

}  // namespace virelle::tool
