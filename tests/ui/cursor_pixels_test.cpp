// The keyboard's marks in the screen's pixels, at scale 1 and on scaled
// screens (the scale tests run this too): the cursor is a band of whole
// device pixels, one width on every side, between a cell's outline and its
// disc, on green and around both discs; it takes nothing else away and
// leaves no trace when a pointer press hides it. The focus mark of an
// indicator likewise.
#include <QImage>
#include <QTest>

#include "ui/board_cursor.h"
#include "ui/canvas.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class CursorPixelsTest : public WindowTest {
 protected:
  QImage Grab(QWidget* widget) const { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Within the box (device pixels), the band from `in` to `in + width`
  // pixels inside its edges is all `colour`; every other pixel is as it was.
  static void ExpectBand(const QImage& before, const QImage& after, const DeviceBox& box, int in, int width,
                         const QColor& colour) {
    ASSERT_GT(width, 0);
    int wrong = 0, changed = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const int depth = std::min({x - box.left, y - box.top, box.right - 1 - x, box.bottom - 1 - y});
        const bool inBand = depth >= in && depth < in + width;
        if (inBand) wrong += after.pixelColor(x, y) != colour;
        else changed += after.pixel(x, y) != before.pixel(x, y);
      }
    }
    EXPECT_EQ(wrong, 0) << "band pixels not of the mark's colour";
    EXPECT_EQ(changed, 0) << "pixels outside the band changed";
  }
};

TEST_F(CursorPixelsTest, TheCursorOnGreenAndOnBothDiscs) {
  const PixelScale scale{window->devicePixelRatioF()};
  const QImage before = Grab(window->vircase);
  EXPECT_FALSE(Cursor.shown);
  struct Case {
    Qt::Key column, row;
    Square square;
  } cases[] = {{Qt::Key_E, Qt::Key_3, 35}, {Qt::Key_E, Qt::Key_4, 45}, {Qt::Key_D, Qt::Key_4, 44},
               {Qt::Key_H, Qt::Key_8, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.square);
    QTest::keyClick(window->vircase, c.column);
    QTest::keyClick(window->vircase, c.row);
    ASSERT_EQ(Cursor.square, c.square);
    const QImage after = Grab(window->vircase);
    const int left = (c.square % 10 - 1) * 45, top = (c.square / 10 - 1) * 45;
    const DeviceBox cell = ToDevice(scale, left, top, left + 45, top + 45);
    // Crisp: as wide as the board's lines allow, in whole device pixels.
    const int width = scale.Of(3) - scale.Line();
    EXPECT_GE(width, scale.Line());
    ExpectBand(before, after, cell, scale.Line(), width, CursorYellow);
    // Nothing beyond the cell changed.
    QImage outside = after;
    QImage outsideBefore = before;
    for (QImage* image : {&outside, &outsideBefore}) {
      for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) image->setPixel(x, y, 0);
    }
    EXPECT_TRUE(outside == outsideBefore);
  }
  // A pointer press where nothing can be played hides it: the board is as
  // it was before any key.
  PressSquare(1, 1);
  EXPECT_FALSE(Cursor.shown);
  EXPECT_TRUE(Grab(window->vircase) == before);
}

TEST_F(CursorPixelsTest, TheFocusMarkOfAnIndicator) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const PixelScale scale{window->devicePixelRatioF()};
  const QImage black = Grab(window->PionNoir);
  const QImage white = Grab(window->PionBlanc);
  const DeviceBox box = ToDevice(scale, 0, 0, 45, 45);
  QTest::keyClick(window->vircase, Qt::Key_Tab);
  ASSERT_TRUE(window->PionNoir->hasFocus());
  ExpectBand(black, Grab(window->PionNoir), box, scale.Line(), scale.Of(3) - scale.Line(), FocusBlack);
  QTest::keyClick(window->PionNoir, Qt::Key_Tab);
  ASSERT_TRUE(window->PionBlanc->hasFocus());
  EXPECT_TRUE(Grab(window->PionNoir) == black);
  ExpectBand(white, Grab(window->PionBlanc), box, scale.Line(), scale.Of(3) - scale.Line(), FocusBlack);
  // A repaint keeps the mark where the focus is.
  window->PionBlanc->repaint();
  ExpectBand(white, Grab(window->PionBlanc), box, scale.Line(), scale.Of(3) - scale.Line(), FocusBlack);
  QTest::keyClick(window->PionBlanc, Qt::Key_Tab);
  EXPECT_TRUE(window->vircase->hasFocus());
  EXPECT_TRUE(Grab(window->PionBlanc) == white);
  EXPECT_FALSE(Cursor.shown);  // Tab is not a key of the board
}

}  // namespace
}  // namespace virelle
