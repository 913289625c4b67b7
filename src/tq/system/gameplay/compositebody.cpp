#include "tq/system/gameplay/compositebody.h"

#include <cstddef>
#include <string>
#include <unordered_set>

#include "tq/common/log.h"
#include "tq/component/compositedriver.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

// Arms and legs swing with their parent's drawn rotation.
bool IsLimb(const vek::fixed_string<32>& name) {
  static const std::unordered_set<std::string> limbs = {"legs", "larm", "rarm", "rhan"};
  return limbs.count(std::string(name.view())) != 0;
}

const SpriteMap& PartSpriteMap(const CompositeSprite::ChildSprite& part) {
  static const SpriteMap empty;
  if (part.spriteMap != nullptr) return *part.spriteMap;
  const SpriteLoader* loader = gCore->spriteLoader;
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(part.spriteMapId) : nullptr;
  return map != nullptr ? *map : empty;
}

}  // namespace

void BuildCompositeCreature(CompositeDriver& driver, int baseLayer, ResourceID compositeSprite, EntityID owner,
                            bool glow, float glowStrength) {
  const CompositeSprite* cs =
      gCore->resources != nullptr ? gCore->resources->get<CompositeSprite>(compositeSprite) : nullptr;
  TQ_GCHECK(cs != nullptr) << "Couldn't find composite sprite driver";
  if (cs == nullptr) return;

  driver.rootIndex = cs->rootIndex;
  for (std::size_t i = 0; i < cs->parts.size(); ++i) {
    const CompositeSprite::ChildSprite& part = cs->parts[i];
    Entity& e = gCore->entitySystem->createEntity();
    const EntityID id = e.id;
    e.position = {0.0, 0.0};

    GetEntity(id).add(SpriteDriver(PartSpriteMap(part)));
    GetEntity(id).disable<SpriteDriver>();

    Renderable r;
    r.depth = baseLayer + part.z;
    r.hasParent = true;
    r.parent = owner;
    r.attachPoint = static_cast<std::int8_t>(part.parentPivot);  // 255: none (-1)
    r.killWithParent = true;
    r.inheritScale = false;
    r.glowA = glow;
    r.glowValue = glowStrength;
    // Every part follows its parent's drawn transform; only the limbs turn
    // with it as well.
    r.inheritRotation = IsLimb(part.name);
    GetEntity(id).add(r);
    GetEntity(id).disable<Renderable>();

    CompositeDriver::SubDriver sub;
    sub.entity = id;
    sub.spriteReplaced = part.hasPart;
    sub.index = static_cast<std::int32_t>(i);
    driver.parts.push_back(sub);
    driver.partNames.insert(part.name, static_cast<int>(i));
  }

  // Enabled only once every part exists, so that no part is drawn before its
  // parent.
  for (std::size_t i = 0; i < driver.parts.size(); ++i) {
    const CompositeDriver::SubDriver& sub = driver.parts[i];
    if (sub.spriteReplaced) GetEntity(sub.entity).enable<SpriteDriver>();
    GetEntity(sub.entity).enable<Renderable>();
    for (short c : cs->parts[static_cast<std::size_t>(sub.index)].children) {
      if (c < 0 || static_cast<std::size_t>(c) >= driver.parts.size()) continue;
      GetEntity(driver.parts[static_cast<std::size_t>(c)].entity).get<Renderable>().parent = sub.entity;
    }
  }
}

}  // namespace tq
