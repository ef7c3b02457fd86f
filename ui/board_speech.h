// What a screen reader says of the board: the names of its squares and of
// the side indicators, and the news of the game (moves, passes, the end),
// in French. Free of the windowing library.
#pragma once

#include <cstdint>
#include <string>

#include "engine/types.h"
#include "ui/board_cursor.h"

namespace virelle {

// "D3, vide, coup possible", "E4, noir", "E4, blanc", "C4, noir, dernier
// coup". The move is told only when a press there would play (not in edit
// mode); the last move only while its mark is shown.
std::string CellName(const BoardPicture& picture, Square square, bool editMode);

// "Noirs, 2 pions, au trait", "Blancs, 1 pion".
std::string IndicatorName(const BoardPicture& picture, std::int32_t colour);

// "Les Noirs jouent D3.", "Les Blancs passent leur tour.",
// "Partie terminée : les Noirs gagnent, 40 à 24."
std::string RecordNews(Square square, std::int32_t colour);
std::string EndNews(std::int32_t blackDiscs, std::int32_t whiteDiscs);

// Where the game stands, read from the position and the turn: "Les Noirs
// ont le trait." or the end with its result.
std::string TurnNews();
// The board's description, from what it shows: "Noirs 2 pions, Blancs 2
// pions, les Noirs ont le trait"; once the game is over "Noirs 40 pions,
// Blancs 24 pions, partie terminée : les Noirs gagnent".
std::string BoardDescription(const BoardPicture& picture);

// The records taken back (those after MoveCount up to `movesBefore`, the
// last one first) or replayed (those after `movesBefore` up to MoveCount),
// then the turn: "Coup annulé : les Blancs C5, les Noirs D3. Les Noirs ont
// le trait.", "Coup rejoué : les Noirs D3. Les Blancs ont le trait."
std::string UndoNews(std::int32_t movesBefore);
std::string RedoNews(std::int32_t movesBefore);
// "Partie chargée : 24 coups, les Blancs ont le trait."
std::string LoadNews();
// "Nouvelle partie. Les Noirs ont le trait.", "Niveau 7.", "Vous jouez
// avec les Blancs.", "Partie à deux joueurs.", "Mode édition.", "Fin du
// mode édition."
std::string NewGameNews();
std::string LevelNews(std::int32_t level);
std::string PlayerNews(std::int32_t playerChoice);
std::string EditModeNews(bool on);
// "D4 : coup impossible"
std::string NoMoveNews(Square square);

// The records and the end of the game that the last status did not show.
struct ToldGame {
  std::int32_t moveCount = 0;
  bool over = false;
};

// What happened since `told`, as one text (empty when nothing did); `told`
// then holds the game as it stands. Records are told only when `tell` is
// set (moves played, not taken back, replayed or loaded), at most a few at
// once. Called right after the side to move has switched.
std::string NewsSince(ToldGame& told, bool tell);

}  // namespace virelle
