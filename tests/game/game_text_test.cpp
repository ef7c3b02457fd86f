// Games read from and written as text: move lists, GGF records and position
// lines, odd ones included, replayed through the rules engine.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/world_score.h"
#include "game/game_text.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

// A finished game played by the game itself: White had to pass three times.
constexpr std::string_view FinishedMoves =
    "F5F6E6F4F3D3E3C5C6D6C3C2C4D2E2E1F1B7C7G2D1B2C1B8F2B1A1A2A3B6B3G1G3H2H4G4H5G5H6G6H7G7H1B4H3"
    "A4B5A5D7E7A8A7H8G8A6C8D8F8F7E8";
// The same sixty moves as FinishedMoves with the passes written as "**", one each after H3, A4 and
// A6, which makes 63 records. Readers that fill in missing passes have to arrive at this text.
constexpr std::string_view FinishedRecord =
    "F5 F6 E6 F4 F3 D3 E3 C5 C6 D6 C3 C2 C4 D2 E2 E1 F1 B7 C7 G2 D1 B2 C1 B8 F2 B1 A1 A2 A3 B6 B3 G1 G3 "
    "H2 H4 G4 H5 G5 H6 G6 H7 G7 H1 B4 H3 ** A4 ** B5 A5 D7 E7 A8 A7 H8 G8 A6 ** C8 D8 F8 F7 E8";
// Sixty-four characters in reading order from A1 to H8, X for Black and O for White. D4 is at
// index 3 * 8 + 3 = 27, so the middle reads OX on row 4 and XO on row 5.
constexpr std::string_view StartCells = "---------------------------OX------XO---------------------------";

// Joins the records with single blanks and no blank at the end, so that a whole game compares as
// one string. A pass becomes "**", the form used in the expected texts.
std::string RecordsOf(const TextGame& game) {
  std::string text;
  for (int k = 0; k < game.recordCount; ++k) {
    if (k > 0) text += ' ';
    text += game.records[k] == Pass ? "**" : SquareName(game.records[k]).c_str();
  }
  return text;
}

// Gives the start position in the alphabet of StartCells; a cell that is neither Black nor White
// comes out as '-'.
std::string CellsOf(const TextGame& game) {
  std::string text;
  for (std::int32_t cell : game.cells) text += cell == Black ? 'X' : cell == White ? 'O' : '-';
  return text;
}

class GameText : public GameTest {};

// The error decides which way a case is checked: when it is empty the text must be read. Empty
// records alone prove nothing, since the empty input is read successfully and has none.
struct ReadCase {
  const char* name;
  std::string text;
  std::string records;  // the records read, or empty when refused
  std::string error;    // a part of the refusal
};

TEST_F(GameText, ReadsOddInputsOrRefusesThemWithTheMoveAndTheSquare) {
  // The finished game as a GGF record, with odd spellings mixed in: a pass in small letters after
  // A4, a move with an empty evaluation and a time (B5//1.2), and one with both (A5/-3/4). None of
  // these may change the records read.
  const std::string finishedGgf =
      "(;GM[Othello]PC[elsewhere]PB[a]PW[b]RE[+62.00]TY[8]BO[8 " + std::string(StartCells) +
      " *]B[F5]W[F6]B[E6]W[F4]B[F3]W[D3]B[E3]W[C5]B[C6]W[D6]B[C3]W[C2]B[C4]W[D2]B[E2]W[E1]B[F1]W[B7]B[C7]"
      "W[G2]B[D1]W[B2]B[C1]W[B8]B[F2]W[B1]B[A1]W[A2]B[A3]W[B6]B[B3]W[G1]B[G3]W[H2]B[H4]W[G4]B[H5]W[G5]"
      "B[H6]W[G6]B[H7]W[G7]B[H1]W[B4]B[H3]W[PA]B[A4]W[pa]B[B5//1.2]W[A5/-3/4]B[D7]W[E7]B[A8]W[A7]B[H8]"
      "W[G8]B[A6]W[PA]B[C8]W[D8]B[F8]W[F7]B[E8];)";
  std::string passesLeftOut = finishedGgf;
  // Each turn cuts one five-character "W[PA]", until none is found. The search minds the case, so
  // "W[pa]" after A4 stays: the reader meets one pass that is written and has to fill in the two
  // after H3 and A6.
  for (std::size_t at; (at = passesLeftOut.find("W[PA]")) != std::string::npos;) passesLeftOut.erase(at, 5);
  // One reader takes every format here. Move numbers in a refusal count the moves as given: after
  // the nine moves of the wipe-out, A1 in a bare list is move 10, although the game gets two
  // passes there, while a PA after two written passes is move 12. SGF squares are a column letter
  // and then a row letter counted from the top, so "fe" is F5 and "ef" is E6. Of SGF variations
  // the first branch is followed at each fork, which gives F5 F6 E6.
  const ReadCase cases[] = {
      {"empty: the start", "  \n", "", ""},
      {"lower case, blanks, numbers", "1. f5 d6 2. c3 D3\n3.c4", "F5 D6 C3 D3 C4", ""},
      {"separators", "F5-D6,C3;d3", "F5 D6 C3 D3", ""},
      {"passes left out", std::string(FinishedMoves), std::string(FinishedRecord), ""},
      {"passes given", "F5F6E6F4F3D3E3C5C6D6C3C2C4D2E2E1F1B7C7G2D1B2C1B8F2B1A1A2A3B6B3G1G3H2H4G4H5G5H6G6H7G7H1B4H3 PA A4",
       std::string(FinishedRecord.substr(0, FinishedRecord.find("A4") + 2)), ""},
      {"GGF with passes", finishedGgf, std::string(FinishedRecord), ""},
      {"GGF without its passes", passesLeftOut, std::string(FinishedRecord), ""},
      {"a wipe-out ends with two passes", "E6F4E3F6G5D6E7F5C5", "E6 F4 E3 F6 G5 D6 E7 F5 C5 ** **", ""},
      {"GGF with the two final passes", "(;GM[Othello]B[E6]W[F4]B[E3]W[F6]B[G5]W[D6]B[E7]W[F5]B[C5]W[PA]B[PA];)",
       "E6 F4 E3 F6 G5 D6 E7 F5 C5 ** **", ""},
      {"GGF with a third pass", "(;GM[Othello]B[E6]W[F4]B[E3]W[F6]B[G5]W[D6]B[E7]W[F5]B[C5]W[PA]B[PA]W[PA];)",
       "", "move 12: PA comes after the end of the game"},
      {"GGF with a pass given out of turn after the end", "(;GM[Othello]B[E6]W[F4]B[E3]W[F6]B[G5]W[D6]B[E7]W[F5]B[C5]W[PA]W[PA];)",
       "", "move 11: PA comes after the end of the game"},
      {"position line and moves", std::string(StartCells) + " O;E3", "E3", ""},
      {"position line, 65 characters", std::string(StartCells) + "X F5 F4", "F5 F4", ""},
      {"illegal move", "F5 D6 A1", "", "move 3: A1 is not a legal move for Black"},
      {"not a square", "F5 D6 I9", "", "'I9' is not a square"},
      {"stray character", "F5 D6 #", "", "'#' is not part of a move list"},
      {"digit after a move", "F55", "", "a digit right after the move F5"},
      {"pass while a move is legal", "F5 PA", "", "move 2: a pass, but White has a legal move"},
      {"move after the end", "E6F4E3F6G5D6E7F5C5 A1", "", "move 10: A1 comes after the end of the game"},
      {"GGF truncated in a move", "(;GM[Othello]B[F5]W[F", "", "ends inside W[...]"},
      {"GGF truncated before its end", "(;GM[Othello]B[F5]W[F6]", "", "ends before its closing"},
      {"GGF of another game", "(;GM[Go]B[F5];)", "", "another game than Othello"},
      {"GGF on another board", "(;GM[Othello]TY[10];)", "", "8x8"},
      {"GGF move out of turn", "(;GM[Othello]B[F5]B[D6];)", "", "move 2: D6 is given to Black, but White is to move"},
      {"GGF square off the board", "(;GM[Othello]B[J5];)", "", "move 1: B[J5] is not a square"},
      {"GGF board too short", "(;GM[Othello]BO[8 ---- *];)", "", "squares, not 64"},
      {"GGF board after a move", "(;GM[Othello]B[F5]BO[8 " + std::string(StartCells) + " *];)", "", "after the first move"},
      {"position too short", "XXOO-- X", "", "not 64"},
      {"position without a side", std::string(StartCells), "", "no side to move"},
      {"position with a wrong side", std::string(StartCells) + " Z", "", "the side to move is 'Z'"},
      {"GGS's game count before the record", "1 (;GM[Othello]B[F5]W[f6];)", "F5 F6", ""},
      {"OBF problem with its values", std::string(StartCells) + " X; F5:+0; E6:+0;\n", "", ""},
      {"OBF value of an illegal move", std::string(StartCells) + " X; D6:+0;", "", "an OBF line: D6 is not a legal"},
      {"SGF moves, column then row", "(;FF[4]GM[2]SZ[8];B[fe];W[ff];B[ef])", "F5 F6 E6", ""},
      {"SGF pass as an empty value", "(;GM[2]AB[aa]AW[ba]PL[W];W[];B[ca])", "** C1 ** **", ""},
      {"SGF pass as Go's tt", "(;GM[2]AB[aa]AW[ba]PL[W];W[tt];B[ca])", "** C1 ** **", ""},
      {"SGF main line of variations", "(;GM[2];B[fe](;W[ff](;B[ef])(;B[aa]))(;W[fd]))", "F5 F6 E6", ""},
      {"SGF wipe-out", "(;GM[2]\n;B[ef];W[fd];B[ec];W[ff];B[ge];W[df];B[eg];W[fe];B[ce])",
       "E6 F4 E3 F6 G5 D6 E7 F5 C5 ** **", ""},
      {"SGF of another game", "(;GM[1]SZ[19];B[pd])", "", "another game"},
      {"SGF on another board", "(;GM[2]SZ[10];B[fe])", "", "SZ[10] is not a board of 8x8"},
      {"SGF square off the board", "(;GM[2];B[fi])", "", "move 1: B[fi] is not a square"},
      {"SGF set-up after a move", "(;GM[2];B[fe];AB[aa])", "", "AB[...] comes after the first move"},
      {"SGF move out of turn", "(;GM[2];B[fe];B[ff])", "", "move 2: F6 is given to Black, but White is to move"},
      {"SGF truncated", "(;GM[2];B[fe];W[f", "", "ends inside W[...]"},
      {"SGF unclosed", "(;GM[2];B[fe](;W[ff])", "", "ends before its closing"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading replays moves through the rules engine, whose board is global. The snapshot is
    // compared before the cases part, so both a read and a refused text must leave the game in
    // progress untouched.
    const GameSnapshot before = GameSnapshot::Take();
    TextGame game = StandardTextGame();
    game.records[0] = 99;  // a refusal leaves the game as it was
    std::string error;
    const bool read = ReadGameText(c.text, game, error);
    EXPECT_TRUE(GameSnapshot::Take() == before) << "the engine's game changed";
    if (c.error.empty()) {
      EXPECT_TRUE(read) << error;
      EXPECT_EQ(RecordsOf(game), c.records);
    } else {
      EXPECT_FALSE(read);
      // Only a part of the message is compared, which leaves its other wording free to change
      // without touching the table.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A refusal has to stay on a single line.
      EXPECT_EQ(error.find('\n'), std::string::npos);
      // The marker set before the call is still there, so the refused text did not write its first
      // moves into the caller's game.
      EXPECT_EQ(game.records[0], 99);
    }
  }
}

TEST_F(GameText, ReadsTheStartPositionAndItsSide) {
  TextGame game;
  std::string error;
  // The standard start with a black disc added on A1 and a white one on H8: 1 + 62 + 1 = 64
  // characters. It differs from the standard start, so a reader that ignored the position line
  // would be caught.
  const std::string edited = "X" + std::string(StartCells.substr(1, 62)) + "O";
  ASSERT_TRUE(ReadGameText(edited + " O;F4F3", game, error)) << error;
  EXPECT_EQ(CellsOf(game), edited);
  EXPECT_EQ(game.startSide, White);
  EXPECT_EQ(RecordsOf(game), "F4 F3");

  // The line break after 32 squares must not count as a square. Black's discs are X here, where
  // GgfText writes '*'; the reader takes both.
  ASSERT_TRUE(ReadGgfGame("(;GM[Othello]BO[8 " + edited.substr(0, 32) + "\n" + edited.substr(32) +
                              " O]W[F4];)",
                          game, error))
      << error;
  EXPECT_EQ(CellsOf(game), edited);
  EXPECT_EQ(RecordsOf(game), "F4");
  // ReadGgfGame accepts records only. The bare move list, which ReadGameText would take, is
  // refused.
  EXPECT_FALSE(ReadGgfGame("F5D6", game, error));
  EXPECT_NE(error.find("begins with"), std::string::npos) << error;
}

TEST_F(GameText, ReadsSgfSetUpsOnAnEmptyBoard) {
  TextGame game;
  std::string error;
  // A rectangle, single points, a square emptied again, White to move.
  ASSERT_TRUE(ReadGameText("(;GM[2]SZ[8]PB[Ann]PW[Bob]AB[aa:cb][ed][de]AW[dd][ee]AE[bb]PL[W];W[fd])", game, error))
      << error;
  // AB[aa:cb] fills the six squares from A1 to C2, then AE[bb] empties B2, which leaves XXX on row
  // 1 and X-X on row 2. The four middle discs are there only because the set-up names them.
  EXPECT_EQ(CellsOf(game), "XXX-----X-X----------------OX------XO---------------------------");
  EXPECT_EQ(game.startSide, White);
  EXPECT_EQ(RecordsOf(game), "F4");
  EXPECT_EQ(game.blackName, "Ann");
  EXPECT_EQ(game.whiteName, "Bob");
  // Without a set-up, the standard start.
  ASSERT_TRUE(ReadGameText("(;GM[2];B[fe])", game, error)) << error;
  // The same object held the set-up a moment ago, so this also checks that a new read replaces the
  // old cells.
  EXPECT_EQ(CellsOf(game), StartCells);
}

TEST_F(GameText, WritesWhatItReads) {
  TextGame game;
  std::string error;
  const std::string edited = "X" + std::string(StartCells.substr(1, 62)) + "O";
  ASSERT_TRUE(ReadGameText(edited + " O;F4F3", game, error)) << error;
  // A start other than the standard one is written in front of the moves, with its side. The
  // finished game below begins from the standard start and gets no such prefix.
  EXPECT_EQ(MoveListText(game), edited + " O;F4F3");
  std::string board = edited;
  // GGF marks Black's discs with '*' where the position line has X; White's O is the same in both.
  for (char& c : board) c = c == 'X' ? '*' : c;
  EXPECT_EQ(GgfText(game, "Humain", "Virelle niveau 4"),
            "(;GM[Othello]PC[Virelle]PB[Humain]PW[Virelle niveau 4]TY[8]BO[8 " + board + " O]W[F4]B[F3];)");

  ASSERT_TRUE(ReadGameText(FinishedMoves, game, error)) << error;
  EXPECT_EQ(MoveListText(game), FinishedMoves);  // passes left out
  // A bare ']' in the name would end the PW value early, so it must come out with a backslash. The
  // result is Black's discs less White's: sixty moves and the four first discs fill the board, and
  // +62 means 63 to 1.
  const std::string ggf = GgfText(game, "a", "b]");
  EXPECT_NE(ggf.find("PW[b\\]]RE[+62.00]"), std::string::npos) << ggf;
  // Unlike the move list, the GGF record does write the passes in the middle of the game.
  EXPECT_NE(ggf.find("B[H3]W[PA]B[A4]W[PA]B[B5]"), std::string::npos) << ggf;
  TextGame again;
  ASSERT_TRUE(ReadGgfGame(ggf, again, error)) << error;
  EXPECT_EQ(RecordsOf(again), FinishedRecord);

  ASSERT_TRUE(ReadGameText("E6F4E3F6G5D6E7F5C5", game, error)) << error;
  // Nine moves and the four first discs make 13 black discs and no white one; the 51 empty squares
  // go to the winner, so 13 + 51 = 64.
  EXPECT_NE(GgfText(game, "a", "b").find("RE[+64.00]"), std::string::npos);  // the world's rule
  ASSERT_TRUE(ReadGameText("F5D6", game, error)) << error;
  EXPECT_EQ(GgfText(game, "a", "b").find("RE["), std::string::npos);  // not over: no result
}

TEST(WorldRule, GivesTheEmptySquaresToTheWinner) {
  // Scores are from Black's side, negative when White wins. For 30-28 the own rule gives 2; the
  // world's rule adds the 64 - 58 = 6 empty squares to the winner, hence 36 - 28 = 8.
  const struct {
    std::int32_t black, white, own, world;
  } cases[] = {
      {33, 31, 2, 2},     // a full board: both rules agree
      {30, 28, 2, 8},     // 6 empty squares go to Black
      {28, 30, -2, -8},   // ... or to White
      {13, 0, 13, 64},    // a wipe-out
      {0, 9, -9, -64},
      {30, 30, 0, 0},     // a draw with empty squares stays a draw
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.black) + "-" + std::to_string(c.white));
    EXPECT_EQ(OwnRuleScore(c.black, c.white), c.own);
    EXPECT_EQ(WorldRuleScore(c.black, c.white), c.world);
  }
}

TEST_F(GameText, GgfRecordsEndWithTheLastMoveAndCarryDateClockAndNotes) {
  TextGame game;
  std::string error;
  // A wipe-out: the game records two passes after C5, the record none.
  ASSERT_TRUE(ReadGameText("E6F4E3F6G5D6E7F5C5", game, error)) << error;
  ASSERT_EQ(RecordsOf(game), "E6 F4 E3 F6 G5 D6 E7 F5 C5 ** **");
  const std::string early = GgfText(game, GgfHeader{"a", "b", 1798919926});
  // The two last moves are five characters each and the closing ";)" two, so the last 12
  // characters show that nothing stands between C5 and the end.
  EXPECT_EQ(early.substr(early.size() - 12), std::string("W[F5]B[C5];)")) << early;
  EXPECT_NE(early.find("RE[+64.00]"), std::string::npos) << early;
  // The date is written as the last property before the first move. The number given in the header
  // is in seconds since 1970, UTC.
  EXPECT_NE(early.find("DT[2027.01.02_19:58:46.GMT]B[E6]"), std::string::npos) << early;
  EXPECT_EQ(early.find("PA"), std::string::npos) << early;
  TextGame again;
  ASSERT_TRUE(ReadGgfGame(early, again, error)) << error;
  // The record has nine moves, yet reading it gives eleven records: the reader adds the two
  // closing passes by itself.
  EXPECT_EQ(RecordsOf(again), RecordsOf(game));  // the passes of the end come back

  // A pass in the middle of a game stays: it tells who moves next.
  ASSERT_TRUE(ReadGameText(FinishedMoves, game, error)) << error;
  EXPECT_NE(GgfText(game, "a", "b").find("B[H3]W[PA]B[A4]"), std::string::npos);

  // A server's record: the game count before it, a clock, moves with
  // evaluations and times, a result with a suffix.
  const std::string served =
      "1 (;GM[Othello]PC[GGS/os]DT[2003.02.25_11:35:51.GMT]PB[alpha]PW[beta]TI[05:00//02:00]TY[8]"
      "RE[+12.000:r]BO[8 " + std::string(StartCells) + " *]B[d3//0.01]W[c5/-2.00/0.02]B[f6/1.5/x]W[pa/y];)";
  EXPECT_FALSE(ReadGgfGame(served, game, error));  // White may move after F6: the pass is refused
  // Cutting from the pass on and closing the record again leaves the three sound moves with their
  // notes.
  const std::string sound = served.substr(0, served.find("W[pa")) + ";)";
  ASSERT_TRUE(ReadGgfGame(sound, game, error)) << error;
  EXPECT_EQ(RecordsOf(game), "D3 C5 F6");
  EXPECT_EQ(game.blackName, "alpha");
  EXPECT_EQ(game.clock, "05:00//02:00");
  EXPECT_EQ(game.date, "2003.02.25_11:35:51.GMT");
  // notes[k] belongs to records[k]. Nothing stands between the two slashes of "d3//0.01", so this
  // move has a time but no evaluation.
  EXPECT_FALSE(game.notes[0].eval);
  EXPECT_EQ(game.notes[0].seconds, 0.01);
  EXPECT_EQ(game.notes[1].eval, -2.0);
  EXPECT_EQ(game.notes[2].eval, 1.5);
  EXPECT_FALSE(game.notes[2].seconds);  // "x" is no time
  const std::string written = GgfText(game, "alpha", "beta");
  // Evaluations are written with two decimals, so 1.5 becomes 1.50. A missing evaluation keeps its
  // empty place before the time, as in D3//0.01, and a missing time leaves no slash behind. The
  // date and the clock go back as they were read.
  EXPECT_NE(written.find("DT[2003.02.25_11:35:51.GMT]TI[05:00//02:00]B[D3//0.01]W[C5/-2.00/0.02]B[F6/1.50];)"),
            std::string::npos)
      << written;
  ASSERT_TRUE(ReadGameText(sound, again, error)) << error;  // import reads the count too
  EXPECT_EQ(RecordsOf(again), "D3 C5 F6");
}

TEST(GgfDate, IsWrittenAsTheServerWritesItInUtc) {
  EXPECT_EQ(GgfDate(0), "1970.01.01_00:00:00.GMT");
  // The year 2000 divides by 400 and so has a 29 February, which a plain rule for century years
  // would miss.
  EXPECT_EQ(GgfDate(951782400), "2000.02.29_00:00:00.GMT");
  EXPECT_EQ(GgfDate(1798919926), "2027.01.02_19:58:46.GMT");
}

TEST_F(GameText, AppendsMovesAndTheirForcedPasses) {
  TextGame game;
  std::string error;
  // The text is cut just before A4, so the game ends with Black's H3 and no pass is recorded after
  // it yet.
  ASSERT_TRUE(ReadGameText(FinishedMoves.substr(0, FinishedMoves.find("A4")), game, error)) << error;
  // White cannot move after H3: Black's A4 comes after White's pass, and
  // White must pass again then.
  ASSERT_TRUE(AppendTextMove(game, 41, error)) << error;
  // Appending A4 (41 is row 4, column 1) filled in the pass before it but not the one after it.
  // That one is given here; had it been there already, this pass would be Black's and be refused.
  ASSERT_TRUE(AppendTextMove(game, Pass, error)) << error;
  // "H3 ** A4 **" is 11 characters long, the tail compared here.
  EXPECT_EQ(RecordsOf(game).substr(RecordsOf(game).size() - 11), "H3 ** A4 **");
  const TextGame before = game;
  EXPECT_FALSE(AppendTextMove(game, Pass, error));  // Black has B5
  EXPECT_NE(error.find("a pass, but Black has a legal move"), std::string::npos) << error;
  // Square 11 is A1, taken long before in this game.
  EXPECT_FALSE(AppendTextMove(game, 11, error));
  EXPECT_NE(error.find("A1 is not a legal move for Black"), std::string::npos) << error;
  // Neither refused move may leave a trace, not even a pass filled in on the way.
  EXPECT_EQ(RecordsOf(game), RecordsOf(before));
}

}  // namespace
}  // namespace virelle::testing
