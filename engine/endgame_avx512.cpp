// The endgame solver's nodes built for processors with AVX-512 (F, VL and BW) besides what the AVX2 build asks for.
#include "engine/endgame_nodes.h"

namespace virelle::endgame {

EndgameBuild Avx512Endgame() { return ThisBuild(); }

}  // namespace virelle::endgame
