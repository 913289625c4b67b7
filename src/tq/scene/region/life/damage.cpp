#include <cmath>
#include <cstdint>
#include <vector>

#include "tq/common/random/random.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/region/scene/regioneventhost.h"
#include "tq/scene/region/scene/handlers.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// The creak of a carried item taking a hit, and its snap when it breaks.
constexpr int kItemWearSound = 103;
// The worn parts (helm 0, armour 1, shield 2) in the order a broken item is
// taken off and its equipment cell looked for.
constexpr int kWornSearchOrder[] = {1, 0, 2};
// The story dialogue of the player's arrival after a respawn.
constexpr int kRespawnDialogue = 1;
// Debris kinds of a damaged world object.
constexpr int kPlantDebris = 4;
constexpr int kObjectDebris = 6;

bool HasEntities() { return gCore != nullptr && gCore->entitySystem != nullptr; }
bool Alive(EntityID id) { return id != EntityID() && gCore->entitySystem->has(id); }
Entity& EntityOf(EntityID id) { return gCore->entitySystem->getEntity(id); }

void PlaySound(int sfx, float volume, float pitch = 1.0f) {
  if (gCore->soundManager != nullptr) gCore->soundManager->playSound(sfx, 0.0, 0.0, volume, pitch);
}

// Whether the slot of the holder's inventory holds the item.
bool SlotHolds(EntityID holder, int index, EntityID item) {
  if (index < 0) return false;
  Entity& e = EntityOf(holder);
  if (!e.has<Inventory>() || index >= Inventory::MaxItems) return false;
  return GetInventorySlot(holder, index).item == item;
}

// How many pieces fly off a damaged object of the box's area.
int DebrisCount(double area) {
  if (area < 1.0) return 1;
  if (area < 3.5) return RandInt(1, 3);
  if (area < 8.0) return RandInt(2, 4);
  return RandInt(3, 5);
}

}  // namespace

void GiveCharacterKit(EntityID player, std::int16_t character, const ResourceID (&kit)[4], std::uint32_t seed,
                      EventStreamer& streamer) {
  Random random(seed);
  SetUpCharacter(random, player, character, &streamer, {});
  if (kit[0] != ResourceID()) {
    EntityID held;
    CreateItem(held, kit[0]);
    EvSetItem set;
    set.entity = player;
    set.itemId = held;
    set.index = 0;
    streamer.stream(set, 0);
    EntityOf(player).get<Inventory>().flag = true;
    EvWieldItem wield;
    wield.entity = player;
    wield.itemIndex = 0;
    streamer.stream(wield, 0);
  }
  const int first = EntityOf(player).get<Inventory>().wornSlotsStart;
  for (int part = 0; part < 3; ++part) {
    const ResourceID worn = kit[part + 1];
    if (worn == ResourceID() || gCore->mobSpawner == nullptr) continue;
    gCore->mobSpawner->giveItem(random, player, worn, first + part, part);
  }
}

template <>
void EventPump::handle<EvDamageEntity>(EvDamageEntity& record) {
  if (!HasEntities() || !Alive(record.entity)) {
    broadcastEvent(record);
    return;
  }
  const EntityID damaged = record.entity;
  RegionEventState* state = mHost != nullptr ? &mHost->eventState() : nullptr;
  const bool sceneHasPlayer = state != nullptr && state->mAlive;

  if (IsScenePlayer(mHost, damaged) && gCore->entitySystem->getEntity(record.damager).valid()) {
    state->mDamageTimer = 1.0;
  }

  Entity& e = EntityOf(damaged);
  if (e.has<Item>() && CurrentGameState().gameMode != GameMode::Freeplay) {
    Item& item = e.get<Item>();
    if (item.hasDurability && item.durability > 0.0 && record.amount > 0.0f) {
      item.durability -= record.amount;
      if (item.durability <= 0.0) {
        item.durability = 0.0;
        item.broken = true;
      }
      const EntityID holder = item.inInventory ? item.owner : EntityID();
      const bool heldByPlayer = holder != EntityID() && IsScenePlayer(mHost, holder);
      if (item.broken && Alive(holder)) {
        Entity& h = EntityOf(holder);
        if (h.has<PlayerControl>()) AddGameStatistic(GameStatistic::ItemsBroken);
        if (h.has<Humanoid>()) {
          const Humanoid& humanoid = h.get<Humanoid>();
          const int wielded = static_cast<int>(humanoid.heldSlot);
          if (wielded >= 0 && SlotHolds(holder, wielded, damaged)) {
            EvWieldItem lower;
            lower.entity = holder;
            lower.itemIndex = wielded;
            post(lower);
          }
          for (int part : kWornSearchOrder) {
            if (!SlotHolds(holder, humanoid.wornSlot[part], damaged)) continue;
            EvWearItem takeOff;
            takeOff.entity = holder;
            takeOff.itemId = damaged;
            takeOff.part = static_cast<Wearable>(part);
            post(takeOff);
          }
        }
      }
      if (heldByPlayer) {
        if (item.broken) {
          PlaySound(kItemWearSound, 1.0f);
        } else if (record.makeSound) {
          PlaySound(kItemWearSound, 0.35f, 1.1f);
        }
      }
      if (heldByPlayer && sceneHasPlayer) {
        if (gui::InGameGUI* gui = mHost->inGameGui()) {
          gui->refreshInventories();
          const Humanoid& humanoid = EntityOf(holder).get<Humanoid>();
          for (int part : kWornSearchOrder) {
            if (!SlotHolds(holder, humanoid.wornSlot[part], damaged)) continue;
            gui->flashWornCell(part);
            break;
          }
        }
      }
    }
  }

  // Chips off a struck object.
  const GraphicsSettings& graphics = gCore->graphicsSettings;
  if (graphics.enableParticles && e.has<WorldObject>() && !e.has<Mob>() && record.amount > 1.0f &&
      graphics.graphicsLevel >= 1 && mHost != nullptr && gCore->renderer != nullptr &&
      gCore->renderer->isInView(WorldPosition(e.position))) {
    sf::Rect<double> box(0.0, 0.0, 0.0, 0.0);
    if (e.has<Physics>()) {
      box = GetPhysicsBounds(e.get<Physics>());
      box.left -= e.position.x;
      box.top -= e.position.y;
    }
    const double area = box.width * box.height;
    const int kind = area < 1.0 ? 0 : (e.get<WorldObject>().isPlant ? kPlantDebris : kObjectDebris);
    const int count = DebrisCount(area);
    std::vector<sf::Color> colours;
    if (e.has<SpriteDriver>()) {
      const auto& own = e.get<SpriteDriver>().spriteMap.colours;
      colours.assign(own.begin(), own.end());
    }
    mHost->spawnDebris(kind, colours.data(), static_cast<int>(colours.size()), count / 4 + 1, false,
                       e.position.x + box.left + box.width / 2.0, e.position.y + box.top - box.height / 2.0, 0.0f,
                       0.0f);
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvPlayerHealthUpdated>(EvPlayerHealthUpdated& record) {
  if (mHost == nullptr || !mHost->eventState().mAlive) return;
  const EntityID player = mHost->eventState().mPlayerEntity;
  if (gui::InGameGUI* gui = mHost->inGameGui()) {
    if (HasEntities() && Alive(player) && EntityOf(player).has<Health>()) {
      const Health& health = EntityOf(player).get<Health>();
      // A body without a maximum shows an empty bar rather than a division by 0.
      const float max = health.maxHealth;
      gui->onPlayerHealthUpdated(max > 0.0f ? health.health / max : 0.0f, max > 0.0f ? health.maxHealthLoss / max : 0.0f);
    }
    if (std::fabs(record.newHealth - record.oldHealth) > 0.5f) {
      gui->startHurtPulse();
    }
  }
  broadcastEvent(record);
}

template <>
void EventPump::handle<EvRespawnPlayer>(EvRespawnPlayer& record) {
  if (mHost == nullptr) return;
  RegionEventState& state = mHost->eventState();
  // Only after the player's death.
  if (state.mAlive) return;

  const GameState game = CurrentGameState();
  const bool elsewhere = game.checkpointRegion != -1 && game.checkpointRegion != game.currentRegion;
  // At the start: the region the game began in (the respawn page names it).
  const int start = game.startRegion >= 0 ? game.startRegion : game.currentRegion;
  if (record.respawnAtStart && start >= 0) {
    ExitState exit(ExitType::Died);
    exit.targetRegion = start;
    mHost->respawnPlayer(exit);
    return;
  }
  if (elsewhere) {
    ExitState exit(ExitType::Died);
    exit.targetRegion = game.checkpointRegion;
    mHost->respawnPlayer(exit);
    return;
  }

  mHost->createRespawnedPlayer();
  const EntityID player = state.mPlayerEntity;
  mHost->loadPlayerInventory(state.mSavedInventory);

  const bool haveEntities = HasEntities() && state.mAlive && Alive(player);
  const bool swap = mHost->characterSwap();
  if (mHost->debugMode() && swap) {
    mHost->dropDelayedActions();
    if (haveEntities) {
      // The body follows at once, so the next step does not pull it back.
      EntityOf(player).position = state.mRememberedPosition;
      SetEntityPosition(player, state.mRememberedPosition.x, state.mRememberedPosition.y, true);
    }
    const ResourceID remembered[4] = {state.mRememberedItems[0], state.mRememberedItems[1],
                                      state.mRememberedItems[2], state.mRememberedItems[3]};
    const int seed = game.gameSeed;
    const auto characterId = static_cast<std::int16_t>(game.playerCharacterId);
    mHost->addDelayedAction(
        [this, player, remembered, seed, characterId]() {
          if (!HasEntities() || !Alive(player) || !EntityOf(player).has<Inventory>()) return;
          GiveCharacterKit(player, characterId, remembered, static_cast<std::uint32_t>(seed), mOwnStream);
        },
        0.05);
  }

  if (HasEntities() && Alive(state.mPlayerCompanion) && EntityOf(state.mPlayerCompanion).has<Renderable>()) {
    EntityOf(state.mPlayerCompanion).get<Renderable>().show = true;
  }
  if (!swap) mHost->initCamera();
  state.mRespawnFlag = false;
  if (!swap) {
    if (haveEntities && EntityOf(player).has<Renderable>()) {
      Entity& body = EntityOf(player);
      Renderable& renderable = body.get<Renderable>();
      renderable.show = false;
      CreateAreaEmitterEntity(renderable.depth + 1, 1.0f, body.position + sf::Vector2<double>(0.0, 1.5), 1.3f,
                              3.0f);
    }
    mHost->startStoryDialogue(kRespawnDialogue);
  }
  mHost->endCharacterSwap();
}

}  // namespace tq
