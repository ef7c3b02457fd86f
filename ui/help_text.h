// The help window's text, in French: the rules, the pointer and the keys,
// the levels, the advanced options and the aids. Free of the windowing
// library; the text is simple HTML (headings, paragraphs, lists, a table).
#pragma once

#include <cstdint>
#include <string>

namespace virelle {

// From how many empty squares on the level searches to the end of the game,
// and so plays perfectly: it does so at every count up to that one.
std::int32_t PerfectFromEmpties(std::int32_t level);

std::string HelpText();

}  // namespace virelle
