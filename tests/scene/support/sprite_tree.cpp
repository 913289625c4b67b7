#include "scene/support/sprite_tree.h"

#include <vector>

#include "tq/component/renderable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {

namespace {

void ShowFrom(EntityID id, bool shown, int depth) {
  if (depth > 8 || !gCore->entitySystem->has(id)) return;
  Entity& e = gCore->entitySystem->getEntity(id);
  if (!e.has<Renderable>()) return;
  Renderable& r = e.get<Renderable>();
  r.show = shown;
  const std::vector<EntityID> children(r.children.begin(), r.children.end());
  for (const EntityID child : children) ShowFrom(child, shown, depth + 1);
}

}  // namespace

void ShowSpriteTree(EntityID id, bool shown) { ShowFrom(id, shown, 0); }

}  // namespace tq::test
