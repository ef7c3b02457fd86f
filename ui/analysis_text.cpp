/*
 * Turns the search's figures into the five captions of the analysis panel. The trace switch is
 * tested first, then the headings-only flag, and only after both are the figures formatted.
 */
#include "ui/analysis_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/board.h"
#include "game/state.h"

namespace virelle {

namespace {

AnalysisCaptions Blanks() {
  AnalysisCaptions captions;
  for (CaptionText& caption : captions) caption = CaptionText(" ");
  return captions;
}

AnalysisCaptions Headings() {
  return {CaptionText("Profondeur:"), CaptionText("Note:"), CaptionText("Termineaux:"),
          CaptionText("Temps: "), CaptionText("Branche:")};
}

CaptionText Figure(std::string_view heading, long long value) {
  CaptionText caption(heading);
  caption.AppendNumber(value);
  return caption;
}

// A clock set back shows no time rather than a negative one; beyond the
// 32-bit range (about 248 days) the figure stays at its largest value.
std::int32_t Hundredths(double elapsedDays) {
  double t = std::trunc(elapsedDays * 24.0 * 3600.0 * 100.0);
  // Written as a negated test so that NaN, for which each comparison is false, also gives 0.
  if (!(t > 0)) return 0;
  // The limit is checked while t is still a double, since converting an out-of-range value to an
  // integer is undefined.
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

}  // namespace

// Works in whole hundredths: 1205 gives 1205 / 100 = 12 and 1205 % 100 = 5, and as 5 is below 10 a
// zero is put in, making "Temps: 12.05s".
CaptionText TimeCaption(double elapsedDays) {
  std::int32_t t = Hundredths(elapsedDays);
  CaptionText caption("Temps: ");
  caption.AppendNumber(t / 100).Append(".");
  if (t % 100 < 10) caption.Append("0");
  caption.AppendNumber(t % 100).Append("s");
  return caption;
}

CaptionText LineCaption(const Line& line) {
  CaptionText caption("Branche: ");
  caption.Append(SquareName(line[0]).c_str()).Append(" (");
  // Starts at 1 because the chosen move is already written; with no answer moves the caption ends
  // in empty brackets, as in "Branche: F5 ()".
  for (int column = 1; column < LineLength && line[column] != NoMove; ++column) {
    if (column > 1) caption.Append(" ");
    caption.Append(SquareName(line[column]).c_str());
  }
  caption.Append(")");
  return caption;
}

AnalysisCaptions ComposeAnalysis(const AnalysisFigures& figures) {
  if (!TraceEnabled) return Blanks();
  if (figures.headingsOnly) return Headings();
  return {Figure("Profondeur: ", figures.horizon), Figure("Note: ", figures.score),
          Figure("Termineaux: ", figures.leaves), TimeCaption(figures.elapsedDays), LineCaption(figures.line)};
}

}  // namespace virelle
