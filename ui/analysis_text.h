// The captions of the analysis panel, made from the search's figures.
// Kept apart from the windows so that the formats can be checked alone.
#pragma once

#include <array>

#include "engine/search.h"
#include "ui/caption_text.h"

namespace virelle {

// In the panel's order: horizon, score, positions scored, time, line.
enum AnalysisLabel { HorizonLabel, ScoreLabel, LeavesLabel, TimeLabel, LineLabel, AnalysisLabelCount };
using AnalysisCaptions = std::array<CaptionText, AnalysisLabelCount>;

struct AnalysisText {
  AnalysisCaptions captions;
  // Pending window messages run after the captions change, but only while
  // the panel is on: with it off the search runs without interruption.
  bool processMessages = false;
};

// headingsOnly: the headings without figures; elapsedDays: the clock
// reading minus SearchStart.
AnalysisText ComposeAnalysis(bool headingsOnly, double elapsedDays);

// "Temps: 12.34s", from hundredths of a second truncated towards zero.
CaptionText TimeCaption(double elapsedDays);
// "Branche: F5 (D6 C3 D3)": the chosen move, then the expected answer line.
CaptionText LineCaption(const Line& line);

}  // namespace virelle
