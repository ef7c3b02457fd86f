// The user's profile: one initialisation file (virelle.ini in the user's
// configuration folder) read and written key by key. A missing key reads as
// its default; writing one key keeps every other section and key, the file's
// line ends and byte-order mark, its permissions and the link that leads to
// it. A file that exists but cannot be read whole, or is no regular file,
// reads as defaults and is never rewritten. Writers hold a lock on
// virelle.ini.lock beside it around their read, change and write.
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
// The key's value as it stands, blanks around it aside; false when missing.
bool GetProfileText(std::string_view section, std::string_view key, std::string& value);
// Stores text as the key's value, creating the file, section and key as
// needed. False when the file was left as it was: it could not be read whole
// or written, or another run kept it locked too long.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view text);

// The same on the text of a profile file, for the two above and their tests.
bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string& value);
std::int32_t ProfileIntOf(std::string_view text);
std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view text);

}  // namespace virelle
