// The About box and the gesture on its picture.
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/bevel.h"
#include "ui/paint_box.h"
#include "ui/program_picture.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Counts the showings of a dialog and closes each one at once.
class ShowingCounter : public QObject {
 public:
  // As an event filter, the counter sees the dialog's events before the dialog handles them.
  explicit ShowingCounter(QDialog* dialog) : dialog_(dialog) { dialog->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      ++count;
      // The Show event arrives while the dialog is still opening, so the rejection waits for the
      // event loop. With dialog_ as context, the call is dropped if the dialog is destroyed first.
      QTimer::singleShot(0, dialog_, [this] { dialog_->reject(); });
    }
    // False passes the event on, so the dialog is shown as usual.
    return false;
  }

 private:
  QDialog* dialog_;
};

// Each test starts with the About box shown and exposed, ready for mouse events and isVisible
// checks.
class AboutBoxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    aboutBox->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(aboutBox.get()));
  }
};

TEST_F(AboutBoxTest, NameVersionAndTitleShadow) {
  EXPECT_EQ(aboutBox->windowTitle(), QStringLiteral("A propos de Virelle Windows"));
  EXPECT_EQ(aboutBox->size(), QSize(372, 185));
  // Equal minimum and maximum sizes mean that the user cannot resize the box.
  EXPECT_EQ(aboutBox->minimumSize(), aboutBox->maximumSize());
  EXPECT_EQ(aboutBox->Version->text(), QStringLiteral("Version V1.2 32 Bits"));
  for (QLabel* title : {aboutBox->ProductName, aboutBox->Label2, aboutBox->Label3})
    EXPECT_EQ(title->text(), QStringLiteral("Virelle Windows"));
  // The red title on top, its black copies one pixel right, and right and down.
  EXPECT_EQ(aboutBox->Label3->pos(), QPoint(80, 20));
  EXPECT_EQ(aboutBox->Label2->pos(), QPoint(81, 20));
  EXPECT_EQ(aboutBox->ProductName->pos(), QPoint(81, 21));
  EXPECT_EQ(aboutBox->Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // Among sibling widgets, a later child is painted over an earlier one. Label3 directly after
  // Label2 therefore puts the red title on top of that black copy.
  EXPECT_EQ(aboutBox->Panel1->children().indexOf(aboutBox->Label3),
            aboutBox->Panel1->children().indexOf(aboutBox->Label2) + 1);
  // Images of different formats can compare unequal even when they look the same, so the grabbed
  // picture is converted first.
  EXPECT_EQ(aboutBox->ProgramIcon->grab().toImage().convertToFormat(QImage::Format_RGB32),
            ProgramPicture());
  EXPECT_EQ(window->windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGB32),
            ProgramPicture());
}

TEST_F(AboutBoxTest, OnlyCtrlAloneOpensTheAdvancedOptions) {
  // The button in released is pressed and let go on the picture; the one in stillDown, if any, is
  // held during that whole click. The last field is the number of showings expected.
  struct Case {
    const char* what;
    Qt::MouseButton released;
    Qt::KeyboardModifiers keys;
    Qt::MouseButton stillDown;
    int opened;
  } cases[] = {
      {"left button, Ctrl", Qt::LeftButton, Qt::ControlModifier, Qt::NoButton, 1},
      {"right button, Ctrl", Qt::RightButton, Qt::ControlModifier, Qt::NoButton, 1},
      {"middle button, Ctrl", Qt::MiddleButton, Qt::ControlModifier, Qt::NoButton, 1},
      {"Ctrl and Shift", Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton, 0},
      {"Ctrl and Alt", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, Qt::NoButton, 0},
      {"no key", Qt::LeftButton, Qt::NoModifier, Qt::NoButton, 0},
      {"Shift alone", Qt::LeftButton, Qt::ShiftModifier, Qt::NoButton, 0},
      {"Ctrl, right button still down", Qt::LeftButton, Qt::ControlModifier, Qt::RightButton, 0},
  };
  ShowingCounter showings(avancee.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showings.count = 0;
    QWidget* picture = aboutBox->ProgramIcon;
    // The second button goes down first, at another point, and comes up only after the count is
    // checked.
    if (c.stillDown != Qt::NoButton) QTest::mousePress(picture, c.stillDown, c.keys, QPoint(5, 5));
    QTest::mousePress(picture, c.released, c.keys, QPoint(30, 30));
    QTest::mouseRelease(picture, c.released, c.keys, QPoint(30, 30));
    // Runs the event loop briefly so that queued work, including the counter's delayed rejection,
    // is done before the checks.
    QTest::qWait(1);
    EXPECT_EQ(showings.count, c.opened);
    // Leaves no button down for the next case. The release carries no Ctrl, so it is not itself
    // the gesture under test.
    if (c.stillDown != Qt::NoButton) QTest::mouseRelease(picture, c.stillDown, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(aboutBox->isVisible());
    EXPECT_FALSE(avancee->isVisible());
  }
}

TEST_F(AboutBoxTest, OkCloses) {
  // A click on Button1 must hide the box that SetUp has shown.
  QTest::mouseClick(aboutBox->Button1, Qt::LeftButton);
  EXPECT_FALSE(aboutBox->isVisible());
}

}  // namespace
}  // namespace virelle
