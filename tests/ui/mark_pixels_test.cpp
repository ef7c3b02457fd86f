// The aids' marks in the screen's pixels, at scale 1 and on scaled screens
// (the scale tests run this too): every mark a square of whole device
// pixels of one size on every square, in one pure colour, inside the disc
// (whose colour shows on its four sides) or at the centre of its cell.
#include <QImage>

#include <optional>

#include "engine/board.h"
#include "game/state.h"
#include "ui/board_marks.h"
#include "ui/canvas.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

struct Found {
  int left, top, right, bottom;  // device pixels, right and bottom exclusive
};

// The box of the pixels of `colour` within the cell; none when there are none.
std::optional<Found> BoxOf(const QImage& image, const DeviceBox& cell, const QColor& colour, int& count) {
  std::optional<Found> box;
  count = 0;
  for (int y = cell.top; y < cell.bottom; ++y) {
    for (int x = cell.left; x < cell.right; ++x) {
      if (image.pixelColor(x, y) != colour) continue;
      ++count;
      if (!box) box = Found{x, y, x + 1, y + 1};
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  }
  return box;
}

class MarkPixelsTest : public WindowTest {};

TEST_F(MarkPixelsTest, MarksAreWholeDevicePixelsOfOneSize) {
  const PixelScale scale{window->devicePixelRatioF()};
  // Discs of both colours as last moves, and empty squares all over the
  // board as possible moves: the marks are drawn on each in turn.
  Choose(window->DeuxJoueurs);
  Choose(window->DernierCoup1);
  Choose(window->CoupsPossibles1);
  struct Case {
    std::int32_t content;
    std::uint8_t mark;
    QColor colour;
  };
  const Case cases[] = {{Black, LastMoveMark, LastMoveRed},
                        {White, LastMoveMark, LastMoveRed},
                        {Empty, PossibleMoveMark, PossibleMoveBlack}};
  for (const Case& c : cases) {
    std::optional<int> side;
    for (Square square : {11, 44, 58, 73, 88}) {
      SCOPED_TRACE(::testing::Message() << "square " << square << ", content " << c.content);
      Board[square] = c.content;
      ShownMarks.marks[square] = c.mark;
      window->DrawSquare(square / 10, square % 10);
      const QImage board = window->vircase->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const int left = (square % 10 - 1) * 45, top = (square / 10 - 1) * 45;
      // Inside the cell's outline and the cursor's band.
      const DeviceBox cell = ToDevice(scale, left + 3, top + 3, left + 42, top + 42);
      int count = 0;
      const std::optional<Found> box = BoxOf(board, cell, c.colour, count);
      ASSERT_TRUE(box.has_value());
      const int width = box->right - box->left;
      // A filled square: as many pixels as its box, no blended edge.
      EXPECT_EQ(box->bottom - box->top, width);
      EXPECT_EQ(count, width * width);
      EXPECT_EQ(width, scale.Of(7));
      if (!side) side = width;
      EXPECT_EQ(width, *side) << "one size on every square";
      // Around the mark: the disc's own colour, or the cell's green.
      const QColor around = c.content == Black ? QColor(Qt::black)
                            : c.content == White ? QColor(Qt::white)
                                                 : BoardGreen;
      const int middleX = (box->left + box->right) / 2, middleY = (box->top + box->bottom) / 2;
      for (auto [x, y] : {std::pair{box->left - 1, middleY}, {box->right, middleY}, {middleX, box->top - 1},
                          {middleX, box->bottom}})
        EXPECT_EQ(board.pixelColor(x, y), around) << x << ", " << y;
      ShownMarks.marks[square] = NoMark;
      Board[square] = Empty;
      window->DrawSquare(square / 10, square % 10);
    }
  }
}

}  // namespace
}  // namespace virelle
