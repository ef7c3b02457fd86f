// The board's focus whenever the main window is back: once it is active
// again, after a menu left with Escape, after a dialog or a box.
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "game/state.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

namespace {

// Sees, for the whole program, the events that bring the main window back.
class FocusKeeper : public QObject {
 public:
  explicit FocusKeeper(Twinvir* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ActivationChange && widget == window_ && window_->isActiveWindow()) {
      window_->FormActivate();
    } else if (event->type() == QEvent::Hide && widget != window_) {
      // Later, once whatever replaces the menu or the dialog has shown.
      if (qobject_cast<QMenu*>(widget) != nullptr && IsMenuOf(widget)) {
        QTimer::singleShot(0, window_, [window = window_] { window->MainMenu1Close(); });
      } else if (widget->isWindow() && widget->windowModality() != Qt::NonModal) {
        QTimer::singleShot(0, window_, [window = window_] { window->DialogClose(); });
      }
    }
    return false;
  }

 private:
  // A menu is a window of its own, whose parent is the menu bar (or the
  // menu that opens it).
  bool IsMenuOf(const QObject* menu) const {
    for (const QObject* object = menu; object != nullptr; object = object->parent()) {
      if (object == window_) return true;
    }
    return false;
  }

  Twinvir* window_;
};

}  // namespace

void Twinvir::CreateFocusKeeper() { new FocusKeeper(this); }

bool Twinvir::BoardHasFocus() const {
  QWidget* focus = focusWidget();
  return focus == vircase || focus == PionNoir || focus == PionBlanc;
}

void Twinvir::FormActivate() {
  // The indicators, reached by Tab, keep the focus; anything else (the menu
  // bar, nothing at all) gives it back to the board.
  if (!BoardHasFocus()) vircase->setFocus(Qt::ActiveWindowFocusReason);
}

void Twinvir::MainMenu1Close() {
  // Escape leaves a menu for the menu bar, which keeps every key until a
  // second Escape or a pointer press: the board takes the keys back at once.
  if (QApplication::activePopupWidget() != nullptr || focusWidget() != MainMenu1) return;
  vircase->setFocus(Qt::PopupFocusReason);
}

void Twinvir::DialogClose() {
  // The window manager may leave no window active once a dialog closes.
  if (Closing || !isVisible() || QApplication::activeModalWidget() != nullptr) return;
  if (!isActiveWindow()) activateWindow();
  else FormActivate();
}

}  // namespace virelle
