#include "ui/board_speech.h"

#include "engine/board.h"
#include "game/record_list.h"
#include "game/state.h"

namespace virelle {

namespace {

// More records than this between two statuses come from elsewhere than play.
constexpr std::int32_t MaxToldRecords = 4;

const char* SidePlural(std::int32_t colour) { return colour == Black ? "Noirs" : "Blancs"; }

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
  const std::int32_t discs = picture.discs[colour];
  std::string name = std::string(SidePlural(colour)) + ", " + std::to_string(discs);
  // French takes the singular for 0 and 1.
  name += discs <= 1 ? " pion" : " pions";
  if (picture.marked[colour]) name += ", au trait";
  return name;
}

std::string RecordNews(Square square, std::int32_t colour) {
  if (square == Pass) return std::string("Les ") + SidePlural(colour) + " passent leur tour.";
  return std::string("Les ") + SidePlural(colour) + " jouent " + SquareName(square).c_str() + ".";
}

std::string EndNews(std::int32_t blackDiscs, std::int32_t whiteDiscs) {
  return ResultLine(blackDiscs, whiteDiscs) + ".";
}

std::string NewsSince(ToldGame& told, bool tell) {
  std::string news;
  const std::int32_t added = MoveCount - told.moveCount;
  if (tell && added >= 1 && added <= MaxToldRecords) {
    for (std::int32_t record = told.moveCount + 1; record <= MoveCount; ++record) {
      // The sides alternate record by record; the last one was played by the
      // side that is no longer to move.
      const std::int32_t colour = (MoveCount - record) % 2 == 0 ? 3 - SideToMove : SideToMove;
      Append(news, RecordNews(History[record].square, colour));
    }
  }
  const bool over = IsGameOver();
  if (tell && over && !told.over) Append(news, EndNews(DiscCount[Black], DiscCount[White]));
  told = {MoveCount, over};
  return news;
}

}  // namespace virelle
