// The examples of README.md and of the tool's manual page print what the
// documents show.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

struct Example {
  std::vector<std::string> arguments;  // after the program's name
  // The whole expected standard output: one line with its newline.
  std::string output;
};

// Words as the shell splits them: blanks separate, double quotes group.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // inWord tells an empty quoted word from no word at all: a "" b gives three words, the second
  // empty, while a run of blanks adds none.
  bool quoted = false, inWord = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to end it.
  if (inWord) words.push_back(word);
  return words;
}

// Turns the \- of roff into a plain dash. Only the backslash is erased and the search goes on from
// the same place, so \-\-level becomes --level.
std::string WithoutRoffDashes(std::string line) {
  for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) {
    line.erase(at, 1);
  }
  return line;
}

// A line that runs the tool (after `prompt`), then the line it prints.
std::vector<Example> ExamplesIn(const std::string& file, const std::string& prompt, bool roff) {
  std::ifstream in(std::string(VIRELLE_SOURCE_DIR) + "/" + file);
  // Not an ASSERT, which cannot be used in a function that returns a value. An unreadable file
  // yields no examples.
  EXPECT_TRUE(in) << file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(roff ? WithoutRoffDashes(line) : line);
  std::vector<Example> examples;
  // Written as i + 1 < size so that lines[i + 1] exists and an empty file does not wrap below
  // zero.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(prompt + "virelle-engine search ", 0) != 0) continue;
    std::vector<std::string> words = ShellWords(lines[i].substr(prompt.size()));
    words.erase(words.begin());
    std::string output = lines[i + 1];
    // Drops the indentation; getline took the newline off, so it is put back below.
    output.erase(0, output.find_first_not_of(' '));
    examples.push_back({words, output + "\n"});
  }
  return examples;
}

TEST(DocumentedExamplesTest, PrintWhatTheDocumentsShow) {
  const struct {
    const char* file;
    const char* prompt;
    bool roff;
  } documents[] = {{"README.md", "    $ ", false}, {"packaging/virelle-engine.6", "", true}};
  for (const auto& document : documents) {
    const std::vector<Example> examples = ExamplesIn(document.file, document.prompt, document.roff);
    // Without a minimum, a document whose examples no longer match the prompt would pass with
    // nothing checked.
    EXPECT_GE(examples.size(), 2u) << document.file;
    for (const Example& example : examples) {
      const ToolResult result = RunTool(example.arguments);
      EXPECT_EQ(result.status, 0) << document.file << ": " << result.err;
      EXPECT_EQ(result.out, example.output) << document.file;
    }
  }
}

}  // namespace
}  // namespace virelle::test
