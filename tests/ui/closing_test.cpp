// Closing the main window while the game flow is still at work.
#include <QDialog>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "engine/board.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/think_ahead.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Closes itself when the search first shows a new best move.
class ClosingInSearch : public RecordingWindow {
 public:
  void RefreshAnalysis(const AnalysisFigures& figures) override {
    if (!figures.headingsOnly && Busy && !Closing) close();
    RecordingWindow::RefreshAnalysis(figures);
  }
};

using ClosingTest = WindowTest;

TEST_F(ClosingTest, ClosingDuringAWaitEndsItAndWritesTheSettingsOnce) {
  Level = 7;
  QTimer::singleShot(10, window.get(), [this] { window->close(); });
  QElapsedTimer clock;
  clock.start();
  window->Wait(20000);
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(Closing);
  EXPECT_FALSE(SearchesPending());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(ProfileText().contains(QStringLiteral("Niveau=7"))) << ProfileText().toStdString();

  // Later waits and boxes are over at once; the settings are not written again.
  Level = 5;
  window->close();
  window->Wait(20000);
  window->Twinvir::ShowMessage("La partie est terminée", "Fin de partie", MessageIcon::Warning);
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(ProfileText().contains(QStringLiteral("Niveau=7")));
}

TEST_F(ClosingTest, ASearchShowingItsAnalysisIsAbandoned) {
  TearDown();
  Closing = false;
  auto closing = std::make_unique<ClosingInSearch>();
  closing->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(closing.get()));
  TraceEnabled = true;
  Level = 9;
  QTest::mousePress(closing->vircase, Qt::LeftButton, Qt::NoModifier, SquareCentre(3, 4));
  // The human's move stands; the computer's was never played nor announced.
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(SideToMove, White);
  EXPECT_TRUE(Closing);
  EXPECT_TRUE(closing->messages.empty());
  EXPECT_FALSE(closing->isVisible());
  EXPECT_TRUE(ProfileText().contains(QStringLiteral("Niveau=9")));
}

// The computer thinking on the person's time holds nothing up: the window
// closes at once, and the ahead-searches, stopped, end as soon as they have
// a core (at the idle priority a busy machine may keep them waiting).
TEST_F(ClosingTest, ClosingWhileTheComputerThinksAheadEndsAtOnce) {
  ThinkAheadEnabled = true;
  Level = 12;
  PressSquare(3, 4);  // a level-12 reply, then the ahead-searches on the person's time
  QTest::qWait(50);
  ASSERT_TRUE(ThinkingAhead());
  QElapsedTimer clock;
  clock.start();
  window->close();
  EXPECT_LT(clock.elapsed(), 200);
  while (ThinkingAhead() && clock.elapsed() < 5000) QTest::qWait(1);
  EXPECT_FALSE(ThinkingAhead());
  EXPECT_FALSE(window->isVisible());
  ThinkAheadEnabled = false;
}

// A termination signal, say, closes the window while a dialog of ours is
// open: the dialog ends too, or the program would wait for it.
TEST_F(ClosingTest, ClosingEndsTheDialogsThatAreOpen) {
  QTimer::singleShot(50, window.get(), [this] { window->close(); });
  // Should the dialog stay open, the test fails instead of waiting for ever.
  QTimer::singleShot(5000, aboutBox.get(), [this] { aboutBox->done(QDialog::Accepted); });
  QElapsedTimer clock;
  clock.start();
  window->Apropos1Click();
  EXPECT_LT(clock.elapsed(), 4000);
  EXPECT_FALSE(aboutBox->isVisible());
  EXPECT_EQ(aboutBox->result(), QDialog::Rejected);
  EXPECT_TRUE(Closing);
}

}  // namespace
}  // namespace virelle
