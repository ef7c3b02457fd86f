/*
 * Applies the dialog's values to the level, the coefficients and the analysis panel in one pass
 * through the command gate, which refuses them all while Busy.
 */
#include "game/advanced_options.h"

#include "engine/evaluate.h"
#include "engine/sides.h"
#include "game/analysis.h"
#include "game/state.h"
#include "game/commands.h"
#include "game/view.h"

namespace virelle {

namespace {

void ApplyOptions(const AdvancedOptions& options) {
  if (!options.level) return;
  if (*options.level >= 1 && *options.level <= 12) Level = *options.level;
  View().UpdateLevelMenu();
  const std::array<std::int32_t*, 5> coefficients = {&CoefStructure, &CoefMobility1, &CoefMobility2,
                                                     &CoefFrontier, &CoefDiscs};
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    // A missing coefficient ends the pass, leaving the later ones and the trace alone; one out of
    // range is only skipped, so 10, 120, 30 stores the first and third.
    if (!options.coefficients[i]) return;
    const std::int32_t value = *options.coefficients[i];
    if (value >= 0 && value <= 99) *coefficients[i] = value;
  }
  if (options.trace && *options.trace != TraceEnabled) {
    TraceEnabled = *options.trace;
    ShowAnalysis(SearchFigures(false));
  }
}

}  // namespace

// What was thought ahead was for the old level and coefficients.
void ApplyAdvancedOptions(const AdvancedOptions& options) {
  RunCommand(Command::AdvancedOptions, [&options] { ApplyOptions(options); });
}

}  // namespace virelle
