// Taking moves back and replaying them along the record.
#pragma once

namespace virelle {

// Takes records back until the human is to move again with a legal move.
void Undo();
// Replays the records taken back, up to the next position where the human is
// to move, or to the end of the line that was taken back (RedoLimit).
void Redo();

}  // namespace virelle
