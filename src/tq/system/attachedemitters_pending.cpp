// The attached emitters are not built yet: a fire emitter makes nothing (the
// invalid id), so flaming items lie in the world without flames until the
// issue that brings the emitters replaces this file.

#include "tq/system/attachedemitters.h"

namespace tq {

void CreateFireEmitterAtPoint(EntityID& out, int /*point*/, EntityID /*parent*/, int /*layer*/, float /*density*/,
                              float /*size*/, float /*w*/, float /*h*/) {
  out = InvalidID;
}

}  // namespace tq
