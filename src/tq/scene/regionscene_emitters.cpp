// The particle-emitting world objects of glowing, smoking and icy blocks.

#include "tq/scene/regionscene.h"

#include <istream>
#include <ostream>

#include "tq/game/gameservices.h"

namespace tq {

// stub: not built yet
void CreateBlockEmitters(int /*x*/, int /*y*/) {}

}  // namespace tq
