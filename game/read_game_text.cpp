// Reading games from text: the text is first cut into the start position and
// a list of moves, then the moves are replayed on a position value, one by
// one, so that a square that is not a legal move is refused with its
// number before anything is taken.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/engine_position.h"
#include "engine/position.h"
#include "game/game_text.h"
#include "game/obf_line.h"
#include "game/state.h"
#include "game/text_reading.h"

namespace virelle {

// Shared with the other readers of records (text_reading.h).
namespace text_reading {

const char* ColourName(std::int32_t colour) { return colour == Black ? "Black" : "White"; }

std::string Shown(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte >= 0x7f) return "a byte " + std::to_string(byte);
  return std::string("'") + c + "'";
}

std::string At(std::size_t offset) { return "at character " + std::to_string(offset + 1); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string NameOf(Square square) { return square == Pass ? "PA" : SquareName(square).c_str(); }

// The cell that a character of a position stands for; -1 for none.
std::int32_t CellOfText(char c) {
  switch (c) {
    case 'X': case 'x': case '*': return Black;
    case 'O': case 'o': return White;
    case '-': case '.': return Empty;
    default: return -1;
  }
}

// Empty is turned into -1 as well, so callers need only test the sign to know they have a side.
std::int32_t SideOfText(char c) {
  const std::int32_t cell = CellOfText(c);
  return cell == Black || cell == White ? cell : -1;
}

bool AddGiven(ParsedText& parsed, Square square, std::int32_t colour, std::string& error, const MoveNote& note) {
  if (parsed.count == GivenCapacity) {
    error = "move " + std::to_string(parsed.count + 1) + ": a game holds at most " +
            std::to_string(RecordsInSaveFile) + " moves and passes";
    return false;
  }
  // The number counts what the text itself gives, passes included, from 1. Passes that the replay
  // puts in get no number of their own, so a refusal still points at the right move of the text.
  parsed.moves[parsed.count] = {square, colour, parsed.count + 1, note};
  ++parsed.count;
  return true;
}

// --- The replay ------------------------------------------------------------

int TrailingPasses(const TextGame& game) {
  int passes = 0;
  for (int k = game.recordCount - 1; k >= 0 && game.records[k] == Pass; --k) ++passes;
  return passes;
}

bool IsOver(const TextGame& game, const PositionValue& at) { return TrailingPasses(game) >= 2 || at.IsOver(); }

bool Record(TextGame& game, PositionValue& at, Square square, int number, std::string& error,
            const MoveNote& note = {}) {
  // The limit is tested before the position moves on, so a refusal leaves the game and the
  // position in step with each other.
  if (game.recordCount == RecordsInSaveFile) {
    error = "move " + std::to_string(number) + ": a game holds at most " +
            std::to_string(RecordsInSaveFile) + " moves and passes";
    return false;
  }
  at.Play(square);
  game.notes[game.recordCount] = note;
  game.records[game.recordCount++] = square;
  return true;
}

// Plays one given move at `at`, where `game` stands, and records it.
bool ReplayGiven(TextGame& game, PositionValue& at, const GivenMove& given, std::string& error) {
  // Works in a fixed order: refuse what comes after the end, put in a forced pass the text left
  // out, test the move for the side then to move, and record it. A refusal may come after that
  // pass has been recorded, so callers hand in copies of the game and position and keep them only
  // on success.
  const std::string where = "move " + std::to_string(given.number) + ": ";
  const std::string name = NameOf(given.square);
  // The game is over; only the passes that record its end may still come.
  const bool over = at.Empties() == 0 || TrailingPasses(game) >= 2 || (given.square != Pass && at.IsOver());
  // With neither side able to move, a pass is still let through until two stand at the end of the
  // records; a full board takes no pass at all.
  if (over) {
    error = where + name + " comes after the end of the game";
    return false;
  }
  // A forced pass that the text left out.
  const bool otherColour = given.colour != 0 && given.colour != at.side;
  // Colour 0 means the text names no side. If Black must pass and the text goes on with W[C3], or
  // with a bare C3, a pass is recorded for Black and C3 is then tried for White. A bare pass needs
  // nothing put in, being that pass itself. A move given to the very side that must pass gets none
  // either and is refused as illegal.
  const bool impliedPass = given.square != Pass || otherColour;
  if (impliedPass && at.MustPass() && (otherColour || given.colour == 0)) {
    if (!Record(game, at, Pass, given.number, error)) return false;
    // That pass may be the second of the end: what was given comes after it.
    if (TrailingPasses(game) >= 2) {
      error = where + name + " comes after the end of the game";
      return false;
    }
  } else if (otherColour) {
    error = where + name + " is given to " + ColourName(given.colour) + ", but " +
            ColourName(at.side) + " is to move";
    return false;
  }
  if (given.square == Pass) {
    if (!at.MustPass()) {
      error = where + "a pass, but " + std::string(ColourName(at.side)) + " has a legal move";
      return false;
    }
  } else if (!at.IsLegal(given.square)) {
    error = where + name + " is not a legal move for " + ColourName(at.side);
    return false;
  }
  return Record(game, at, given.square, given.number, error, given.note);
}

// A game that neither side can go on with ends with two passes, as the
// game's turn loop records them.
void RecordFinalPasses(TextGame& game, PositionValue& at) {
  // A full board ends without passes. Otherwise passes already in the text count: a text that
  // wrote one of the two gets one more. Running out of room for records ends the loop quietly,
  // where Record would refuse the whole game.
  if (at.Empties() == 0) return;
  while (TrailingPasses(game) < 2 && game.recordCount < RecordsInSaveFile && at.IsOver()) {
    at.Play(Pass);
    game.notes[game.recordCount] = {};
    game.records[game.recordCount++] = Pass;
  }
}

bool ReplayParsed(ParsedText& parsed, TextGame& game, std::string& error) {
  TextGame replayed = parsed.game;
  replayed.recordCount = 0;
  PositionValue at = PositionValue::OfCells(replayed.cells, replayed.startSide);
  for (int i = 0; i < parsed.count; ++i)
    if (!ReplayGiven(replayed, at, parsed.moves[i], error)) return false;
  RecordFinalPasses(replayed, at);
  game = replayed;
  return true;
}

// --- Move lists and position lines --------------------------------------

bool IsMoveListSeparator(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '-' || c == '.' || c == ':';
}

// Scans left to right and only collects moves, each with colour 0; whether they are legal is left
// to the replay. Nothing needs to stand between moves, so F5D6 is two of them. A text with no
// moves is accepted.
bool ParseMoveList(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error) {
  while (at < text.size()) {
    const char c = text[at];
    if (IsMoveListSeparator(c)) {
      ++at;
    } else if (c >= '0' && c <= '9') {  // a move number
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    } else if (at + 1 < text.size() && Upper(c) == 'P' && Upper(text[at + 1]) == 'A') {
      if (!AddGiven(parsed, Pass, 0, error)) return false;
      at += 2;
    } else if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(c)) &&
               text[at + 1] >= '0' && text[at + 1] <= '9') {
      const Square square = SquareOfName(c, text[at + 1]);
      if (square == NoMove) {
        error = At(at) + ": '" + std::string(text.substr(at, 2)) + "' is not a square";
        return false;
      }
      // Without this, F56 would pass as F5 followed by a move number 6.
      if (at + 2 < text.size() && text[at + 2] >= '0' && text[at + 2] <= '9') {
        error = At(at + 2) + ": a digit right after the move " + NameOf(square);
        return false;
      }
      if (!AddGiven(parsed, square, 0, error)) return false;
      at += 2;
    } else {
      error = At(at) + ": " + Shown(c) + " is not part of a move list";
      return false;
    }
  }
  return true;
}

// "<64 squares> <side>", then what follows is a move list.
bool ParsePositionLine(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error) {
  const std::size_t first = at;
  for (int i = 0; i < 64; ++i, ++at) {
    const std::int32_t cell = at < text.size() ? CellOfText(text[at]) : -1;
    if (cell < 0) {
      error = "the position has " + std::to_string(i) + " squares before the side to move, not 64 (" +
              At(first) + ")";
      return false;
    }
    parsed.game.cells[i] = cell;
  }
  while (at < text.size() && IsBlank(text[at])) ++at;
  const std::int32_t side = at < text.size() ? SideOfText(text[at]) : -1;
  if (side < 0) {
    error = at < text.size() ? At(at) + ": the side to move is " + Shown(text[at]) + ", not X, * or O"
                             : "the position has no side to move after its 64 squares";
    return false;
  }
  parsed.game.startSide = side;
  // Reading goes on right after the side, and a ';' there is a separator to the move list, so a
  // problem line without values is a position with no moves.
  return ParseMoveList(text, at + 1, parsed, error);
}

// --- GGF ------------------------------------------------------------------

bool ParseBoardValue(std::string_view value, ParsedText& parsed, std::string& error) {
  std::size_t at = 0;
  while (at < value.size() && IsBlank(value[at])) ++at;
  if (at + 1 > value.size() || value[at] != '8' || (at + 1 < value.size() && !IsBlank(value[at + 1]))) {
    error = "BO[...] does not begin with the board size 8";
    return false;
  }
  ++at;
  int filled = 0;
  // Blanks are skipped between squares, so the board may be written in rows of any length; filled
  // counts only real squares and so is also the index of the next one.
  for (; at < value.size() && filled < 64; ++at) {
    if (IsBlank(value[at])) continue;
    const std::int32_t cell = CellOfText(value[at]);
    if (cell < 0) {
      error = "BO[...]: square " + std::to_string(filled + 1) + " is " + Shown(value[at]) + ", not -, * or O";
      return false;
    }
    parsed.game.cells[filled++] = cell;
  }
  while (at < value.size() && IsBlank(value[at])) ++at;
  const std::int32_t side = at < value.size() ? SideOfText(value[at]) : -1;
  if (filled < 64 || side < 0) {
    error = filled < 64 ? "BO[...] has " + std::to_string(filled) + " squares, not 64"
                        : "BO[...] has no side to move (* or O) after its squares";
    return false;
  }
  parsed.game.startSide = side;
  return true;
}

// A figure of a move's "/eval/time": a plain decimal number, or nothing
// when the text is anything else (other programs' notes are not ours to refuse).
std::optional<double> NoteFigure(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty() || text.size() > 24) return std::nullopt;
  // strtod needs a terminated string, which a view does not promise. It must also use up the whole
  // text: in 1.5s it stops at the s, and the figure is dropped.
  const std::string copy(text);
  char* end = nullptr;
  const double figure = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(figure) || std::fabs(figure) > 1e9) return std::nullopt;
  for (char c : copy)  // no hexadecimal figures, infinities or exponents
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+')) return std::nullopt;
  return figure;
}

// rest is what follows the move: for F5/1.25/3 it is /1.25/3, giving an eval of 1.25 and 3
// seconds. With no second slash there is an eval only, and //3 gives seconds without an eval. A
// negative time is dropped while the eval stays.
MoveNote NoteOfMove(std::string_view rest) {
  MoveNote note;
  if (rest.empty() || rest[0] != '/') return note;
  rest.remove_prefix(1);
  const std::size_t slash = rest.find('/');
  note.eval = NoteFigure(rest.substr(0, slash));
  if (slash != std::string_view::npos) note.seconds = NoteFigure(rest.substr(slash + 1));
  if (note.seconds && *note.seconds < 0) note.seconds.reset();
  return note;
}

bool ParseMoveValue(std::string_view name, std::string_view value, ParsedText& parsed, std::string& error) {
  std::size_t at = 0;
  while (at < value.size() && IsBlank(value[at])) ++at;
  std::size_t end = at;
  while (end < value.size() && value[end] != '/' && !IsBlank(value[end])) ++end;
  const std::string_view move = value.substr(at, end - at);
  const std::int32_t colour = name == "B" ? Black : White;
  const std::string where = "move " + std::to_string(parsed.count + 1) + ": ";
  // The move ends at the first slash or blank. A note is read only when its slash follows at once,
  // since NoteOfMove expects it as the first character.
  const MoveNote note = NoteOfMove(value.substr(end));
  if (move.size() == 2 && Upper(move[0]) == 'P' && Upper(move[1]) == 'A')
    return AddGiven(parsed, Pass, colour, error, note);
  const Square square = move.size() == 2 ? SquareOfName(move[0], move[1]) : NoMove;
  if (square == NoMove) {
    std::string shown;
    for (char c : move.substr(0, 12)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    error = where + std::string(name) + "[" + shown + "] is not a square";
    return false;
  }
  return AddGiven(parsed, square, colour, error, note);
}

// A name or a clock kept from the record: printable, and short enough for
// any list or record written back.
std::string KeptText(std::string_view value) {
  std::string kept;
  for (char c : value.substr(0, 80)) kept += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  return kept;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Names arrive in upper case from ParseGgf. GM and TY are tested only when present, so a record
// without them is still read.
bool TakeProperty(std::string_view name, std::string_view value, ParsedText& parsed, std::string& error) {
  if (name == "GM" && !EqualsIgnoringCase(value, "Othello")) {
    error = "GM[...] names another game than Othello";
    return false;
  }
  // Both 8 and 8r pass; 10 fails on its first character and 88 on its second.
  if (name == "TY" && (value.empty() || value[0] != '8' || (value.size() > 1 && std::isdigit(static_cast<unsigned char>(value[1]))))) {
    error = "TY[...] is not a game on an 8x8 board";
    return false;
  }
  if (name == "BO") {
    // Moves are only collected here and replayed later from the start squares, so a board taken
    // after a move would change the start under it.
    if (parsed.count > 0) {
      error = "BO[...] comes after the first move";
      return false;
    }
    return ParseBoardValue(value, parsed, error);
  }
  if (name == "B" || name == "W") return ParseMoveValue(name, value, parsed, error);
  if (name == "PB") parsed.game.blackName = KeptText(value);
  if (name == "PW") parsed.game.whiteName = KeptText(value);
  if (name == "TI") parsed.game.clock = KeptText(value);
  if (name == "DT") parsed.game.date = KeptText(value);
  return true;  // other properties (players, date, times, ...) say nothing about the moves
}

bool ParseGgf(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error) {
  if (at >= text.size() || text[at] != '(') {
    error = "a GGF record begins with \"(;\"";
    return false;
  }
  ++at;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at >= text.size() || text[at] != ';') {
    error = "a GGF record begins with \"(;\"";
    return false;
  }
  ++at;
  for (;;) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size()) {
      error = "the record ends before its closing \";)\"";
      return false;
    }
    const char c = text[at];
    if (c == ';' || c == ')') {
      // Both ";)" and a bare ")" close the record. A ';' followed by anything else is refused, so
      // a record has a single run of properties.
      std::size_t end = c == ';' ? at + 1 : at;
      while (end < text.size() && IsBlank(text[end])) ++end;
      if (end < text.size() && text[end] == ')') return true;  // what follows the record is not read
      error = end < text.size() ? At(end) + ": " + Shown(text[end]) + " where the record should close with \";)\""
                                : "the record ends before its closing \";)\"";
      return false;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      error = At(at) + ": " + Shown(c) + " where a property such as B[F5] should stand";
      return false;
    }
    std::string name;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) && name.size() < 16)
      name += Upper(text[at++]);
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != '[') {
      error = at < text.size() ? At(at) + ": " + Shown(text[at]) + " after the property name " + name + ", not '['"
                               : "the record ends after the property name " + name;
      return false;
    }
    std::string value;
    for (++at; at < text.size() && text[at] != ']'; ++at) {
      // A backslash makes the next character part of the value, so an escaped ']' does not close
      // it. Past 4096 characters the rest is dropped but still scanned, so that the real closing
      // bracket is found.
      if (text[at] == '\\' && at + 1 < text.size()) ++at;
      if (value.size() < 4096) value += text[at];
    }
    if (at >= text.size()) {
      error = "the record ends inside " + name + "[...]";
      return false;
    }
    ++at;
    if (!TakeProperty(name, value, parsed, error)) return false;
  }
}

// A position line begins with squares; no move list begins with two of them
// (an "x" or "O" alone begins a mistyped one).
bool LooksLikePosition(std::string_view text) {
  return text.size() >= 2 && CellOfText(text[0]) >= 0 && CellOfText(text[1]) >= 0;
}

std::size_t SkipBlanks(std::string_view text) {
  std::size_t at = 0;
  // A byte-order mark from an editor is not part of the game.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// GGS writes the number of games before its records ("1 (;GM[Othello]...;)"):
// a count followed by a record is read over.
std::size_t SkipGgsCount(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && end - at < 9 && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == at) return at;
  std::size_t record = end;
  while (record < text.size() && IsBlank(text[record])) ++record;
  // For "1 (;GM[Othello]" this gives offset 2. Digits with no '(' after them are left in place,
  // since in "1. F5" they are a move number.
  return record < text.size() && text[record] == '(' ? record : at;
}

// An OBF problem line, its known values after the ";" ("F5:+12; D6:-4;"),
// which the position line does not read: the position alone, no moves. False
// when it is no such line; `error` then says why if it holds values.
bool ParseObfProblem(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error) {
  std::string_view line = text.substr(at);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  // Several lines, or one without a ':', are no problem line with values; error then keeps what
  // the position reader said.
  if (line.find('\n') != std::string_view::npos || line.find(':') == std::string_view::npos) return false;
  ObfProblem problem;
  std::string why;
  if (ReadObfLine(line, 1, problem, why) != ObfLineKind::Problem) {
    error = "an OBF line: " + why.substr(why.find(": ") + 2);
    return false;
  }
  // The position reader has already filled parsed, and in "F5:+12;" it took F5 as a move before it
  // stopped at the '+'. Starting afresh drops such moves.
  parsed = ParsedText{};
  parsed.game.cells = problem.cells;
  parsed.game.startSide = problem.sideToMove;
  return true;
}

}  // namespace text_reading

using namespace text_reading;

TextGame StandardTextGame() {
  TextGame game;
  game.cells.fill(Empty);
  game.cells[3 * 8 + 3] = White;  // D4
  game.cells[3 * 8 + 4] = Black;  // E4
  game.cells[4 * 8 + 3] = Black;  // D5
  game.cells[4 * 8 + 4] = White;  // E5
  game.startSide = Black;
  return game;
}

PositionValue TextGameStart(const TextGame& game) { return PositionValue::OfCells(game.cells, game.startSide); }

PositionValue PositionAfterTextGame(const TextGame& game) {
  PositionValue at = TextGameStart(game);
  // Plays without testing legality: the records must come from a replay that has, as ReadGameText
  // and AppendTextMove provide.
  for (int k = 0; k < game.recordCount; ++k) at.Play(game.records[k]);
  return at;
}

// Replaces the position on the engine's shared board. Sides are switched after each record, passes
// included, because PlayMove is given its colour from SideToMove.
void PutTextGameOnEngine(const TextGame& game) {
  PutOnEngine(TextGameStart(game));
  for (int k = 0; k < game.recordCount; ++k) {
    if (game.records[k] == Pass) {
      RecordPass();
    } else {
      PlayMove(game.records[k], SideToMove);
    }
    SwitchSides();
  }
}

bool ReadGameText(std::string_view text, TextGame& game, std::string& error) {
  ParsedText parsed;
  const std::size_t at = SkipGgsCount(text, SkipBlanks(text));
  bool read;
  // The first characters choose the reader: '(' a record, two squares in a row a position,
  // anything else a move list. Whatever is read then goes through ReplayParsed, and only that
  // writes to game.
  if (at < text.size() && text[at] == '(') {
    read = IsSgfRecord(text, at) ? ParseSgf(text, at, parsed, error) : ParseGgf(text, at, parsed, error);
  } else if (LooksLikePosition(text.substr(at))) {
    // The second reader runs only when the first refuses. A success there can leave the first
    // refusal's text in error, so the return value alone tells how it went.
    read = ParsePositionLine(text, at, parsed, error) || ParseObfProblem(text, at, parsed, error);
  } else {
    read = ParseMoveList(text, at, parsed, error);
  }
  return read && ReplayParsed(parsed, game, error);
}

bool ReadGgfGame(std::string_view text, TextGame& game, std::string& error) {
  ParsedText parsed;
  return ParseGgf(text, SkipGgsCount(text, SkipBlanks(text)), parsed, error) && ReplayParsed(parsed, game, error);
}

bool AppendTextMove(TextGame& game, Square square, std::string& error) {
  TextGame extended = game;
  PositionValue at = PositionAfterTextGame(extended);
  // The move has no colour, so a pass owed before it is put in. The copy keeps game whole if the
  // move is refused after that pass. Closing passes are not added here, unlike in ReplayParsed.
  if (!ReplayGiven(extended, at, {square, 0, game.recordCount + 1, {}}, error)) return false;
  game = extended;
  return true;
}

TextGameEnd EndOfTextGame(const TextGame& game) {
  const PositionValue at = PositionAfterTextGame(game);
  // Over can be true before the two closing passes are recorded, since IsOver also asks the
  // position; this matters after AppendTextMove.
  return {at.side, at.CountOf(Black), at.CountOf(White), IsOver(game, at)};
}

}  // namespace virelle
