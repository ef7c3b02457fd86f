/*
 * Turns one text line holding 64 squares, a side to move and optional known move values into a
 * problem, and writes a problem back as such a line. A reader moves one cursor along the line, so
 * its steps must run in order: squares, side, then each value, which starts where the last one
 * stopped. The values are tested against the legal moves worked out from the squares and side just
 * read. Everything is gathered in a local problem that is copied out only when the whole line has
 * been accepted.
 */
#include "game/obf_line.h"

#include <cctype>

#include "engine/bitboard.h"
#include "engine/board.h"

namespace virelle {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The cast matters where char is signed: a byte such as 0xE9 would otherwise print as a negative
// number, not as 233.
std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7f) return "a byte " + std::to_string(byte);
  return std::string("'") + c + "'";
}

std::int32_t CellOf(char c) {
  switch (c) {
    case 'X': case 'x': case '*': return Black;
    case 'O': case 'o': return White;
    case '-': case '.': return Empty;
    default: return -1;
  }
}

// Squares are numbered row times ten plus column, both from 1: index 37 is row 5, column 6, so 56,
// which is F5.
Square SquareAt(std::size_t index) { return static_cast<Square>((index / 8 + 1) * 10 + index % 8 + 1); }

// Reads the line from left to right; every refusal names the line.
class LineReader {
 public:
  LineReader(std::string_view line, int lineNumber, std::string& error)
      : line_(line), prefix_("line " + std::to_string(lineNumber) + ": "), error_(error) {}

  // Skips blanks first, so after a false answer the cursor stands on a character that Peek and
  // Take may read; neither checks the end itself.
  bool AtEnd() {
    SkipBlanks();
    return at_ == line_.size();
  }
  char Peek() const { return line_[at_]; }
  char Take() { return line_[at_++]; }
  void SkipBlanks() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
  }
  bool Fail(const std::string& why) {
    error_ = prefix_ + why;
    return false;
  }

  bool ReadSquares(ObfProblem& problem) {
    // The run is measured from the line's first character, not from the cursor, so a line with a
    // blank in front counts 0 squares and is refused.
    std::size_t count = 0;
    while (count < line_.size() && !IsBlank(line_[count]) && line_[count] != ';') ++count;
    if (count != 64) {
      return Fail(std::to_string(count) + " square characters before the side to move, not 64");
    }
    for (std::size_t i = 0; i < 64; ++i) {
      const std::int32_t cell = CellOf(line_[i]);
      if (cell < 0) {
        return Fail("square " + std::string(SquareName(SquareAt(i)).c_str()) + " is " + Shown(line_[i]) +
                    ", not X, O or -");
      }
      problem.cells[i] = cell;
    }
    at_ = 64;
    return true;
  }

  bool ReadSide(ObfProblem& problem) {
    if (AtEnd()) return Fail("no side to move after the squares");
    const std::int32_t side = CellOf(Peek());
    // CellOf also takes '-' and '.' as Empty, so testing for a negative alone would let an empty
    // square through as the side.
    if (side != Black && side != White) return Fail("the side to move is " + Shown(Peek()) + ", not X or O");
    problem.sideToMove = side;
    Take();
    if (AtEnd() || Peek() != ';') return Fail("no ';' after the side to move");
    Take();
    return true;
  }

  // "F5:+12;" with blanks allowed around each part.
  bool ReadValue(ObfValue& value) {
    const std::size_t start = at_;
    if (at_ + 2 > line_.size()) return Fail("a known value '" + std::string(line_.substr(start)) + "' is cut short");
    const char column = Take();
    const char row = Take();
    value.square = SquareOfName(column, row);
    if (value.square == NoMove) {
      std::string quoted(1, '\'');
      quoted.append(line_.substr(start, 2)).append("' is not a square");
      return Fail(quoted);
    }
    const std::string name = SquareName(value.square).c_str();
    if (AtEnd() || Peek() != ':') return Fail("no ':' after " + name);
    Take();
    SkipBlanks();
    bool negative = false;
    if (at_ < line_.size() && (Peek() == '+' || Peek() == '-')) negative = Take() == '-';
    int digits = 0, score = 0;
    // Three digits at most keep the score far from overflow. A value of 100 is read whole and
    // refused for being above 64; in 0012 it is the fourth digit that gets it refused.
    while (at_ < line_.size() && std::isdigit(static_cast<unsigned char>(Peek())) && digits < 3) {
      score = score * 10 + (Take() - '0');
      ++digits;
    }
    if (digits == 0) return Fail("the value of " + name + " is not a number");
    if ((at_ < line_.size() && std::isdigit(static_cast<unsigned char>(Peek()))) || score > 64) {
      return Fail("the value of " + name + " is out of range -64..64");
    }
    value.score = negative ? -score : score;
    if (AtEnd() || Peek() != ';') return Fail("no ';' after the value of " + name);
    Take();
    return true;
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
  std::string prefix_;
  std::string& error_;
};

Bitboard DiscsOf(const ObfProblem& problem, std::int32_t colour) {
  Bitboard discs = 0;
  for (int i = 0; i < 64; ++i) {
    if (problem.cells[i] == colour) discs |= Bitboard{1} << i;
  }
  return discs;
}

}  // namespace

ObfLineKind ReadObfLine(std::string_view line, int lineNumber, ObfProblem& problem, std::string& error) {
  LineReader reader(line, lineNumber, error);
  if (reader.AtEnd() || line.front() == '%') return ObfLineKind::Nothing;
  ObfProblem read;
  if (!reader.ReadSquares(read) || !reader.ReadSide(read)) return ObfLineKind::Refused;
  const Bitboard mover = DiscsOf(read, read.sideToMove);
  const Bitboard legal = LegalMoves(mover, DiscsOf(read, Opponent(read.sideToMove)));
  Bitboard seen = 0;
  while (!reader.AtEnd()) {
    // Tested before the slot is taken, as values has a fixed size. The slot is filled in place but
    // counts only once valueCount goes up after the checks.
    if (read.valueCount == static_cast<int>(read.values.size())) {
      reader.Fail("more known values than a position has moves");
      return ObfLineKind::Refused;
    }
    ObfValue& value = read.values[read.valueCount];
    if (!reader.ReadValue(value)) return ObfLineKind::Refused;
    const Bitboard bit = BitOf(value.square);
    const std::string name = SquareName(value.square).c_str();
    if (!(legal & bit)) {
      reader.Fail(name + " is not a legal move of the side to move");
      return ObfLineKind::Refused;
    }
    if (seen & bit) {
      reader.Fail(name + " has two known values");
      return ObfLineKind::Refused;
    }
    seen |= bit;
    ++read.valueCount;
  }
  problem = read;
  return ObfLineKind::Problem;
}

std::string ObfLineText(const ObfProblem& problem) {
  std::string text;
  for (const std::int32_t cell : problem.cells) text += cell == Black ? 'X' : cell == White ? 'O' : '-';
  text += problem.sideToMove == Black ? " X;" : " O;";
  for (int k = 0; k < problem.valueCount; ++k) {
    const ObfValue& value = problem.values[k];
    text += ' ';
    text += SquareName(value.square).c_str();
    text += ':';
    // to_string brings the minus itself and zero gets no sign, so values come out as F5:+12;
    // D6:-4; or C4:0; and ReadValue takes all three.
    if (value.score > 0) text += '+';
    text += std::to_string(value.score) + ';';
  }
  return text;
}

}  // namespace virelle
