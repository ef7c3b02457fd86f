#include "ui/insert_key.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace virelle {

namespace {

bool QtAccessibilityActive() { return QAccessible::isActive(); }

bool IsPlainInsert(const QKeyEvent* event) {
  return event->key() == Qt::Key_Insert && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

bool (*AssistiveTechnologyActive)() = &QtAccessibilityActive;

void InsertPresses::Pressed(bool insert, bool autoRepeat, long long now) {
  // Any other key, a modifier too, makes a combination of the press.
  if (!insert) {
    held_ = holding_ = false;
    return;
  }
  if (autoRepeat || now - last_ <= RepeatGap) holding_ = true;
  else if (now - last_ >= RestTime) holding_ = false;
  held_ = !holding_;
  last_ = now;
}

bool InsertPresses::Released(bool insert, bool autoRepeat, long long now) {
  if (!insert) return false;
  if (autoRepeat) holding_ = true;
  const bool alone = held_ && !holding_;
  held_ = false;
  last_ = now;
  return alone;
}

InsertKeyWatch::InsertKeyWatch(QWidget* window, std::function<void()> onLoneInsert)
    : QObject(window), window_(window), onLoneInsert_(std::move(onLoneInsert)) {
  clock_.start();
  qApp->installEventFilter(this);
}

bool InsertKeyWatch::InWindow(QObject* object) const {
  if (object == nullptr || !object->isWidgetType()) return false;
  return static_cast<QWidget*>(object)->window() == window_;
}

bool InsertKeyWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Taken here, Insert is no shortcut: its press comes as a key press,
      // which the accessibility layer shows the screen reader first.
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsPlainInsert(key) && InWindow(watched) && AssistiveTechnologyActive()) {
        key->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Only the keys that reach a widget of the window: those the screen
      // reader kept for itself never do. A key that goes on from the focus
      // widget to its parents is seen again here, which changes nothing.
      if (!InWindow(watched)) break;
      if (!AssistiveTechnologyActive()) {
        presses_.Forget();
        break;
      }
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::KeyPress) {
        const bool insert = IsPlainInsert(key);
        presses_.Pressed(insert, key->isAutoRepeat(), clock_.elapsed());
        return insert;
      }
      if (key->key() != Qt::Key_Insert) break;
      if (presses_.Released(true, key->isAutoRepeat(), clock_.elapsed()) && onLoneInsert_) onLoneInsert_();
      return true;
    }
    case QEvent::WindowDeactivate:
      if (watched == window_) presses_.Forget();
      break;
    default: break;
  }
  return false;
}

}  // namespace virelle
