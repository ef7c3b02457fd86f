// The analysis panel's labels in the main window.
#include <QCoreApplication>
#include <QLabel>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/board.h"
#include "engine/clock.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "game/analysis.h"
#include "game/state.h"
#include "ui/board_state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Checks what the five analysis labels show, when the panel lets pending events run, and how it
// lays out long figures. The tests write the search's globals directly, turn them into figures
// with SearchFigures, and pass these to the window's RefreshAnalysis or to ShowAnalysis.
// TraceEnabled is the panel's switch and Busy the flag raised while events run, so each test sets
// them before the call it checks. One test plays a real move instead, in a window that forces
// repaints from inside the search.
class AnalysisPanelTest : public WindowTest {
 protected:
  QStringList Captions() const {
    return {window->lProfondeur->text(), window->Note->text(), window->termineau->text(),
            window->temps->text(), window->Branche->text()};
  }
  static void SetLastSearch() {
    DepthLimit = 4;
    PlyScore[0] = -35;
    LeafCount = 123;
    // NoMove ends the line, while 0 within it is a pass: 43, 0, 34 reads as "C4 (** D3)", the tens
    // being the row and the units the column.
    PrincipalVariation[0].fill(NoMove);
    PrincipalVariation[0][0] = 43;
    PrincipalVariation[0][1] = 0;
    PrincipalVariation[0][2] = 34;
    // The clock counts in days, so 0.075 s is divided by the seconds of a day.
    SearchStart = ClockDays() - 0.075 / (24 * 3600);
    SearchDuration = 0.075 / (24 * 3600);
  }
};

TEST_F(AnalysisPanelTest, BlankWhileOffHeadingsThenFiguresWhileOn) {
  // A blank label holds one space, not an empty text.
  QStringList blanks(5, QStringLiteral(" "));
  EXPECT_EQ(Captions(), blanks);
  SetLastSearch();
  // A finished search is there to show, yet the labels stay blank because the panel is off.
  window->RefreshAnalysis(SearchFigures(false));
  EXPECT_EQ(Captions(), blanks);

  TraceEnabled = true;
  window->RefreshAnalysis(SearchFigures(true));
  EXPECT_EQ(Captions(), (QStringList{"Profondeur:", "Note:", "Termineaux:", "Temps: ", "Branche:"}));

  window->RefreshAnalysis(SearchFigures(false));
  QStringList captions = Captions();
  EXPECT_EQ(captions[0], QStringLiteral("Profondeur: 4"));
  EXPECT_EQ(captions[1], QStringLiteral("Note: -35"));
  EXPECT_EQ(captions[2], QStringLiteral("Termineaux: 123"));
  // 75 ms ago: 0.07s unless the call itself took more than 5 ms.
  EXPECT_TRUE(captions[3].startsWith(QStringLiteral("Temps: 0.0"))) << captions[3].toStdString();
  EXPECT_EQ(captions[4], QStringLiteral("Branche: C4 (** D3)"));
}

TEST_F(AnalysisPanelTest, PendingMessagesRunUnderBusyOnlyWhileOn) {
  int ran = 0;
  bool busyInside = false;
  auto post = [&] {
    // A zero timer fires only when events are processed, so the count tells whether ShowAnalysis
    // processed them.
    QTimer::singleShot(0, [&] {
      ++ran;
      busyInside = Busy;
    });
  };
  post();
  ShowAnalysis(SearchFigures(true));
  EXPECT_EQ(ran, 0);
  // Runs the first timer here, or the next ShowAnalysis would count two.
  QCoreApplication::processEvents();
  ASSERT_EQ(ran, 1);

  TraceEnabled = true;
  post();
  ShowAnalysis(SearchFigures(true));
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(busyInside);
  EXPECT_FALSE(Busy);

  // With Busy already raised, the call must leave it raised: it puts back the earlier value rather
  // than false.
  Busy = true;
  post();
  ShowAnalysis(SearchFigures(false));
  EXPECT_EQ(ran, 3);
  EXPECT_TRUE(Busy);
  Busy = false;
}

// Asks for a repaint of the board and the indicators each time the search
// shows a new best move, and notes whether the repaint changed them.
class RepaintingInSearch : public RecordingWindow {
 public:
  int repaints = 0;
  int changed = 0;
  void RefreshAnalysis(const AnalysisFigures& figures) override {
    // Headings alone, or a call outside a search, go straight through and are not counted as
    // repaints.
    if (figures.headingsOnly || !Busy || !TraceEnabled) return RecordingWindow::RefreshAnalysis(figures);
    std::array<std::int32_t, 100> drawn = DrawnCells;
    QImage board = vircase->Canvas().copy();
    QImage indicator = PionBlanc->Canvas().copy();
    // update() only queues a paint; processEvents below delivers it while the search is still
    // under way, and then the copies are compared.
    vircase->update();
    PionBlanc->update();
    RecordingWindow::RefreshAnalysis(figures);
    QCoreApplication::processEvents();
    ++repaints;
    changed += drawn != DrawnCells || board != vircase->Canvas() || indicator != PionBlanc->Canvas();
  }
};

TEST_F(AnalysisPanelTest, RepaintsDuringTheSearchDoNotShowItsCandidateMoves) {
  // Closes the fixture's own window first. The framework calls TearDown again after the test, so
  // it has to bear a second call.
  TearDown();
  auto repainting = std::make_unique<RepaintingInSearch>();
  repainting->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(repainting.get()));
  TraceEnabled = true;
  Level = 3;
  QTest::mousePress(repainting->vircase, Qt::LeftButton, Qt::NoModifier, SquareCentre(3, 4));
  // Both the player's move and the reply are recorded when the press returns, so the whole search
  // ran inside it.
  ASSERT_EQ(MoveCount, 2);
  // Without a repaint during the search, the zero below would prove nothing.
  EXPECT_GT(repainting->repaints, 0);
  EXPECT_EQ(repainting->changed, 0);
}

TEST_F(AnalysisPanelTest, LabelsKeepTheirPlacesAndFont) {
  struct Case {
    QLabel* label;
    QRect geometry;
  } cases[] = {
      {window->lProfondeur, {415, 236, 97, 18}}, {window->Note, {415, 255, 97, 18}},
      {window->termineau, {415, 274, 112, 18}},  {window->temps, {415, 292, 112, 18}},
      {window->Branche, {415, 311, 103, 83}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.label->geometry(), c.geometry) << c.label->objectName().toStdString();
    EXPECT_EQ(c.label->font().pixelSize(), 11);
    EXPECT_FALSE(c.label->wordWrap());
  }
}

// Whatever the figures, each is shown whole, inside the window, the labels
// one below the other in their order; figures that fit leave every label
// where it was, and so does the panel switched off.
TEST_F(AnalysisPanelTest, EveryFigureIsShownWhole) {
  TraceEnabled = true;
  const Line none = [] {
    Line line;
    line.fill(NoMove);
    return line;
  }();
  // A line as long as a line can be, passes in it.
  Line longest = none;
  // Every fifth entry is a pass, the others squares from 11 to 88: 11, 24, 37, 42, 0, 68 and so
  // on. They need not make a playable game, as only their text is measured. The last entry stays
  // NoMove to end the line.
  for (int i = 0; i + 1 < LineLength; ++i) longest[i] = i % 5 == 4 ? 0 : (1 + i % 8) * 10 + 1 + (i * 3) % 8;
  Line eight = none;
  const Square moves[] = {56, 64, 33, 34, 43, 65, 66, 46};
  std::copy(std::begin(moves), std::end(moves), eight.begin());
  struct Case {
    const char* what;
    AnalysisFigures figures;
  };
  const Case cases[] = {
      {"nine digits of leaves, eight moves", {false, 9, 1012, 143179983, 0.5 / 86400, eight}},
      {"the largest figures, the longest line", {false, 30000, -30000, 2147483647, 21474836.47 / 86400, longest}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->RefreshAnalysis(c.figures);
    const QRect client = window->centralWidget()->rect();
    const QLabel* labels[] = {window->lProfondeur, window->Note, window->termineau, window->temps, window->Branche};
    int below = 0;
    for (const QLabel* label : labels) {
      SCOPED_TRACE(label->objectName().toStdString());
      const QRect place = label->geometry();
      // Measured with the label's own wrapping and width, and ample height, so that a text too
      // long shows up as too wide or too high.
      const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
      const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, place.width(), 10000),
                                                           Qt::AlignLeft | wrap, label->text());
      EXPECT_LE(needed.width(), place.width()) << label->text().toStdString();
      EXPECT_LE(needed.height(), place.height()) << label->text().toStdString();
      EXPECT_TRUE(client.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                          << place.height();
      EXPECT_GE(place.top(), below);
      // QRect::bottom() is top + height - 1: a label at 274, 18 high, ends at 291, and the next
      // may start at 292.
      below = place.bottom() + 1;
    }
  }
  // Short figures after the longest ones: the labels must return to their usual places, with the
  // panel on and then off.
  SetLastSearch();
  for (bool on : {true, false}) {
    TraceEnabled = on;
    window->RefreshAnalysis(SearchFigures(false));
    EXPECT_EQ(window->termineau->geometry(), QRect(415, 274, 112, 18));
    EXPECT_EQ(window->temps->geometry(), QRect(415, 292, 112, 18));
    EXPECT_EQ(window->Branche->geometry(), QRect(415, 311, 103, 83));
    EXPECT_FALSE(window->termineau->wordWrap());
    EXPECT_EQ(window->centralWidget()->size(), QSize(531, 400));
  }
}

}  // namespace
}  // namespace virelle
