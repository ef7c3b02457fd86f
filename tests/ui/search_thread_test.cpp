// The window while the computer thinks on its own thread: it keeps handling
// its messages, and closing it ends the turn at once.
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <string_view>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/engine_position.h"
#include "engine/position.h"
#include "engine/selection.h"
#include "engine/sides.h"
#include "game/flow.h"
#include "game/search_runner.h"
#include "game/search_wake.h"
#include "game/flow.h"
#include "game/search_runner.h"
#include "game/search_wake.h"
#include "game/state.h"
#include "game/think_ahead.h"
#include "search_hold.h"
#include "ui/forms.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// 64 cells A1..H8 (X black, O white, - empty) become the game's position.
void PlacePosition(std::string_view cells, std::int32_t side) {
  for (int i = 0; i < 64; ++i) {
    const char c = cells[static_cast<std::size_t>(i)];
    Board[(i / 8 + 1) * 10 + i % 8 + 1] = c == 'X' ? Black : c == 'O' ? White : Empty;
  }
  StartFromBoard(side);
}

using SearchThreadTest = WindowTest;

TEST_F(SearchThreadTest, TheWindowAnswersWhileTheComputerThinks) {
  SearchHold hold;
  Level = 6;
  PaintCounter counter;
  window->vircase->installEventFilter(&counter);
  QImage boardBefore;
  int ticks = 0, paintsBefore = 0, lateTicks = 0;
  qint64 longestGap = 0, last = 0;
  bool hourglass = false, menuOpen = false, searching = false;
  QElapsedTimer clock;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  ticker.setInterval(10);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    // From the end of the last tick's own work: opening the menu the first
    // time takes a while, which is not the window's waiting.
    const qint64 now = clock.elapsed();
    longestGap = std::max(longestGap, now - last);
    lateTicks += now - last > 50;
    ++ticks;
    if (ticks == 5) {
      searching = Busy && SearchesPending();
      const QCursor* cursor = QGuiApplication::overrideCursor();
      hourglass = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
      boardBefore = window->vircase->grab().toImage();
      paintsBefore = counter.paints;
      window->vircase->update();
      window->Fichier1->popup(window->mapToGlobal(QPoint(30, 30)));
    } else if (ticks == 10) {
      menuOpen = window->Fichier1->isVisible();
      window->Fichier1->hide();
    } else if (ticks == 30) {
      ticker.stop();
      SearchHold::Release();
    }
    last = clock.elapsed();
  });
  clock.start();
  ticker.start();
  PressSquare(3, 4);

  EXPECT_TRUE(searching);
  EXPECT_EQ(ticks, 30);
  // Every tick on time, but for the odd few that a busy machine's scheduler
  // (or a checking build) may delay; a window thread held by the search
  // would miss them all.
  EXPECT_LE(lateTicks, 3);
  EXPECT_LT(longestGap, 250);
  EXPECT_TRUE(hourglass);
  EXPECT_GT(counter.paints, paintsBefore + 1);  // the grab's paint and the one asked for
  EXPECT_TRUE(menuOpen);
  EXPECT_FALSE(boardBefore.isNull());
  EXPECT_EQ(MoveCount, 2);  // then the computer played
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SearchThreadTest, ClosingInTheMiddleOfALongSearchEndsTheTurnAtOnce) {
  struct Case {
    const char* what;
    void (*close)(RecordingWindow&);
  } cases[] = {
      {"Quitter", [](RecordingWindow& w) { w.Quitter2->trigger(); }},
      {"close box", [](RecordingWindow& w) { w.close(); }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // A level-12 middle game: the search runs for the better part of a second
    // at full speed, and much longer in the checking builds.
    PlacePosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", Black);
    Level = 12;
    const std::int32_t moves = MoveCount;
    QElapsedTimer clock;
    qint64 closedAt = -1;
    bool searching = false;
    std::size_t drawnAtClose = 0;
    QTimer::singleShot(100, Qt::PreciseTimer, window.get(), [&] {
      searching = Busy && SearchesPending();
      drawnAtClose = window->drawings.size();
      closedAt = clock.elapsed();
      c.close(*window);
    });
    clock.start();
    ChooseColour(White);  // the computer, now Black, is to move
    const qint64 returnedAt = clock.elapsed();

    ASSERT_TRUE(searching) << c.what;
    EXPECT_LT(returnedAt - closedAt, 200) << c.what;
    EXPECT_FALSE(SearchesPending()) << c.what;
    EXPECT_EQ(MoveCount, moves) << c.what;
    EXPECT_EQ(SideToMove, Black) << c.what;
    EXPECT_EQ(window->drawings.size(), drawnAtClose) << c.what;
    EXPECT_TRUE(window->messages.empty()) << c.what;
    EXPECT_FALSE(window->isVisible()) << c.what;
    EXPECT_TRUE(ProfileText().contains(QStringLiteral("Niveau=12"))) << c.what;

    // Written once: a later close writes nothing.
    Level = 5;
    window->close();
    EXPECT_TRUE(ProfileText().contains(QStringLiteral("Niveau=12"))) << c.what;
  }
}

// A window destroyed without closing, as the tests destroy theirs, first
// stops the searches: the ahead-searches end as soon as they have a core,
// and their end touches nothing of the window that is gone.
TEST_F(SearchThreadTest, AWindowDestroyedDuringASearchStopsAndAwaitsItFirst) {
  ThinkAheadEnabled = true;
  PlacePosition("---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X", White);
  Level = 12;
  ComputerColour = Black;
  HumanColour = White;
  UpdateThinkingAhead();
  QTest::qWait(100);
  ASSERT_TRUE(ThinkingAhead());
  QElapsedTimer clock;
  clock.start();
  winvir = nullptr;
  window.reset();
  EXPECT_LT(clock.elapsed(), 200);
  EXPECT_FALSE(SearchesPending());
  while (ThinkingAhead() && clock.elapsed() < 5000) QTest::qWait(1);
  EXPECT_FALSE(ThinkingAhead());
  ThinkAheadEnabled = false;
}


// The search a turn took over from thinking ahead is the turn's: "Mode
// Edition" chosen twice in the window while it runs neither stops it nor
// leaves the turn waiting for ever, whether the system gives the search the
// normal priority back or not. A wait that would never end is woken after
// five seconds, and the test fails.
TEST_F(SearchThreadTest, EditModeTwiceWhileATakenOverSearchRunsLeavesTheGameGoing) {
  struct Case {
    const char* name;
    bool (*raise)(int threadId);
  };
  const Case cases[] = {
      {"the normal priority given back", [](int) { return true; }},
      {"the normal priority refused", [](int) { return false; }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SCOPED_TRACE(c.name);
    ThinkAheadEnabled = true;
    RaisePriorityAnswer = c.raise;
    PlacePosition("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O--", White);
    HumanColour = White;
    ComputerColour = Black;
    GameMode = AgainstComputer;
    Level = 7;
    PrincipalVariation[0].fill(NoMove);
    const PositionValue position = PositionOnEngine();
    Square reply = NoMove;
    for (Square s : StandardSquareOrder)
      if (reply == NoMove && position.IsLegal(s)) reply = s;
    const PositionValue after = position.After(reply);
    HalfwayHold hold(after.mover | after.opponent, CountBits(after.Moves()) + 1);
    UpdateThinkingAhead();
    QElapsedTimer clock;
    clock.start();
    while (!HalfwayHold::Reached() && clock.elapsed() < 10000) QTest::qWait(1);
    ASSERT_TRUE(HalfwayHold::Reached());

    // Once the turn searches: on a busy machine a search left at the idle
    // priority may be given up for the turn's own, which is the turn's too.
    bool takenOver = false, expired = false, acted = false;
    QTimer act;
    act.setTimerType(Qt::PreciseTimer);
    act.setInterval(1);
    QObject::connect(&act, &QTimer::timeout, [&] {
      if (acted || !Busy || !SearchesPending()) return;
      acted = true;
      const AheadAnswer answer = LastAheadAnswer();
      takenOver = answer == AheadAnswer::Running || (!c.raise(0) && answer == AheadAnswer::GivenUp);
      window->Modeedition1->trigger();
      window->Modeedition1->trigger();
      HalfwayHold::Release();
    });
    act.start();
    QTimer watchdog;
    watchdog.setInterval(5000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      expired = true;
      WakeSearchWaiter();
    });
    watchdog.start();
    PressSquare(reply / 10, reply % 10);
    watchdog.stop();
    act.stop();

    EXPECT_TRUE(takenOver);
    EXPECT_FALSE(expired) << "the turn waited for a search nobody ran";
    EXPECT_FALSE(EditMode);
    EXPECT_EQ(MoveCount, 2);  // the reply, then the computer's move
    EXPECT_EQ(SideToMove, White);
    EXPECT_FALSE(Busy);
    RaisePriorityAnswer = nullptr;
    StopThinkingAhead();
    ThinkAheadEnabled = false;
  }
}

}  // namespace
}  // namespace virelle
