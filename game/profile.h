// The user's profile: one initialisation file (virelle.ini in the user's
// configuration folder) read and written key by key. A missing key reads as
// its default; writing one key keeps every other section and key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace virelle {

// $XDG_CONFIG_HOME/virelle.ini, else ~/.config/virelle.ini.
std::string ProfilePath();

// The key's value read as an integer from its leading decimal digits (blanks
// skipped, an optional sign; no digits reads 0), or fallback when missing.
std::int32_t GetProfileInt(std::string_view section, std::string_view key, std::int32_t fallback);
// Stores text as the key's value, creating the file, section and key as
// needed. False when the file could not be written (nothing is lost then).
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view text);

// The same on the text of a profile file, for the two above and their tests.
bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string& value);
std::int32_t ProfileIntOf(std::string_view text);
std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view text);

}  // namespace virelle
