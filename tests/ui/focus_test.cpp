// The board takes the keys back whenever the main window is back: after a
// menu left with Escape, once the window is active again.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class FocusTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Choose(window->DeuxJoueurs);
  }

  // Whether Enter, typed where the window sends its keys now, plays D3.
  bool EnterPlays() {
    QTest::qWait(1);
    QWidget* focus = window->focusWidget();
    if (focus == nullptr) return false;
    QTest::keyClick(focus, Qt::Key_Return);
    return MoveCount == 1;
  }
};

TEST_F(FocusTest, AMenuLeftWithEscapeGivesTheKeysBackToTheBoard) {
  struct Case {
    const char* what;
    std::vector<Qt::Key> inMenus;  // keys typed in the open menus before Escape
  } cases[] = {
      {"the menu opened by its letter", {}},
      {"after going on to the next menus", {Qt::Key_Right, Qt::Key_Right}},
      {"after moving down the items", {Qt::Key_Down, Qt::Key_Down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    QTest::keyClick(window.get(), Qt::Key_J, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+J opens the menu";
    for (Qt::Key key : c.inMenus) QTest::keyClick(QApplication::activePopupWidget(), key);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The offscreen platform may leave no window active once a menu closes:
    // the window's own focus is where its keys will go.
    EXPECT_TRUE(EnterPlays());
    EXPECT_EQ(window->focusWidget(), window->vircase);
  }
}

TEST_F(FocusTest, TheActiveWindowAgainGivesTheBoardTheFocus) {
  struct Case {
    const char* what;
    QWidget* (*focusBefore)(Twinvir&);
    const char* focusAfter;
  } cases[] = {
      {"the menu bar had it", [](Twinvir& w) -> QWidget* { return w.MainMenu1; }, "vircase"},
      {"nothing had it", [](Twinvir&) -> QWidget* { return nullptr; }, "vircase"},
      {"an indicator keeps it", [](Twinvir& w) -> QWidget* { return w.PionNoir; }, "PionNoir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (QWidget* before = c.focusBefore(*window)) before->setFocus();
    else if (window->focusWidget() != nullptr) window->focusWidget()->clearFocus();
    aboutBox->show();
    aboutBox->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    aboutBox->hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focusAfter);
  }
}

}  // namespace
}  // namespace virelle
