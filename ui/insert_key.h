// Insert under a screen reader. Screen readers hold Insert as the key of
// their own commands (Insert+H, Insert+F11, ...), yet Qt runs a window's
// shortcuts before the accessibility layer hands the keys to the screen
// reader. While an assistive technology listens, a plain Insert is
// therefore no shortcut in the main window: its press goes the way of other
// keys (the screen reader takes it when it is its own), and "Coup suivant"
// runs when Insert comes up again with no other key pressed meanwhile.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace virelle {

// Whether an assistive technology listens: Qt's view, or a test's.
extern bool (*AssistiveTechnologyActive)();

// The press and release of Insert and of the keys between them, as they
// reach the window; the decision alone, free of the windowing library.
class InsertPresses {
 public:
  void Pressed(bool insert, bool autoRepeat);
  // True when this release ends a press of Insert alone.
  bool Released(bool insert, bool autoRepeat);
  void Forget() { held_ = false; }

 private:
  bool held_ = false;  // Insert is down, alone so far
};

// Watches the keys of one window; `onLoneInsert` is "Coup suivant".
class InsertKeyWatch : public QObject {
 public:
  InsertKeyWatch(QWidget* window, std::function<void()> onLoneInsert);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool InWindow(QObject* object) const;

  QWidget* window_;
  std::function<void()> onLoneInsert_;
  InsertPresses presses_;
};

}  // namespace virelle
