// The analysis panel's figures. The search hands over a copy of them at each
// new best root move, so that the windows never read the search's own state
// while it runs on its thread.
#pragma once

#include <cstdint>

#include "engine/search.h"
#include "engine/selection.h"

namespace virelle {

struct AnalysisFigures {
  bool headingsOnly = true;  // no figures: the headings alone
  std::int32_t horizon = 0;
  std::int32_t score = 0;
  std::int32_t leaves = 0;
  double elapsedDays = 0.0;  // the search's time so far, in days
  Line line{};               // row 0 of PrincipalVariation
};

// How long the last computer's turn searched, in days: the time shown with
// its figures from its end on, whenever they are shown again.
extern double SearchDuration;

// The figures of the last search, with the time it took; headings only when
// asked, or when no move has been chosen yet.
AnalysisFigures SearchFigures(bool headingsOnly);

// The figures of a refresh of the search, its time counted from
// `searchStart` (clock days) to now.
AnalysisFigures FiguresOf(const PanelFigures& panel, double searchStart);

// Shows the figures in the panel. While the panel is on, pending window
// messages then run, with Busy held so that no command may act meanwhile.
void ShowAnalysis(const AnalysisFigures& figures);

}  // namespace virelle
