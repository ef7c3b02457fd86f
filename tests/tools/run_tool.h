// Runs the built virelle-engine with given arguments, no shell in between,
// and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace virelle::test {

struct ToolResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

ToolResult RunTool(const std::vector<std::string>& arguments);

}  // namespace virelle::test
