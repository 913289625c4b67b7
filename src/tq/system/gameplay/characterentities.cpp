// Playable characters as entities: the player's body and character NPCs.

#include <cstdint>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/gameseed.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/gameplay/compositebody.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/startingkit.h"

namespace tq {

EntityID MobSpawner::createPlayerCharacter(std::int16_t characterId, const GameSeed& /*seed*/,
                                           sf::Vector2<double> position) {
  // A copy: the list may change while the body is built. Without a roster
  // (not loaded yet) the body is a default character's.
  const std::vector<PlayableCharacter>* list =
      gCore->characterManager != nullptr ? &gCore->characterManager->characters : nullptr;
  const PlayableCharacter character =
      list != nullptr && !list->empty() ? FindPlayableCharacter(*list, characterId) : PlayableCharacter();

  const EntityID id = gCore->entitySystem->createEntity().id;
  // Building the body makes entities; the reference is fetched again after
  // each such step.
  const auto entity = [id]() -> Entity& { return GetEntity(id); };
  entity().name = character.name.c_str();

  entity().add(Health(20.0f, 0x21872dffu, true));
  entity().add(Breather(20.0f));
  {
    CompositeDriver driver;
    BuildCompositeCreature(driver, 100, character.bodySprite, id, character.glow,
                           character.glow ? character.glowAmount : 0.0f);
    entity().add(driver);
  }
  entity().add(WorldObject());

  Renderable renderable;
  renderable.depth = 99;
  renderable.bodySize = {1.5f, 4.0f};
  if (character.glow) {
    renderable.glowC = true;
    renderable.glowValue = character.glowAmount;
  }
  entity().add(renderable);
  entity().position = position;

  Inventory inventory(38, true);
  inventory.hotbarSize = 8;
  inventory.limitPickup = true;
  inventory.pickupSlots = 33;
  inventory.quickbarSlot = 37;
  // The hat, armour and shield are worn from the slots above the pickup
  // range, so nothing worn ever lands on the hotbar.
  inventory.wornSlotsStart = 33;
  entity().add(inventory);

  // The player's body is never varied.
  Physics physics;
  physics.kind = PHYSICS_KIND_HUMANOID;
  physics.size = {kHumanoidBodyWidth, kHumanoidBodyHeight};
  physics.walkSpeed = 9.0f;
  physics.tuningFactor = 4.0f;
  physics.hitQuad = PhysicsQuad{-0.4f, 0.4f, 2.9f, 0.1f};
  entity().add(physics);

  Humanoid humanoid;
  humanoid.baseWindUp = 0.1f;
  humanoid.baseRecovery = 0.05f;
  entity().add(humanoid);

  Mob mob(static_cast<std::int32_t>(MobType::Humanoid));
  mob.strength = 1.0;
  mob.res[0] = mob.res[1] = mob.res[2] = 1.0;
  entity().add(mob);
  entity().add(Effectable());

  EvWieldItem wield;
  wield.entity = id;
  wield.itemIndex = 0;
  stream(wield);

  SetUpCharacterBody(id, characterId);
  SetUpCharacterAppearance(id, characterId);
  ApplyInnateEffects(id, characterId, this);
  return id;
}

EntityID MobSpawner::createCharacterNpc(const CharacterNpcRequest& request) {
  const int seed = request.request.seed != 0 ? request.request.seed : CRand() % 0x7fffffff + 1;
  Random random(static_cast<std::uint32_t>(seed));

  const auto characterId = static_cast<std::int16_t>(request.characterId);
  const EntityID id = createPlayerCharacter(characterId, CurrentGameSeed(), request.position);
  Entity& e = GetEntity(id);
  e.get<Health>().health = 25.0f;
  e.get<Health>().maxHealth = 25.0f;
  e.get<Humanoid>().isVillager = true;
  e.get<Physics>().walkSpeed = 8.0f;
  e.get<Physics>().jumpSpeed = 13.2f;
  e.get<Mob>().type = static_cast<std::int32_t>(MobType::Human);

  AIControl ai;
  ai.friendly = true;
  ai.talkSeed = random.uniformInt(1, 0x7fffffff);
  ai.talkCount = request.request.dialogueIndex;
  e.add(ai);

  const std::vector<std::uint8_t> modifiers(request.setUp.begin(), request.setUp.end());
  SetUpCharacter(random, id, characterId, this, modifiers);
  return id;
}

}  // namespace tq
