// The About box and the gesture on its picture.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "ui/bevel.h"
#include "ui/paint_box.h"
#include "ui/program_picture.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Counts the showings of a dialog and closes each one at once.
class ShowingCounter : public QObject {
 public:
  // Watches the dialog from outside through an event filter, so its showings are counted however
  // they are brought about. The counter must live until its timers have run, which the tests
  // ensure by waiting after each gesture.
  explicit ShowingCounter(QDialog* dialog) : dialog_(dialog) { dialog->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      ++count;
      // The dialog is rejected from the event loop and not inside its own show event, which it has
      // not finished handling. With the dialog as context, the call is dropped if the dialog is
      // destroyed first.
      QTimer::singleShot(0, dialog_, [this] { dialog_->reject(); });
    }
    // False lets the event go on to the dialog, which is shown as usual.
    return false;
  }

 private:
  // Not owned; the dialog belongs to the fixture.
  QDialog* dialog_;
};

// Opens the About box for each test, after the base fixture has prepared the windows.
class AboutBoxTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    aboutBox->show();
    // Clicks, keys and focus need a window that is really on the screen, so the setup stops here
    // if it does not appear.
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
  // Among siblings Qt paints later children over earlier ones, so the place right after Label2
  // puts the red title above that black copy.
  EXPECT_EQ(aboutBox->Panel1->children().indexOf(aboutBox->Label3),
            aboutBox->Panel1->children().indexOf(aboutBox->Label2) + 1);
  // Comparing two QImages compares their formats too, so the grabbed picture is brought to RGB32
  // first.
  EXPECT_EQ(aboutBox->ProgramIcon->grab().toImage().convertToFormat(QImage::Format_RGB32),
            ProgramPicture());
  EXPECT_EQ(window->windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGB32),
            ProgramPicture());
}

// The button does not matter, the keys do: Ctrl has to be the only modifier, and no other button
// may still be down when the clicked one is released.
TEST_F(AboutBoxTest, OnlyCtrlAloneOpensTheAdvancedOptions) {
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
  // One counter serves all the cases and is set back to zero before each, so that a case is judged
  // by its own showings.
  ShowingCounter showings(avancee.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showings.count = 0;
    QWidget* picture = aboutBox->ProgramIcon;
    // The other button goes down first and stays down through the whole click, so the release
    // below happens with a button still pressed.
    if (c.stillDown != Qt::NoButton) QTest::mousePress(picture, c.stillDown, c.keys, QPoint(5, 5));
    QTest::mousePress(picture, c.released, c.keys, QPoint(30, 30));
    QTest::mouseRelease(picture, c.released, c.keys, QPoint(30, 30));
    // Runs the event loop once more, so that a dialog opened late is counted and the counter's
    // delayed reject has been carried out.
    QTest::qWait(1);
    EXPECT_EQ(showings.count, c.opened);
    // Released without Ctrl, because with it this last release would itself be the gesture and
    // open the dialog.
    if (c.stillDown != Qt::NoButton) QTest::mouseRelease(picture, c.stillDown, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(aboutBox->isVisible());
    EXPECT_FALSE(avancee->isVisible());
  }
}

// The same way by the keyboard: Tab from OK to the picture, then Ctrl+Enter
// (Ctrl alone, as for the pointer); or the picture's press for a screen reader.
TEST_F(AboutBoxTest, TheKeyboardOpensTheAdvancedOptionsFromThePicture) {
  aboutBox->activateWindow();
  // Only the active window has a focus widget, so the checks of the focus have to wait for the
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
  EXPECT_EQ(QApplication::focusWidget(), aboutBox->Button1) << "the box opens with OK";
  QTest::keyClick(aboutBox->Button1, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), aboutBox->ProgramIcon);
  // Keypad Enter comes with a modifier of its own, which must not count as a second key beside
  // Ctrl. Shift and Alt do count, and Space does nothing even with Ctrl.
  struct Case {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int opened;
  } cases[] = {
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 1},
      {"Ctrl and the keypad's Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 1},
      {"Enter alone", Qt::Key_Return, Qt::NoModifier, 0},
      {"Ctrl+Shift+Enter", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {"Ctrl+Alt+Enter", Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, 0},
      {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, 0},
  };
  ShowingCounter showings(avancee.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    showings.count = 0;
    // A key of an earlier case may have closed the box, so it is shown and activated again before
    // the next one.
    if (!aboutBox->isVisible()) {
      aboutBox->show();
      aboutBox->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(aboutBox.get()));
    }
    // Each case starts from the picture, wherever the previous key or the reopening left the
    // focus.
    aboutBox->ProgramIcon->setFocus(Qt::TabFocusReason);
    QTest::keyClick(aboutBox->ProgramIcon, c.key, c.modifiers);
    QTest::qWait(1);
    EXPECT_EQ(showings.count, c.opened);
  }
  // The press action carries no modifier keys, so here the dialog opens without Ctrl.
  showings.count = 0;
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(aboutBox->ProgramIcon);
  ASSERT_NE(picture->actionInterface(), nullptr);
  picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::qWait(1);
  EXPECT_EQ(showings.count, 1);
}

// Every text a screen reader finds in the box, visible to it, in order.
void ReadableTexts(QAccessibleInterface* iface, std::vector<std::string>& texts) {
  // An invisible object ends the search of its whole branch. The walk takes a parent before its
  // children and the children in order, so the texts come out in the order of the tree. Only
  // static texts are collected, which leaves out the picture and the button.
  if (iface == nullptr || iface->state().invisible) return;
  if (iface->role() == QAccessible::StaticText) texts.push_back(iface->text(QAccessible::Name).toStdString());
  for (int i = 0; i < iface->childCount(); ++i) ReadableTexts(iface->child(i), texts);
}

// A screen reader reads the box whole as it opens, each line once: one
// text, the title's two black copies being a shadow; the picture and OK
// are still there to reach.
TEST_F(AboutBoxTest, TheBoxIsReadWholeEachLineOnce) {
  std::vector<std::string> texts;
  ReadableTexts(QAccessible::queryAccessibleInterface(aboutBox.get()), texts);
  // The vector must hold exactly this one text, so a title copy still visible to the screen reader
  // would show up as an extra entry.
  EXPECT_EQ(texts, std::vector<std::string>{"Virelle Windows, Version V1.2 32 Bits, L'équipe Virelle, Parution 2026"});
  // The picture and OK are not static texts and so missing from the list above; they are checked
  // separately to be still present, with their role or name.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(aboutBox->ProgramIcon)->role(), QAccessible::Graphic);
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(aboutBox->ProgramIcon)->state().invisible);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(aboutBox->Button1)->text(QAccessible::Name).toStdString(), "OK");
}

TEST_F(AboutBoxTest, OkCloses) {
  QTest::mouseClick(aboutBox->Button1, Qt::LeftButton);
  EXPECT_FALSE(aboutBox->isVisible());
}

}  // namespace
}  // namespace virelle
