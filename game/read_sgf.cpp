// SGF records of Othello games (GM[2]): moves B[fe] and W[..] with two
// lower-case letters, column then row from "a" (so "fe" is F5), a pass as an
// empty value, a set-up by AB, AW and AE on an empty board with PL for the
// side to move. Only the main line is read: at each branch its first
// variation, and the record ends where that one does.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "game/text_reading.h"

namespace virelle::text_reading {

namespace {

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Reads the text of an SGF record property by property.
class SgfCursor {
 public:
  SgfCursor(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  std::size_t Offset() const { return at_; }
  void Skip() { ++at_; }
  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
  }

  // A property's name: upper-case letters, with the lower-case ones that old
  // records mix in left out ("AddBlack" is AB).
  std::string Name() {
    std::string name;
    while (at_ < text_.size() && (IsUpperLetter(text_[at_]) || IsLowerLetter(text_[at_]))) {
      if (IsUpperLetter(text_[at_]) && name.size() < 16) name += text_[at_];
      ++at_;
    }
    return name;
  }

  // One "[value]" with its escapes resolved; false when the text ends inside.
  bool Value(std::string& value) {
    value.clear();
    for (++at_; at_ < text_.size() && text_[at_] != ']'; ++at_) {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      if (value.size() < 4096) value += text_[at_];
    }
    if (at_ >= text_.size()) return false;
    ++at_;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

// A point "fe", or Pass for an empty value; NoMove for anything else.
Square PointOf(std::string_view value) {
  if (value.empty()) return Pass;
  if (value.size() != 2 || value[0] < 'a' || value[0] > 'h' || value[1] < 'a' || value[1] > 'h') return NoMove;
  return (value[1] - 'a' + 1) * 10 + (value[0] - 'a' + 1);
}

std::string ShownValue(std::string_view value) {
  std::string shown;
  for (char c : value.substr(0, 12)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return shown;
}

// A set-up value: a point, or a rectangle "aa:cc" of points.
bool SetUp(std::string_view name, std::string_view value, ParsedText& parsed, std::string& error) {
  const std::size_t colon = value.find(':');
  const Square from = PointOf(value.substr(0, colon));
  const Square to = colon == std::string_view::npos ? from : PointOf(value.substr(colon + 1));
  if (from == NoMove || to == NoMove || from == Pass || to == Pass) {
    error = std::string(name) + "[" + ShownValue(value) + "] is not a square of the board";
    return false;
  }
  const std::int32_t cell = name == "AB" ? Black : name == "AW" ? White : Empty;
  for (int row = std::min(from / 10, to / 10); row <= std::max(from / 10, to / 10); ++row)
    for (int column = std::min(from % 10, to % 10); column <= std::max(from % 10, to % 10); ++column)
      parsed.game.cells[(row - 1) * 8 + column - 1] = cell;
  return true;
}

struct SgfState {
  bool setUp = false;  // the board was emptied for the record's set-up
  bool othello = false;
};

bool TakeSgfProperty(const std::string& name, std::string_view value, SgfState& state, ParsedText& parsed,
                     std::string& error) {
  if (name == "GM") {
    if (value != "2") {
      error = "GM[" + ShownValue(value) + "]: an SGF record of another game than Othello (GM[2])";
      return false;
    }
    state.othello = true;
  } else if (name == "SZ" && value != "8") {
    error = "SZ[" + ShownValue(value) + "] is not a board of 8x8";
    return false;
  } else if (name == "B" || name == "W") {
    const Square square = PointOf(value);
    if (square == NoMove) {
      if (value == "tt") return AddGiven(parsed, Pass, name == "B" ? Black : White, error);  // Go's pass
      error = "move " + std::to_string(parsed.count + 1) + ": " + name + "[" + ShownValue(value) + "] is not a square";
      return false;
    }
    return AddGiven(parsed, square, name == "B" ? Black : White, error);
  } else if (name == "AB" || name == "AW" || name == "AE" || name == "PL") {
    if (parsed.count > 0) {
      error = name + "[...] comes after the first move";
      return false;
    }
    if (!state.setUp) {
      parsed.game.cells.fill(Empty);
      state.setUp = true;
    }
    if (name != "PL") return SetUp(name, value, parsed, error);
    if (value != "B" && value != "W" && value != "b" && value != "w") {
      error = "PL[" + ShownValue(value) + "] is not B or W";
      return false;
    }
    parsed.game.startSide = value == "B" || value == "b" ? Black : White;
  } else if (name == "PB") {
    parsed.game.blackName = KeptText(value);
  } else if (name == "PW") {
    parsed.game.whiteName = KeptText(value);
  }
  return true;  // comments, dates, places... say nothing about the moves
}

// Passes over the rest of the record once its main line has ended: its other
// variations, to the record's closing ")".
bool SkipToRecordEnd(SgfCursor& cursor, int depth, std::string& error) {
  std::string value;
  while (depth > 0) {
    if (cursor.AtEnd()) {
      error = "the SGF record ends before its closing \")\"";
      return false;
    }
    const char c = cursor.Peek();
    if (c == '[') {
      if (!cursor.Value(value)) {
        error = "the SGF record ends inside a value [...]";
        return false;
      }
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    cursor.Skip();
  }
  return true;
}

}  // namespace

bool IsSgfRecord(std::string_view text, std::size_t at) {
  // The first node's GM says which game; the scan stops at its end.
  SgfCursor cursor(text, at + 1);
  cursor.SkipBlanks();
  if (cursor.AtEnd() || cursor.Peek() != ';') return false;
  cursor.Skip();
  std::string value;
  for (int properties = 0; properties < 64; ++properties) {
    cursor.SkipBlanks();
    if (cursor.AtEnd()) return false;
    const char c = cursor.Peek();
    if (!IsUpperLetter(c) && !IsLowerLetter(c)) return false;
    const std::string name = cursor.Name();
    cursor.SkipBlanks();
    bool gm2 = false;
    while (!cursor.AtEnd() && cursor.Peek() == '[') {
      if (!cursor.Value(value)) return false;
      gm2 = name == "GM" && value == "2";
      cursor.SkipBlanks();
    }
    if (name == "GM") return gm2;
  }
  return false;
}

bool ParseSgf(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error) {
  SgfCursor cursor(text, at + 1);  // past the "(" that IsSgfRecord saw
  SgfState state;
  std::string value;
  int depth = 1;
  for (;;) {
    cursor.SkipBlanks();
    if (cursor.AtEnd()) {
      error = "the SGF record ends before its closing \")\"";
      return false;
    }
    const char c = cursor.Peek();
    if (c == ';') {
      cursor.Skip();
    } else if (c == '(') {  // the first variation goes on with the main line
      cursor.Skip();
      ++depth;
    } else if (c == ')') {  // the main line ends here
      cursor.Skip();
      if (!SkipToRecordEnd(cursor, depth - 1, error)) return false;
      break;
    } else if (IsUpperLetter(c) || IsLowerLetter(c)) {
      const std::string name = cursor.Name();
      cursor.SkipBlanks();
      if (cursor.AtEnd() || cursor.Peek() != '[') {
        error = cursor.AtEnd() ? "the SGF record ends after the property name " + name
                               : At(cursor.Offset()) + ": " + Shown(cursor.Peek()) + " after the property name " +
                                     name + ", not '['";
        return false;
      }
      while (!cursor.AtEnd() && cursor.Peek() == '[') {
        if (!cursor.Value(value)) {
          error = "the SGF record ends inside " + name + "[...]";
          return false;
        }
        if (!TakeSgfProperty(name, value, state, parsed, error)) return false;
        cursor.SkipBlanks();
      }
    } else {
      error = At(cursor.Offset()) + ": " + Shown(c) + " where an SGF property such as B[fe] should stand";
      return false;
    }
  }
  if (!state.othello) {
    error = "the SGF record has no GM[2]";
    return false;
  }
  return true;
}

}  // namespace virelle::text_reading
