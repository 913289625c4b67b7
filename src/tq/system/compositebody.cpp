#include "tq/system/compositebody.h"

namespace tq {

void BuildCompositeCreature(CompositeDriver& /*driver*/, int /*baseLayer*/, ResourceID /*compositeSprite*/,
                            EntityID /*owner*/, bool /*glow*/, float /*glowStrength*/) {}

}  // namespace tq
