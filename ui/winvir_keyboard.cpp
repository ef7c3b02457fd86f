// The keyboard on the board and on the side indicators, the cursor it moves,
// and what the screen readers are told of the game.
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <optional>
#include <utility>

#include "game/commands.h"
#include "game/state.h"
#include "ui/board_accessible.h"
#include "ui/board_cursor.h"
#include "ui/board_input.h"
#include "ui/board_speech.h"
#include "ui/canvas.h"
#include "ui/insert_key.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

namespace {

// With these held a key belongs to the menus and the window, never to the board.
constexpr Qt::KeyboardModifiers CommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Lets the game be played from the keyboard and keeps screen readers informed. Key handlers turn
// keys into cursor steps or presses, and a press on the board becomes a click at the centre of the
// cursor's cell, so it takes the same route as the mouse. The cursor is shared state: its square
// and visibility decide where bands are drawn and erased. ShowPicture renews the picture from
// which the spoken names are made, and CreateKeyboard must run before announcements, since it
// creates the widget they go through.
bool IsPressKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

// The second value is a column or row counted from 1 for letters and digits, and 0 for the other
// steps, which need none. Key C gives Column with 3, and key 5 gives Row with 5. Any other key
// gives nullopt.
std::optional<std::pair<CursorStep, int>> StepOfKey(int key) {
  switch (key) {
    case Qt::Key_Left: return std::pair{CursorStep::Left, 0};
    case Qt::Key_Right: return std::pair{CursorStep::Right, 0};
    case Qt::Key_Up: return std::pair{CursorStep::Up, 0};
    case Qt::Key_Down: return std::pair{CursorStep::Down, 0};
    case Qt::Key_Home: return std::pair{CursorStep::RowStart, 0};
    case Qt::Key_End: return std::pair{CursorStep::RowEnd, 0};
    default: break;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_H) return std::pair{CursorStep::Column, key - Qt::Key_A + 1};
  if (key >= Qt::Key_1 && key <= Qt::Key_8) return std::pair{CursorStep::Row, key - Qt::Key_1 + 1};
  return std::nullopt;
}

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The count comes from ShownPicture, not DiscCount, so the picture must be taken before the names
// are set.
QString CounterName(std::int32_t colour) {
  const std::int32_t discs = ShownPicture.discs[colour];
  return QString::fromUtf8(colour == Black ? "Pions noirs : " : "Pions blancs : ") + QString::number(discs);
}

}  // namespace

void Twinvir::CreateKeyboard(QWidget* client) {
  InstallAccessibleViews();
  annonce = new QWidget(client);
  annonce->setObjectName(QStringLiteral("annonce"));
  annonce->setGeometry(0, 0, 0, 0);
  // The board has the focus from the start; Tab goes to the indicators and
  // back. A click never gives an indicator the focus.
  vircase->setFocusPolicy(Qt::StrongFocus);
  PionNoir->setFocusPolicy(Qt::TabFocus);
  PionBlanc->setFocusPolicy(Qt::TabFocus);
  setTabOrder(vircase, PionNoir);
  setTabOrder(PionNoir, PionBlanc);
  vircase->onKeyDown = [this](QKeyEvent* e) { return vircaseKeyDown(e->key(), e->modifiers()); };
  vircase->onFocusIn = [this](Qt::FocusReason) { vircaseEnter(); };
  PionNoir->onKeyDown = [this](QKeyEvent* e) { return PionNoirKeyDown(e->key(), e->modifiers()); };
  PionNoir->onFocusIn = [this](Qt::FocusReason reason) { PionNoirEnter(reason); };
  PionNoir->onFocusOut = [this] { PionNoirExit(); };
  PionBlanc->onKeyDown = [this](QKeyEvent* e) { return PionBlancKeyDown(e->key(), e->modifiers()); };
  PionBlanc->onFocusIn = [this](Qt::FocusReason reason) { PionBlancEnter(reason); };
  PionBlanc->onFocusOut = [this] { PionBlancExit(); };
  vircase->setFocus();
  new InsertKeyWatch(this, [this] { Coupsuivant1->trigger(); });
  Cursor = BoardCursor{};
  ShowPicture();
  NewsSince(told_, false);
}

// A count rather than a flag, because a command can process events and so start another one inside
// it: the count goes 1, 2, 1, 0 and stays above zero until the outer command ends. The destructor
// lowers it even if the command throws.
void Twinvir::Play(const std::function<void()>& command) {
  struct Playing {
    int& count;
    explicit Playing(int& c) : count(c) { ++count; }
    ~Playing() { --count; }
  } playing(playing_);
  command();
}

bool Twinvir::vircaseKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & CommandKeys) return false;
  if (IsPressKey(key)) {
    // Keys during a search, an undo, a redo or a load do nothing, as clicks do.
    RunCommand(Command::BoardPress,
               [&] { PressCursor(modifiers & Qt::ShiftModifier ? PointerButton::Right : PointerButton::Left); });
    return true;
  }
  std::optional<std::pair<CursorStep, int>> step = StepOfKey(key);
  if (!step) return false;
  RunCommand(Command::MoveCursor, [&] { MoveCursor(CursorTarget(Cursor.square, step->first, step->second)); });
  return true;
}

bool Twinvir::PionNoirKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if ((modifiers & CommandKeys) || !IsPressKey(key)) return false;
  // Calls the click handler directly, so a key press and a mouse click choose the side in the same
  // way.
  PionNoirClick();
  return true;
}

bool Twinvir::PionBlancKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if ((modifiers & CommandKeys) || !IsPressKey(key)) return false;
  PionBlancClick();
  return true;
}

void Twinvir::vircaseEnter() { FocusCursorCell(vircase); }
void Twinvir::PionNoirEnter(Qt::FocusReason) { MarkIndicator(PionNoir, true); }
void Twinvir::PionBlancEnter(Qt::FocusReason) { MarkIndicator(PionBlanc, true); }
void Twinvir::PionNoirExit() { MarkIndicator(PionNoir, false); }
void Twinvir::PionBlancExit() { MarkIndicator(PionBlanc, false); }

// Only the band between the cell's outline and its disc is drawn, from
// nothing but the cursor: it may be drawn while the search owns the position.
void Twinvir::DrawCursor(bool shown) {
  // The square number is split back into column and row: 35 gives column 5 and row 3, so 50-pixel
  // cells put the band's corner at 200, 100.
  const int width = vircase->width() / 8;
  const int height = vircase->height() / 8;
  const int left = (Cursor.square % 10 - 1) * width;
  const int top = (Cursor.square / 10 - 1) * height;
  {
    // The inner block ends the painter before Present shows the canvas.
    QPainter painter(&vircase->Canvas());
    DrawCursorBand(painter, vircase->Scale(), left, top, left + width, top + height,
                   shown ? CursorYellow : BoardGreen);
  }
  vircase->Present(QRect(left, top, width, height));
}

void Twinvir::MoveCursor(Square square) {
  // The old band must go before Cursor.square changes, because DrawCursor finds the cell from that
  // field. In the other order the old band would stay on the board.
  if (Cursor.shown) DrawCursor(false);
  Cursor.square = square;
  Cursor.shown = true;
  DrawCursor(true);
  FocusCursorCell(vircase);
}

// Cursor.square is kept, so the cursor can reappear in the same place.
void Twinvir::HideCursor() {
  if (!Cursor.shown) return;
  DrawCursor(false);
  Cursor.shown = false;
}

void Twinvir::PressCursor(PointerButton button) {
  MoveCursor(Cursor.square);
  const Square square = Cursor.square;
  const int width = vircase->width() / 8;
  const int height = vircase->height() / 8;
  const int x = (square % 10 - 1) * width + width / 2;
  const int y = (square / 10 - 1) * height + height / 2;
  // A press the game takes that plays nothing is told, or nothing would be.
  const bool noMove = MayRun(Command::BoardPress) && !EditMode && !ShownPicture.playable[square];
  Play([&] { PressBoard(button, x, y, vircase->width(), vircase->height()); });
  if (noMove) Announce(NoMoveNews(square));
}

void Twinvir::vircaseCellPress(Square square) {
  RunCommand(Command::BoardPress, [&] {
    MoveCursor(square);
    PressCursor(PointerButton::Left);
  });
}

void Twinvir::MarkIndicator(PaintBox* box, bool marked) {
  {
    QPainter painter(&box->Canvas());
    // Unmarking redraws the same band in the window's colour, so the disc and frame need no
    // repainting.
    DrawCursorBand(painter, box->Scale(), 0, 0, box->width(), box->height(),
                   marked ? FocusBlack : palette().color(QPalette::Window));
  }
  box->Present();
}

void Twinvir::ShowPicture() {
  const BoardPicture before = ShownPicture;
  const Square rested = Cursor.square;
  TakeBoardPicture();
  RestCursor();
  // A name set again is told again, changed or not.
  for (auto [label, colour] : {std::pair{cptnoir, Black}, std::pair{cptblanc, White}}) {
    const QString name = CounterName(colour);
    if (label->accessibleName() != name) label->setAccessibleName(name);
  }
  TellNameChanges(vircase, PionNoir, PionBlanc, before, EditMode);
  if (Cursor.square != rested) FocusCursorCell(vircase);
}

void Twinvir::Announce(const std::string& text) { AnnounceText(annonce, Text(text)); }

}  // namespace virelle
