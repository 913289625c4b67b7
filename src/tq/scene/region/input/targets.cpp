// What the pointer designates: the hovered entities, the block cell to
// work on, the attachment spot, the controller's nearest interactable, and
// the targeted cells' descriptions.

#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/component/aicontrol.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/richstring.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/renderer.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/entity/entity.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"
#include "tq/world/worldqueries.h"

namespace tq {

namespace {

constexpr double kPointerHalfSize = 0.0625;
// An interactive entity under the pointer wins over the topmost interactable
// only when its target point lies this much nearer than that one's centre.
constexpr double kInteractiveSlack = 0.2;
constexpr double kAimHeight = 1.5;
// An interactable coming closer counts as this much nearer.
constexpr double kApproachWeight = 0.66;
constexpr int kDoorKind = 3;

sf::Vector2i CellOf(sf::Vector2<double> p) { return {FloorToInt(p.x), FloorToInt(p.y)}; }

// Cells left of or below the world read as outside it (the default block).
std::uint32_t Coord(int v) { return static_cast<std::uint32_t>(v); }

double Distance(sf::Vector2<double> a, sf::Vector2<double> b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool RegionPaused() { return gCore != nullptr && gCore->renderer != nullptr && gCore->renderer->mPaused; }

void SetAutoTarget(EntityID entity) {
  if (gCore != nullptr && gCore->combatSystem != nullptr) gCore->combatSystem->mAutoTargetId = entity;
}

void SetHighlight(EntityID entity, bool on) {
  Entity* e = FindLiveEntity(entity);
  if (e != nullptr && e->has<Renderable>()) e->get<Renderable>().flash = on;
}

// Talks when it has an AIControl, and the AI accepts talking.
bool AcceptsTalk(Entity& e) { return !e.has<AIControl>() || e.get<AIControl>().friendly; }

// The hover flags an entity's own components give: a world object's two
// hover flags, and a door lets a block target win. So does a loose item on
// the ground: wood falls to a tree's foot inside the trunk a player walks
// past, and must not keep the axe from the trunk's next cell.
void TakeHoverFlags(Entity& e, bool& prefersBlock, bool& kind3) {
  if (e.has<WorldObject>()) {
    const WorldObject& object = e.get<WorldObject>();
    if (object.hoverPrefersBlock) prefersBlock = true;
    if (object.hoverKind3) kind3 = true;
  }
  const bool loose = e.has<Item>() && !e.get<Item>().inInventory && !e.has<Interactive>() && e.has<Physics>() &&
                     !e.get<Physics>().worldObjectFlag;
  if (loose) prefersBlock = true;
  if (e.has<Interactive>() && e.get<Interactive>().kind == kDoorKind) prefersBlock = true;
}

// The highlight follows the hover; the flags of the hovered entity.
void UpdateHighlight(RegionScene& scene, EntityID oldHover, EntityID oldSecondary) {
  if (scene.mHoverEntity != oldHover) SetHighlight(oldHover, false);
  Entity* hover = FindLiveEntity(scene.mHoverEntity);
  scene.mHoverInteractive = hover != nullptr && hover->has<Interactive>() && AcceptsTalk(*hover);
  scene.mHoverTargetable = scene.mHoverInteractive ||
                           (hover != nullptr && hover->has<Physics>() && !hover->get<Physics>().worldObjectFlag);
  if (hover != nullptr && !hover->has<Mob>()) SetHighlight(scene.mHoverEntity, true);
  if (oldSecondary != scene.mHoverEntity && oldSecondary != scene.mHoverSecondary) SetHighlight(oldSecondary, false);
}

sf::Vector2<double> BoundsCentre(Entity& e) {
  if (!e.has<Physics>()) return e.position;
  const sf::Rect<double> r = GetPhysicsBounds(e.get<Physics>());
  return {r.left + r.width / 2.0, r.top - r.height / 2.0};
}

// What the held block leaves behind or a likely spawned item, as an icon.
void AppendDropIcon(gui::RichString& text, const BlockInfo& info, bool foreground) {
  if (info.spawnBlockOnDestroy) {
    std::uint16_t drop = info.id;
    if (foreground && info.hasSpawnFgBlock) drop = info.spawnFgBlock;
    if (!foreground && info.hasSpawnBgBlock) drop = info.spawnBgBlock;
    text.appendBlockIcon(drop, foreground);
    return;
  }
  if (!info.hasSpawnItem || info.spawnItemOnDestroy == ResourceID() || !(info.spawnItemChance > 0.5)) return;
  const ItemInfo* item = FindItemInfo(info.spawnItemOnDestroy);
  if (item != nullptr && !item->spriteName.empty()) text.appendSprite(item->spriteName, "icon", true);
}

// The mining icon with the level as its badge; the icon itself does not
// depend on the level, so it is looked up at level 1 (a level of 0 or above
// 3 is no level the lookup accepts).
void AppendMiningIcon(gui::RichString& text, MiningType type, int level) {
  text.appendSpace();
  text.appendSprite(MiningTypeIconSprite(type, 1), "icon", false, level);
}

std::string DescribeBackground(const Block& block) {
  const BlockInfo& info = GetBlockInfo(block.type, false);
  gui::RichString text;
  AppendDropIcon(text, info, false);
  text.appendText(TitleCase(info.name));
  return text.toMarkup();
}

std::string DescribeForeground(const Block& block, bool hints) {
  const BlockInfo& info = GetBlockInfo(block.type, true);
  // Obstructed: the cell's immune mark, which also turns the player's hits
  // away (the fourth state field carries the generator's edge variants).
  const bool obstructed = block.locked;
  gui::RichString text;
  if (info.canDestroy) AppendDropIcon(text, info, true);
  text.appendText(TitleCase(info.name));
  if (!info.canDestroy || obstructed) {
    text.appendSpace();
    text.appendSprite("sprite/gui/m_indestruct", "icon", false);
  } else if (info.miningLevel > 0) {
    AppendMiningIcon(text, info.damageType, info.miningLevel);
    if (info.secondaryDamageType != MiningType::None) {
      AppendMiningIcon(text, info.secondaryDamageType, info.miningLevel);
    }
  }
  if (info.canDestroy && info.hasSpawnItem && info.spawnItemWhenProperDamage && info.miningLevel <= 0) {
    text.newLine();
    text.appendText("Harvest");
    AppendMiningIcon(text, info.damageType, 0);
    if (info.secondaryDamageType != MiningType::None) AppendMiningIcon(text, info.secondaryDamageType, 0);
  }
  if (hints && !info.canDestroy) {
    text.newLine();
    text.appendHint("Cannot destroy.", false);
  } else if (hints && obstructed) {
    text.newLine();
    text.appendHint("Obstructed.", false);
  }
  return text.toMarkup();
}

}  // namespace

bool CompareRenderLayer(EntityID a, EntityID b) {
  // Entities without a Renderable sort below every drawn one.
  auto layer = [](EntityID id) {
    Entity* e = FindLiveEntity(id);
    return e != nullptr && e->has<Renderable>() ? e->get<Renderable>().depth : INT_MIN;
  };
  return layer(b) < layer(a);
}

sf::Vector2<double> GetInteractionOffset(EntityID entity) {
  Entity* e = FindLiveEntity(entity);
  if (e == nullptr || !e->has<Renderable>()) return {0.0, 0.0};
  const Renderable& r = e->get<Renderable>();
  if (e->has<Humanoid>()) return {0.0, r.bodySize.y / 2.0};
  // The collision rectangle as the sprite map gave it: left, top, width,
  // height in blocks from the position, y up.
  const float* rect = r.glowRect;
  return {rect[0] + rect[2] / 2.0, rect[1] - rect[3] / 2.0};
}

void RegionScene::clearPointerTarget() {
  mTargetCellSet = false;
  mTargetBackground = false;
  mTargetHasBlock = false;
  mTargetIsCover = false;
  mTargetPlaceable = false;
  mTargetInReach = false;
  mTargetSnapped = false;
  mAttachTargetSet = false;
  mAttachTarget = AttachSpot();
  mPlaceOffered = false;
  mPlaceRefused = false;
}

bool RegionScene::hoverYieldsToBlock() const {
  // A door keeps a pointer that is over it and only near a block: else the
  // floor a door or signpost stands on would take its foot from it.
  return mHoverPrefersBlock && !(mHoverInteractive && mTargetSnapped);
}

bool RegionScene::isHoverEntityInReach(EntityID entity, sf::Vector2<double> point) {
  Entity* player = LivePlayer(mEventState);
  if (player == nullptr) return false;
  return HasClearLine(entity, player->position + sf::Vector2<double>(0.0, kAimHeight), point);
}

bool RegionScene::isInPlayerSight(EntityID ignore, double x, double y) { return isHoverEntityInReach(ignore, {x, y}); }

void RegionScene::updateMouseHover() {
  std::optional<sf::Vector2<double>> mouse;
  if (!RegionPaused() && IsMouseInWindow()) mouse = GetMouseWorldPosition();
  updateMouseHover(mouse);
}

void RegionScene::clearHover() {
  mHoverEntity = InvalidID;
  mHoverSecondary = InvalidID;
  mHoverInteractive = false;
  mHoverInReach = false;
  mHoverPrefersBlock = false;
  mHoverTargetable = false;
  mHoverInteractiveKind3 = false;
  mHoverSecondaryInReach = false;
  SetAutoTarget(InvalidID);
}

void RegionScene::updateMouseHover(std::optional<sf::Vector2<double>> mouse) {
  const EntityID oldHover = mHoverEntity;
  const EntityID oldSecondary = mHoverSecondary;
  clearHover();
  PhysicsSystem* physics = gCore != nullptr ? gCore->physicsSystem : nullptr;
  if (mouse && physics != nullptr) {
    const sf::Vector2<double> w = *mouse;
    Entity* player = LivePlayer(mEventState);
    const sf::Vector2i reference = player != nullptr ? CellOf(player->position) : sf::Vector2i(0, 0);
    const bool inWindow = IsInReachWindow(CellOf(w), reference);

    // The topmost interactable is the fallback; the first interactive one
    // sets the distance an entity of the second list must beat.
    PhysicsSystem::EntityList listA = physics->queryInteractables(false, w.x, w.y, kPointerHalfSize);
    std::stable_sort(listA.begin(), listA.end(), CompareRenderLayer);
    const EntityID fallback = listA.empty() ? InvalidID : listA[0];
    EntityID interactive = InvalidID;
    double d = std::numeric_limits<double>::max();
    for (EntityID id : listA) {
      Entity* e = FindLiveEntity(id);
      if (e == nullptr || !e->has<Interactive>()) continue;
      interactive = id;
      d = Distance(BoundsCentre(*e), w);
      break;
    }

    EntityID chosen = InvalidID;
    for (EntityID id : physics->queryEntitiesAtPoint(false, w.x, w.y, kPointerHalfSize)) {
      if (id == mEventState.mPlayerEntity) continue;
      Entity* e = FindLiveEntity(id);
      if (e == nullptr) continue;
      const bool talker = e->has<AIControl>() && e->get<AIControl>().friendly;
      if (!e->has<Interactive>() || (e->has<AIControl>() && !talker) ||
          Distance(GetEntityTargetPoint(id), w) < d + kInteractiveSlack) {
        chosen = id;
        break;
      }
    }

    mHoverEntity = chosen != InvalidID ? chosen : fallback;
    if (Entity* hover = FindLiveEntity(mHoverEntity)) {
      mHoverInReach = isHoverEntityInReach(mHoverEntity, w) && inWindow;
      SetAutoTarget(mHoverEntity);
      TakeHoverFlags(*hover, mHoverPrefersBlock, mHoverInteractiveKind3);
      if (mHoverEntity != interactive && !hover->has<Interactive>()) {
        mHoverSecondary = interactive;
        mHoverSecondaryInReach = inWindow && isHoverEntityInReach(interactive, w);
      }
    }
  }
  UpdateHighlight(*this, oldHover, oldSecondary);
}

void RegionScene::updateControllerHover() {
  const EntityID oldHover = mHoverEntity;
  const EntityID oldSecondary = mHoverSecondary;
  clearHover();
  const AimLock& lock = mEventState.mAimLock;
  if (!RegionPaused() && (lock.state == 3 || lock.state == 4) && lock.entityLocked && lock.entity != InvalidID) {
    mHoverEntity = lock.entity;
    setHoverFromLock(lock.entity, InvalidID, lock.state == 4);
  }
  UpdateHighlight(*this, oldHover, oldSecondary);
}

void RegionScene::setHoverFromLock(EntityID entity, EntityID second, bool keepCombatTarget) {
  Entity* e = FindLiveEntity(entity);
  if (e == nullptr) return;
  mHoverEntity = entity;
  mHoverInReach = true;
  if (!keepCombatTarget) SetAutoTarget(entity);
  TakeHoverFlags(*e, mHoverPrefersBlock, mHoverInteractiveKind3);
  if (second != entity && !e->has<Interactive>()) {
    mHoverSecondary = second;
    mHoverSecondaryInReach = true;
  }
}

void RegionScene::updateInteractables() {
  if (!mEventState.mAlive) {
    TQ_LOG(ERROR) << "Check failed: (mAlive): ";
    return;
  }
  Entity* player = LivePlayer(mEventState);
  if (player == nullptr || gCore->entitySystem == nullptr) return;
  const bool handsFree = !player->has<Humanoid>() || !player->get<Humanoid>().handsDisabled;
  const bool usable = !isPlayerAirborne() && handsFree;
  const sf::Vector2<double> origin = player->position + sf::Vector2<double>(0.0, kAimHeight);
  const sf::Vector2i originCell = CellOf(origin);

  for (Interactable& record : mInteractables) record.stale = true;
  double best = std::numeric_limits<double>::max();
  EntityID nearest = InvalidID;
  bool changed = false;
  EntitySystem& entities = *gCore->entitySystem;
  for (Interactive& interactive : entities.getComponentArray<Interactive>()) {
    const EntityID id = interactive.entityId;
    Entity& e = entities.getEntity(id);
    if (!e.valid()) continue;
    const sf::Vector2<double> point = e.position + GetInteractionOffset(id);
    const sf::Vector2i cell(static_cast<int>(point.x), static_cast<int>(point.y));
    if (!IsInReachWindow(cell, originCell) || !AcceptsTalk(e)) continue;

    double d = Distance(point, origin);
    auto record = std::find_if(mInteractables.begin(), mInteractables.end(),
                               [&](const Interactable& r) { return r.entity == id; });
    if (record != mInteractables.end()) {
      changed = d != record->distance;
      record->approaching = d < record->distance;
      record->distance = d;
      record->point = point;
      record->stale = false;
      record->usable = usable;
      if (record->approaching) d *= kApproachWeight;
    } else {
      mInteractables.push_back(Interactable{id, point, d, false, false, usable});
      changed = true;
    }
    if (d < best) {
      best = d;
      nearest = id;
    }
  }
  std::erase_if(mInteractables, [](const Interactable& r) { return r.stale; });

  const bool listed = std::any_of(mInteractables.begin(), mInteractables.end(),
                                  [&](const Interactable& r) { return r.entity == mNearestInteractable; });
  if (listed) {
    const AimLock& lock = mEventState.mAimLock;
    const bool locked =
        (lock.state == 3 || lock.state == 4) && lock.entityLocked && lock.entity == mNearestInteractable;
    if (locked || !changed) return;
  }
  if (nearest != mNearestInteractable) {
    mNearestInteractable = nearest;
    mNearestInteractableTime = 0.0f;
  }
}

void RegionScene::updateMouseBlockTarget() {
  std::optional<sf::Vector2<double>> mouse;
  if (IsMouseInWindow()) mouse = GetMouseWorldPosition();
  updateMouseBlockTarget(mouse);
}

void RegionScene::updateMouseBlockTarget(std::optional<sf::Vector2<double>> mouse) {
  clearPointerTarget();
  Entity* player = LivePlayer(mEventState);
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (!mouse || player == nullptr || world == nullptr) return;
  const sf::Vector2<double> w = *mouse;
  const WorldPosition at(w);
  const sf::Vector2i wc(at.x, at.y);
  const sf::Vector2<double> p = player->position;
  const sf::Vector2i pc = CellOf(p);
  const std::uint32_t ux = Coord(at.x);
  const std::uint32_t uy = Coord(at.y);

  // What is held.
  const EntityID id = player->id;
  const bool wielding = IsHumanoidWielding(id);
  const bool block = IsHumanoidHoldingBlock(id);
  const bool wall = IsHumanoidHoldingWallBlock(id);
  const bool weapon = wielding && IsHumanoidWieldingWeapon(id);
  const bool working = (wielding && !weapon) || block || wall;
  const bool bare = !wielding && !block && !wall;
  const bool attachable = wielding && IsHumanoidWieldingAttachable(id);
  const bool handsDisabled = player->has<Humanoid>() && player->get<Humanoid>().handsDisabled;
  const std::uint16_t heldType = player->has<Humanoid>() ? player->get<Humanoid>().heldBlockType : 0;

  Block fg = world->getBlock(ux, uy);
  const Block bg = world->getBackgroundBlock(ux, uy);
  sf::Vector2i fc = wc;
  bool snapped = false;
  if (fg.type == 0 && !block && !attachable) {
    const EdgeSnap snap = FindSnapNeighbour(true, w, 0.5, 1.0);
    if (snap.snapped) {
      snapped = true;
      fc = snap.cell;
      fg = snap.block;
    }
  }

  const bool fgPresent = fg.type != 0;
  mTargetSnapped = snapped;
  const bool obstructed = fg.locked;
  mTargetIsCover = GetBlockInfo(fg.type, true).isCover;
  const bool free = !fgPresent || mTargetIsCover;
  updateTargetInfo(fc.x, fc.y, wc.x, wc.y);

  if (!working && !bare) return;  // a weapon: no block target
  const bool reach = !isPlayerAirborne() && !handsDisabled &&
                     IsBlockWithinReach(p, Coord(fc.x), Coord(fc.y));
  const bool bgMine = reach && !fgPresent && bg.type != 0 && !IsSurroundedByBackground(at.x, at.y);
  const sf::Vector2i workCell = fgPresent && snapped ? fc : wc;
  // A right press on the cell would try to place the held thing and be
  // refused: the cell is marked so, where the press otherwise says nothing.
  auto refusedHere = [&](bool refused) {
    mPlaceRefused = refused && IsInReachWindow(wc, pc);
    mPlaceRefusedCell = wc;
  };
  auto onlyCell = [&]() {
    mTargetCellSet = true;
    mTargetInReach = false;
    mTargetCell = wc;
  };
  // A held block or wall block may work on the cell or go into it.
  auto workTarget = [&]() {
    mTargetHasBlock = fgPresent || bgMine;
    mTargetPlaceable = free;
    mTargetBackground = bgMine;
    mTargetCellSet = true;
    mTargetInReach = true;
    mTargetCell = workCell;
  };

  if (wall) {
    const bool placeOk = bg.type == 0 && IsInReachWindow(wc, pc);
    const bool supported = HasBackgroundNeighbour(ux, uy) || HasSolidNeighbour(ux, uy);
    mPlaceOffered = placeOk && supported;
    refusedHere(bg.type == 0 && !mPlaceOffered);
    if (!(placeOk && supported) && !(fgPresent && reach) && !bgMine) {
      if (supported || fgPresent) onlyCell();
      return;
    }
    workTarget();
    return;
  }

  if (block) {
    const BlockInfo& held = GetBlockInfo(heldType, true);
    const bool solid = held.collision != COLLISION_TYPE_PLATFORM && held.collision != COLLISION_TYPE_STACKABLE &&
                       held.collision != COLLISION_TYPE_LADDER;
    bool occupied = false;
    if (gCore->physicsSystem != nullptr) {
      // A small creature there does not hold the cell: the block shoves it out.
      for (EntityID other : gCore->physicsSystem->queryEntitiesInBlock(ux, uy)) {
        occupied = occupied || (other != id && !IsSmallCreature(gCore->entitySystem->getEntity(other)));
      }
    }
    if (!occupied && player->has<Physics>()) {
      // The player's own body, a little widened, keeps the cell it stands in.
      const sf::Rect<double> body = ExpandRect(GetPhysicsBounds(player->get<Physics>()), 0.1, 0.35, 0.35);
      const double cx = wc.x + 0.5;
      const double cy = wc.y + 0.5;
      occupied = body.left <= cx && cx <= body.left + body.width && body.top - body.height <= cy && cy <= body.top;
    }
    const WorldObjectSystem* objects = gCore->worldObjectSystem;
    const bool objectThere = objects != nullptr && !objects->getAtMap(objects->mObjectCells, ux, uy).empty();
    const bool placeOk = free && !(solid && occupied) && IsInReachWindow(wc, pc) && !objectThere;
    const bool supported = IsNearSolidBlock(ux, uy) || bg.type != 0;
    mPlaceOffered = placeOk && supported;
    refusedHere(free && !mPlaceOffered);
    if (!(placeOk && supported) && !(fgPresent && reach && !obstructed) && !bgMine) {
      if (supported || !free) onlyCell();
      return;
    }
    workTarget();
    return;
  }

  // Bare hands or a wielded item.
  if (bgMine) {
    mTargetCellSet = true;
    mTargetInReach = true;
    mTargetHasBlock = true;
    mTargetBackground = true;
    mTargetCell = wc;
  } else {
    if (bg.type != 0) {
      mTargetCell = wc;
      mTargetCellSet = false;
      mTargetInReach = false;
    }
    if (!attachable) {
      mTargetCell = workCell;
      if (fgPresent) {
        mTargetCellSet = true;
        mTargetHasBlock = true;
        mTargetInReach = reach && !obstructed;
      }
      return;
    }
    if (fgPresent && reach) {
      mTargetCellSet = true;
      mTargetHasBlock = true;
      mTargetInReach = !obstructed;
      mTargetCell = wc;
    } else if (fgPresent && !mTargetIsCover) {
      onlyCell();
    }
  }
  if (attachable) {
    AttachSpot spot;
    if (FindHumanoidAttachPoint(id, w, spot.x, spot.y, spot.dx, spot.dy)) {
      mAttachTargetSet = true;
      mAttachTarget = spot;
    }
    mPlaceOffered = mAttachTargetSet;
    refusedHere(free && !mAttachTargetSet);
  }
}

void RegionScene::updateTargetInfo(int foregroundX, int foregroundY, int backgroundX, int backgroundY) {
  const sf::Vector2i fc(foregroundX, foregroundY);
  const sf::Vector2i bc(backgroundX, backgroundY);
  mTargetInfoChanged = fc != mTargetInfoForegroundCell || bc != mTargetInfoBackgroundCell;
  if (mTargetInfoChanged) {
    mTargetInfoForegroundCell = fc;
    mTargetInfoBackgroundCell = bc;
  }
  mTargetInfoForeground.clear();
  mTargetInfoBackground.clear();
  const World* world = gCore != nullptr ? gCore->world : nullptr;
  if (world == nullptr || (mInGameGUI != nullptr && mInGameGUI->mHotbarHovered)) return;

  const Renderer* renderer = gCore->renderer;
  auto fogged = [&](sf::Vector2i c) {
    return renderer != nullptr && renderer->isFogged(Coord(c.x), Coord(c.y));
  };
  const Block fg = world->getBlock(Coord(fc.x), Coord(fc.y));
  if (fg.type == 0 || fogged(fc)) {
    const Block bg = world->getBackgroundBlock(Coord(bc.x), Coord(bc.y));
    if (!fogged(bc) && bg.type != 0) mTargetInfoBackground = DescribeBackground(bg);
    return;
  }
  const bool hints = mInGameGUI != nullptr && mInGameGUI->mTooltipHintMode;
  mTargetInfoForeground = DescribeForeground(fg, hints);
}

}  // namespace tq
