// The board, the side indicators and the About box's picture on a scaled
// screen (run with QT_SCALE_FACTOR): drawn in the screen's own pixels, with
// lines of one even width, cells of one size and discs at full resolution.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/board.h"
#include "engine/types.h"
#include "game/state.h"
#include "ui/bevel.h"
#include "ui/canvas.h"
#include "ui/paint_box.h"
#include "ui/program_picture.h"
#include "window_fixture.h"

namespace virelle {
namespace {

const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);

struct ColourRun {
  QColor colour;
  int start;
  int length;
};

// The runs of one colour along a row (or a column) of the image.
std::vector<ColourRun> RunsAlong(const QImage& image, int at, bool row) {
  std::vector<ColourRun> runs;
  int size = row ? image.width() : image.height();
  for (int i = 0; i < size; ++i) {
    QColor colour = row ? image.pixelColor(i, at) : image.pixelColor(at, i);
    if (runs.empty() || runs.back().colour != colour) runs.push_back({colour, i, 0});
    ++runs.back().length;
  }
  return runs;
}

class ScaleTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    ASSERT_GT(ratio, 1) << "these tests run on a scaled screen (QT_SCALE_FACTOR)";
    // The factor has reached the windows.
    ASSERT_EQ(window->devicePixelRatioF(), ratio);
  }

  // A control as the screen shows it, in device pixels.
  QImage Grab(QWidget* widget) const {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    EXPECT_EQ(image.size(), QSize(std::lround(widget->width() * ratio), std::lround(widget->height() * ratio)));
    return image;
  }

  // A line as wide as it can be in whole device pixels: twice as wide at 2.
  void ExpectLineWidth(int width, const char* what) const {
    EXPECT_LT(std::abs(width - ratio), 1.0) << what << " is " << width << " device pixels wide";
  }

  double ratio = 1;
};

TEST_F(ScaleTest, BoardLinesOfOneWidthAndCellsOfOneSize) {
  for (int square = 0; square < BoardCells; ++square) {
    if (Board[square] != Border) Board[square] = Empty;
  }
  window->RefreshBoard();
  const QImage board = Grab(window->vircase);
  for (bool row : {true, false}) {
    SCOPED_TRACE(row ? "along a row" : "along a column");
    // Through the first cells, away from their corners.
    std::vector<ColourRun> runs = RunsAlong(board, std::lround(20 * ratio), row);
    ASSERT_EQ(runs.size(), 17u);  // 9 lines, 8 cells
    std::vector<int> cells;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const ColourRun& run = runs[i];
      if (i % 2 == 1) {
        EXPECT_EQ(run.colour, Green) << i;
        // A cell is its green and its own outline on either side.
        cells.push_back(run.length + 2 * runs[0].length);
        continue;
      }
      EXPECT_EQ(run.colour, QColor(Qt::black)) << i;
      // The board's border is one cell's outline, the lines between cells two.
      bool border = i == 0 || i + 1 == runs.size();
      EXPECT_EQ(run.length, border ? runs[0].length : 2 * runs[0].length) << i;
    }
    ExpectLineWidth(runs[0].length, "the border line");
    auto [smallest, largest] = std::minmax_element(cells.begin(), cells.end());
    EXPECT_LE(*largest - *smallest, 1);
    EXPECT_NEAR(*smallest, 45 * ratio, 1);
  }
}

// The left edge of the disc in a cell's image, row by row: where the green
// inside the cell's outline first gives way.
std::set<int> DiscEdgePositions(const QImage& cell) {
  std::set<int> positions;
  for (int y = 0; y < cell.height(); ++y) {
    int x = 0;
    while (x < cell.width() && cell.pixelColor(x, y) != Green) ++x;
    while (x < cell.width() && cell.pixelColor(x, y) == Green) ++x;
    if (x < cell.width()) positions.insert(x);
  }
  return positions;
}

TEST_F(ScaleTest, DiscsAreDrawnAtFullResolution) {
  Board[11] = White;
  Board[88] = Black;
  window->DrawSquare(1, 1);
  window->DrawSquare(8, 8);
  const QImage board = Grab(window->vircase);
  // The image drawn is what the screen shows, pixel for pixel.
  EXPECT_EQ(board, window->vircase->Canvas().convertToFormat(QImage::Format_RGB32));

  // A blown-up picture of the 45-pixel square would put the disc's edge at as
  // many places as the square has; drawn for the screen it has more.
  const int cell = std::lround(45 * ratio);
  QImage small(45, 45, QImage::Format_RGB32);
  {
    QPainter painter(&small);
    DrawCell(painter, PixelScale{}, 0, 0, 45, 45, White);
  }
  std::set<int> atOne = DiscEdgePositions(small);
  std::set<int> shown = DiscEdgePositions(board.copy(0, 0, cell, cell));
  EXPECT_GT(shown.size(), atOne.size() * (ratio + 1) / 2) << atOne.size() << " at scale 1";

  // The disc of H8 is where its square puts it: its first circle, 5 window
  // pixels in from the cell's right edge, ends as many device pixels in.
  const int right = board.width();
  const int middle = board.height() - std::lround(22.5 * ratio);
  std::vector<ColourRun> runs = RunsAlong(board, middle, true);
  ASSERT_GE(runs.size(), 4u);
  const ColourRun& outline = runs[runs.size() - 3];  // the board's border, the green, the outline
  EXPECT_EQ(runs[runs.size() - 2].colour, Green);
  EXPECT_EQ(outline.colour, QColor(Qt::white));
  EXPECT_EQ(outline.start + outline.length, right - std::lround(5 * ratio));
  ExpectLineWidth(outline.length, "the disc's outline");
}

TEST_F(ScaleTest, SideIndicatorsAndTheirFrame) {
  const QImage black = Grab(window->PionNoir);
  const QColor background = window->palette().color(QPalette::Window);
  const int middle = black.height() / 2;
  std::vector<ColourRun> across = RunsAlong(black, middle, true);
  ASSERT_GE(across.size(), 3u);
  EXPECT_EQ(across.front().colour, Blue);
  EXPECT_EQ(across.back().colour, Blue);
  EXPECT_EQ(across.front().length, across.back().length);
  ExpectLineWidth(across.front().length, "the frame");
  std::vector<ColourRun> down = RunsAlong(black, middle, false);
  EXPECT_EQ(down.front().length, across.front().length);
  EXPECT_EQ(down.back().length, across.front().length);
  EXPECT_EQ(black.pixelColor(middle, middle), QColor(Qt::black));

  const QImage white = Grab(window->PionBlanc);
  EXPECT_EQ(white.pixelColor(0, middle), background);
  EXPECT_EQ(white.pixelColor(middle, middle), QColor(Qt::white));
}

TEST_F(ScaleTest, BevelEdgesAsWideAsTheBoardsLines) {
  for (QWidget* bevel : {static_cast<QWidget*>(window->Bevel1), static_cast<QWidget*>(aboutBox->Panel1)}) {
    SCOPED_TRACE(bevel->objectName().toStdString());
    const QImage image = Grab(bevel);
    const QRgb light = bevel->palette().color(QPalette::Light).rgb();
    const QRgb shadow = bevel->palette().color(QPalette::Dark).rgb();
    std::vector<ColourRun> across = RunsAlong(image, image.height() / 2, true);
    ASSERT_GE(across.size(), 3u);
    // Lowered or raised, light and shadow.
    EXPECT_TRUE(across.front().colour.rgb() == light || across.front().colour.rgb() == shadow);
    EXPECT_TRUE(across.back().colour.rgb() == light || across.back().colour.rgb() == shadow);
    ExpectLineWidth(across.front().length, "the left edge");
    ExpectLineWidth(across.back().length, "the right edge");
  }
}

TEST_F(ScaleTest, AboutPictureInTheScreensPixels) {
  aboutBox->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(aboutBox.get()));
  const QImage picture = Grab(aboutBox->ProgramIcon);
  EXPECT_EQ(picture, ProgramPicture(PixelScale{ratio}));
  // Across the small board's first row of cells: five black lines of one
  // width between and around four empty cells.
  std::vector<ColourRun> lines;
  for (const ColourRun& run : RunsAlong(picture, std::lround(12 * ratio), true)) {
    if (run.colour == QColor(Qt::black)) lines.push_back(run);
  }
  ASSERT_EQ(lines.size(), 5u);
  for (const ColourRun& line : lines) EXPECT_EQ(line.length, lines[0].length);
  ExpectLineWidth(lines[0].length, "the small board's lines");
}

}  // namespace
}  // namespace virelle
