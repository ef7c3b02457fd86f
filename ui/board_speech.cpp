#include "ui/board_speech.h"

#include "engine/board.h"
#include "game/record_list.h"
#include "game/state.h"

namespace virelle {

namespace {

// More records than this between two statuses come from elsewhere than play.
constexpr std::int32_t MaxToldRecords = 4;

const char* SidePlural(std::int32_t colour) { return colour == Black ? "Noirs" : "Blancs"; }

// "2 pions", "1 pion": French takes the singular for 0 and 1.
std::string Discs(std::int32_t count) { return std::to_string(count) + (count <= 1 ? " pion" : " pions"); }

// "les Noirs gagnent, 40 à 24", "égalité, 32 partout".
std::string Result(std::int32_t blackDiscs, std::int32_t whiteDiscs) { return ResultText(blackDiscs, whiteDiscs); }

// "les Blancs C5", "les Noirs passent".
std::string RecordPart(std::int32_t record, std::int32_t colour) {
  const Square square = History[record].square;
  if (square == Pass) return std::string("les ") + SidePlural(colour) + " passent";
  return std::string("les ") + SidePlural(colour) + " " + SquareName(square).c_str();
}

void Append(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty()) text += ' ';
  text += part;
}

}  // namespace

std::string CellName(const BoardPicture& picture, Square square, bool editMode) {
  std::string name = SquareName(square).c_str();
  // The last move's mark, an aid, is named with its disc.
  const char* last = picture.lastMove == square ? ", dernier coup" : "";
  switch (picture.content[square]) {
    case Black: return name + ", noir" + last;
    case White: return name + ", blanc" + last;
    default: break;
  }
  name += ", vide";
  if (picture.playable[square] && !editMode) name += ", coup possible";
  return name;
}

std::string IndicatorName(const BoardPicture& picture, std::int32_t colour) {
  std::string name = std::string(SidePlural(colour)) + ", " + Discs(picture.discs[colour]);
  if (picture.marked[colour]) name += ", au trait";
  return name;
}

std::string RecordNews(Square square, std::int32_t colour) {
  if (square == Pass) return std::string("Les ") + SidePlural(colour) + " passent leur tour.";
  return std::string("Les ") + SidePlural(colour) + " jouent " + SquareName(square).c_str() + ".";
}

std::string EndNews(std::int32_t blackDiscs, std::int32_t whiteDiscs) {
  return "Partie terminée : " + Result(blackDiscs, whiteDiscs) + ".";
}

std::string TurnNews() {
  if (IsGameOver()) return EndNews(DiscCount[Black], DiscCount[White]);
  return std::string("Les ") + SidePlural(SideToMove) + " ont le trait.";
}

std::string BoardDescription(const BoardPicture& picture) {
  std::string text = std::string("Noirs ") + Discs(picture.discs[Black]) + ", Blancs " + Discs(picture.discs[White]);
  for (std::int32_t colour : {Black, White}) {
    if (picture.marked[colour]) return text + ", les " + SidePlural(colour) + " ont le trait";
  }
  // Neither indicator is framed: the game is over.
  const std::int32_t black = picture.discs[Black];
  const std::int32_t white = picture.discs[White];
  if (black == white) return text + ", partie terminée : égalité";
  return text + ", partie terminée : les " + SidePlural(black > white ? Black : White) + " gagnent";
}

std::string UndoNews(std::int32_t movesBefore) {
  std::string records;
  // The taken-back records stay in the history for a replay.
  // The sides alternate record by record: the first one taken back was
  // played by the side now to move.
  for (std::int32_t record = movesBefore; record > MoveCount; --record) {
    if (!records.empty()) records += ", ";
    records += RecordPart(record, (record - MoveCount) % 2 == 1 ? SideToMove : 3 - SideToMove);
  }
  return "Coup annulé : " + records + ". " + TurnNews();
}

std::string RedoNews(std::int32_t movesBefore) {
  std::string records;
  // The last one replayed was played by the side no longer to move.
  for (std::int32_t record = movesBefore + 1; record <= MoveCount; ++record) {
    if (!records.empty()) records += ", ";
    records += RecordPart(record, (MoveCount - record) % 2 == 0 ? 3 - SideToMove : SideToMove);
  }
  return "Coup rejoué : " + records + ". " + TurnNews();
}

std::string LoadNews() {
  std::string text = "Partie chargée : " + std::to_string(MoveCount) + (MoveCount <= 1 ? " coup, " : " coups, ");
  if (IsGameOver()) return text + "partie terminée : " + Result(DiscCount[Black], DiscCount[White]) + ".";
  return text + "les " + SidePlural(SideToMove) + " ont le trait.";
}

std::string NewGameNews() { return "Nouvelle partie. " + TurnNews(); }

std::string LevelNews(std::int32_t level) { return "Niveau " + std::to_string(level) + "."; }

std::string PlayerNews(std::int32_t playerChoice) {
  if (playerChoice == 3) return "Partie à deux joueurs.";
  return std::string("Vous jouez avec les ") + SidePlural(playerChoice) + ".";
}

std::string EditModeNews(bool on) { return on ? "Mode édition." : "Fin du mode édition."; }

std::string NoMoveNews(Square square) { return std::string(SquareName(square).c_str()) + " : coup impossible"; }

std::string NewsSince(ToldGame& told, bool tell) {
  std::string news;
  const std::int32_t added = MoveCount - told.moveCount;
  // A negative difference (moves taken back) tells nothing, nor does a jump of more than four.
  if (tell && added >= 1 && added <= MaxToldRecords) {
    for (std::int32_t record = told.moveCount + 1; record <= MoveCount; ++record) {
      // The sides alternate record by record; the last one was played by the
      // side that is no longer to move.
      const std::int32_t colour = (MoveCount - record) % 2 == 0 ? 3 - SideToMove : SideToMove;
      Append(news, RecordNews(History[record].square, colour));
    }
  }
  const bool over = IsGameOver();
  // Told only on the change to over, so a later refresh doesn't repeat it.
  if (tell && over && !told.over) Append(news, EndNews(DiscCount[Black], DiscCount[White]));
  // Brought up to date even when nothing is told; otherwise the next call would count silently
  // replayed moves as new.
  told = {MoveCount, over};
  return news;
}

}  // namespace virelle
