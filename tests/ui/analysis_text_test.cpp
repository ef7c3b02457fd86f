// The captions of the analysis panel, from the search's figures.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/search.h"
#include "game/state.h"
#include "ui/analysis_text.h"

namespace virelle {
namespace {

// Checks the wording of the analysis captions without a window. SetUp plants a search in the
// engine's globals, SearchFigures collects it and ComposeAnalysis turns it into one caption per
// label; TimeCaption and LineCaption are also called directly. Compose replaces the elapsed time
// with a given one, so no result depends on the clock. Times are in days: this constant, 8640000,
// converts them to hundredths of a second.
constexpr double HundredthsPerDay = 24.0 * 3600.0 * 100.0;

// Half a hundredth more than t, so that the truncation lands on t whatever
// the rounding of the day fraction.
double DaysFor(int hundredths) { return (hundredths + 0.5) / HundredthsPerDay; }

// Pads the squares with NoMove, so an empty list gives a line without a move. The length is not
// checked: the list must fit in a Line.
Line LineOf(std::initializer_list<Square> squares) {
  Line line;
  line.fill(NoMove);
  int column = 0;
  for (Square square : squares) line[column++] = square;
  return line;
}

class AnalysisTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TraceEnabled = true;
    DepthLimit = 4;
    PlyScore[0] = -35;
    LeafCount = 123;
    PrincipalVariation[0] = LineOf({43, 0, 34});
  }
  // The switch is global and would stay on for whatever test runs next.
  void TearDown() override { TraceEnabled = false; }
};

// Truncated, not rounded: DaysFor(7) stands for 7.5 hundredths and gives 0.07, and 0.999 of a
// hundredth still gives 0.00.
TEST_F(AnalysisTextTest, TimeShowsHundredthsTruncated) {
  struct Case {
    double days;
    const char* caption;
  } cases[] = {
      {DaysFor(1234), "Temps: 12.34s"}, {DaysFor(100), "Temps: 1.00s"}, {DaysFor(7), "Temps: 0.07s"},
      {DaysFor(0), "Temps: 0.00s"},     {DaysFor(10), "Temps: 0.10s"},  {0.999 / HundredthsPerDay, "Temps: 0.00s"},
      // A clock set back between the start of the search and now.
      {-1.0 / 24, "Temps: 0.00s"},
  };
  for (const Case& c : cases) EXPECT_STREQ(TimeCaption(c.days).c_str(), c.caption) << c.days;
}

// A square is row times ten plus column, so 56 is row 5, column 6: F5. The first square stands
// alone and the rest go in the brackets, which stay, empty, when no answer is known.
TEST_F(AnalysisTextTest, LineNamesTheMoveThenTheExpectedAnswers) {
  struct Case {
    Line line;
    const char* caption;
  } cases[] = {
      {LineOf({56, 64, 33, 34}), "Branche: F5 (D6 C3 D3)"},
      {LineOf({56}), "Branche: F5 ()"},
      {LineOf({43, 0, 34}), "Branche: C4 (** D3)"},
  };
  for (const Case& c : cases) EXPECT_STREQ(LineCaption(c.line).c_str(), c.caption);
}

TEST_F(AnalysisTextTest, LineThatFillsTheRowStopsAtItsEnd) {
  Line line;
  // No NoMove anywhere, so only the length of the row can end the loop over it.
  line.fill(11);
  std::string caption = LineCaption(line).c_str();
  // rfind with position 0 can match only at the start, which makes this a test of the prefix.
  EXPECT_EQ(caption.rfind("Branche: A1 (A1 A1", 0), 0u);
  EXPECT_EQ(caption.back(), ')');
}

// The captions of the search's figures as they stand, `days` after its start.
AnalysisCaptions Compose(bool headingsOnly, double days) {
  AnalysisFigures figures = SearchFigures(headingsOnly);
  figures.elapsedDays = days;
  return ComposeAnalysis(figures);
}

TEST_F(AnalysisTextTest, FiguresOfTheLastSearch) {
  AnalysisCaptions text = Compose(false, DaysFor(7));
  EXPECT_STREQ(text[HorizonLabel].c_str(), "Profondeur: 4");
  EXPECT_STREQ(text[ScoreLabel].c_str(), "Note: -35");
  EXPECT_STREQ(text[LeavesLabel].c_str(), "Termineaux: 123");
  EXPECT_STREQ(text[TimeLabel].c_str(), "Temps: 0.07s");
  EXPECT_STREQ(text[LineLabel].c_str(), "Branche: C4 (** D3)");

  // The exhaustive depth has no wording of its own: its number is printed like any other.
  DepthLimit = ExhaustiveDepth;
  EXPECT_STREQ(Compose(false, 0)[HorizonLabel].c_str(), "Profondeur: 30000");
}

TEST_F(AnalysisTextTest, HeadingsWithoutFiguresOrWithoutASearch) {
  for (bool headingsOnly : {true, false}) {
    // The first pass keeps the planted line, so the flag alone must suppress the figures; the
    // second clears the line, so the missing move must do it.
    if (!headingsOnly) PrincipalVariation[0] = LineOf({});
    AnalysisCaptions text = Compose(headingsOnly, DaysFor(7));
    EXPECT_STREQ(text[HorizonLabel].c_str(), "Profondeur:");
    EXPECT_STREQ(text[ScoreLabel].c_str(), "Note:");
    EXPECT_STREQ(text[LeavesLabel].c_str(), "Termineaux:");
    EXPECT_STREQ(text[TimeLabel].c_str(), "Temps: ");
    EXPECT_STREQ(text[LineLabel].c_str(), "Branche:");
  }
}

TEST_F(AnalysisTextTest, PanelOffShowsBlanks) {
  TraceEnabled = false;
  for (bool headingsOnly : {true, false}) {
    AnalysisCaptions text = Compose(headingsOnly, DaysFor(7));
    // Each caption is a single space, not an empty string.
    for (const CaptionText& caption : text) EXPECT_STREQ(caption.c_str(), " ");
  }
}

}  // namespace
}  // namespace virelle
