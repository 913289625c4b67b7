// The humanoid controller: held items. Wielding the item of the held slot
// (putting the old one away, its emitters, decorations and wield statuses),
// the held item's pose and energy each frame, the aiming arm of ranged
// items, and the melee swing trail with its sparks.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/core/graphicssettings.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/gameplay/particlesystem.h"

namespace tq {

using namespace poses;

namespace {

constexpr FourCC kHeld = FourCCOf("held");
constexpr FourCC kAdditive = FourCCOf("add_");

constexpr double kDegrees = std::numbers::pi / 180.0;

// Shared by every humanoid: seconds towards the next recharge step and the
// next energy report while a drain runs.
double sRechargeTimer = 0.0;
double sDrainReportTimer = 0.0;

EntitySystem& Entities() { return *gCore->entitySystem; }

// A live entity: valid and not queued for removal.
bool Live(EntityID id) { return id != InvalidID && Entities().getEntity(id).valid(); }

template <class C>
void EnableComponent(Entity& e) {
  if (e.has<C>() && !e.get<C>().enabled) e.enable<C>();
}

template <class C>
void DisableComponent(Entity& e) {
  if (e.has<C>() && e.get<C>().enabled) e.disable<C>();
}

// Half the body's height above its feet: where the arm turns.
sf::Vector2<double> Shoulder(Entity& e) {
  return {e.position.x, e.position.y + 0.5 * BodyHeight(e)};
}

// A status that lasts while the item is held.
EvApplyStatusEffect HeldStatus(EntityID target, EntityID item, const StatusEffect& effect) {
  EvApplyStatusEffect event;
  event.target = target;
  event.owner = item;
  event.effect = effect;
  event.effect.durationType = EffectDuration::Used;
  return event;
}

StatusEffect EffectOf(StatusEffectType type, double value) {
  StatusEffect effect;
  effect.type = type;
  effect.value = value;
  return effect;
}

// The trail's edge at t of a swing: its point on the outer and the inner
// radius and its alpha factor.
struct TrailEdge {
  sf::Vector2f outer;
  sf::Vector2f inner;
  float alpha = 1.0f;
};

sf::Vector2f OnArc(double degrees, double radius, sf::Vector2<double> offset) {
  return {static_cast<float>(offset.x + radius * std::cos(degrees * kDegrees)),
          static_cast<float>(offset.y + radius * std::sin(degrees * kDegrees))};
}

// The overhead swing's edges: frame 4 sweeps from 75.06 down by 120.06
// degrees with the inner edge closing to a third of the radius, frame 5
// carries on from 22.8 by 57.8 degrees closing to a quarter. Facing left
// mirrors angles and offsets.
TrailEdge WackEdge(int frame, double reach, double t, bool right) {
  const double start = frame == 4 ? 75.06 : 22.8;
  const double sweep = frame == 4 ? 120.06 : 57.8;
  const double angle = start - sweep * t;
  const double k = 1.0 + 0.66 * std::sin((angle - 75.06) / -120.06);
  const double outer = reach;
  const double innerStart = reach - 0.125;
  const double innerEnd = frame == 4 ? reach - reach / 3.0 : reach - reach / 4.0;
  const double inner = innerStart + t * (innerEnd - innerStart);
  sf::Vector2<double> offset;
  if (frame == 4) {
    offset = t < 0.5 ? sf::Vector2<double>(4.0 * t - 1.0, 13.0 - 14.0 * t)
                     : sf::Vector2<double>(1.0 - 2.0 * (t - 0.5), 6.0 - 12.0 * (t - 0.5));
  } else {
    offset = t < 0.5 ? sf::Vector2<double>(1.0, 6.0 - 6.0 * t)
                     : sf::Vector2<double>(1.0 - 2.0 * (t - 0.5), 3.0 - 6.0 * (t - 0.5));
  }
  offset /= 8.0;
  if (!right) offset.x = -offset.x;
  const double drawn = right ? angle : 180.0 - angle;
  TrailEdge edge;
  edge.outer = OnArc(drawn, outer * k, offset);
  edge.inner = OnArc(drawn, inner * k, offset);
  edge.alpha = static_cast<float>(std::min(1.0, 2.0 * t));
  return edge;
}

// The thrust's edges: a fan from the hand over 60 degrees whose tip bulges
// and brightens in the middle.
TrailEdge JabEdge(double length, double side, double t, bool right) {
  const double r = t < 0.5 ? 2.0 * t : 2.0 * (1.0 - t);
  const double angle = 30.0 - 60.0 * t;
  const sf::Vector2<double> offset(right ? side : -side, 0.0);
  const double drawn = right ? angle : 180.0 - angle;
  TrailEdge edge;
  edge.outer = OnArc(drawn, length * (0.75 + 0.25 * r), offset);
  edge.inner = sf::Vector2f(offset);
  edge.alpha = static_cast<float>(r);
  return edge;
}

sf::Color Faded(std::uint32_t colour, float alpha) {
  sf::Color c(colour);
  c.a = static_cast<sf::Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * static_cast<float>(c.a)));
  return c;
}

// Segment i of the strip: four vertices, outer edge first.
void PutQuad(Shape& shape, int i, const TrailEdge& a, const TrailEdge& b, std::uint32_t colour) {
  sf::Vertex* v = shape.vertices + 4 * i;
  v[0] = sf::Vertex(a.outer, Faded(colour, a.alpha));
  v[1] = sf::Vertex(b.outer, Faded(colour, b.alpha));
  v[2] = sf::Vertex(b.inner, Faded(colour, b.alpha));
  v[3] = sf::Vertex(a.inner, Faded(colour, a.alpha));
}

std::array<float, 4> ColourVector(std::uint32_t packed) {
  const sf::Color c(packed);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Wielding an item of an ItemInfo (not a block). False when the info is missing
// (the wield stops there).
bool WieldInfoItem(HumanoidController& c, Humanoid& h, EntityID itemId) {
  const EntityID id = h.entityId;
  const auto item = [itemId]() -> Entity& { return GetEntity(itemId); };
  const Item state = item().get<Item>();
  const ItemInfo* info = GetItemInfo(state.itemInfoId);
  if (info == nullptr) {
    TQ_LOG(WARN) << "Trying to wield item with info id: " << state.itemInfoId
                 << " but it doesn't have a registered item info";
    return false;
  }

  h.wieldedItem = itemId;
  AttachToCompositePart(id, h.parts.itmr, itemId, -1, false, -1);
  EnableComponent<SpriteDriver>(item());
  EnableComponent<Renderable>(item());

  // Burning and frozen items: one emitter for each attach point of the held
  // pose, or over the whole item when the pose has none (along the blade of
  // a melee weapon).
  int points = 1;
  if (item().has<SpriteDriver>()) {
    const SpriteMap& map = item().get<SpriteDriver>().spriteMap;
    if (map.modes.contains(kItemPose)) points = map.getSprite(kItemPose).pivotCount;
  }
  const ItemType type = info->type;
  const bool melee = type == ItemType::Melee;
  const float s = type == ItemType::Melee || IsRangedType(type) ? 0.4f : 0.2f;
  const int layer = item().get<Renderable>().depth + 1;
  EntityID emitter = InvalidID;
  if (state.flaming || state.hasAspect(ItemAspect::Fire)) {
    if (points == 0 && melee) {
      const float blade[4] = {0.0f, 0.5f, 2.0f, 1.0f};
      CreateFireEmitter(emitter, itemId, blade, layer, 0.2f, 0.5f, 0.33f);
    } else if (points == 0) {
      CreateFireEmitterAtPoint(emitter, -1, itemId, layer, 0.2f, 0.5f, s, s);
    } else {
      for (int point = 0; point < points; ++point) {
        CreateFireEmitterAtPoint(emitter, point, itemId, layer, 0.2f, 0.5f, s, s);
      }
    }
  } else if (state.hasAspect(ItemAspect::Ice)) {
    if (points == 0 && melee) {
      const float blade[4] = {0.0f, 0.5f, 2.0f, 1.0f};
      CreateIceEmitter(emitter, -1, itemId, layer, 0.2f, 0.5f, 0.5f, blade);
    } else {
      const float box[4] = {-0.5f * s, 0.5f * s, s, s};
      if (points == 0) CreateIceEmitter(emitter, -1, itemId, layer, 0.2f, 0.5f, 1.0f, box);
      for (int point = 0; point < points; ++point) {
        CreateIceEmitter(emitter, point, itemId, layer, 0.2f, 0.5f, 1.0f, box);
      }
    }
  }

  // A staff with charge glows at its tip (the ember staff burns instead).
  const bool noEnergy = type == ItemType::Staff && info->ranged.energyUsedWhenWielded > 0.0 && state.energy <= 0.0;
  static const ResourceID emberStaff = GetResourceID("item/ember_staff");
  if (type == ItemType::Staff && state.energy > 0.0 && info->id != emberStaff) {
    for (EntityID glow : CreateStaffChargeEmitters(itemId, sf::Color(255, 255, 255, 64))) {
      Entity& e = GetEntity(glow);
      if (e.valid() && e.has<Renderable>()) e.get<Renderable>().killWithParent = true;
    }
  }

  SpriteSystem& sprites = *gCore->spriteSystem;
  h.heldItemHasEPose = sprites.hasAnimation(itemId, kItemPose);
  if (!h.heldItemHasEPose && !sprites.hasAnimation(itemId, kHeld)) {
    TQ_LOG(WARN) << "Equipped item " << info->name << " doesn't have either \"e___\" or \"held\" modes!";
  }
  item().get<Renderable>().scale = WieldedItemScale(itemId);

  static const ResourceID flail = GetResourceID("item/flail");
  if (info->id == flail) {
    static const ResourceID headSprite = GetResourceID("sprite/item/flail_head");
    const EntityID headId = CreateBasicSpriteEntity(headSprite, false, 0.5f, 0.5f);
    if (headId != InvalidID) {
      GetEntity(headId).name = "decoration (flail head)";
      AttachRenderable(1, itemId, headId);
      MarkAsDecoration(GetEntity(headId).get<Renderable>());
      EnableComponent<SpriteDriver>(GetEntity(headId));
      EnableComponent<Renderable>(GetEntity(headId));
      // It swings on a body of its own where the detail allows; else it
      // hangs straight down.
      Decoration head;
      if (gCore->graphicsSettings.graphicsLevel >= kGraphicsLevelHigh) {
        head.mKind = 1;
      } else {
        head.mKind = 0;
        head.mAngle = 90.0;
      }
      head.mPlacement = 1;
      head.mParent = itemId;
      head.mAnchor = 0;
      GetEntity(headId).add(head);
      h.itemDecoration = headId;
      h.itemDecorationSwings = true;
    }
  }

  // The additive glow of a held pose that has one.
  if (!Live(h.itemDecoration) && h.heldItemHasEPose && sprites.hasAnimation(itemId, kAdditive)) {
    const EntityID glowId = CreateBasicSpriteEntity(info->sprite, false, 0.5f, 0.5f);
    if (glowId != InvalidID) {
      GetEntity(glowId).name = "decoration (additive)";
      AttachRenderable(1, itemId, glowId);
      Renderable& r = GetEntity(glowId).get<Renderable>();
      MarkAsDecoration(r);
      r.additive = true;
      SpriteDriver& driver = GetEntity(glowId).get<SpriteDriver>();
      SpriteSystem::setAnimation(driver, kAdditive, true);
      driver.colour = sf::Color(128, 128, 128, 255);
      EnableComponent<SpriteDriver>(GetEntity(glowId));
      EnableComponent<Renderable>(GetEntity(glowId));
      Decoration glow;
      glow.mKind = 0;
      glow.mPlacement = 0;
      glow.mParent = itemId;
      glow.mAnchor = -1;
      GetEntity(glowId).add(glow);
      h.itemDecoration = glowId;
    }
  }

  c.refreshWieldState(h);
  c.updateHandVisibility(h);
  if (!(h.wielding && IsRangedType(type)) && info->sprite != ResourceID()) c.updateHeldItemPose(h, 0.01);

  // What wielding gives: the item's wield effects (only the harmless ones
  // while it is broken; none from a staff out of charge), the companions of
  // some staffs and the statuses of its aspects.
  bool cursePosted = false;
  if (!noEnergy) {
    for (const StatusEffect& effect : info->onWield) {
      if (state.broken && StatusEffectPolarity(effect.type, effect.value) >= 1) continue;
      EvApplyStatusEffect apply = HeldStatus(id, itemId, effect);
      apply.notify = effect.notify;
      c.stream(apply);
      if (effect.type == StatusEffectType::Curse) cursePosted = true;
    }
  }

  struct Companion {
    const char* staff;
    double value;
    const char* mob;
  };
  static const Companion kCompanions[] = {{"item/snow_staff", 1.0, "mob/butterfly_ice"},
                                          {"item/heal_staff", 1.0, "mob/butterfly_green"},
                                          {"item/light_staff", 2.0, "mob/fly_light"}};
  for (const Companion& companion : kCompanions) {
    if (info->id != GetResourceID(companion.staff)) continue;
    StatusEffect effect = EffectOf(StatusEffectType::Butterflies, companion.value);
    effect.notify = false;
    effect.visible = false;
    effect.mobInfoId = GetResourceID(companion.mob);
    EvApplyStatusEffect apply = HeldStatus(id, itemId, effect);
    apply.notify = false;
    c.stream(apply);
  }

  if (state.hasAspect(ItemAspect::Cursed) && !state.curseRevealed && melee && !cursePosted) {
    c.stream(HeldStatus(id, itemId, EffectOf(StatusEffectType::Curse, 0.0)));
  }
  if (state.hasAspect(ItemAspect::Giant) && melee) {
    StatusEffect effect = EffectOf(StatusEffectType::MoveSpeed, -0.15);
    effect.altName = vek::fixed_string<32>("encumbered");
    c.stream(HeldStatus(id, itemId, effect));
  }
  if (state.hasAspect(ItemAspect::Fast) && !state.broken) {
    c.stream(HeldStatus(id, itemId, EffectOf(StatusEffectType::MoveSpeed, 0.1)));
  }
  if (state.hasAspect(ItemAspect::Illuminating) && !state.broken) {
    StatusEffect effect = EffectOf(StatusEffectType::Illuminate, 4.0);
    effect.flare = true;
    effect.colour = sf::Color(255, 255, 255, 64);
    effect.illuminateFactor = 4.0;
    c.stream(HeldStatus(id, itemId, effect));
  }
  if (state.hasAspect(ItemAspect::Poisonous) && !state.broken) {
    StatusEffect aura = EffectOf(StatusEffectType::Poisonous, 0.2);
    aura.radius = 6.0;
    c.stream(HeldStatus(id, itemId, aura));
    c.stream(HeldStatus(id, itemId, EffectOf(StatusEffectType::Poison, 0.2)));
  }
  return true;
}

// The invisible hand on the swoosh part; its shape carries the swing trail.
void AttachHandEntity(Humanoid& h) {
  EntityID handId = InvalidID;
  CreateShapeEntity(handId);
  h.handEntity = handId;
  Entity& hand = GetEntity(handId);
  Shape& shape = hand.get<Shape>();
  shape.vertexCount = 0;
  shape.primitiveType = 6;  // quads
  Renderable& r = hand.get<Renderable>();
  r.show = false;
  r.additive = true;
  AttachToCompositePart(h.entityId, h.parts.swoo, handId, 0, false, -1);
  EnableComponent<Renderable>(GetEntity(handId));
}

}  // namespace

void ResetHeldItemTimers() {
  sRechargeTimer = 0.0;
  sDrainReportTimer = 0.0;
}

void HumanoidController::wieldItem(Humanoid& h, const EvWieldItem& event) {
  EntitySystem& entities = Entities();
  const EntityID id = h.entityId;
  h.heldSlot = static_cast<std::uint32_t>(event.itemIndex);

  // The old item goes back into the inventory unseen, without the statuses
  // it gave.
  if (h.wieldedItem != InvalidID) {
    Entity& old = entities.getEntity(h.wieldedItem);
    if (old.valid()) {
      Entity& self = HumanoidEntity(h);
      if (self.has<Effectable>()) {
        for (const Status& status : self.get<Effectable>().statuses) {
          if (status.owner != h.wieldedItem || status.effect.durationType != EffectDuration::Used) continue;
          EvRemoveStatusEffect remove;
          remove.target = id;
          remove.statusId = static_cast<std::uint32_t>(status.statusId);
          stream(remove);
        }
      }
      if (h.holdingBlock || h.holdingWallBlock) {
        if (old.has<SimpleSprite>()) old.get<SimpleSprite>().sprite.setOrigin(3.0f, 5.0f);
        DisableComponent<SimpleSprite>(old);
      } else {
        DisableComponent<SpriteDriver>(old);
      }
      DisableComponent<Renderable>(old);
      if (old.has<Renderable>()) {
        Renderable& r = old.get<Renderable>();
        r.scale = {1.0f, 1.0f};
        r.hasParent = false;
        r.reflectedGlow = false;  // lent by refreshWornGlow while it was held
      }
    }
    h.wieldedItem = InvalidID;
    if (Live(h.itemDecoration)) {
      entities.removeEntity(h.itemDecoration, 3);
      h.itemDecoration = InvalidID;
      h.itemDecorationSwings = false;
    }
  }
  if (Live(h.handEntity)) {
    entities.removeEntity(h.handEntity, 3);
    h.handEntity = InvalidID;
  }
  h.endedWithEvent = true;

  if (!HasInventoryItem(id, static_cast<int>(h.heldSlot))) {
    refreshWieldState(h);
    SetHumanoidPartRotation(h, h.parts.rhan, 0);
    updateHandVisibility(h);
    AttachHandEntity(h);
    nod(id);
    return;
  }

  const EntityID itemId = GetInventorySlot(id, static_cast<int>(h.heldSlot)).item;
  const auto item = [itemId]() -> Entity& { return GetEntity(itemId); };
  const bool hasItem = item().has<Item>();
  const Item itemState = hasItem ? item().get<Item>() : Item();
  if (hasItem && itemState.worn) {
    refreshWieldState(h);
    updateHandVisibility(h);
  } else if (hasItem && itemState.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Block)) {
    h.wieldedItem = itemId;
    h.heldItemHasEPose = false;
    AttachToCompositePart(id, h.parts.itmr, itemId, -1, false, -1);
    EnableComponent<SimpleSprite>(item());
    if (item().has<SimpleSprite>()) item().get<SimpleSprite>().sprite.setOrigin(3.0f, 3.0f);
    EnableComponent<Renderable>(item());
    refreshWieldState(h);
    updateHandVisibility(h);
    updateHeldItemPose(h, 0.01);
  } else if (hasItem && itemState.itemBaseType == static_cast<std::int32_t>(ItemBaseType::Item)) {
    if (!WieldInfoItem(*this, h, itemId)) return;
  }

  refreshWornGlow(h);
  if (h.wielding || h.holdingBlock || h.holdingWallBlock) AttachHandEntity(h);
  if (!h.actionAttack) {
    h.actionAttack = false;
    h.actionPlace = false;
    h.acting = false;
    h.actionUse = false;
  }
  nod(id);
}

void HumanoidController::updateHeldItemPose(Humanoid& h, double dt) {
  if (h.holdingBlock || h.holdingWallBlock) return;
  EntitySystem& entities = Entities();
  if (h.wieldedItem != InvalidID &&
      (!entities.getEntity(h.wieldedItem).valid() || entities.isMarkedForRemoval(h.wieldedItem))) {
    return;
  }
  const EntityID id = h.entityId;

  Entity& itemEntity = entities.getEntity(h.wieldedItem);
  if (!mPaused && h.itemInfo != nullptr && itemEntity.valid() && itemEntity.has<Item>()) {
    Item& item = itemEntity.get<Item>();
    const double cap = item.maxEnergy * (item.hasAspect(ItemAspect::Energised) ? 2.0 : 1.0);
    EvInventoryChanged changed;
    changed.entity = id;
    changed.itemIndex = static_cast<std::int32_t>(h.heldSlot);
    if (item.hasAspect(ItemAspect::Recharging) && item.energy < cap) {
      sRechargeTimer += dt;
      if (sRechargeTimer > 1.0) {
        sRechargeTimer = 0.0;
        item.energy = std::min(item.energy + 0.1, cap);
        stream(changed);
      }
    }
    const double drain = h.itemInfo->ranged.energyUsedWhenWielded;
    if (drain > 0.0 && item.energy > 0.0) {
      item.energy -= drain * dt;
      if (item.energy <= 0.0) {
        // Wielded again, now without what its charge gave.
        item.energy = 0.0;
        EvWieldItem again;
        again.entity = id;
        again.itemIndex = static_cast<std::int32_t>(h.heldSlot);
        stream(again);
      }
      sDrainReportTimer += dt;
      if (sDrainReportTimer > 1.0) {
        sDrainReportTimer = 0.0;
        stream(changed);
      }
    }
  }

  // Ranged items follow the aiming arm instead.
  if (h.wielding && h.wieldsRanged()) return;

  const bool right = h.facingRight != 0;
  const bool hasItem = h.wieldedItem != InvalidID;
  if (!h.heldItemHasEPose) {
    if (hasItem) {
      Entity& e = entities.getEntity(h.wieldedItem);
      if (e.has<SpriteDriver>()) SetSpriteAnimation(e.get<SpriteDriver>(), false, kHeld);
      Renderable& r = e.get<Renderable>();
      SetEntityRenderRotation(e, r, 0);
      r.scale = {std::fabs(r.scale.x) * (right ? 1.0f : -1.0f), std::fabs(r.scale.y)};
    } else {
      SetCompositePartAnimation(id, h.parts.itmr, kHeld);
      SetCompositePartRotation(id, h.parts.itmr, 0.0);
      SetCompositePartFlipped(id, h.parts.itmr, !right);
      UpdateCompositePartFlipY(id, h.parts.itmr);
    }
    SetCompositePartRotation(id, h.parts.rhan, 0.0);
    SetCompositePartFlipped(id, h.parts.rhan, !right);
    return;
  }

  // The held pose: the arm's animation and frame give the item's angle.
  static constexpr int kRunAngles[8] = {-30, -30, -30, 0, 30, 30, 30, 0};
  static constexpr int kWackAngles[8] = {120, 150, 160, 135, -45, -35, -25, -20};
  static constexpr int kJabAngles[8] = {-15, -15, -15, 0, 0, -5, -8, -9};
  const FourCC arm = GetCompositePartAnimation(id, h.parts.rarm);
  const int frame = GetCompositePartFrame(id, h.parts.rarm);
  const int row = ((frame % 8) + 8) % 8;
  const bool thrust = h.wielding && h.swingStyle == 3;
  const bool heavy = h.wielding && h.swingStyle == 2;
  double u = h.heldItemBaseAngle;
  if (thrust) u = 0.0;
  if (heavy) u = -30.0;
  bool mirrored = false;
  if (h.actionsBlocked) {
    mirrored = !right;
    if (thrust || heavy) u = 0.0;
  } else if (arm == kRun) {
    u = kRunAngles[row];
    mirrored = !right;
  } else if (arm == kRunArmed) {
    if (!(h.wornGroups[1].worn && h.armourBulky)) u = 0.0;
    mirrored = !right;
  } else if (arm == kJump || arm == kApex || arm == kFall) {
    if (thrust) u = arm == kJump ? -30.0 : arm == kApex ? 0.0 : 30.0;
    mirrored = !right;
  } else if (arm == kLadder) {
    u = 60.0;
    mirrored = !right;
  } else if (arm == kSide) {
    mirrored = !right;
  } else if (arm == kWhack) {
    u = kWackAngles[row];
    mirrored = !right;
  } else if (arm == kJab) {
    u = kJabAngles[row];
    mirrored = !right;
  }

  if (hasItem) {
    Entity& e = entities.getEntity(h.wieldedItem);
    h.heldItemAngle = (mirrored ? 180.0 - u : u) * kDegrees;
    if (e.has<SpriteDriver>()) SetSpriteAnimation(e.get<SpriteDriver>(), false, kItemPose);
    Renderable& r = e.get<Renderable>();
    SetEntityRenderRotation(e, r, 0);
    r.scale = {std::fabs(r.scale.x) * (mirrored ? -1.0f : 1.0f), std::fabs(r.scale.y)};
    SetEntityRenderRotation(e, r, static_cast<int>(u));
  }
  SetCompositePartRotation(id, h.parts.rhan, std::floor(u));
  SetCompositePartFlipped(id, h.parts.rhan, mirrored);

  // The flail head is held out straight through the swing's wind-up.
  Entity& head = entities.getEntity(h.itemDecoration);
  if (h.itemDecorationSwings && head.valid() && head.has<Decoration>()) {
    Decoration& d = head.get<Decoration>();
    const bool held = arm == kWhack && frame >= 0 && frame <= 4;
    d.mKeepCarrierTransform = held;
    d.mAngle = held ? 90.0 : 0.0;
  }
}

void HumanoidController::aimArm(Humanoid& h, bool restartAnimation, bool keepAnimation) {
  if (h.actionsBlocked) return;
  if (!h.wieldingStaff && !h.wieldingWand && h.tweens[6].active) return;
  Entity& self = HumanoidEntity(h);
  const EntityID id = h.entityId;
  const bool right = h.facingRight != 0;

  const sf::Vector2<double> d = h.aimTarget - Shoulder(self);
  double a = std::atan2(d.y, std::fabs(d.x)) / kDegrees;
  if (h.handsDisabled) a = -45.0;

  SetCompositePartAnimation(id, h.parts.rarm, kItemPose);
  SetCompositePartRotation(id, h.parts.rarm, std::floor(a));
  SetCompositePartFlipped(id, h.parts.rarm, !right);
  SetCompositePartFlipped(id, h.parts.rhan, !right);
  if (restartAnimation && !keepAnimation) {
    SetCompositePartPlaying(id, h.parts.rarm, true);
    SetCompositePartPlayOnce(id, h.parts.rarm, false, false);
    SetCompositePartSpeed(id, h.parts.rarm, 1.0);
  }

  Entity& e = Entities().getEntity(h.wieldedItem);
  if (!e.valid() || h.holdingBlock || h.holdingWallBlock) return;
  // Staffs are held up and lean with the aim; wands point along it.
  const double q = a / 90.0;
  const double v = q >= 0.0 ? std::trunc(60.0 - 150.0 * q) + a : std::trunc(60.0 + 30.0 * q) - a;
  double hand = 0.0;
  double itemAngle = 0.0;
  if (h.wieldingStaff) {
    hand = itemAngle = v;
  } else if (h.wieldingWand) {
    hand = -v;
    itemAngle = 0.5 * v;
  }
  if (e.has<SpriteDriver>()) SetSpriteAnimation(e.get<SpriteDriver>(), false, kItemPose);
  Renderable& r = e.get<Renderable>();
  SetEntityRenderRotation(e, r, static_cast<int>(std::floor(itemAngle)));
  r.scale = {std::fabs(r.scale.x) * (right ? 1.0f : -1.0f), std::fabs(r.scale.y)};
  SetCompositePartRotation(id, h.parts.rhan, std::floor(hand));
  SetCompositePartFlipped(id, h.parts.rhan, !right);
}

void HumanoidController::aimArmAhead(Humanoid& h) {
  const sf::Vector2<double> shoulder = Shoulder(HumanoidEntity(h));
  const sf::Vector2<double> aim = h.aimTarget;
  const double side = aim.x > shoulder.x ? 1.0 : aim.x < shoulder.x ? -1.0 : 0.0;
  h.aimTarget = shoulder + sf::Vector2<double>(2.0 * side, 0.0);
  if (!h.actionsBlocked) aimArm(h, false, false);
  h.aimTarget = aim;
}

void HumanoidController::buildSwingTrail(Humanoid& h) {
  Entity& hand = Entities().getEntity(h.handEntity);
  if (!hand.valid() || !hand.has<Shape>()) return;
  const bool swingShown = h.swinging || !(h.actionPlace || h.actionUse || h.placeSwing || h.attachSwing);
  const bool holdsSwingable = h.wieldedItem == InvalidID || h.wielding || h.holdingBlock;
  if (!swingShown || !holdsSwingable) return;

  // Grey by default; the item's aspects, then its hit effects, colour it.
  std::uint32_t colour = 0x808080FFu;
  std::uint32_t secondary = 0x00000000u;
  int kind = 3;
  const auto sharp = [&] { colour = 0xD7307BFFu; };
  const auto poisonous = [&] {
    colour = 0x448944FFu;
    secondary = 0x2A4F29FFu;
    kind = 25;
  };
  const auto fire = [&] { colour = 0xFFBF26FFu; };
  const auto ice = [&] {
    colour = 0x3A79BFFFu;
    secondary = 0x80B2DE8Fu;
  };
  if (h.itemInfo != nullptr) {
    for (ItemAspect aspect : h.wieldedAspects) {
      if (aspect == ItemAspect::Sharp) sharp();
      if (aspect == ItemAspect::Poisonous) poisonous();
      if (aspect == ItemAspect::Fire) fire();
      if (aspect == ItemAspect::Ice) ice();
    }
    for (const ItemEffectList* list : {&h.itemInfo->onHit, &h.itemInfo->onHitSuccess}) {
      for (const StatusEffect& effect : *list) {
        if (effect.type == StatusEffectType::Bleed) sharp();
        if (effect.type == StatusEffectType::Ignite) fire();
        if (effect.type == StatusEffectType::Freeze) ice();
        if (effect.type == StatusEffectType::Poison) poisonous();
      }
    }
  }

  const EntityID id = h.entityId;
  const FourCC arm = GetCompositePartAnimation(id, h.parts.rarm);
  const int frame = GetCompositePartFrame(id, h.parts.rarm);
  Shape& shape = hand.get<Shape>();
  if (arm == kWhack && frame != 4 && frame != 5) {
    shape.value = -1;
    shape.vertexCount = 0;
    return;
  }
  if (frame == shape.value) return;
  shape.value = frame;
  shape.vertexCount = 0;

  const bool right = h.facingRight != 0;
  const bool low = gCore->graphicsSettings.graphicsLevel < kGraphicsLevelHigh;
  if (arm == kWhack) {
    const int n = low ? 8 : 16;
    const double reach = h.swingReach - 0.041625;
    const sf::Vector2<double> armPosition =
        GetCompositePartPoint(id, h.parts.rarm, -1, HumanoidEntity(h).position);
    for (int i = 0; i < n; ++i) {
      const double t0 = static_cast<double>(i) / n;
      const double t1 = static_cast<double>(i + 1) / n;
      const TrailEdge a = WackEdge(frame, reach, t0, right);
      const TrailEdge b = WackEdge(frame, reach, t1, right);
      PutQuad(shape, i, a, b, colour);
      if (frame != 4 || t1 > 0.875) continue;
      const sf::Vector2<double> middle = (sf::Vector2<double>(a.outer) + sf::Vector2<double>(b.outer)) * 0.5;
      sf::Vector2<double> at = armPosition + middle * 1.3 + sf::Vector2<double>(right ? 0.5 : -0.5, 0.0);
      at.x += RandRange(-0.8, 0.8);
      at.y += RandRange(-0.8, 0.8);
      emitSwingSpark(colour, secondary, kind, t1, at, i + 1);
    }
    shape.vertexCount = 4 * n;
  } else if (arm == kJab && frame == 4) {
    const int n = low ? 4 : 8;
    const bool melee = h.itemInfo != nullptr && h.itemInfo->type == ItemType::Melee;
    const double length = (melee ? h.swingReach : 2.0) + 0.5;
    const double side = (melee ? 0.0 : -1.25) + 0.25;
    for (int i = 0; i < n; ++i) {
      PutQuad(shape, i, JabEdge(length, side, static_cast<double>(i) / n, right),
              JabEdge(length, side, static_cast<double>(i + 1) / n, right), colour);
    }
    shape.vertexCount = 4 * n;
  }
}

void HumanoidController::emitSwingSpark(std::uint32_t colour, std::uint32_t secondary, int kind, double a,
                                        sf::Vector2<double> position, int segment) {
  (void)secondary;  // a particle carries one colour
  if (segment % (kind == 25 ? 2 : 4) != 0) return;
  // Sparks join the particle system's free particles that keep their own
  // colour (the ore glints); a full list drops them.
  if (gCore->particleSystem == nullptr) return;
  ParticleEmitterState<2048>& free = gCore->particleSystem->mGlintEmitter;
  const float size = static_cast<float>(std::max(0.01, RandNormal(0.6 * a + 0.1, 0.025)));
  Particle p;
  p.variant = kind;
  p.scaleX = size;
  p.scaleY = size;
  p.colour = ColourVector(colour);
  p.position = position;
  double start = 0.0625;
  double end = 0.0625;
  switch (kind) {
    case 3: start = 0.0625, end = 0.375; break;
    case 22: start = 0.0, end = 0.875; break;
    case 24: start = 0.25, end = 0.75; break;
    case 25: start = 0.0625, end = 0.875; break;
    default: break;
  }
  if (kind == 3 || kind == 22 || kind == 24 || kind == 25) {
    start = std::max(0.0, RandNormal(start, 0.03125));
    end = std::max(0.0, RandNormal(end, 0.25));
  }
  p.sizeStart = static_cast<float>(start);
  p.sizeEnd = static_cast<float>(end);
  p.size = p.sizeStart;
  if (free.particleCount >= ParticleEmitterState<2048>::kCapacity) return;
  free.particles[free.particleCount++] = p;
}

}  // namespace tq
