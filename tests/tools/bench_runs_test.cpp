// The bench's bookkeeping with scripted searches: the forms take turns, each
// keeps its fastest run, and any disagreement is marked.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "tools/bench.h"

namespace virelle::tool {
namespace {

// What the scripted searches return, run by run, and the order they ran in.
std::vector<BenchRun> ReferenceRuns, FastRuns;
std::string Calls;

BenchRun NextOf(std::vector<BenchRun>& runs, char call, const BenchCase& benchCase) {
  Calls += call;
  Calls += benchCase.name;
  const BenchRun run = runs.front();
  runs.erase(runs.begin());
  return run;
}
BenchRun ScriptedReference(const BenchCase& benchCase) { return NextOf(ReferenceRuns, 'r', benchCase); }
BenchRun ScriptedFast(const BenchCase& benchCase) { return NextOf(FastRuns, 'f', benchCase); }

constexpr std::array<BenchImplementation, 2> Scripted = {{{"reference", ScriptedReference}, {"fast", ScriptedFast}}};
constexpr std::array<BenchCase, 1> OneCase = {{{"a", "", 5}}};
constexpr std::array<BenchCase, 2> TwoCases = {{{"a", "", 5}, {"b", "", 6}}};

struct BenchOutput {
  bool agree;
  std::string text;
};

BenchOutput RunScripted(int runs, std::span<const BenchCase> suite = OneCase) {
  Calls.clear();
  std::FILE* out = std::tmpfile();
  const bool agree = RunBench(suite, Scripted, runs, out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  return {agree, text};
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

BenchRun Timed(double seconds, std::int64_t leaves = 1000) { return {11, 7, 5, leaves, seconds}; }

TEST(BenchRunsTest, TheFormsTakeTurnsAndEachKeepsItsFastestRun) {
  ReferenceRuns = {Timed(3.0), Timed(1.0), Timed(2.0)};
  FastRuns = {Timed(0.5), Timed(0.4), Timed(0.25)};
  const BenchOutput output = RunScripted(3);
  EXPECT_TRUE(output.agree);
  EXPECT_EQ(Calls, "rafarafarafa");
  // 1.0 s against 0.25 s, on the case's line and in the totals.
  EXPECT_NE(output.text.find("    1.000"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find("    0.250"), std::string::npos) << output.text;
  EXPECT_EQ(Occurrences(output.text, "4.0x"), 2) << output.text;
  EXPECT_EQ(output.text.find("DIFFERS"), std::string::npos) << output.text;
}

// A slow spell of the machine falls on one round of a case, not on all of
// them: each round goes over the whole suite.
TEST(BenchRunsTest, EachRoundGoesOverTheWholeSuite) {
  ReferenceRuns = {Timed(1.0), Timed(2.0), Timed(1.0), Timed(2.0)};
  FastRuns = {Timed(0.5), Timed(0.1), Timed(0.5), Timed(0.1)};
  const BenchOutput output = RunScripted(2, TwoCases);
  EXPECT_TRUE(output.agree);
  EXPECT_EQ(Calls, "rafarbfbrafarbfb");
  // a: 1.0 s against 0.5 s; b: 2.0 s against 0.1 s; in all 3.0 s against 0.6 s.
  EXPECT_EQ(Occurrences(output.text, "2.0x"), 1) << output.text;
  EXPECT_EQ(Occurrences(output.text, "20.0x"), 1) << output.text;
  EXPECT_EQ(Occurrences(output.text, "5.0x"), 1) << output.text;
}

// A search on several threads is compared with the fast one by the wall
// clock, and shows the share of its leaves that it threw away.
TEST(BenchRunsTest, ThreadsAreComparedByTheWallClockWithTheirLeavesThrownAway) {
  static std::vector<BenchRun> threadRuns;
  constexpr auto scriptedThreads = [](const BenchCase& benchCase) { return NextOf(threadRuns, 't', benchCase); };
  const std::array<BenchImplementation, 3> implementations = {{
      {"reference", ScriptedReference},
      {"fast", ScriptedFast},
      {"2 threads", scriptedThreads, 1, true},
  }};
  BenchRun fast = Timed(0.5), parallel = Timed(0.9);
  fast.wallSeconds = 0.5;
  parallel.wallSeconds = 0.25;  // twice as fast on the wall, more processor time
  parallel.counted = 1500;
  parallel.thrownAway = 500;
  ReferenceRuns = {Timed(2.0)};
  FastRuns = {fast};
  threadRuns = {parallel};
  std::FILE* out = std::tmpfile();
  EXPECT_TRUE(RunBench(OneCase, implementations, 1, out));
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
  std::fclose(out);
  EXPECT_EQ(Occurrences(text, "2.00x"), 2) << text;  // the case and the total
  EXPECT_EQ(Occurrences(text, "25.0%"), 2) << text;
  EXPECT_EQ(text.find("DIFFERS"), std::string::npos) << text;
}

TEST(BenchRunsTest, ADisagreementIsMarkedWhereverItShows) {
  const struct {
    const char* what;
    std::vector<BenchRun> reference, fast;
  } cases[] = {
      {"fast against reference", {Timed(1.0)}, {Timed(0.1, 999)}},
      {"a slower run of the fast form", {Timed(1.0), Timed(1.0)}, {Timed(0.1), Timed(0.2, 999)}},
      {"a faster run of the fast form", {Timed(1.0), Timed(1.0)}, {Timed(0.2), Timed(0.1, 999)}},
      {"two runs of the reference", {Timed(1.0), Timed(2.0, 999)}, {Timed(0.1), Timed(0.1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReferenceRuns = c.reference;
    FastRuns = c.fast;
    const BenchOutput output = RunScripted(static_cast<int>(c.reference.size()));
    EXPECT_FALSE(output.agree);
    EXPECT_NE(output.text.find("DIFFERS"), std::string::npos) << output.text;
  }
}

}  // namespace
}  // namespace virelle::tool
