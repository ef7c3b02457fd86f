// The menus under a screen reader: the arrows stop on disabled items too
// ("Coup suivant" with nothing to replay), which the screen reader then
// reads as unavailable; without one, the menus are as Qt makes them.
#pragma once

class QMenuBar;

namespace virelle {

// Every menu of the bar, made by then.
void LetArrowsReachDisabledItems(QMenuBar* bar);

}  // namespace virelle
