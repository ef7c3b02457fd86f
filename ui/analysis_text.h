// The captions of the analysis panel, made from the search's figures.
// Kept apart from the windows so that the formats can be checked alone.
#pragma once

#include <array>

#include "engine/search.h"
#include "game/analysis.h"
#include "ui/caption_text.h"

namespace virelle {

// In the panel's order: horizon, score, positions scored, time, line.
enum AnalysisLabel { HorizonLabel, ScoreLabel, LeavesLabel, TimeLabel, LineLabel, AnalysisLabelCount };
using AnalysisCaptions = std::array<CaptionText, AnalysisLabelCount>;

// Blanks while the panel is off; the headings, or the figures, while it is on.
AnalysisCaptions ComposeAnalysis(const AnalysisFigures& figures);

// "Temps: 12.34s", from hundredths of a second truncated towards zero.
CaptionText TimeCaption(double elapsedDays);
// "Branche: F5 (D6 C3 D3)": the chosen move, then the expected answer line.
CaptionText LineCaption(const Line& line);

}  // namespace virelle
