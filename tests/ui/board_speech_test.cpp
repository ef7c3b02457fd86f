// The keyboard's cursor and what a screen reader is told, apart from any
// window: steps at the edges, where the cursor rests, the names of the
// squares and indicators, and the news of moves, passes and the end.
#include <gtest/gtest.h>

#include "engine/board.h"
#include "game/flow.h"
#include "game/state.h"
#include "ui/board_cursor.h"
#include "ui/board_speech.h"

namespace virelle {
namespace {

TEST(CursorTarget, StepsStopAtTheEdges) {
  struct Case {
    Square from;
    CursorStep step;
    int number;
    Square to;
  } cases[] = {
      {34, CursorStep::Left, 0, 33},   {31, CursorStep::Left, 0, 31},    {34, CursorStep::Right, 0, 35},
      {38, CursorStep::Right, 0, 38},  {34, CursorStep::Up, 0, 24},      {14, CursorStep::Up, 0, 14},
      {34, CursorStep::Down, 0, 44},   {84, CursorStep::Down, 0, 84},    {34, CursorStep::RowStart, 0, 31},
      {34, CursorStep::RowEnd, 0, 38}, {34, CursorStep::Column, 8, 38},  {34, CursorStep::Column, 1, 31},
      {34, CursorStep::Row, 1, 14},    {34, CursorStep::Row, 8, 84},     {88, CursorStep::Right, 0, 88},
      {11, CursorStep::Up, 0, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorTarget(c.from, c.step, c.number), c.to) << c.from << " step " << static_cast<int>(c.step);
}

class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGameState();
    Cursor = BoardCursor{};
  }
};

TEST_F(SpeechTest, TheCursorRestsOnTheFirstPlayableSquareInReadingOrder) {
  TakeBoardPicture();
  EXPECT_EQ(FirstPlayable(ShownPicture), 34);  // D3, before C4, F5 and E6
  GameMode = TwoPlayers;
  PlayMove(34, Black);
  SideToMove = White;
  TakeBoardPicture();
  RestCursor();
  EXPECT_EQ(Cursor.square, 33);  // C3 for White, before E3 and C5
  // Shown, it stays where the keys left it.
  Cursor.shown = true;
  Cursor.square = 88;
  RestCursor();
  EXPECT_EQ(Cursor.square, 88);
  // The computer to move: nothing the human could play, nowhere to rest.
  Cursor.shown = false;
  GameMode = AgainstComputer;
  HumanColour = Black;
  TakeBoardPicture();
  EXPECT_EQ(FirstPlayable(ShownPicture), 0);
  RestCursor();
  EXPECT_EQ(Cursor.square, 88);
}

TEST_F(SpeechTest, NamesOfSquaresAndIndicators) {
  TakeBoardPicture();
  EXPECT_EQ(CellName(ShownPicture, 34, false), "D3, vide, coup possible");
  EXPECT_EQ(CellName(ShownPicture, 34, true), "D3, vide");  // edit mode: a press does not play
  EXPECT_EQ(CellName(ShownPicture, 35, false), "E3, vide");
  EXPECT_EQ(CellName(ShownPicture, 45, false), "E4, noir");
  EXPECT_EQ(CellName(ShownPicture, 44, false), "D4, blanc");
  EXPECT_EQ(CellName(ShownPicture, 11, false), "A1, vide");
  EXPECT_EQ(IndicatorName(ShownPicture, Black), "Noirs, 2 pions, au trait");
  EXPECT_EQ(IndicatorName(ShownPicture, White), "Blancs, 2 pions");

  PlayMove(34, Black);
  SideToMove = White;
  HumanColour = Black;  // against the computer, which is now to move
  TakeBoardPicture();
  EXPECT_EQ(IndicatorName(ShownPicture, White), "Blancs, 1 pion, au trait");
  EXPECT_EQ(IndicatorName(ShownPicture, Black), "Noirs, 4 pions");
  EXPECT_EQ(CellName(ShownPicture, 33, false), "C3, vide");  // not the human's turn

  // The game over: nobody is to move.
  PassCount = 2;
  DiscCount[White] = 0;
  TakeBoardPicture();
  EXPECT_EQ(IndicatorName(ShownPicture, White), "Blancs, 0 pion");
}

TEST(BoardNews, MovesPassesAndTheEnd) {
  EXPECT_EQ(RecordNews(34, Black), "Les Noirs jouent D3.");
  EXPECT_EQ(RecordNews(88, White), "Les Blancs jouent H8.");
  EXPECT_EQ(RecordNews(Pass, White), "Les Blancs passent leur tour.");
  EXPECT_EQ(EndNews(40, 24), "Partie terminée : les Noirs gagnent, 40 à 24.");
  EXPECT_EQ(EndNews(10, 54), "Partie terminée : les Blancs gagnent, 54 à 10.");
  EXPECT_EQ(EndNews(32, 32), "Partie terminée : égalité, 32 partout.");
  EXPECT_EQ(EndNews(3, 0), "Partie terminée : les Noirs gagnent, 3 à 0.");
}

TEST_F(SpeechTest, NewsTellsEachRecordOnceAndTheEndOnce) {
  ToldGame told;
  EXPECT_EQ(NewsSince(told, true), "");
  PlayMove(34, Black);
  SideToMove = White;
  EXPECT_EQ(NewsSince(told, true), "Les Noirs jouent D3.");
  EXPECT_EQ(NewsSince(told, true), "");  // told already

  // Records not played but taken back, replayed or loaded are not told.
  PlayMove(33, White);
  SideToMove = Black;
  EXPECT_EQ(NewsSince(told, false), "");
  EXPECT_EQ(told.moveCount, 2);

  // Two records since the last status, the sides alternating.
  PlayMove(43, Black);
  RecordPass();
  EXPECT_EQ(NewsSince(told, true), "Les Noirs jouent C4. Les Blancs passent leur tour.");

  // The second pass in a row ends the game: told with the record, once.
  SideToMove = White;
  RecordPass();
  PassCount = 2;
  SideToMove = Black;
  EXPECT_EQ(NewsSince(told, true), "Les Blancs passent leur tour. Partie terminée : les Noirs gagnent, 5 à 2.");
  EXPECT_EQ(NewsSince(told, true), "");
}

// The records taken back and replayed, each with the side that played it,
// then the turn or the end; what a load and the board's description say.
TEST_F(SpeechTest, TakeBacksReplaysLoadsAndTheBoardsDescription) {
  PlayMove(34, Black);  // D3
  SideToMove = White;
  PlayMove(53, White);  // C5
  SideToMove = Black;
  TakeBoardPicture();
  EXPECT_EQ(BoardDescription(ShownPicture), "Noirs 3 pions, Blancs 3 pions, les Noirs ont le trait");
  EXPECT_EQ(LoadNews(), "Partie chargée : 2 coups, les Noirs ont le trait.");

  // Both taken back, the last one first; the history keeps them.
  SwitchSides();
  TakeBackRecord(SideToMove);
  SwitchSides();
  TakeBackRecord(SideToMove);
  EXPECT_EQ(UndoNews(2), "Coup annulé : les Blancs C5, les Noirs D3. Les Noirs ont le trait.");
  ReplayNextRecord();
  SwitchSides();
  EXPECT_EQ(RedoNews(0), "Coup rejoué : les Noirs D3. Les Blancs ont le trait.");
  EXPECT_EQ(UndoNews(2), "Coup annulé : les Blancs C5. Les Blancs ont le trait.");
  EXPECT_EQ(LoadNews(), "Partie chargée : 1 coup, les Blancs ont le trait.");

  // A pass among the records, and a replay that ends the game.
  RecordPass();
  SwitchSides();
  PassCount = 1;
  RecordPass();
  SwitchSides();
  PassCount = 2;
  EXPECT_EQ(RedoNews(1), "Coup rejoué : les Blancs passent, les Noirs passent. "
                         "Partie terminée : les Noirs gagnent, 4 à 1.");
  EXPECT_EQ(LoadNews(), "Partie chargée : 3 coups, partie terminée : les Noirs gagnent, 4 à 1.");
  TakeBoardPicture();
  EXPECT_EQ(BoardDescription(ShownPicture), "Noirs 4 pions, Blancs 1 pion, partie terminée : les Noirs gagnent");
  DiscCount[Black] = 1;
  TakeBoardPicture();
  EXPECT_EQ(BoardDescription(ShownPicture), "Noirs 1 pion, Blancs 1 pion, partie terminée : égalité");

  EXPECT_EQ(NoMoveNews(44), "D4 : coup impossible");
  EXPECT_EQ(LevelNews(12), "Niveau 12.");
  EXPECT_EQ(PlayerNews(2), "Vous jouez avec les Blancs.");
  EXPECT_EQ(PlayerNews(3), "Partie à deux joueurs.");
}

}  // namespace
}  // namespace virelle
