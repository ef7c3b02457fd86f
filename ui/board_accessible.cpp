/*
 * Builds the accessible interfaces that a screen reader walks through and sends the events that
 * keep it current. MainWindowPart, installed as a factory, picks an interface by a widget's object
 * name; the board's table then makes its cells on demand. Names and cursor state are read from the
 * globals ShownPicture, Cursor and EditMode at the moment of asking, so TellNameChanges must run
 * after the new picture is taken and be given the old one. Events leave through Notify and the
 * AccessibleEvents pointer.
 */
#include "ui/board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

#include <array>

#include "engine/squares.h"
#include "game/state.h"
#include "ui/board_cursor.h"
#include "ui/board_speech.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

namespace {

constexpr int Rows = 8;
constexpr int Columns = 8;

// A cell's index is the square's bit: A1, B1, ..., H8.
Square SquareOfIndex(int index) { return SquareOfBit(index); }
int IndexOfSquare(Square square) { return BitOfSquare(square); }

// The texts hold accented French letters in UTF-8, so they must be decoded as such.
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Declared ahead because cells and table refer to each other; the two cell methods that need the
// whole table class are defined after it.
class BoardTable;

// One square of the board: a cell of the table, with no object of its own.
class BoardCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
 public:
  BoardCell(const BoardTable* table, QWidget* board, int index) : table_(table), board_(board), index_(index) {}

  // The QPointer clears itself when the board widget is destroyed, so a cell still held by a
  // client reports itself invalid instead of touching the dead widget.
  bool isValid() const override { return !board_.isNull(); }
  // With no object behind it, a cell can't be found through a widget; it is reached by the id
  // under which the table registers it.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  // Composed afresh on each call, so a name follows the picture and the edit mode without any
  // cached text to refresh.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    return Text(CellName(ShownPicture, SquareOfIndex(index_), EditMode));
  }
  void setText(QAccessible::Text, const QString&) override {}
  // Integer division drops the remainder: a board 325 pixels wide gives cells of 40, and the last
  // 5 pixels belong to no cell. BoardTable::childAt divides the same way, so both must change
  // together.
  QRect rect() const override {
    if (board_.isNull()) return {};
    const int width = board_->width() / Columns;
    const int height = board_->height() / Rows;
    const QPoint origin = board_->mapToGlobal(QPoint(columnIndex() * width, rowIndex() * height));
    return QRect(origin, QSize(width, height));
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    // Selection follows the cursor even when the focus is elsewhere; the focused state also needs
    // the board to have the keyboard focus.
    const bool atCursor = SquareOfIndex(index_) == Cursor.square;
    state.focused = atCursor && !board_.isNull() && board_->hasFocus();
    state.selected = atCursor;
    return state;
  }
  // Each static_cast adjusts the pointer to the right base subobject. Returning plain `this` as
  // void* would hand Qt a wrong address for the second and third bases.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // Pressing a cell is the press of Enter on it: a move, or an edit. The
  // screen reader waits for its answer, and the computer's reply may take
  // long: the press runs once the request has been answered.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    auto* window = board_.isNull() ? nullptr : dynamic_cast<Twinvir*>(board_->window());
    if (action != pressAction() || window == nullptr) return;
    const Square square = SquareOfIndex(index_);
    // The window is the timer's context, so the pending press is dropped if the window is
    // destroyed first. The square is captured by value because the cell itself may be gone by
    // then.
    QTimer::singleShot(0, window, [window, square] { window->vircaseCellPress(square); });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  bool isSelected() const override { return SquareOfIndex(index_) == Cursor.square; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return index_ % Columns; }
  // Row and column count from 0 here: index 19 is row 2, column 3, which is D3.
  int rowIndex() const override { return index_ / Columns; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

 private:
  // Not owned. The table's destructor deletes its cells, so this pointer outlives its use.
  const BoardTable* table_;
  QPointer<QWidget> board_;
  int index_;
};

// The board view: a table of the 64 squares, row 1 first.
class BoardTable : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit BoardTable(QWidget* board) : QAccessibleWidget(board, QAccessible::Table) {}
  // Cells have no object whose destruction would remove them from Qt's registry, so the table does
  // it by id. An id of 0 is a cell that was never made.
  ~BoardTable() override {
    for (QAccessible::Id id : ids_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Plateau");
    // Said on coming to the board: the counts and the turn, or the end.
    if (t == QAccessible::Description) return Text(BoardDescription(ShownPicture));
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Rows * Columns; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= Rows * Columns) return nullptr;
    // Made when first asked for and kept by Qt's registry until the board goes.
    if (ids_[index] == 0)
      ids_[index] = QAccessible::registerAccessibleInterface(new BoardCell(this, widget(), index));
    // The registry owns the cell; the table keeps only its id and looks the pointer up each time.
    return QAccessible::accessibleInterface(ids_[index]);
  }
  // Goes through the ids instead of calling child(), which would create every missing cell just to
  // compare it. A cell not yet made can't be the one passed in.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < Rows * Columns; ++i) {
      if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
    const int width = widget()->width() / Columns;
    const int height = widget()->height() / Rows;
    // Negative points are refused before the division, which would round -5 / 40 to 0 and hit the
    // first column. Points beyond the last cell are left to cellAt: with cells of 40, x = 322
    // gives column 8, which it rejects.
    if (point.x() < 0 || point.y() < 0 || width <= 0 || height <= 0) return nullptr;
    return cellAt(point.y() / height, point.x() / width);
  }
  QAccessibleInterface* focusChild() const override {
    return widget()->hasFocus() ? child(IndexOfSquare(Cursor.square)) : nullptr;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= Rows || column < 0 || column >= Columns) return nullptr;
    // The inverse of the cell's rowIndex and columnIndex: row 2, column 3 gives 19.
    return child(row * Columns + column);
  }
  int selectedCellCount() const override { return 1; }
  // Exactly one cell is selected, the cursor's, in agreement with selectedCellCount and the cell's
  // own isSelected.
  QList<QAccessibleInterface*> selectedCells() const override { return {child(IndexOfSquare(Cursor.square))}; }
  // Qt counts from 0 while the board's labels start at A and 1: column 3 is "D", row 2 is "3".
  QString columnDescription(int column) const override { return QString(QChar(u'A' + column)); }
  QString rowDescription(int row) const override { return QString::number(row + 1); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Columns; }
  int rowCount() const override { return Rows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  // The selection is the cursor's place and nothing else, so requests to change it are refused.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // Mutable because the const child() fills it in on first request; 0 means not made yet.
  mutable std::array<QAccessible::Id, Rows * Columns> ids_{};
};

QWindow* BoardCell::window() const { return table_->window(); }
// Qt wants a non-const parent, while the cell received the table from a const method; the table
// object itself is not const.
QAccessibleInterface* BoardCell::parent() const { return const_cast<BoardTable*>(table_); }

// A side indicator: a button named by its side, its count and the turn;
// pressing it is the click.
class IndicatorButton : public QAccessibleWidget {
 public:
  IndicatorButton(PaintBox* box, std::int32_t colour)
      : QAccessibleWidget(box, QAccessible::Button), box_(box), colour_(colour) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Text(IndicatorName(ShownPicture, colour_));
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // A box without a handler still consumes the press, so it does not fall through to the base
      // class.
      if (box_->onClick) box_->onClick();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  PaintBox* box_;
  std::int32_t colour_;
};

// Returning null lets Qt try its other factories, so widgets of other windows or names keep their
// usual interface. The casts to PaintBox are unchecked: the names PionNoir and PionBlanc must be
// given to PaintBox widgets only.
QAccessibleInterface* MainWindowPart(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (dynamic_cast<Twinvir*>(widget->window()) == nullptr) return nullptr;
  const QString name = object->objectName();
  if (name == QLatin1String("vircase")) return new BoardTable(widget);
  if (name == QLatin1String("PionNoir")) return new IndicatorButton(static_cast<PaintBox*>(widget), Black);
  if (name == QLatin1String("PionBlanc")) return new IndicatorButton(static_cast<PaintBox*>(widget), White);
  if (name == QLatin1String("annonce")) return new QAccessibleWidget(widget, QAccessible::Notification);
  return nullptr;
}

// Events are made only for someone to hear them.
bool Heard() { return AccessibleEvents != &QAccessible::updateAccessibility || QAccessible::isActive(); }

// Accepts null so that callers can pass on a query's result directly. The event lives on the
// stack, so a listener must not keep its address.
void Notify(QAccessibleInterface* iface, QAccessible::Event type) {
  if (iface == nullptr) return;
  QAccessibleEvent event(iface, type);
  AccessibleEvents(&event);
}

}  // namespace

void (*AccessibleEvents)(QAccessibleEvent* event) = &QAccessible::updateAccessibility;

void InstallAccessibleViews() {
  // The static's initialiser runs on the first call only, so calling again does not install the
  // factory twice.
  static const bool installed = [] {
    QAccessible::installFactory(&MainWindowPart);
    return true;
  }();
  (void)installed;
}

void FocusCursorCell(QWidget* board) {
  if (!Heard() || !board->hasFocus()) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board);
  if (table != nullptr) Notify(table->child(IndexOfSquare(Cursor.square)), QAccessible::Focus);
}

void TellNameChanges(QWidget* board, QWidget* blackIndicator, QWidget* whiteIndicator,
                     const BoardPicture& before, bool editModeBefore) {
  if (!Heard()) return;
  if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(board)) {
    if (BoardDescription(before) != BoardDescription(ShownPicture)) Notify(table, QAccessible::DescriptionChanged);
    for (int index = 0; index < Rows * Columns; ++index) {
      const Square square = SquareOfIndex(index);
      // The old name is composed with the old edit mode: switching the mode on removes ", coup
      // possible" from playable squares even when the picture itself is unchanged.
      if (CellName(before, square, editModeBefore) != CellName(ShownPicture, square, EditMode))
        Notify(table->child(index), QAccessible::NameChanged);
    }
  }
  for (auto [widget, colour] : {std::pair{blackIndicator, Black}, std::pair{whiteIndicator, White}}) {
    if (IndicatorName(before, colour) != IndicatorName(ShownPicture, colour))
      Notify(QAccessible::queryAccessibleInterface(widget), QAccessible::NameChanged);
  }
}

void AnnounceText(QWidget* notification, const QString& text) {
  // An empty text leaves the previous news as the notification's name.
  if (text.isEmpty()) return;
  // Setting the name tells the screen reader of the change; showing the
  // notification again is what makes it speak.
  notification->setAccessibleName(text);
  if (Heard()) Notify(QAccessible::queryAccessibleInterface(notification), QAccessible::ObjectShow);
}

}  // namespace virelle
