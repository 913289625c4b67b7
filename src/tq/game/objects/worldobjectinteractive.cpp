// Interactive world objects: doors, hatches, internal doors, chests,
// crafting stations, checkpoints and machines.

#include <unordered_set>

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/objects/entitysetup.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

constexpr int kChestSlots = 16;
constexpr float kGlowDensity = 0.1f;

int Kind(WOType type) { return static_cast<int>(type); }

int LayerOf(Entity& e) { return e.get<Renderable>().depth; }

// A sprite entity drawn with the object, moving with it and removed with it.
EntityID CreateChildSprite(EntityID parent, ResourceID map, int layer, sf::Vector2f cullMargin) {
  Entity& child = gCore->entitySystem->createEntity();
  child.add(CreateSpriteDriver(map));
  Renderable r;
  r.depth = layer;
  r.scale = {1.0f, 1.0f};
  r.cullMargin = cullMargin;
  r.hasParent = true;
  r.parent = parent;
  r.killWithParent = true;
  child.add(r);
  return child.id;
}

// The cave doors stand in front of a picture of the rock they lead into.
void AddCaveBackground(Entity& e, ResourceID sprite, int layer) {
  static const ResourceID cave = GetResourceID("sprite/wo/door_internal_cave");
  static const ResourceID cave2 = GetResourceID("sprite/wo/door_internal_cave_2");
  static const ResourceID caveBg = GetResourceID("sprite/wo/door_internal_cave_bg");
  static const ResourceID cave2Bg = GetResourceID("sprite/wo/door_internal_cave_2_bg");
  const ResourceID background = sprite == cave ? caveBg : sprite == cave2 ? cave2Bg : ResourceID{};
  if (background == ResourceID{}) return;
  const SpriteLoader* loader = GetActiveSpriteLoader();
  if (loader == nullptr || loader->findSpriteMap(background) == nullptr) return;
  const EntityID id = CreateChildSprite(e.id, background, layer - 1, {16.0f, 16.0f});
  ApplySpriteGlow(gCore->entitySystem->getEntity(id), false, 0.0);
}

// The white glow over checkpoints and internal doors; removed with the object.
EntityID CreateObjectGlow(Entity& e) {
  EntityID emitter = InvalidID;
  CreateWhiteGlowEmitter(emitter, LayerOf(e) + 1, kGlowDensity, e.id, 1.0f);
  Entity& glow = gCore->entitySystem->getEntity(emitter);
  if (glow.valid() && glow.has<Renderable>()) glow.get<Renderable>().killWithParent = true;
  return emitter;
}

bool IsForge(ResourceID type) {
  static const std::unordered_set<ResourceID> forges = {
      GetResourceID("wo/forge_cold"),   GetResourceID("wo/forge_gold"),   GetResourceID("wo/forge_head"),
      GetResourceID("wo/forge_iron"),   GetResourceID("wo/forge_rusted"), GetResourceID("wo/forge_silver"),
      GetResourceID("wo/iron_weapon_forge")};
  return forges.contains(type);
}

}  // namespace

void SetUpInteractiveParts(WorldObjectBuild& build) {
  static const ResourceID crystal = GetResourceID("item/crystal");
  static const ResourceID contractMachine = GetResourceID("wo/moon_machine_contract");
  static const ResourceID contractProof = GetResourceID("item/contract_proof");
  static const ResourceID moonstones[] = {GetResourceID("item/moonstone_pale"), GetResourceID("item/moonstone_mesa"),
                                          GetResourceID("item/moonstone_pyre")};
  Entity& e = build.entity;
  const WorldObjectInfo& woi = build.record;
  Interactive interactive;
  interactive.kind = Kind(build.info.type);
  switch (build.info.type) {
    case WOType::Door:
    case WOType::HDoor:
      interactive.open = false;
      e.add(interactive);
      break;
    case WOType::IDoor: {
      interactive.open = false;
      interactive.doorIndex = woi.doorIndex;
      interactive.toRegion = woi.toRegion;
      interactive.toRegionDoor = woi.toRegionDoor;
      const int layer = LayerOf(e);
      if (woi.locked) {
        e.add(Inventory(1, false));
        interactive.keys.push_back(woi.keyItem);
        interactive.locked = true;
        interactive.lockEntity = CreateChildSprite(e.id, woi.lockedSprite, layer + 1, {3.0f, 3.0f});
      }
      e.add(interactive);
      AddCaveBackground(e, build.sprite, layer);
      break;
    }
    case WOType::Chest:
      interactive.chestOpen = woi.woFlag != 0;
      interactive.chestOpened = woi.woFlag != 0;
      e.add(interactive);
      e.add(Inventory(kChestSlots, false));
      break;
    case WOType::Checkpoint:
      interactive.checkpointId = woi.checkpointIndex;
      interactive.activated = woi.checkpointFlag;
      if (woi.locked) {
        e.add(Inventory(1, false));
        interactive.keys.push_back(crystal);
        interactive.locked = true;
      }
      e.add(interactive);
      break;
    case WOType::CheckpointTemporary:
      interactive.activated = woi.checkpointFlag;
      e.add(interactive);
      break;
    case WOType::MoonMachine:
      if (build.info.id == contractMachine) {
        interactive.keys.push_back(contractProof);
      } else {
        for (const ResourceID stone : moonstones) interactive.keys.push_back(stone);
      }
      e.add(interactive);
      e.add(Inventory(static_cast<int>(interactive.keys.size()), false));
      break;
    default:
      e.add(interactive);
      break;
  }
}

void AddDoorBodies(WorldObjectBuild& build) {
  Entity& e = build.entity;
  const int kind = InteractiveKindOf(e);
  if (kind != Kind(WOType::Door) && kind != Kind(WOType::HDoor)) return;
  const bool hatch = kind == Kind(WOType::HDoor);
  const int ds = build.info.doorSize;
  const float size = static_cast<float>(ds);
  const WorldObjectInfo& woi = build.record;

  if (e.has<WorldObject>()) {
    WorldObject& object = e.get<WorldObject>();
    const int endX = hatch ? woi.x + ds : woi.x;
    const int endY = hatch ? woi.y : woi.y + ds;
    object.extraAttachCells.push_back({static_cast<unsigned>(endX), static_cast<unsigned>(endY)});
    object.occupiesCell = true;
    object.isDoor = true;
    object.blocksFog = true;
    object.refreshesFog = true;
    object.blocksFluid = true;
    object.wakesFluid = true;
  }
  if (e.has<Renderable>()) e.get<Renderable>().scale = hatch ? sf::Vector2f{size, 1.0f} : sf::Vector2f{1.0f, size};

  if (FluidManager* fluids = gCore->fluidManager) {
    const WorldPosition cell(e.position);
    for (int i = 0; i < ds; ++i) fluids->wakeAround(hatch ? cell.x + i : cell.x, hatch ? cell.y : cell.y + i);
  }

  if (e.has<Physics>()) {
    Physics& physics = e.get<Physics>();
    physics.size = hatch ? sf::Vector2f{size, 1.0f} : sf::Vector2f{1.0f, size};
    physics.solidQuad = true;
    // A hatch spans its row from the hinge cell; a door is centred on its column.
    physics.secondQuad = hatch ? PhysicsQuad{0.0f, size, 0.625f, -0.375f} : PhysicsQuad{-0.5f, 0.5f, size, 0.0f};
  }

  if (woi.openAtStart && gItemFactoryStreamer != nullptr) {
    // Open to the placement of the player, which comes before the event: a
    // player who quit in an open doorway stands in it again.
    if (e.has<Physics>()) e.get<Physics>().opened = true;
    EvActivateWorldObject event;
    event.who = InvalidID;
    event.what = e.id;
    event.forceOpen = true;
    event.quietly = true;
    event.openLeft = woi.openLeft != 0;
    gItemFactoryStreamer->stream(event);
  }
}

void AddCheckpointParticles(WorldObjectBuild& build) {
  Entity& e = build.entity;
  const int kind = InteractiveKindOf(e);
  if (kind != Kind(WOType::Checkpoint) && kind != Kind(WOType::CheckpointTemporary)) return;
  const EntityID emitter = CreateObjectGlow(e);
  if (e.has<WorldObject>()) {
    WorldObject& object = e.get<WorldObject>();
    object.child = emitter;
    object.hasChild = true;
  }
  // An unlit checkpoint stays dark until it is activated.
  if (kind != Kind(WOType::Checkpoint) || e.get<Interactive>().activated) return;
  if (e.has<Renderable>()) {
    Renderable& r = e.get<Renderable>();
    r.pointLight = false;
    r.glowA = false;
  }
  Entity& glow = gCore->entitySystem->getEntity(emitter);
  if (glow.valid() && glow.has<Renderable>()) glow.disable<Renderable>();
}

void AddInternalDoorEmitterAndIcons(WorldObjectBuild& build) {
  static const ResourceID signpost = GetResourceID("wo/signpost");
  static const ResourceID keyIcon = GetResourceID("sprite/gui/i_special_key");
  static const ResourceID anchoredDoorIcon = GetResourceID("sprite/gui/i_door_new_anchored");
  static const ResourceID doorIcon = GetResourceID("sprite/gui/i_door_new");
  static const ResourceID containerIcon = GetResourceID("sprite/gui/i_container_new");
  Entity& e = build.entity;
  if (!e.has<Interactive>()) return;
  const int kind = e.get<Interactive>().kind;
  if (kind == Kind(WOType::IDoor)) CreateObjectGlow(e);

  const ResourceID type = build.record.type;
  Interactive& interactive = e.get<Interactive>();
  sf::Sprite icon;
  double offset = 0.0;
  switch (static_cast<WOType>(kind)) {
    case WOType::IDoor: {
      const bool locked = interactive.locked;
      icon = GetSpriteMapIcon(locked ? keyIcon : type == signpost ? anchoredDoorIcon : doorIcon);
      offset = type == signpost ? 7.0 : locked ? 3.5 : 1.5;
      break;
    }
    case WOType::Chest:
      icon = GetSpriteMapIcon(containerIcon);
      offset = 2.5;
      break;
    case WOType::Crafter:
      icon = GetCraftListIcon(e.has<WorldObject>() ? e.get<WorldObject>().recipeList : 0);
      offset = IsForge(type) ? 4.5 : 3.5;
      break;
    case WOType::Checkpoint:
    case WOType::CheckpointTemporary:
      icon = GetSpriteMapIcon(anchoredDoorIcon);
      offset = 4.5;
      break;
    default:
      return;
  }
  static_cast<sf::Sprite&>(interactive.sprite) = icon;
  interactive.hasIcon = true;
  interactive.iconVisible = true;
  interactive.iconOffset = {0.0, offset};
}

}  // namespace tq
