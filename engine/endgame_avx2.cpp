// The endgame solver's nodes built for processors with AVX2, BMI1, BMI2, POPCNT and LZCNT.
#include "engine/endgame_nodes.h"

namespace virelle::endgame {

EndgameBuild Avx2Endgame() { return ThisBuild(); }

}  // namespace virelle::endgame
