// Insert under a screen reader. Screen readers hold Insert as the key of
// their own commands (Insert+H, Insert+F11, ...), yet Qt runs a window's
// shortcuts before the accessibility layer hands the keys to the screen
// reader. While an assistive technology listens, a plain Insert is
// therefore no shortcut in the main window: its press goes the way of other
// keys (the screen reader takes it when it is its own), and "Coup suivant"
// runs when Insert comes up again with no other key pressed meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QWidget;

namespace virelle {

// Whether an assistive technology listens: Qt's view, or a test's.
extern bool (*AssistiveTechnologyActive)();

// The press and release of Insert and of the keys between them, as they
// reach the window, with the time each one came (milliseconds of a steady
// clock); the decision alone, free of the windowing library.
//
// Insert held down repeats. A screen reader keeps the first press for
// itself but may pass the repeats on (they look to it like the double press
// by which its key goes through), and they do not always come marked as
// repeats: Insert presses that follow each other closely are a hold, which
// replays nothing, until Insert has rested a while.
class InsertPresses {
 public:
  static constexpr long long RepeatGap = 100;  // at most between two repeats
  static constexpr long long RestTime = 500;   // ends a hold

  void Pressed(bool insert, bool autoRepeat, long long now);
  // True when this release ends a press of Insert alone.
  bool Released(bool insert, bool autoRepeat, long long now);
  void Forget() { held_ = holding_ = false; }

 private:
  bool held_ = false;     // Insert is down, alone so far
  bool holding_ = false;  // Insert repeats: a hold
  long long last_ = -RestTime;  // the last press or release of Insert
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
  QElapsedTimer clock_;
};

}  // namespace virelle
