#include "game/analysis.h"

#include "engine/clock.h"
#include "game/guards.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

double SearchDuration = 0.0;

AnalysisFigures SearchFigures(bool headingsOnly) {
  AnalysisFigures figures;
  figures.headingsOnly = headingsOnly || PrincipalVariation[0][0] == NoMove;
  figures.horizon = DepthLimit;
  figures.score = PlyScore[0];
  figures.leaves = LeafCount;
  figures.elapsedDays = SearchDuration;
  figures.line = PrincipalVariation[0];
  return figures;
}

void ShowAnalysis(const AnalysisFigures& figures) {
  View().RefreshAnalysis(figures);
  if (!TraceEnabled) return;
  BusyScope busy;
  View().ProcessMessages();
}

}  // namespace virelle
