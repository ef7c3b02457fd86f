/*
 * Gathers the panel's figures, from the search's program-wide state or from a copy handed over,
 * and shows them.
 */
#include "game/analysis.h"

#include "engine/clock.h"
#include "game/guards.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

double SearchDuration = 0.0;

AnalysisFigures SearchFigures(bool headingsOnly) {
  AnalysisFigures figures;
  // A line that starts with NoMove holds no move, so headings alone are shown even when figures
  // were asked for.
  figures.headingsOnly = headingsOnly || PrincipalVariation[0][0] == NoMove;
  figures.horizon = DepthLimit;
  figures.score = PlyScore[0];
  figures.leaves = LeafCount;
  figures.elapsedDays = SearchDuration;
  figures.line = PrincipalVariation[0];
  return figures;
}

AnalysisFigures FiguresOf(const PanelFigures& panel, double searchStart) {
  AnalysisFigures figures;
  figures.headingsOnly = panel.line[0] == NoMove;
  figures.horizon = panel.horizon;
  figures.score = panel.score;
  figures.leaves = panel.leaves;
  figures.elapsedDays = ClockDays() - searchStart;
  figures.line = panel.line;
  return figures;
}

void ShowAnalysis(const AnalysisFigures& figures) {
  View().RefreshAnalysis(figures);
  // The view is given the figures even with the trace off; only the message run is skipped.
  if (!TraceEnabled) return;
  BusyScope busy;
  View().ProcessMessages();
}

}  // namespace virelle
