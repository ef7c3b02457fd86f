// Playing with the keys: sequences of keys on the board and the side
// indicators, and the position, turn, cursor and focus they leave; keys
// while the computer thinks do nothing.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <sstream>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "game/flow.h"
#include "search_hold.h"
#include "ui/board_cursor.h"
#include "ui/insert_key.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Types keys at a real window and compares the position, turn, cursor and focus they leave with
// tables of expected results. Keys turns a short script into clicks on whichever widget has the
// focus at that moment, so a Tab in the script redirects the keys after it. The table tests with a
// window take it down and set it up again for each case, so that no case starts from the position
// another left. The test of InsertPresses needs no window and feeds it timed events directly. The
// last two check that keys typed while Busy is set change nothing.
class KeyboardTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->activateWindow();
    // Keys sends to QApplication::focusWidget(), which is null while no window of the application
    // is active, so the tests cannot type before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  // Keys separated by blanks, each to the widget with the focus: "Enter",
  // "Shift+Space", "Tab", "Left", ..., or letters and digits typed one by
  // one ("d3").
  static void Keys(const std::string& sequence) {
    std::istringstream tokens(sequence);
    std::string token;
    while (tokens >> token) {
      Qt::KeyboardModifiers modifiers = Qt::NoModifier;
      // Each prefix is tried once, in this order, so a combination must be written in it too:
      // "Shift+Ctrl+y" gives both modifiers, while "Ctrl+Shift+y" would lose its Ctrl and leave
      // "Shift+y" to be typed letter by letter.
      for (auto [prefix, modifier] : {std::pair{"Shift+", Qt::ShiftModifier}, std::pair{"Alt+", Qt::AltModifier},
                                      std::pair{"Ctrl+", Qt::ControlModifier}}) {
        if (token.rfind(prefix, 0) == 0) {
          modifiers |= modifier;
          token.erase(0, std::string(prefix).size());
        }
      }
      // Qt has two Enter keys: Key_Return is the main one and Key_Enter the keypad's.
      const std::pair<const char*, Qt::Key> named[] = {
          {"Enter", Qt::Key_Return}, {"KeypadEnter", Qt::Key_Enter}, {"Space", Qt::Key_Space},
          {"Tab", Qt::Key_Tab},      {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right},
          {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},         {"Home", Qt::Key_Home},
          {"End", Qt::Key_End},      {"Insert", Qt::Key_Insert},     {"Delete", Qt::Key_Delete}};
      bool sent = false;
      for (auto [name, key] : named) {
        if (token == name) {
          // The focus is asked for again at each key, because the key before may have moved it.
          QTest::keyClick(QApplication::focusWidget(), key, modifiers);
          sent = true;
        }
      }
      if (sent) continue;
      for (char c : token) {
        // For "d3", 'd' is three after 'a' and gives Key_D, then '3' gives Key_3. Modifiers read
        // from the token go with each of its characters.
        const Qt::Key key = c >= 'a' && c <= 'z' ? Qt::Key(Qt::Key_A + (c - 'a')) : Qt::Key(Qt::Key_0 + (c - '0'));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
      }
    }
  }
};

enum class Setup { AgainstComputer, TwoPlayers, EditMode };

// One row of the table: how the game is set up, the keys typed, and what must hold afterwards.
struct KeyCase {
  const char* what;
  Setup setup;
  const char* keys;
  const char* squares;  // "D3=X C4=O A1=-": black, white, empty
  // Ten times the row plus the column: C4 is 43, H8 is 88.
  Square cursor;
  // The computer's reply counts as well, so one Enter against it makes 2.
  int moveCount;
  std::int32_t sideToMove;
  // The objectName of the widget that must have the focus at the end.
  const char* focus;
};

// Against the computer it plays at level 1, so that its reply comes at once.
const KeyCase Cases[] = {
    {"Enter plays the first legal move", Setup::TwoPlayers, "Enter", "D3=X D4=X", 34, 1, White, "vircase"},
    {"a square named by its letter and digit", Setup::TwoPlayers, "c4 Space", "C4=X D4=X", 43, 1, White, "vircase"},
    {"the keypad's Enter", Setup::TwoPlayers, "f5 KeypadEnter", "F5=X E5=X", 56, 1, White, "vircase"},
    {"naming a square plays nothing", Setup::TwoPlayers, "h8", "H8=- D3=-", 88, 0, Black, "vircase"},
    {"an illegal square plays nothing", Setup::TwoPlayers, "e3 Enter", "E3=-", 35, 0, Black, "vircase"},
    {"arrows stop at the top left", Setup::TwoPlayers, "Up Up Up Up Left Left Left Left Left", "", 11, 0, Black,
     "vircase"},
    {"arrows stop at the bottom right", Setup::TwoPlayers, "8 Down Right Right Right Right Right", "", 88, 0,
     Black, "vircase"},
    {"Home and End go to the row's ends", Setup::TwoPlayers, "Down End", "", 48, 0, Black, "vircase"},
    {"Home", Setup::TwoPlayers, "Up Home", "", 21, 0, Black, "vircase"},
    {"keys with Alt or Ctrl are not the board's", Setup::TwoPlayers, "Alt+h Ctrl+a Ctrl+Enter", "D3=-", 34, 0,
     Black, "vircase"},
    {"the computer replies", Setup::AgainstComputer, "Enter", "D3=X", 34, 2, Black, "vircase"},
    {"the cursor stays after the reply", Setup::AgainstComputer, "c4 Shift+Enter", "C4=X", 43, 2, Black,
     "vircase"},
    {"Delete takes back the move and the reply", Setup::AgainstComputer, "Enter Delete", "D3=- D4=O", 34, 0,
     Black, "vircase"},
    {"Insert plays them again", Setup::AgainstComputer, "Enter Delete Insert", "D3=X", 34, 2, Black, "vircase"},
    {"Ctrl+Y plays them again too", Setup::AgainstComputer, "Enter Delete Ctrl+y", "D3=X", 34, 2, Black, "vircase"},
    {"Ctrl+Y with nothing to replay", Setup::TwoPlayers, "Ctrl+y", "D3=-", 34, 0, Black, "vircase"},
    {"edit: Enter puts a black disc", Setup::EditMode, "a1 Enter", "A1=X", 11, 0, Black, "vircase"},
    {"edit: Shift+Enter turns it white", Setup::EditMode, "a1 Enter Shift+Enter", "A1=O", 11, 0, Black,
     "vircase"},
    {"edit: Shift+Space twice empties it", Setup::EditMode, "a1 Shift+Space Shift+Space", "A1=-", 11, 0, Black,
     "vircase"},
    {"edit: Space replaces white with black", Setup::EditMode, "d4 Space", "D4=X", 44, 0, Black, "vircase"},
    {"Tab goes to Black's indicator", Setup::EditMode, "Tab Enter", "", 34, 0, Black, "PionNoir"},
    {"Enter on White's indicator gives White the move", Setup::EditMode, "Tab Tab Enter", "", 34, 0, White,
     "PionBlanc"},
    {"Tab comes back to the board", Setup::EditMode, "Tab Tab Tab d3", "", 34, 0, Black, "vircase"},
    {"an indicator does nothing outside edit mode", Setup::TwoPlayers, "Tab Tab Space", "", 34, 0, Black,
     "PionBlanc"},
    {"arrows on an indicator move nothing", Setup::TwoPlayers, "Tab Right Down", "", 34, 0, Black, "PionNoir"},
};

TEST_F(KeyboardTest, SequencesOfKeys) {
  for (const KeyCase& c : Cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so the first round drops that window before making
    // its own; the window of the last round is left to the framework's TearDown.
    TearDown();
    SetUp();
    ASSERT_EQ(QApplication::focusWidget(), window->vircase) << "the board has the focus at start";
    switch (c.setup) {
      // No menu choice is needed here, since a new window starts with a game against the computer.
      case Setup::AgainstComputer: Level = 1; break;
      case Setup::TwoPlayers: Choose(window->DeuxJoueurs); break;
      case Setup::EditMode: Choose(window->Modeedition1); break;
    }
    Keys(c.keys);
    std::istringstream checks(c.squares);
    std::string check;
    while (checks >> check) {
      // In "D3=X" characters 0 and 1 name square 34 and character 3 is its content; any letter but
      // X or O there means empty. A row with no squares listed skips this loop.
      const Square square = SquareOfName(check[0], check[1]);
      const std::int32_t content = check[3] == 'X' ? Black : check[3] == 'O' ? White : Empty;
      EXPECT_EQ(Board[square], content) << check;
    }
    EXPECT_EQ(Cursor.square, c.cursor);
    EXPECT_EQ(MoveCount, c.moveCount);
    EXPECT_EQ(SideToMove, c.sideToMove);
    // The next line reads through this pointer, so a lost focus must end the test here.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
  }
}

// The table above checks that White gets the move; this checks that the same keys also turn a game
// against the computer into one for two players, with the menu showing it.
TEST_F(KeyboardTest, TheIndicatorsChoiceMakesATwoPlayerGame) {
  Choose(window->Modeedition1);
  Keys("Tab Tab Enter");
  EXPECT_EQ(GameMode, TwoPlayers);
  EXPECT_TRUE(window->DeuxJoueurs->isChecked());
}

// Fixed answers to put in AssistiveTechnologyActive, a pointer to a plain function, so that the
// cases do not depend on whether a screen reader is running.
bool Listening() { return true; }
bool NotListening() { return false; }

// Insert pressed and released with other keys between, while a screen
// reader listens or not: "+Insert" a press, "-Insert" a release, "rest" a
// pause; after a move, its reply and their take-back.
TEST_F(KeyboardTest, InsertHeldWithAnotherKeyReplaysNothingUnderAScreenReader) {
  struct Case {
    const char* what;
    bool screenReader;
    const char* keys;
    int moveCount;  // after the keys
  } cases[] = {
      {"Insert alone replays", true, "+Insert -Insert", 2},
      {"Insert held with F11", true, "+Insert +F11 -F11 -Insert", 0},
      {"Insert held with H", true, "+Insert +H -H -Insert", 0},
      {"Insert held, then Shift", true, "+Insert +Shift -Insert -Shift", 0},
      {"the next press of Insert alone replays again", true, "+Insert +F11 -F11 -Insert rest +Insert -Insert", 2},
      {"a press only: nothing yet", true, "+Insert", 0},
      {"Ctrl+Y", true, "+Ctrl+Y -Ctrl+Y", 2},
      {"without a screen reader the press replays", false, "+Insert", 2},
      {"without a screen reader, whatever follows", false, "+Insert +F11 -F11 -Insert", 2},
  };
  // Kept so that each round can put it back; otherwise the last case's answer would stay for the
  // tests that follow.
  bool (*const qtsView)() = AssistiveTechnologyActive;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Level = 1;
    // Plays D3, gets the reply and takes both back, which leaves two records to replay. The count
    // at the end is therefore 2 if Insert or Ctrl+Y replayed them and 0 if not.
    Keys("Enter Delete");
    // Checked before the pointer is changed, so that leaving the test here does not leave a fixed
    // answer behind.
    ASSERT_EQ(MoveCount, 0);
    AssistiveTechnologyActive = c.screenReader ? &Listening : &NotListening;
    std::istringstream tokens(c.keys);
    std::string token;
    while (tokens >> token) {
      if (token == "rest") {
        // Longer than RestTime, so that the next press of Insert counts as a new one and not as
        // part of the hold before it.
        QTest::qWait(InsertPresses::RestTime + 100);
        continue;
      }
      const bool press = token[0] == '+';
      token.erase(0, 1);
      Qt::KeyboardModifiers modifiers = Qt::NoModifier;
      // "+Ctrl+Y" has lost its sign by now; taking off the five characters of "Ctrl+" leaves "Y".
      if (token.rfind("Ctrl+", 0) == 0) {
        modifiers = Qt::ControlModifier;
        token.erase(0, 5);
      }
      // Any name not listed becomes Y, so a new key in the table needs its own branch here.
      const Qt::Key key = token == "Insert" ? Qt::Key_Insert
                          : token == "F11"  ? Qt::Key_F11
                          : token == "Shift" ? Qt::Key_Shift
                          : token == "H"     ? Qt::Key_H
                                             : Qt::Key_Y;
      // Press and release go out separately, unlike the clicks of Keys, because their order is
      // what is tested.
      if (press) QTest::keyPress(QApplication::focusWidget(), key, modifiers);
      else QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
    }
    AssistiveTechnologyActive = qtsView;
    EXPECT_EQ(MoveCount, c.moveCount);
  }
}

// Insert held down, as a screen reader passes it on: repeats, marked or
// not, replay nothing; a press alone once Insert has rested does.
TEST(InsertPresses, AHoldReplaysNothing) {
  struct Event {
    char kind;  // '+' a press of Insert, '-' its release, 'k' another key
    bool autoRepeat;
    long long at;
  };
  struct Case {
    const char* what;
    std::vector<Event> events;
    int replays;
  } cases[] = {
      {"a press alone", {{'+', false, 1000}, {'-', false, 1120}}, 1},
      {"another key between", {{'+', false, 1000}, {'k', false, 1050}, {'-', false, 1120}}, 0},
      {"repeats marked as such", {{'+', true, 1000}, {'-', true, 1040}, {'+', true, 1040}, {'-', true, 1080}}, 0},
      {"the first repeat marked, the others not",
       {{'+', true, 1000}, {'-', false, 1040}, {'+', false, 1041}, {'-', false, 1080}, {'+', false, 1081},
        {'-', false, 1120}},
       0},
      {"repeats not marked at all",
       {{'+', false, 1000}, {'-', false, 1040}, {'+', false, 1040}, {'-', false, 1080}},
       1},  // the first pair cannot be told from a tap
      {"a press alone once a hold has rested",
       {{'+', true, 1000}, {'-', false, 1040}, {'+', false, 1800}, {'-', false, 1900}},
       1},
      {"two taps apart", {{'+', false, 1000}, {'-', false, 1100}, {'+', false, 1700}, {'-', false, 1800}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so that no hold or rest carries over from the last.
    InsertPresses presses;
    int replays = 0;
    for (const Event& e : c.events) {
      // Sums what the releases answer. With unmarked repeats the first release gives 1, and the
      // press at 1040, no time after it, adds nothing; in "two taps apart" the gap from 1100 to
      // 1700 is rest enough, and both count.
      if (e.kind == '-') replays += presses.Released(true, e.autoRepeat, e.at);
      else presses.Pressed(e.kind == '+', e.autoRepeat, e.at);
    }
    EXPECT_EQ(replays, c.replays);
  }
}

TEST_F(KeyboardTest, KeysDoNothingWhileBusy) {
  Busy = true;
  // Let through, Right would move the cursor to 35 and c4 to 43.
  Keys("Right c4 Enter Shift+Space");
  Busy = false;
  EXPECT_EQ(Cursor.square, 34);
  EXPECT_FALSE(Cursor.shown);
  EXPECT_EQ(MoveCount, 0);
}

TEST_F(KeyboardTest, KeysWhileTheComputerThinksDoNothing) {
  // Must exist before Enter starts the computer's turn; the timer's callback lets the search go.
  SearchHold hold;
  Level = 6;
  Square cursorDuringSearch = 0;
  bool searching = false;
  // Armed before Enter is typed, because that call comes back only after the computer's reply: the
  // callback has to run from inside it.
  QTimer::singleShot(50, Qt::PreciseTimer, window.get(), [&] {
    // The position is the search's now: only the window's own state is read.
    searching = Busy && SearchesPending();
    Keys("Right c5 Enter Shift+Enter Space");
    // Read while the search is still held, so that it shows what the keys alone did to the cursor.
    cursorDuringSearch = Cursor.square;
    SearchHold::Release();
  });
  Keys("Enter");  // D3; the computer's turn holds on until the keys are in
  // Without this the test could pass with its keys typed when no search was running.
  EXPECT_TRUE(searching);
  EXPECT_EQ(cursorDuringSearch, 34);
  // The human's move and the computer's reply, nothing else.
  EXPECT_EQ(MoveCount, 2);
  // History counts from 1, so this is the human's D3.
  EXPECT_EQ(History[1].square, 34);
  EXPECT_EQ(Cursor.square, 34);
  // The Enter that played D3 brought the cursor up, and the ignored keys must not hide it.
  EXPECT_TRUE(Cursor.shown);
}

}  // namespace
}  // namespace virelle
