#pragma once

// Drawing tests hide a thing to see what it draws: the frame with it and
// the frame without it differ only where it is.

#include "tq/common/strongalias.h"

namespace tq::test {

// Shows or hides every sprite of an entity's tree (its own and its
// children's, a few levels down).
void ShowSpriteTree(EntityID id, bool shown);

}  // namespace tq::test
