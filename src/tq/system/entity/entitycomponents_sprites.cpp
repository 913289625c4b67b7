// The entity system's operations on the records that draw an entity,
// compiled once here (TQ_ENTITY_COMPONENT_OPERATIONS in entity.h).

#include "tq/system/entity/entity.h"

#include "tq/component/compositedriver.h"
#include "tq/component/decoration.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"

namespace tq {

TQ_ENTITY_COMPONENT_OPERATIONS(, Shape)
TQ_ENTITY_COMPONENT_OPERATIONS(, SimpleSprite)
TQ_ENTITY_COMPONENT_OPERATIONS(, SpriteDriver)
TQ_ENTITY_COMPONENT_OPERATIONS(, CompositeDriver)
TQ_ENTITY_COMPONENT_OPERATIONS(, Renderable)
TQ_ENTITY_COMPONENT_OPERATIONS(, ParticleEmitter)
TQ_ENTITY_COMPONENT_OPERATIONS(, Decoration)

}  // namespace tq
