// The humanoid controller: what wearing brings. The wear procedure of a
// WearItem puts the item on and gives the wearer the item's statuses, the
// statuses of a broken item, its particle effects and a pipe's smoke; a
// creature that needs armour is exposed while it wears none. Taking an item
// off removes everything wearing made for it.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/gameplay/attachedemitters.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlepresets.h"

namespace tq {

namespace {

constexpr int kHelmet = 0;
constexpr int kArmour = 1;
constexpr int kShield = 2;

// The source id that marks the exposure of a creature without armour.
constexpr EntityID kExposureTag{66u};


// A status of the worn item, for as long as it is worn.
StatusEffect WornEffect(StatusEffectType type, double value) {
  StatusEffect effect;
  effect.type = type;
  effect.durationType = EffectDuration::Used;
  effect.value = value;
  return effect;
}

void RemoveNow(EntityID id) {
  if (id != InvalidID && gCore->entitySystem->has(id)) gCore->entitySystem->removeEntity(id, 0);
}

void Append(WornItem& g, const std::vector<EntityID>& ids) {
  for (EntityID id : ids) g.extraIds.push_back(id);
}

}  // namespace

void HumanoidController::applyWornItem(Entity& entity, Humanoid& h, EntityID itemId, int part) {
  const EntityID id = entity.id;
  unwearItem(id, part);

  const int index = FindInventoryIndexOfItem(id, itemId);
  if (index == Inventory::kInvalidSlot) {
    TQ_LOG(WARN) << "Can't find index of item " << itemId << ", so not wearing it.";
    return;
  }

  const auto post = [this, id](EntityID owner, const StatusEffect& effect, bool notify) {
    EvApplyStatusEffect event;
    event.notify = notify;
    event.target = id;
    event.owner = owner;
    event.effect = effect;
    stream(event, 0);
  };

  bool armourWorn = false;
  // -1 is the empty-item answer: nothing to wear.
  const EntityID worn = index >= 0 && HasInventoryItem(id, index) ? wearItem(h, part, index) : InvalidID;
  const ItemInfo* info = worn != InvalidID ? GetItemInfo(GetEntity(worn).get<Item>().itemInfoId) : nullptr;
  if (info != nullptr) {
    const Item item = GetEntity(worn).get<Item>();
    bool cursed = false;
    for (const StatusEffect& effect : info->onWear) {
      if (item.broken && StatusEffectPolarity(effect.type, effect.value) >= 1) continue;
      post(worn, effect, effect.notify);
      if (effect.type == StatusEffectType::Curse) cursed = true;
    }

    if (item.hasAspect(ItemAspect::Cursed) && !item.curseRevealed && !cursed) {
      post(worn, WornEffect(StatusEffectType::Curse, 0.0), true);
    }
    if (item.hasAspect(ItemAspect::Illuminating) && !item.broken) {
      StatusEffect light = WornEffect(StatusEffectType::Illuminate, 4.0);
      light.flare = true;
      light.glowColour = sf::Color(255, 255, 255, 64);
      light.illuminateFactor = 4.0;
      post(worn, light, true);
    }
    if (item.hasAspect(ItemAspect::Poisonous) && !item.broken) {
      StatusEffect poison = WornEffect(StatusEffectType::Poisonous, 0.4);
      poison.radius = 5.0;
      post(worn, poison, true);
    }
    if (item.hasAspect(ItemAspect::Fast) && !item.broken) {
      post(worn, WornEffect(StatusEffectType::MoveSpeed, 0.1), true);
    }
    if (item.hasAspect(ItemAspect::Slow)) {
      post(worn, WornEffect(StatusEffectType::MoveSpeed, item.broken ? -0.2 : -0.1), true);
    }
    if (item.hasAspect(ItemAspect::Jumping) && !item.broken) {
      post(worn, WornEffect(StatusEffectType::JumpHeight, 0.25), true);
    }

    if (item.broken) {
      const WearableInfo& wearable = info->wearable;
      if (part == kHelmet && !wearable.isHat) {
        StatusEffect blind = WornEffect(StatusEffectType::Blind, 1.0);
        blind.altName = wearable.isGlasses ? "broken glasses" : "broken helmet";
        post(worn, blind, true);
      } else if (part == kArmour && wearable.bulky) {
        StatusEffect slow = WornEffect(StatusEffectType::MoveSpeed, -0.15);
        slow.altName = "broken armour";
        post(worn, slow, true);
      }
    }

    if (part == kArmour && info->metalEffect) {
      const std::vector<EntityID> ids = CreateMetalEffectEmitter(id, sf::Color::White, 0.33);
      TQ_GCHECK(ids.size() == 1);
      Append(h.wornGroups[kArmour], ids);
    }

    if (item.hasAspect(ItemAspect::Fire)) {
      Append(h.wornGroups[part], CreateFlameEmitters(id));
    } else if (item.hasAspect(ItemAspect::Ice)) {
      Append(h.wornGroups[part], CreateFrostEmitters(id));
      StatusEffect butterflies = WornEffect(StatusEffectType::Butterflies, 1.0);
      butterflies.mobInfoId = GetResourceID("mob/butterfly_ice");
      butterflies.notify = false;
      butterflies.visible = false;
      post(worn, butterflies, false);
    }

    static const ResourceID smorkinPipe = GetResourceID("item/smorkin_pipe");
    static const ResourceID tangleweedPipe = GetResourceID("item/tangleweed_pipe");
    if (part == kHelmet && (info->id == smorkinPipe || info->id == tangleweedPipe)) {
      const float box[4] = {-0.1f, 0.1f, 0.2f, 0.2f};
      EntityID smoke = InvalidID;
      CreateSmokeEmitter(smoke, 0, worn, GetEntity(worn).get<Renderable>().depth + 1, 80.0f, 0.1f, box);
      if (smoke == InvalidID) TQ_LOG(G_FATAL) << "Check failed: (id != InvalidID): ";
      h.wornGroups[kHelmet].extraIds.push_back(smoke);
    }
    armourWorn = part == kArmour;
  }

  // Exposure: a creature that needs armour suffers while it wears none.
  Entity& wearer = GetEntity(id);
  if (part == kArmour && wearer.has<Mob>() && wearer.get<Mob>().needsArmour) {
    if (armourWorn) {
      if (wearer.has<Effectable>()) {
        for (const Status& status : wearer.get<Effectable>().statuses) {
          if (status.owner != InvalidID || status.tag != static_cast<int>(kExposureTag.value)) continue;
          if (status.effect.type != StatusEffectType::Damage) continue;
          if (status.effect.durationType != EffectDuration::Permanent) continue;
          EvRemoveStatusEffect remove;
          remove.target = id;
          remove.statusId = static_cast<std::uint32_t>(status.statusId);
          stream(remove, 0);
        }
      }
    } else {
      EvApplyStatusEffect exposure;
      exposure.notify = true;
      exposure.target = id;
      exposure.owner = InvalidID;
      exposure.tag = kExposureTag;
      exposure.effect.type = StatusEffectType::Damage;
      exposure.effect.altName = "exposure";
      exposure.effect.durationType = EffectDuration::Permanent;
      exposure.effect.value = 0.2;
      stream(exposure, 0);
    }
  }

  EvInventoryChanged changed;
  changed.entity = id;
  changed.itemIndex = -2;
  stream(changed, 0);
}

void HumanoidController::takeOffWornItem(Humanoid& h, int part) {
  if (!IsWornPart(part)) return;
  const EntityID id = h.entityId;
  WornItem& g = h.wornGroups[part];
  if (g.worn) {
    if (part == kArmour) {
      if (g.legsId != InvalidID) SetCompositePartShown(id, h.parts.legs, true);
      for (EntityID piece : {g.chestId, g.shoulderIds[0], g.shoulderIds[1], g.leftArmId, g.rightArmId, g.rightHandId,
                             g.capeId, g.capeMedalId, g.legsId}) {
        RemoveNow(piece);
      }
      Entity& item = GetEntity(g.itemId);
      if (item.has<Item>()) item.get<Item>().worn = false;
      if (item.has<Renderable>()) item.get<Renderable>().reflectedGlow = false;
    } else {
      Entity& item = GetEntity(g.itemId);
      if (item.has<Renderable>()) {
        Renderable& r = item.get<Renderable>();
        r.show = true;
        r.reflectedGlow = false;
      }
      // Taken off into the inventory: hidden; taken off in the world: shown.
      if (item.get<Item>().inInventory) {
        if (item.has<Renderable>()) item.get<Renderable>().hasParent = false;
        if (item.has<SpriteDriver>()) item.disable<SpriteDriver>();
        if (item.has<Renderable>()) item.disable<Renderable>();
      }
      if (part == kHelmet) {
        RemoveNow(g.backId);
        SetCompositePartAnimation(id, h.parts.head, FourCC("side"));
      }
      Entity& after = GetEntity(g.itemId);
      if (after.has<Item>()) after.get<Item>().worn = false;
    }

    for (EntityID extra : g.extraIds) RemoveNow(extra);
    RemoveNow(g.decorationId);
    RemoveNow(g.backDecorationId);
    RemoveNow(g.chestDecorationId);
    copyWornGroup(g, WornItem());

    h.wornSlot[part] = -2;
    if (part == kHelmet) {
      SetCompositePartShown(id, h.parts.head, true);
    } else if (part == kArmour) {
      h.armourBulky = false;
      HumanoidEntity(h).get<Physics>().useWideHitbox = false;
      if (h.armourOverridesUpperBody) {
        SetCompositePartShown(id, h.parts.tors, true);
        SetCompositePartShown(id, h.parts.larm, true);
        SetCompositePartShown(id, h.parts.rarm, true);
        h.armourOverridesUpperBody = false;
      }
      h.armourOverridesHands = false;
      WornItem& shield = h.wornGroups[kShield];
      if (shield.worn) {
        SetHumanoidShieldFacing(id, h.facingRight != 0);
        SetHumanoidShield(id, true, h.shieldBox[0], h.shieldBox[1], h.shieldBox[2] + 0.75f, h.shieldBox[3] + 0.25f);
        if (!shield.raised) SetHumanoidShield(id, false, 0.0f, 0.0f, 0.0f, 0.0f);
        shield.raised = false;
        setShieldRaised(h, true);
        if (h.handsDisabled) {
          GetEntity(shield.itemId).get<Renderable>().show = false;
          SetHumanoidShield(id, false, 0.0f, 0.0f, 0.0f, 0.0f);
        }
      }
      updateHandVisibility(h);
    } else {
      h.shieldLowered = 1;
      SetHumanoidShield(id, false, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }
  refreshWornGlow(h);
}

void HumanoidController::copyWornGroup(WornItem& destination, const WornItem& source) { destination = source; }

}  // namespace tq
