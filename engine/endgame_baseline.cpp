// The endgame solver's nodes built for any x86-64 processor.
#include "engine/endgame_nodes.h"

namespace virelle::endgame {

EndgameBuild BaselineEndgame() { return ThisBuild(); }

}  // namespace virelle::endgame
