// What wearing brings: the statuses of the item, its aspects and its broken
// state, its emitters, a pipe's smoke, the exposure of creatures that need
// armour and the inventory notice; and taking off, which removes everything
// wearing made and gives the body back its parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controllers/support/worn_items.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

constexpr EntityID kExposure{66u};

class WornItemEffects : public WornItemsTest {
 protected:
  std::vector<EvApplyStatusEffect> applied() { return PostedEvents<EvApplyStatusEffect>(controller()); }

  // Wears a new item of the type, broken or not, with the aspects; returns
  // the statuses the wear posted.
  std::vector<EvApplyStatusEffect> wearWith(const std::string& name, int part, bool broken,
                                            std::vector<ItemAspect> aspects = {}) {
    const EntityID item = give(name, slot++);
    Item& record = GetEntity(item).get<Item>();
    record.broken = broken;
    for (ItemAspect aspect : aspects) record.aspects.push_back(aspect);
    applied();
    wear(item, part);
    worn = item;
    return applied();
  }

  static Status ActiveStatus(int statusId, EntityID owner, int tag, StatusEffectType type, EffectDuration duration) {
    Status s;
    s.statusId = statusId;
    s.owner = owner;
    s.tag = tag;
    s.effect.type = type;
    s.effect.durationType = duration;
    return s;
  }

  int slot = 0;
  EntityID worn = InvalidID;
};

StatusEffect WornItemEffect(StatusEffectType type, double value, bool notify) {
  StatusEffect effect;
  effect.type = type;
  effect.durationType = EffectDuration::Used;
  effect.value = value;
  effect.notify = notify;
  return effect;
}

TEST_F(WornItemEffects, ABrokenItemKeepsOnlyTheWearEffectsThatHarm) {
  ItemInfo& mail = addArmour("mail");
  mail.onWear.push_back(WornItemEffect(StatusEffectType::Armoured, 2.0, false));
  mail.onWear.push_back(WornItemEffect(StatusEffectType::Poison, 1.0, true));
  for (bool broken : {false, true}) {
    const std::vector<EvApplyStatusEffect> posted = wearWith("mail", kArmour, broken);
    std::vector<StatusEffectType> types;
    for (const EvApplyStatusEffect& e : posted) {
      types.push_back(e.effect.type);
      EXPECT_EQ(e.target, id);
      EXPECT_EQ(e.owner, worn);
      EXPECT_EQ(e.tag, InvalidID);
      EXPECT_EQ(e.notify, e.effect.type == StatusEffectType::Poison) << "each effect's own notify flag";
      EXPECT_EQ(e.effect.durationType, EffectDuration::Used);
    }
    if (broken) {
      EXPECT_EQ(types, std::vector<StatusEffectType>({StatusEffectType::Poison}));
    } else {
      EXPECT_EQ(types, std::vector<StatusEffectType>({StatusEffectType::Armoured, StatusEffectType::Poison}));
    }
  }
}

TEST_F(WornItemEffects, TheItemsAspectsGiveTheirStatuses) {
  addHeadwear("cap", true, false);  // a broken hat adds nothing of its own
  addHeadwear("cursed_cap", true, false).onWear.push_back(WornItemEffect(StatusEffectType::Curse, 0.0, true));
  struct Case {
    const char* what;
    const char* item;
    ItemAspect aspect;
    bool broken;
    bool curseLifted;
    int count;  // statuses posted
    StatusEffectType type;
    double value;
  };
  const Case cases[] = {
      {"cursed", "cap", ItemAspect::Cursed, false, false, 1, StatusEffectType::Curse, 0.0},
      {"cursed, the curse lifted", "cap", ItemAspect::Cursed, false, true, 0, {}, 0.0},
      {"cursed with a cursing wear effect", "cursed_cap", ItemAspect::Cursed, false, false, 1,
       StatusEffectType::Curse, 0.0},
      {"illuminating", "cap", ItemAspect::Illuminating, false, false, 1, StatusEffectType::Illuminate, 4.0},
      {"illuminating, broken", "cap", ItemAspect::Illuminating, true, false, 0, {}, 0.0},
      {"poisonous", "cap", ItemAspect::Poisonous, false, false, 1, StatusEffectType::Poisonous, 0.4},
      {"poisonous, broken", "cap", ItemAspect::Poisonous, true, false, 0, {}, 0.0},
      {"fast", "cap", ItemAspect::Fast, false, false, 1, StatusEffectType::MoveSpeed, 0.1},
      {"fast, broken", "cap", ItemAspect::Fast, true, false, 0, {}, 0.0},
      {"slow", "cap", ItemAspect::Slow, false, false, 1, StatusEffectType::MoveSpeed, -0.1},
      {"slow, broken", "cap", ItemAspect::Slow, true, false, 1, StatusEffectType::MoveSpeed, -0.2},
      {"jumping", "cap", ItemAspect::Jumping, false, false, 1, StatusEffectType::JumpHeight, 0.25},
      {"jumping, broken", "cap", ItemAspect::Jumping, true, false, 0, {}, 0.0},
  };
  for (const Case& c : cases) {
    const EntityID item = give(c.item, slot++);
    Item& record = GetEntity(item).get<Item>();
    record.broken = c.broken;
    record.curseRevealed = c.curseLifted;
    record.aspects.push_back(c.aspect);
    applied();
    wear(item, kHelmet);
    const std::vector<EvApplyStatusEffect> posted = applied();
    ASSERT_EQ(static_cast<int>(posted.size()), c.count) << c.what;
    if (c.count == 0) continue;
    const EvApplyStatusEffect& e = posted[0];
    EXPECT_EQ(e.effect.type, c.type) << c.what;
    EXPECT_DOUBLE_EQ(e.effect.value, c.value) << c.what;
    EXPECT_EQ(e.owner, item) << c.what;
    EXPECT_EQ(e.target, id) << c.what;
    EXPECT_TRUE(e.notify) << c.what;
    EXPECT_EQ(e.effect.durationType, EffectDuration::Used) << c.what;
    if (c.type == StatusEffectType::Illuminate) {
      EXPECT_TRUE(e.effect.flare);
      EXPECT_EQ(e.effect.glowColour, sf::Color(255, 255, 255, 64));
      EXPECT_DOUBLE_EQ(e.effect.illuminateFactor, 4.0);
    }
    if (c.type == StatusEffectType::Poisonous) {
      EXPECT_DOUBLE_EQ(e.effect.radius, 5.0);
    }
  }
}

TEST_F(WornItemEffects, BrokenHelmetsAndGlassesBlindAndBrokenBulkyArmourSlows) {
  addHeadwear("cap", true, false);
  addHeadwear("specs", false, true, "glasses");
  addHeadwear("pot", false, false);
  addArmour("plate").wearable.bulky = true;
  addArmour("shirt");
  struct Case {
    const char* item;
    int part;
    bool posted;
    StatusEffectType type;
    double value;
    const char* altName;
  };
  const Case cases[] = {
      {"cap", kHelmet, false, {}, 0.0, ""},
      {"specs", kHelmet, true, StatusEffectType::Blind, 1.0, "broken glasses"},
      {"pot", kHelmet, true, StatusEffectType::Blind, 1.0, "broken helmet"},
      {"plate", kArmour, true, StatusEffectType::MoveSpeed, -0.15, "broken armour"},
      {"shirt", kArmour, false, {}, 0.0, ""},
  };
  for (const Case& c : cases) {
    const std::vector<EvApplyStatusEffect> posted = wearWith(c.item, c.part, true);
    ASSERT_EQ(posted.size(), c.posted ? 1u : 0u) << c.item;
    if (!c.posted) continue;
    EXPECT_EQ(posted[0].effect.type, c.type) << c.item;
    EXPECT_DOUBLE_EQ(posted[0].effect.value, c.value) << c.item;
    EXPECT_EQ(std::string(posted[0].effect.altName.c_str()), c.altName);
    EXPECT_EQ(posted[0].owner, worn) << c.item;
  }
}

TEST_F(WornItemEffects, MetalFireAndIceEmittersBelongToTheWornGroup) {
  addArmour("steel").metalEffect = true;
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  addHeadwear("cap", true, false);
  const auto emitsOnTheWearer = [this](const WornItem& g, const char* what) {
    for (EntityID emitter : g.extraIds) {
      EXPECT_TRUE(GetEntity(emitter).has<ParticleEmitter>()) << what;
      EXPECT_EQ(renderableOf(emitter).parent, id) << what;
    }
  };

  EXPECT_TRUE(wearWith("steel", kArmour, false).empty());
  EXPECT_EQ(h().wornGroups[kArmour].extraIds.size(), 1u) << "one metal shimmer";
  emitsOnTheWearer(h().wornGroups[kArmour], "metal");

  EXPECT_TRUE(wearWith("buckler", kShield, false, {ItemAspect::Fire, ItemAspect::Ice}).empty())
      << "fire wins over ice";
  EXPECT_FALSE(h().wornGroups[kShield].extraIds.empty());
  emitsOnTheWearer(h().wornGroups[kShield], "fire");

  const std::vector<EvApplyStatusEffect> posted = wearWith("cap", kHelmet, false, {ItemAspect::Ice});
  EXPECT_FALSE(h().wornGroups[kHelmet].extraIds.empty());
  emitsOnTheWearer(h().wornGroups[kHelmet], "ice");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].effect.type, StatusEffectType::Butterflies);
  EXPECT_DOUBLE_EQ(posted[0].effect.value, 1.0);
  EXPECT_EQ(posted[0].effect.mobInfoId, GetResourceID("mob/butterfly_ice"));
  EXPECT_FALSE(posted[0].notify);
  EXPECT_FALSE(posted[0].effect.visible);
  EXPECT_EQ(posted[0].owner, worn);
}

TEST_F(WornItemEffects, APipeSmokesAboveItself) {
  addHeadwear("tangleweed_pipe", true, false);
  const EntityID pipe = wearNew("tangleweed_pipe", kHelmet);
  const WornItem& g = h().wornGroups[kHelmet];
  ASSERT_EQ(g.extraIds.size(), 1u);
  const EntityID smoke = g.extraIds[0];
  EXPECT_TRUE(GetEntity(smoke).has<ParticleEmitter>());
  EXPECT_EQ(renderableOf(smoke).parent, pipe);
  EXPECT_EQ(renderableOf(smoke).depth, renderableOf(pipe).depth + 1);
}

TEST_F(WornItemEffects, CreaturesThatNeedArmourAreExposedWithoutIt) {
  addArmour("mail");
  addHeadwear("cap", true, false);
  body().get<Mob>().needsArmour = true;
  auto& statuses = body().get<Effectable>().statuses;
  statuses.push_back(ActiveStatus(1, InvalidID, 66, StatusEffectType::Damage, EffectDuration::Permanent));
  statuses.push_back(ActiveStatus(2, InvalidID, 66, StatusEffectType::Damage, EffectDuration::Temporary));
  statuses.push_back(ActiveStatus(3, InvalidID, 5, StatusEffectType::Damage, EffectDuration::Permanent));
  statuses.push_back(ActiveStatus(4, id, 66, StatusEffectType::Damage, EffectDuration::Permanent));
  statuses.push_back(ActiveStatus(5, InvalidID, 66, StatusEffectType::Poison, EffectDuration::Permanent));
  statuses.push_back(ActiveStatus(6, InvalidID, 66, StatusEffectType::Damage, EffectDuration::Permanent));

  // Armour on: every permanent exposure ends, and none begins.
  const EntityID mail = give("mail", 0);
  applied();
  wear(mail, kArmour);
  std::vector<std::uint32_t> ids;
  int exposures = 0;
  VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
    if (kind == EvRemoveStatusEffect::kKind) {
      const auto& r = *static_cast<const EvRemoveStatusEffect*>(record);
      EXPECT_EQ(r.target, id);
      ids.push_back(r.statusId);
    }
    if (kind == EvApplyStatusEffect::kKind) ++exposures;
  });
  EXPECT_EQ(ids, std::vector<std::uint32_t>({1u, 6u}));
  EXPECT_EQ(exposures, 0);

  // The item has left its slot: the body is bare again.
  body().get<Effectable>().statuses.clear();
  applied();
  wear(InvalidID, kArmour);
  const std::vector<EvApplyStatusEffect> posted = applied();
  ASSERT_EQ(posted.size(), 1u);
  const EvApplyStatusEffect& e = posted[0];
  EXPECT_TRUE(e.notify);
  EXPECT_EQ(e.target, id);
  EXPECT_EQ(e.owner, InvalidID);
  EXPECT_EQ(e.tag, kExposure);
  EXPECT_EQ(e.effect.type, StatusEffectType::Damage);
  EXPECT_EQ(std::string(e.effect.altName.c_str()), "exposure");
  EXPECT_EQ(e.effect.durationType, EffectDuration::Permanent);
  EXPECT_DOUBLE_EQ(e.effect.value, 0.2);

  // Head wear and creatures that breathe freely have nothing to do with it.
  wear(InvalidID, kHelmet);
  EXPECT_TRUE(applied().empty());
  body().get<Mob>().needsArmour = false;
  wear(InvalidID, kArmour);
  EXPECT_TRUE(applied().empty());
}

TEST_F(WornItemEffects, EveryWearEndsWithAnInventoryNotice) {
  addHeadwear("cap", true, false);
  addArmour("mail");
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  struct Case {
    const char* what;
    const char* item;  // null: no item
    int part;
  };
  const Case cases[] = {
      {"a hat", "cap", kHelmet},          {"armour", "mail", kArmour},        {"a shield", "buckler", kShield},
      {"armour on the head", "mail", kHelmet}, {"nothing on the body", nullptr, kArmour},
  };
  for (const Case& c : cases) {
    const EntityID item = c.item == nullptr ? InvalidID : give(c.item, slot++);
    PostedEvents<EvInventoryChanged>(controller());
    wear(item, c.part);
    std::vector<int> kinds;
    EvInventoryChanged last;
    VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
      kinds.push_back(kind);
      if (kind == EvInventoryChanged::kKind) last = *static_cast<const EvInventoryChanged*>(record);
    });
    ASSERT_FALSE(kinds.empty()) << c.what;
    EXPECT_EQ(kinds.back(), EvInventoryChanged::kKind) << c.what;
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), EvInventoryChanged::kKind), 1) << c.what;
    EXPECT_EQ(last.entity, id) << c.what;
    EXPECT_EQ(last.itemIndex, -2) << c.what;
  }
}

TEST_F(WornItemEffects, AnItemOutsideTheInventoryIsNotWorn) {
  addArmour("mail");
  body().get<Mob>().needsArmour = true;
  EntityID stray = InvalidID;
  stray = give("mail", 0);
  body().get<Inventory>().slots[0].item = InvalidID;
  LogCapture log;
  wear(stray, kArmour);
  EXPECT_EQ(log.count("Can't find index of item ID(" + std::to_string(stray.value) + "), so not wearing it."), 1);
  EXPECT_FALSE(h().wornGroups[kArmour].worn);
  int events = 0;
  VisitPostedEvents(controller(), [&](int, int, const void*) { ++events; });
  EXPECT_EQ(events, 0) << "no exposure, no inventory notice";
}

TEST_F(WornItemEffects, TakingOffRemovesEverythingWearingMade) {
  ItemInfo& mail = addArmour("mail");
  const ResourceID piece = GetResourceID("sprite/test/piece");
  WearableInfo& w = mail.wearable;
  w.spriteChest = w.spriteShoulders = w.spriteLeftarm = w.spriteRightarm = w.spriteRighthand = piece;
  w.spriteCape = w.spriteCapeMedal = w.spriteLegs = piece;
  w.spriteDecorationBack = w.spriteDecorationFront = w.spriteDecorationPouch = GetResourceID("sprite/test/decoration");
  w.wearableOverridesUpperBody = w.wearableOverridesHands = w.wearableDisablesLegsSprite = w.bulky = true;
  mail.metalEffect = true;
  addHeadwear("tricorn", true, false, "backed_hat").wearable.plume = GetResourceID("sprite/test/plume");
  addHeadwear("hood", false, false).wearable.wearableDisablesHeadSprite = true;
  gCore->graphicsSettings.graphicsLevel = 2;

  const EntityID armour = wearNew("mail", kArmour, 0);
  const EntityID hat = wearNew("tricorn", kHelmet, 1);
  Item& hatItem = GetEntity(hat).get<Item>();
  hatItem.aspects.push_back(ItemAspect::Fire);
  wear(hat, kHelmet);  // again, now burning
  std::vector<EntityID> made;
  for (int part : {kHelmet, kArmour}) {
    const WornItem& g = h().wornGroups[part];
    for (EntityID e : {g.backId, g.chestId, g.shoulderIds[0], g.shoulderIds[1], g.leftArmId, g.rightArmId,
                       g.rightHandId, g.capeId, g.capeMedalId, g.legsId, g.decorationId, g.backDecorationId,
                       g.chestDecorationId}) {
      if (e != InvalidID) made.push_back(e);
    }
    for (EntityID e : g.extraIds) made.push_back(e);
  }
  const std::size_t flames = h().wornGroups[kHelmet].extraIds.size();
  EXPECT_GE(flames, 1u);
  EXPECT_EQ(made.size(), 2u + 9u + 3u + 1u + flames) << "hat: back and plume; armour: pieces, decorations, metal";

  controller().takeOffWornItem(h(), kHelmet);
  controller().takeOffWornItem(h(), kArmour);
  for (EntityID e : made) EXPECT_TRUE(entities().isMarkedForRemoval(e)) << e;
  frame(kFrame);
  for (EntityID e : made) EXPECT_FALSE(entities().has(e)) << e;

  const HumanoidParts& p = h().parts;
  for (int part : {p.tors, p.larm, p.rarm, p.legs, p.head}) EXPECT_TRUE(renderableOf(partEntity(part)).show) << part;
  EXPECT_EQ(GetCompositePartAnimation(id, p.head), FourCC("side"));
  EXPECT_FALSE(h().armourOverridesUpperBody);
  EXPECT_FALSE(h().armourOverridesHands);
  EXPECT_FALSE(h().armourBulky);
  EXPECT_FALSE(body().get<Physics>().useWideHitbox);
  for (int part : {kHelmet, kArmour}) {
    const WornItem& g = h().wornGroups[part];
    EXPECT_EQ(h().wornSlot[part], -2) << part;
    EXPECT_FALSE(g.worn) << part;
    EXPECT_EQ(g.slot, -1) << part;
    EXPECT_EQ(g.itemId, InvalidID) << part;
    EXPECT_TRUE(g.extraIds.empty()) << part;
    EXPECT_EQ(g.decorationId, InvalidID) << part;
    EXPECT_EQ(g.headScale, sf::Vector2f(1.0f, 1.0f)) << part;
  }
  for (EntityID item : {hat, armour}) {
    EXPECT_TRUE(entities().has(item));
    EXPECT_FALSE(GetEntity(item).get<Item>().worn);
  }
  // The hat went back into the inventory: hidden and loose.
  EXPECT_FALSE(renderableOf(hat).enabled);
  EXPECT_FALSE(renderableOf(hat).hasParent);
  EXPECT_FALSE(GetEntity(hat).get<SpriteDriver>().enabled);

  // A hood taken off in the world stays shown; the head comes back.
  const SpriteMap* bareHead = GetActiveSpriteLoader()->findSpriteMap(GetResourceID("sprite/test/bare_head"));
  ASSERT_NE(bareHead, nullptr);
  SetCompositePartSprite(id, p.head, *bareHead);
  const EntityID hood = wearNew("hood", kHelmet, 2);
  EXPECT_FALSE(renderableOf(partEntity(p.head)).show);
  GetEntity(hood).get<Item>().inInventory = false;
  controller().takeOffWornItem(h(), kHelmet);
  EXPECT_TRUE(renderableOf(hood).enabled);
  EXPECT_TRUE(renderableOf(hood).show);
  EXPECT_TRUE(renderableOf(partEntity(p.head)).show);
  EXPECT_EQ(GetCompositePartAnimation(id, p.head), FourCC("side"));
}

TEST_F(WornItemEffects, TakingOffArmourOrShieldResetsTheShieldFixture) {
  addArmour("plate").wearable.bulky = true;
  addInfo("buckler", ItemType::WearableShield, "flat_shield");
  wearNew("plate", kArmour, 0);
  wearNew("buckler", kShield, 1);
  EXPECT_EQ(body().get<Physics>().shieldOffset, sf::Vector2f(0.0f, 0.0f)) << "no front frame: at the centre";

  controller().takeOffWornItem(h(), kArmour);
  EXPECT_EQ(body().get<Physics>().shieldSize, sf::Vector2f(0.5f, 1.2f));
  EXPECT_EQ(body().get<Physics>().shieldOffset, sf::Vector2f(0.75f, 0.25f));

  h().shieldLowered = 0;
  controller().takeOffWornItem(h(), kShield);
  EXPECT_EQ(h().wornSlot[kShield], -2);
  EXPECT_EQ(h().shieldLowered, 1);
  EXPECT_FALSE(body().get<Physics>().shieldEnabled);
}

TEST_F(WornItemEffects, TakingOffWhatIsNotWornOnlyRefreshesTheGlow) {
  const EntityID torso = partEntity(h().parts.tors);
  renderableOf(torso).reflectedGlow = true;
  h().wornSlot[kArmour] = 4;  // left alone
  controller().takeOffWornItem(h(), kArmour);
  EXPECT_FALSE(renderableOf(torso).reflectedGlow);
  EXPECT_EQ(h().wornSlot[kArmour], 4);
  EXPECT_EQ(entities().pendingRemovals(), 0u);
}

TEST_F(WornItemEffects, WearingAgainReplacesTheWornItem) {
  addHeadwear("tricorn", true, false, "backed_hat");
  const EntityID first = wearNew("tricorn", kHelmet, 0);
  const EntityID firstBack = h().wornGroups[kHelmet].backId;
  const EntityID second = wearNew("tricorn", kHelmet, 1);
  EXPECT_FALSE(GetEntity(first).get<Item>().worn);
  EXPECT_TRUE(entities().isMarkedForRemoval(firstBack));
  EXPECT_EQ(h().wornGroups[kHelmet].itemId, second);
  EXPECT_EQ(h().wornSlot[kHelmet], 1);
}

TEST_F(WornItemEffects, CopyingAGroupCopiesItsExtraEntities) {
  WornItem source;
  source.worn = true;
  source.chestId = EntityID(12u);
  source.extraIds.push_back(EntityID(5u));
  source.extraIds.push_back(EntityID(6u));
  WornItem destination;
  destination.extraIds.push_back(EntityID(9u));
  HumanoidController::copyWornGroup(destination, source);
  EXPECT_TRUE(destination.worn);
  EXPECT_EQ(destination.chestId, EntityID(12u));
  ASSERT_EQ(destination.extraIds.size(), 2u);
  EXPECT_EQ(destination.extraIds[1], EntityID(6u));
}

}  // namespace
}  // namespace tq::test
