// Files of several games cut into their games: records one after another,
// one game a line, and a move list run over lines, which stays one game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_texts.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

class GameTexts : public GameTest {};

TEST_F(GameTexts, CutAFileIntoItsGamesWithTheLineEachBeginsOn) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> games;  // "line: text"
  } cases[] = {
      {"one record", "(;GM[Othello]B[F5];)\n", {"1: (;GM[Othello]B[F5];)"}},
      {"GGS records with their counts, a bracket in a value",
       "1 (;GM[Othello]PB[a)b]B[F5];)\n2 (;GM[Othello]B[D3];)(;GM[Othello]B[C4];)\n",
       {"1: 1 (;GM[Othello]PB[a)b]B[F5];)", "2: 2 (;GM[Othello]B[D3];)", "2: (;GM[Othello]B[C4];)"}},
      {"records after comment lines", "% from a server\n%\n1 (;GM[Othello]B[F5];)", {"3: 1 (;GM[Othello]B[F5];)"}},
      {"SGF records with variations", "(;GM[2];B[fe](;W[ff])(;W[fd]))\n\n(;GM[2];B[cd])",
       {"1: (;GM[2];B[fe](;W[ff])(;W[fd]))", "3: (;GM[2];B[cd])"}},
      {"not a record between records", "(;GM[Othello];)\nnonsense here\n(;GM[Othello];)",
       {"1: (;GM[Othello];)", "2: nonsense here", "3: (;GM[Othello];)"}},
      {"an unclosed record runs to the end", "(;GM[Othello];)(;GM[Othello]B[F5]", {"1: (;GM[Othello];)", "1: (;GM[Othello]B[F5]"}},
      {"one game a line, comments and blank lines left out", "% games\nF5D6C3\n\nE6F4\r\n  % more\nD3C5\n",
       {"2: F5D6C3", "4: E6F4\r", "6: D3C5"}},
      {"a move list run over lines", "1. f5 d6 2. c3 D3\n3.c4", {"1: 1. f5 d6 2. c3 D3\n3.c4\n"}},
      {"one line after comments", "% one problem\nF5D6\n", {"2: F5D6"}},
      {"empty", "", {"1: "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> games;
    // Putting line and text in one string lets a single comparison check the number of games,
    // their order, their lines and their texts.
    for (const GameTextEntry& entry : GameTextsOf(c.text)) games.push_back(std::to_string(entry.line) + ": " + entry.text);
    EXPECT_EQ(games, c.games);
  }
}

}  // namespace
}  // namespace virelle::testing
