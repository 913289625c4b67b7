// Held items of a humanoid: wielding (the old item put away with its "used"
// statuses, the statuses wielding gives, emitters, decorations, the hand
// entity), the held pose and the energy of the held item, the aiming arm and
// the swing trail with its sparks.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "controllers/support/humanoid_world.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/shape.h"
#include "tq/component/simplesprite.h"
#include "tq/component/spritedriver.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/particlesystem.h"

namespace tq::test {
namespace {

// An item map: an icon, and the modes asked for (name, attach points).
SpriteDbFile::Map ItemMap(const std::string& name, std::vector<std::pair<const char*, int>> modes) {
  std::vector<SpriteDbFile::Mode> list = {Mode("icon", {Frame(0, 0, 8, 8, 4, 8)})};
  for (const auto& [mode, points] : modes) {
    list.push_back(Mode(mode, {Frame(0, 0, 8, 8, 4, 8)}, 10, static_cast<std::uint8_t>(points)));
  }
  return Map(name, list);
}

struct Posted {
  std::vector<EvApplyStatusEffect> applied;
  std::vector<EvRemoveStatusEffect> removed;
  std::vector<EvWieldItem> wields;
  std::vector<EvInventoryChanged> changes;
};

class HeldItemsTest : public HumanoidWorldTest {
 protected:
  void SetUp() override {
    extraMaps = {ItemMap("sprite/test/plain", {{"held", 0}}),
                 ItemMap("sprite/test/bare", {}),
                 ItemMap("sprite/test/posed", {{"e___", 0}, {"held", 0}}),
                 ItemMap("sprite/test/posed2", {{"e___", 2}}),
                 ItemMap("sprite/test/glowing", {{"e___", 0}, {"add_", 0}}),
                 ItemMap("sprite/item/flail_head", {{"side", 0}})};
    HumanoidWorldTest::SetUp();
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    ResetHumanoidTimersForTests();
    gCore->graphicsSettings.graphicsLevel = 0;
    id = makeHumanoid().id;
    buildBodies();
    drain();
  }

  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    HumanoidWorldTest::TearDown();
  }

  ItemInfo& addInfo(const std::string& name, ItemType type, const std::string& sprite = "sprite/test/posed") {
    ItemInfo& info = infos[GetResourceID(name)];
    info.id = GetResourceID(name);
    info.resourceName = name;
    info.name = name.substr(5);
    info.sprite = GetResourceID(sprite);
    info.type = type;
    return info;
  }

  // A new item of the type in the slot of the humanoid's inventory.
  EntityID give(const std::string& name, int slot = 0, EntityID owner = InvalidID) {
    if (owner == InvalidID) owner = id;
    EntityID item = InvalidID;
    CreateItem(item, GetResourceID(name));
    EXPECT_NE(item, InvalidID) << name;
    GetEntity(owner).get<Inventory>().slots[slot].item = item;
    return item;
  }

  Humanoid& h(EntityID who = InvalidID) { return GetEntity(who == InvalidID ? id : who).get<Humanoid>(); }
  Item& itemOf(EntityID item) { return GetEntity(item).get<Item>(); }

  void wield(int slot, EntityID who = InvalidID) {
    EvWieldItem event;
    event.entity = who == InvalidID ? id : who;
    event.itemIndex = slot;
    controller().wieldItem(h(who), event);
  }

  Posted drain() {
    Posted out;
    VisitPostedEvents(controller(), [&](int kind, int, const void* record) {
      if (kind == EvApplyStatusEffect::kKind) out.applied.push_back(*static_cast<const EvApplyStatusEffect*>(record));
      if (kind == EvRemoveStatusEffect::kKind) out.removed.push_back(*static_cast<const EvRemoveStatusEffect*>(record));
      if (kind == EvWieldItem::kKind) out.wields.push_back(*static_cast<const EvWieldItem*>(record));
      if (kind == EvInventoryChanged::kKind) out.changes.push_back(*static_cast<const EvInventoryChanged*>(record));
    });
    return out;
  }

  // Live entities whose Renderable hangs on the parent, with a component C.
  template <class C>
  std::vector<EntityID> childrenWith(EntityID parent) {
    std::vector<EntityID> out;
    for (const Renderable& r : entities().getComponentArray<Renderable>()) {
      Entity& e = GetEntity(r.entityId);
      if (r.hasParent && r.parent == parent && e.valid() && e.has<C>()) out.push_back(e.id);
    }
    return out;
  }

  EntityID part(int index) { return GetCompositePartEntity(id, index); }
  void setArm(const char* animation, int frame) {
    SetCompositePartAnimation(id, h().parts.rarm, Code(animation));
    GetEntity(part(h().parts.rarm)).get<SpriteDriver>().frame = frame;
  }

  std::map<ResourceID, ItemInfo> infos;
  EntityID id = InvalidID;
};

StatusEffect Effect(StatusEffectType type, double value, bool notify = true) {
  StatusEffect effect;
  effect.type = type;
  effect.value = value;
  effect.notify = notify;
  effect.durationType = EffectDuration::Used;
  return effect;
}

Status UsedStatus(int statusId, EntityID owner, EffectDuration duration = EffectDuration::Used) {
  Status status;
  status.statusId = statusId;
  status.owner = owner;
  status.effect.durationType = duration;
  return status;
}

// ---- wielding ----

TEST_F(HeldItemsTest, WieldingPostsTheItemsStatusesAndRewieldingRemovesThemFirst) {
  addInfo("item/charm", ItemType::Misc).onWield.push_back(Effect(StatusEffectType::MoveSpeed, 0.2, false));
  const EntityID charm = give("item/charm");

  wield(0);
  Posted first = drain();
  ASSERT_EQ(first.applied.size(), 1u);
  EXPECT_EQ(first.applied[0].target, id);
  EXPECT_EQ(first.applied[0].owner, charm);
  EXPECT_FALSE(first.applied[0].notify);  // the effect's own flag
  EXPECT_EQ(first.applied[0].effect.durationType, EffectDuration::Used);
  EXPECT_TRUE(first.removed.empty());
  EXPECT_EQ(h().wieldedItem, charm);
  EXPECT_TRUE(GetEntity(charm).get<Renderable>().enabled);
  EXPECT_TRUE(GetEntity(charm).get<SpriteDriver>().enabled);
  EXPECT_TRUE(h().endedWithEvent);

  // Only the charm's "used" statuses go; then they are given again.
  Effectable& effects = GetEntity(id).get<Effectable>();
  effects.statuses.push_back(UsedStatus(7, charm));
  effects.statuses.push_back(UsedStatus(8, charm, EffectDuration::Temporary));
  effects.statuses.push_back(UsedStatus(9, id));
  wield(0);
  Posted again = drain();
  ASSERT_EQ(again.removed.size(), 1u);
  EXPECT_EQ(again.removed[0].target, id);
  EXPECT_EQ(again.removed[0].statusId, 7u);
  EXPECT_EQ(again.applied.size(), 1u);
  EXPECT_EQ(h().wieldedItem, charm);
}

TEST_F(HeldItemsTest, AnEmptySlotPutsTheItemAwayAndLeavesAHandOnTheSwoosh) {
  addInfo("item/charm", ItemType::Misc);
  const EntityID charm = give("item/charm");
  wield(0);
  const EntityID oldHand = h().handEntity;

  wield(3);
  EXPECT_EQ(h().heldSlot, 3u);
  EXPECT_EQ(h().wieldedItem, InvalidID);
  const Renderable& r = GetEntity(charm).get<Renderable>();
  EXPECT_FALSE(r.enabled);
  EXPECT_FALSE(GetEntity(charm).get<SpriteDriver>().enabled);
  EXPECT_FALSE(r.hasParent);
  EXPECT_EQ(r.scale, sf::Vector2f(1.0f, 1.0f));

  const EntityID hand = h().handEntity;
  ASSERT_NE(hand, InvalidID);
  EXPECT_NE(hand, oldHand);
  if (oldHand != InvalidID) {
    EXPECT_TRUE(entities().isMarkedForRemoval(oldHand));
  }
  const Shape& shape = GetEntity(hand).get<Shape>();
  EXPECT_EQ(shape.vertexCount, 0);
  EXPECT_EQ(shape.primitiveType, 6);
  const Renderable& hr = GetEntity(hand).get<Renderable>();
  EXPECT_TRUE(hr.enabled);
  EXPECT_FALSE(hr.show);
  EXPECT_TRUE(hr.additive);
  EXPECT_TRUE(hr.hasParent);
  EXPECT_EQ(hr.parent, part(h().parts.swoo));

  // A second empty wield replaces the hand.
  wield(4);
  EXPECT_TRUE(entities().isMarkedForRemoval(hand));
  EXPECT_NE(h().handEntity, hand);
}

TEST_F(HeldItemsTest, ABlockIsHeldAsItsPictureAndAnUnfinishedActionEnds) {
  // The test blocks have no pictures: the block item comes without one.
  BlockSpriteManager* pictures = std::exchange(gCore->blockSprites, nullptr);
  const EntityID block = CreateBlockItem(stone, false);
  gCore->blockSprites = pictures;
  GetEntity(id).get<Inventory>().slots[1].item = block;
  h().acting = h().actionPlace = h().actionUse = true;
  wield(1);
  EXPECT_EQ(h().wieldedItem, block);
  EXPECT_FALSE(h().heldItemHasEPose);
  const Entity& e = GetEntity(block);
  ASSERT_TRUE(e.has<SimpleSprite>());
  EXPECT_TRUE(GetEntity(block).get<SimpleSprite>().enabled);
  EXPECT_EQ(GetEntity(block).get<SimpleSprite>().sprite.getOrigin(), sf::Vector2f(3.0f, 3.0f));
  const Renderable& r = GetEntity(block).get<Renderable>();
  EXPECT_TRUE(r.enabled);
  EXPECT_TRUE(r.hasParent);
  EXPECT_EQ(r.parent, part(h().parts.itmr));
  EXPECT_FALSE(h().acting || h().actionPlace || h().actionUse);

  // Put away as a block for another item; an attack under way keeps its
  // flags (an empty hand would end it through the held-item refresh).
  addInfo("item/charm", ItemType::Misc);
  give("item/charm", 2);
  h().holdingBlock = true;
  h().acting = h().actionAttack = true;
  wield(2);
  EXPECT_FALSE(GetEntity(block).get<SimpleSprite>().enabled);
  EXPECT_EQ(GetEntity(block).get<SimpleSprite>().sprite.getOrigin(), sf::Vector2f(3.0f, 5.0f));
  EXPECT_FALSE(GetEntity(block).get<Renderable>().enabled);
  EXPECT_TRUE(h().acting && h().actionAttack);
}

TEST_F(HeldItemsTest, AnItemWithoutItemInfoIsNotWielded) {
  addInfo("item/charm", ItemType::Misc);
  const EntityID charm = give("item/charm");
  infos.clear();
  LogCapture log;
  wield(0);
  EXPECT_TRUE(log.contains("Trying to wield item with info id: RES(" +
                           std::to_string(GetResourceID("item/charm").value) +
                           ") but it doesn't have a registered item info"));
  EXPECT_EQ(h().wieldedItem, InvalidID);
  EXPECT_EQ(h().handEntity, InvalidID);
  EXPECT_FALSE(GetEntity(charm).get<Renderable>().enabled);
}

TEST_F(HeldItemsTest, AnItemWithNeitherPoseIsWarnedAboutAndHeldPlain) {
  addInfo("item/stone", ItemType::Misc, "sprite/test/bare");
  addInfo("item/stick", ItemType::Misc, "sprite/test/plain");
  addInfo("item/sword", ItemType::Melee, "sprite/test/posed");
  give("item/stone", 0);
  give("item/stick", 1);
  give("item/sword", 2);
  LogCapture log;
  wield(0);
  EXPECT_TRUE(log.contains("Equipped item stone doesn't have either \"e___\" or \"held\" modes!"));
  EXPECT_FALSE(h().heldItemHasEPose);
  log.clear();
  wield(1);
  EXPECT_FALSE(log.contains("Equipped item"));
  EXPECT_FALSE(h().heldItemHasEPose);
  wield(2);
  EXPECT_TRUE(h().heldItemHasEPose);
}

struct StatusCase {
  const char* name;
  ItemType type;
  std::vector<ItemAspect> aspects;
  bool broken;
  bool curseLifted;
  std::vector<StatusEffect> onWield;
  // Posted statuses as (type, value).
  std::vector<std::pair<StatusEffectType, double>> expected;
};

TEST_F(HeldItemsTest, WieldEffectsAndAspectStatusesFollowTheItemsState) {
  using T = StatusEffectType;
  const StatusEffect helpful = Effect(T::MoveSpeed, 0.3);
  const StatusEffect harmful = Effect(T::MoveSpeed, -0.2);
  const std::vector<ItemAspect> all = {ItemAspect::Cursed, ItemAspect::Giant, ItemAspect::Fast,
                                       ItemAspect::Illuminating, ItemAspect::Poisonous};
  const std::vector<StatusCase> cases = {
      {"whole", ItemType::Melee, all, false, false, {helpful, harmful},
       {{T::MoveSpeed, 0.3}, {T::MoveSpeed, -0.2}, {T::Curse, 0.0}, {T::MoveSpeed, -0.15}, {T::MoveSpeed, 0.1},
        {T::Illuminate, 4.0}, {T::Poisonous, 0.2}, {T::Poison, 0.2}}},
      {"broken", ItemType::Melee, all, true, false, {helpful, harmful},
       {{T::MoveSpeed, -0.2}, {T::Curse, 0.0}, {T::MoveSpeed, -0.15}}},
      {"own curse", ItemType::Melee, {ItemAspect::Cursed}, false, false, {Effect(T::Curse, 1.0)}, {{T::Curse, 1.0}}},
      {"curse lifted", ItemType::Melee, {ItemAspect::Cursed}, false, true, {}, {}},
      {"not a weapon", ItemType::Misc, {ItemAspect::Cursed, ItemAspect::Giant}, false, false, {}, {}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("item/") + c.name;
    ItemInfo& info = addInfo(name, c.type);
    info.onWield.clear();
    for (const StatusEffect& effect : c.onWield) info.onWield.push_back(effect);
    const EntityID item = give(name, 5);
    itemOf(item).aspects.clear();
    for (ItemAspect aspect : c.aspects) itemOf(item).aspects.push_back(aspect);
    itemOf(item).broken = c.broken;
    itemOf(item).curseRevealed = c.curseLifted;
    drain();
    wield(5);
    const Posted posted = drain();
    ASSERT_EQ(posted.applied.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const EvApplyStatusEffect& e = posted.applied[i];
      EXPECT_EQ(e.effect.type, c.expected[i].first) << i;
      EXPECT_DOUBLE_EQ(e.effect.value, c.expected[i].second) << i;
      EXPECT_EQ(e.target, id);
      EXPECT_EQ(e.owner, item);
      EXPECT_EQ(e.effect.durationType, EffectDuration::Used);
    }
    for (const EvApplyStatusEffect& e : posted.applied) {
      if (e.effect.type == T::MoveSpeed && e.effect.value == -0.15) {
        EXPECT_EQ(std::string(e.effect.altName.c_str()), "encumbered");
      }
      if (e.effect.type == T::Illuminate) {
        EXPECT_TRUE(e.effect.flare);
        EXPECT_EQ(e.effect.colour, sf::Color(255, 255, 255, 64));
        EXPECT_DOUBLE_EQ(e.effect.illuminateFactor, 4.0);
      }
      if (e.effect.type == T::Poisonous) {
        EXPECT_DOUBLE_EQ(e.effect.radius, 6.0);
      }
    }
  }
}

TEST_F(HeldItemsTest, StaffsGlowAndGiveOnlyWithCharge) {
  for (const char* name : {"item/bolt_staff", "item/ember_staff", "item/snow_staff"}) {
    ItemInfo& staff = addInfo(name, ItemType::Staff);
    staff.ranged.energyUsedWhenWielded = 0.5;
    staff.onWield.push_back(Effect(StatusEffectType::Heal, 1.0));
  }
  const EntityID bolt = give("item/bolt_staff", 0);
  const EntityID ember = give("item/ember_staff", 1);
  const EntityID snow = give("item/snow_staff", 2);

  itemOf(bolt).energy = 0.0;
  wield(0);
  EXPECT_TRUE(drain().applied.empty());
  EXPECT_TRUE(childrenWith<ParticleEmitter>(bolt).empty());

  itemOf(bolt).energy = 3.0;
  wield(0);
  EXPECT_EQ(drain().applied.size(), 1u);
  const std::vector<EntityID> glow = childrenWith<ParticleEmitter>(bolt);
  ASSERT_EQ(glow.size(), 2u);
  for (EntityID e : glow) EXPECT_TRUE(GetEntity(e).get<Renderable>().killWithParent);

  itemOf(ember).energy = 3.0;
  wield(1);
  EXPECT_EQ(drain().applied.size(), 1u);
  EXPECT_TRUE(childrenWith<ParticleEmitter>(ember).empty());

  // The snow staff brings its butterflies, unannounced and unlisted.
  itemOf(snow).energy = 3.0;
  wield(2);
  const Posted posted = drain();
  ASSERT_EQ(posted.applied.size(), 2u);
  const EvApplyStatusEffect& butterflies = posted.applied[1];
  EXPECT_EQ(butterflies.effect.type, StatusEffectType::Butterflies);
  EXPECT_DOUBLE_EQ(butterflies.effect.value, 1.0);
  EXPECT_EQ(butterflies.effect.mobInfoId, GetResourceID("mob/butterfly_ice"));
  EXPECT_FALSE(butterflies.notify);
  EXPECT_FALSE(butterflies.effect.visible);
  EXPECT_EQ(butterflies.owner, snow);
}

struct EmitterCase {
  const char* name;
  ItemType type;
  const char* sprite;
  bool flaming;
  ItemAspect aspect;
  // Entity name and attach point of each emitter, in order.
  std::vector<std::pair<std::string, int>> expected;
};

TEST_F(HeldItemsTest, BurningAndFrozenItemsGetEmittersByTheirHeldPose) {
  const std::vector<EmitterCase> cases = {
      {"flaming_sword", ItemType::Melee, "sprite/test/posed", true, ItemAspect::None, {{"fire emitter", -1}}},
      {"fire_charm", ItemType::Misc, "sprite/test/posed", false, ItemAspect::Fire, {{"fire emitter", -1}}},
      {"fire_torch", ItemType::Misc, "sprite/test/posed2", false, ItemAspect::Fire,
       {{"fire emitter", 0}, {"fire emitter", 1}}},
      {"fire_stick", ItemType::Misc, "sprite/test/plain", false, ItemAspect::Fire, {{"fire emitter", 0}}},
      {"ice_sword", ItemType::Melee, "sprite/test/posed", false, ItemAspect::Ice, {{"ice emitter", -1}}},
      {"ice_charm", ItemType::Misc, "sprite/test/posed2", false, ItemAspect::Ice,
       {{"ice emitter", 0}, {"ice emitter", 1}}},
      {"plain_sword", ItemType::Melee, "sprite/test/posed", false, ItemAspect::None, {}},
  };
  for (const EmitterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("item/") + c.name;
    addInfo(name, c.type, c.sprite);
    const EntityID item = give(name, 6);
    itemOf(item).flaming = c.flaming;
    if (c.aspect != ItemAspect::None) itemOf(item).aspects.push_back(c.aspect);
    wield(6);
    const std::vector<EntityID> emitters = childrenWith<ParticleEmitter>(item);
    ASSERT_EQ(emitters.size(), c.expected.size());
    const int layer = GetEntity(item).get<Renderable>().depth + 1;
    for (std::size_t i = 0; i < emitters.size(); ++i) {
      const Entity& e = GetEntity(emitters[i]);
      EXPECT_EQ(std::string(e.name.c_str()), c.expected[i].first);
      EXPECT_EQ(GetEntity(emitters[i]).get<Renderable>().attachPoint, c.expected[i].second);
      EXPECT_EQ(GetEntity(emitters[i]).get<Renderable>().depth, layer);
    }
  }
}

TEST_F(HeldItemsTest, TheFlailSwingsItsHeadByTheDetailLevel) {
  addInfo("item/flail", ItemType::Melee);
  const EntityID flail = give("item/flail");
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    gCore->graphicsSettings.graphicsLevel = level;
    wield(0);
    const EntityID head = h().itemDecoration;
    ASSERT_NE(head, InvalidID);
    EXPECT_TRUE(h().itemDecorationSwings);
    const Entity& e = GetEntity(head);
    EXPECT_EQ(std::string(e.name.c_str()), "decoration (flail head)");
    const Decoration& d = GetEntity(head).get<Decoration>();
    EXPECT_EQ(d.mKind, level >= 2 ? 1 : 0);
    EXPECT_EQ(d.mPlacement, 1);
    EXPECT_EQ(d.mParent, flail);
    EXPECT_EQ(d.mAnchor, 0);
    const Renderable& r = GetEntity(head).get<Renderable>();
    EXPECT_TRUE(r.enabled);
    EXPECT_TRUE(r.killWithParent);
    EXPECT_FALSE(r.inheritPalette);
    EXPECT_FALSE(r.inheritScale);
  }
  // Wielding anew takes the old head away.
  const EntityID head = h().itemDecoration;
  wield(1);
  EXPECT_TRUE(entities().isMarkedForRemoval(head));
  EXPECT_EQ(h().itemDecoration, InvalidID);
  EXPECT_FALSE(h().itemDecorationSwings);
}

TEST_F(HeldItemsTest, AHeldPoseWithAnAdditiveModeGetsItsGlow) {
  addInfo("item/lantern", ItemType::Misc, "sprite/test/glowing");
  addInfo("item/sword", ItemType::Melee, "sprite/test/posed");
  const EntityID lantern = give("item/lantern", 0);
  give("item/sword", 1);
  wield(0);
  const EntityID glow = h().itemDecoration;
  ASSERT_NE(glow, InvalidID);
  EXPECT_FALSE(h().itemDecorationSwings);
  EXPECT_EQ(std::string(GetEntity(glow).name.c_str()), "decoration (additive)");
  EXPECT_TRUE(GetEntity(glow).get<Renderable>().additive);
  const SpriteDriver& driver = GetEntity(glow).get<SpriteDriver>();
  EXPECT_EQ(driver.animation, Code("add_"));
  EXPECT_EQ(driver.colour, sf::Color(128, 128, 128, 255));
  const Decoration& d = GetEntity(glow).get<Decoration>();
  EXPECT_EQ(d.mKind, 0);
  EXPECT_EQ(d.mPlacement, 0);
  EXPECT_EQ(d.mParent, lantern);
  EXPECT_EQ(d.mAnchor, -1);

  wield(1);
  EXPECT_EQ(h().itemDecoration, InvalidID);
}

// ---- energy ----

TEST_F(HeldItemsTest, AStaffDrainedEmptyIsWieldedAgain) {
  ItemInfo& staff = addInfo("item/bolt_staff", ItemType::Staff);
  staff.ranged.energyUsedWhenWielded = 1.0;
  const EntityID item = give("item/bolt_staff", 2);
  itemOf(item).energy = 0.5;
  wield(2);
  h().itemInfo = &staff;  // what the held-item refresh gives
  drain();

  controller().updateHeldItemPose(h(), 0.3);
  EXPECT_NEAR(itemOf(item).energy, 0.2, 1e-12);
  EXPECT_TRUE(drain().wields.empty());
  controller().updateHeldItemPose(h(), 0.3);
  EXPECT_EQ(itemOf(item).energy, 0.0);
  Posted posted = drain();
  ASSERT_EQ(posted.wields.size(), 1u);
  EXPECT_EQ(posted.wields[0].entity, id);
  EXPECT_EQ(posted.wields[0].itemIndex, 2);
  // Past a second of draining, the inventory hears of it.
  EXPECT_TRUE(posted.changes.empty());
  itemOf(item).energy = 5.0;
  controller().updateHeldItemPose(h(), 0.5);
  posted = drain();
  ASSERT_EQ(posted.changes.size(), 1u);
  EXPECT_EQ(posted.changes[0].itemIndex, 2);

  // Nothing drains while the controller is paused.
  controller().setPaused(true);
  controller().updateHeldItemPose(h(), 1.0);
  controller().setPaused(false);
  EXPECT_NEAR(itemOf(item).energy, 4.5, 1e-12);
}

TEST_F(HeldItemsTest, RechargingIsPacedByOneTimerForEveryone) {
  ItemInfo& wand = addInfo("item/wand", ItemType::Misc);
  const EntityID other = makeHumanoid({390.5, 300.0}).id;
  buildBodies();
  const EntityID mine = give("item/wand", 0);
  const EntityID theirs = give("item/wand", 0, other);
  for (EntityID item : {mine, theirs}) {
    itemOf(item).aspects.push_back(ItemAspect::Recharging);
    itemOf(item).aspects.push_back(ItemAspect::Energised);
    itemOf(item).maxEnergy = 1.0;
    itemOf(item).energy = 1.95;
  }
  wield(0);
  wield(0, other);
  h().itemInfo = &wand;
  h(other).itemInfo = &wand;
  drain();

  controller().updateHeldItemPose(h(), 0.6);
  EXPECT_DOUBLE_EQ(itemOf(mine).energy, 1.95);
  controller().updateHeldItemPose(h(other), 0.6);  // 1.2 s together
  EXPECT_DOUBLE_EQ(itemOf(mine).energy, 1.95);
  EXPECT_DOUBLE_EQ(itemOf(theirs).energy, 2.0);  // capped at twice the maximum
  Posted posted = drain();
  ASSERT_EQ(posted.changes.size(), 1u);
  EXPECT_EQ(posted.changes[0].entity, other);

  // At the cap the timer stands.
  controller().updateHeldItemPose(h(other), 2.0);
  EXPECT_TRUE(drain().changes.empty());
}

// ---- poses ----

struct PoseCase {
  const char* arm;
  int frame;
  bool right;
  int swingStyle;
  bool blocked;
  double angle;  // degrees before mirroring
  bool mirrored;
};

TEST_F(HeldItemsTest, TheHeldPoseFollowsTheArm) {
  addInfo("item/sword", ItemType::Melee);
  const EntityID sword = give("item/sword");
  wield(0);
  h().heldItemHasEPose = true;
  h().wielding = true;
  const std::vector<PoseCase> cases = {
      {"run_", 1, true, 1, false, -30, false},  {"run_", 12, false, 1, false, 30, true},
      {"runa", 0, true, 1, false, 0, false},    {"jump", 0, true, 3, false, -30, false},
      {"jump", 0, true, 1, false, -30, false},  {"jmpi", 0, false, 3, false, 0, true},
      {"fall", 0, true, 3, false, 30, false},   {"ladd", 3, true, 1, false, 60, false},
      {"side", 0, false, 1, false, -30, true},  {"side", 0, false, 2, false, -30, true},
      {"wack", 2, true, 1, false, 160, false},  {"wack", 5, false, 1, false, -35, true},
      {"jab_", 6, true, 3, false, -8, false},   {"bloc", 0, false, 1, false, -30, false},
      {"wack", 2, false, 2, true, 0, true},     {"run_", 1, true, 1, true, -30, false},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(std::string(c.arm) + " frame " + std::to_string(c.frame));
    h().facingRight = c.right ? 1 : 0;
    h().swingStyle = c.swingStyle;
    h().actionsBlocked = c.blocked;
    h().heldItemBaseAngle = -30;
    setArm(c.arm, c.frame);
    controller().updateHeldItemPose(h(), 0.0);
    const double expected = (c.mirrored ? 180.0 - c.angle : c.angle) * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(h().heldItemAngle, expected, 1e-9);
    EXPECT_DOUBLE_EQ(GetEntity(sword).get<Renderable>().rotation, c.angle) << "turned by u, mirrored or not";
    EXPECT_EQ(GetEntity(sword).get<Renderable>().scale.x < 0.0f, c.mirrored);
    EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rhan), std::floor(c.angle));
    EXPECT_EQ(IsCompositePartFlipped(id, h().parts.rhan), c.mirrored);
  }
}

TEST_F(HeldItemsTest, TheArmTurnsOnlyItemsHeldInTheirOwnPose) {
  struct Case {
    const char* name;
    ItemType type;
    const char* sprite;
    bool turned;     // by the arm's "wack" frame 2 (160 degrees)
    FourCC played;   // by the held item; 0 when left as the wield set it
  };
  const Case cases[] = {
      {"item/club", ItemType::Misc, "sprite/test/posed", true, Code("e___")},
      {"item/stick", ItemType::Misc, "sprite/test/plain", false, Code("held")},
      {"item/bow", ItemType::Ranged, "sprite/test/posed", false, FourCC()},
      {"item/wand", ItemType::Wand, "sprite/test/posed", false, FourCC()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addInfo(c.name, c.type, c.sprite);
    const EntityID item = give(c.name, 6);
    wield(6);
    h().facingRight = 1;
    h().actionsBlocked = false;
    Renderable& r = GetEntity(item).get<Renderable>();
    SpriteDriver& driver = GetEntity(item).get<SpriteDriver>();
    const FourCC before = driver.animation;
    r.rotation = 17.0;
    SetCompositePartRotation(id, h().parts.rhan, 40.0);
    setArm("wack", 2);
    controller().updateHeldItemPose(h(), 0.0);
    if (c.type == ItemType::Ranged || c.type == ItemType::Wand) {
      // Left to the aiming arm.
      EXPECT_EQ(r.rotation, 17.0);
      EXPECT_EQ(GetCompositePartRotation(id, h().parts.rhan), 40.0);
      EXPECT_EQ(driver.animation, before);
      continue;
    }
    EXPECT_EQ(driver.animation, c.played);
    EXPECT_EQ(r.rotation, c.turned ? 160.0 : 0.0);
    EXPECT_EQ(GetCompositePartRotation(id, h().parts.rhan), c.turned ? 160.0 : 0.0);
  }
}

TEST_F(HeldItemsTest, AGiantItemIsDrawnLarger) {
  addInfo("item/club", ItemType::Melee);
  const std::pair<std::vector<ItemAspect>, float> cases[] = {{{}, 1.1f}, {{ItemAspect::Giant}, 1.3f}};
  for (const auto& [aspects, scale] : cases) {
    const EntityID club = give("item/club", 7);
    for (const ItemAspect aspect : aspects) itemOf(club).aspects.push_back(aspect);
    h().facingRight = 0;
    wield(7);
    const Renderable& r = GetEntity(club).get<Renderable>();
    EXPECT_FLOAT_EQ(r.scale.x, -scale) << "mirrored to the facing";
    EXPECT_FLOAT_EQ(r.scale.y, scale);
  }
}

TEST_F(HeldItemsTest, AnEmptyHandHoldsItsOwnPoseMirroredByFacing) {
  wield(0);  // nothing there
  for (bool right : {true, false}) {
    h().facingRight = right ? 1 : 0;
    SetCompositePartRotation(id, h().parts.rhan, 40.0);
    controller().updateHeldItemPose(h(), 0.0);
    EXPECT_EQ(GetCompositePartAnimation(id, h().parts.itmr), Code("held"));
    EXPECT_EQ(IsCompositePartFlipped(id, h().parts.itmr), !right);
    EXPECT_EQ(IsCompositePartFlipped(id, h().parts.rhan), !right);
    EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rhan), 0.0);
  }
}

TEST_F(HeldItemsTest, TheFlailHeadIsHeldOutThroughTheWindUp) {
  gCore->graphicsSettings.graphicsLevel = 2;
  addInfo("item/flail", ItemType::Melee);
  give("item/flail");
  wield(0);
  h().heldItemHasEPose = true;
  for (int frame : {0, 4, 5, 7}) {
    setArm("wack", frame);
    controller().updateHeldItemPose(h(), 0.0);
    const Decoration& d = GetEntity(h().itemDecoration).get<Decoration>();
    EXPECT_EQ(d.mKeepCarrierTransform, frame <= 4) << frame;
    EXPECT_DOUBLE_EQ(d.mAngle, frame <= 4 ? 90.0 : 0.0) << frame;
  }
}

// ---- aiming ----

TEST_F(HeldItemsTest, TheArmAimsAtTheTargetAndStaffsAndWandsLean) {
  addInfo("item/staff", ItemType::Staff);
  const EntityID staff = give("item/staff");
  wield(0);
  h().handsDisabled = false;
  const sf::Vector2<double> shoulder = GetEntity(id).position + sf::Vector2<double>(0.0, 2.0);  // half the 4.0 body
  struct AimCase {
    sf::Vector2<double> target;
    bool staff;
    bool wand;
    double arm;
    double hand;
    double item;  // the item's render rotation: v for a staff, v / 2 for a wand
  };
  // Level: v = 60; 45 up: v = trunc(60 - 75) + 45 = 30; 45 down: v = trunc(60 - 15) + 45 = 90.
  const std::vector<AimCase> cases = {
      {{4.0, 0.0}, true, false, 0.0, 60.0, 60.0},   {{-4.0, 0.0}, true, false, 0.0, 60.0, 60.0},
      {{4.0, 4.0}, true, false, 45.0, 30.0, 30.0},  {{3.0, -3.0}, false, true, -45.0, -90.0, 45.0},
      {{4.0, 0.0}, false, true, 0.0, -60.0, 30.0},  {{4.0, 0.0}, false, false, 0.0, 0.0, 0.0},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.target.x);
    SCOPED_TRACE(c.target.y);
    h().aimTarget = shoulder + c.target;
    h().wieldingStaff = c.staff;
    h().wieldingWand = c.wand;
    h().facingRight = c.target.x > 0.0 ? 1 : 0;
    controller().aimArm(h(), false, false);
    EXPECT_NEAR(GetCompositePartRotation(id, h().parts.rarm), c.arm, 1.0);
    EXPECT_EQ(GetCompositePartAnimation(id, h().parts.rarm), Code("e___"));
    EXPECT_NEAR(GetCompositePartRotation(id, h().parts.rhan), c.hand, 1.0);
    EXPECT_NEAR(GetEntity(staff).get<Renderable>().rotation, c.item, 1.0);
    EXPECT_EQ(IsCompositePartFlipped(id, h().parts.rarm), c.target.x < 0.0);
    EXPECT_EQ(IsCompositePartFlipped(id, h().parts.rhan), c.target.x < 0.0);
    EXPECT_EQ(GetEntity(staff).get<Renderable>().scale.x < 0.0f, c.target.x < 0.0);
  }

  // On a ladder the arm points down; held by a shield block or a recoil
  // (without staff or wand) it is not aimed at all.
  h().handsDisabled = true;
  controller().aimArm(h(), false, false);
  EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rarm), -45.0);
  h().handsDisabled = false;
  h().actionsBlocked = true;
  controller().aimArm(h(), false, false);
  EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rarm), -45.0);
  h().actionsBlocked = false;
  h().wieldingStaff = h().wieldingWand = false;
  h().tweens[6].active = true;
  controller().aimArm(h(), false, false);
  EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rarm), -45.0);
}

TEST_F(HeldItemsTest, AimingAheadHoldsTheArmLevelAndKeepsTheTarget) {
  h().handsDisabled = false;
  const sf::Vector2<double> target = GetEntity(id).position + sf::Vector2<double>(-3.0, 5.0);
  h().aimTarget = target;
  controller().aimArmAhead(h());
  EXPECT_DOUBLE_EQ(GetCompositePartRotation(id, h().parts.rarm), 0.0);
  EXPECT_EQ(h().aimTarget, target);
}

// ---- the swing trail ----

class SwingTrailTest : public HeldItemsTest {
 protected:
  void SetUp() override {
    HeldItemsTest::SetUp();
    wield(0);  // an empty hand: the hand entity is made
    ASSERT_NE(h().handEntity, InvalidID);
    h().swingReach = 1.75f;
    h().swinging = true;
    h().facingRight = 1;
    gCore->particleSystem->mGlintEmitter.particleCount = 0;
  }
  Shape& shape() { return GetEntity(h().handEntity).get<Shape>(); }
  int sparks() { return gCore->particleSystem->mGlintEmitter.particleCount; }
};

TEST_F(SwingTrailTest, TheOverheadSwingIsBuiltOncePerArmFrame) {
  setArm("wack", 4);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 32);
  EXPECT_EQ(shape().value, 4);
  EXPECT_EQ(sparks(), 1);  // segment 4 of 1..7
  // The first edge lies at 75.06 degrees, shifted by (-1, 13) eighths, fully transparent.
  const double r = 1.75 - 0.041625;
  const double a = 75.06 * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(shape().vertices[0].position.x, -0.125 + r * std::cos(a), 1e-4);
  EXPECT_NEAR(shape().vertices[0].position.y, 13.0 / 8.0 + r * std::sin(a), 1e-4);
  EXPECT_EQ(shape().vertices[0].color.a, 0);
  EXPECT_EQ(shape().vertices[4 * 7 + 1].color, sf::Color(128, 128, 128, 255));

  // The same frame again leaves the strip alone.
  shape().vertices[0].position.x = 99.0f;
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertices[0].position.x, 99.0f);
  EXPECT_EQ(sparks(), 1);

  setArm("wack", 5);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 32);
  EXPECT_EQ(sparks(), 1);  // no sparks after the sweep

  setArm("wack", 6);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().value, -1);
  EXPECT_EQ(shape().vertexCount, 0);

  // Facing left mirrors the strip.
  setArm("wack", 4);
  controller().buildSwingTrail(h());
  const sf::Vector2f right = shape().vertices[9].position;
  h().facingRight = 0;
  setArm("wack", 6);
  controller().buildSwingTrail(h());
  setArm("wack", 4);
  controller().buildSwingTrail(h());
  EXPECT_NEAR(shape().vertices[9].position.x, -right.x, 1e-5);
  EXPECT_NEAR(shape().vertices[9].position.y, right.y, 1e-5);
}

TEST_F(SwingTrailTest, SegmentsAndSparksDoubleWithTheDetailLevel) {
  gCore->graphicsSettings.graphicsLevel = 2;
  setArm("wack", 4);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 64);
  EXPECT_EQ(sparks(), 3);  // segments 4, 8 and 12 of 1..14

  // A new animation on the same frame number is not noticed.
  setArm("jab_", 4);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 64);
  setArm("jab_", 3);
  controller().buildSwingTrail(h());
  setArm("jab_", 4);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 32);
  gCore->graphicsSettings.graphicsLevel = 0;
  setArm("jab_", 2);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 0);
  setArm("jab_", 4);
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 16);
  // The thrust's middle edge reaches furthest: 2.5 blocks bare-handed, from
  // a block behind the hand.
  const sf::Vector2f tip = shape().vertices[4 * 1 + 1].position;
  EXPECT_NEAR(tip.x, -1.0 + 2.5, 1e-5);
  EXPECT_NEAR(tip.y, 0.0, 1e-5);
  EXPECT_EQ(shape().vertices[4 * 1 + 1].color.a, 255);
  EXPECT_EQ(shape().vertices[0].color.a, 0);
}

TEST_F(SwingTrailTest, PlacingAndUsingDrawNoTrail) {
  setArm("wack", 4);
  h().swinging = false;
  h().actionPlace = true;
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 0);
  EXPECT_EQ(shape().value, -1);
  h().actionPlace = false;
  h().attachSwing = true;
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 0);
  h().swinging = true;  // a swing under way is shown whatever it is for
  controller().buildSwingTrail(h());
  EXPECT_EQ(shape().vertexCount, 32);
}

TEST_F(SwingTrailTest, TheItemsAspectsAndHitEffectsColourTheTrail) {
  struct ColourCase {
    const char* name;
    std::vector<ItemAspect> aspects;
    std::vector<StatusEffectType> hits;
    sf::Color colour;
    int sparkVariant;
    int sparkCount;
  };
  const std::vector<ColourCase> cases = {
      {"plain", {}, {}, sf::Color(128, 128, 128, 255), 3, 1},
      {"sharp", {ItemAspect::Sharp}, {}, sf::Color(215, 48, 123, 255), 3, 1},
      {"venom", {ItemAspect::Poisonous}, {}, sf::Color(68, 137, 68, 255), 25, 3},
      {"burning", {ItemAspect::Ice}, {StatusEffectType::Ignite}, sf::Color(255, 191, 38, 255), 3, 1},
      {"frozen", {ItemAspect::Fire}, {StatusEffectType::Freeze}, sf::Color(58, 121, 191, 255), 3, 1},
      {"bleeding", {}, {StatusEffectType::Bleed}, sf::Color(215, 48, 123, 255), 3, 1},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemInfo& info = addInfo(std::string("item/") + c.name, ItemType::Melee);
    for (StatusEffectType type : c.hits) info.onHitSuccess.push_back(Effect(type, 1.0));
    h().itemInfo = &info;
    h().wieldedAspects.clear();
    for (ItemAspect aspect : c.aspects) h().wieldedAspects.push_back(aspect);
    gCore->particleSystem->mGlintEmitter.particleCount = 0;
    setArm("wack", 6);
    controller().buildSwingTrail(h());
    setArm("wack", 4);
    controller().buildSwingTrail(h());
    EXPECT_EQ(shape().vertices[4 * 7 + 1].color, c.colour);
    ASSERT_EQ(sparks(), c.sparkCount);
    const Particle& spark = gCore->particleSystem->mGlintEmitter.particles[0];
    EXPECT_EQ(spark.variant, c.sparkVariant);
    EXPECT_NEAR(spark.colour[0], c.colour.r / 255.0f, 1e-6);
  }
}

TEST_F(SwingTrailTest, SparksComeEveryFourthSegmentAndAFullListDropsThem) {
  ParticleEmitterState<2048>& list = gCore->particleSystem->mGlintEmitter;
  const sf::Vector2<double> at(380.0, 302.0);
  controller().emitSwingSpark(0xFF0000FFu, 0, 3, 0.5, at, 2);
  EXPECT_EQ(list.particleCount, 0);
  controller().emitSwingSpark(0xFF0000FFu, 0, 3, 0.5, at, 8);
  ASSERT_EQ(list.particleCount, 1);
  const Particle& p = list.particles[0];
  EXPECT_EQ(p.position, at);
  EXPECT_EQ(p.variant, 3);
  EXPECT_GE(p.scaleX, 0.01f);
  EXPECT_EQ(p.scaleX, p.scaleY);
  EXPECT_GE(p.sizeStart, 0.0f);
  EXPECT_GE(p.sizeEnd, 0.0f);
  EXPECT_FLOAT_EQ(p.colour[0], 1.0f);
  EXPECT_FLOAT_EQ(p.colour[1], 0.0f);
  controller().emitSwingSpark(0xFF0000FFu, 0, 25, 0.5, at, 2);  // poison sparks every second one
  EXPECT_EQ(list.particleCount, 2);
  controller().emitSwingSpark(0xFF0000FFu, 0, 7, 0.5, at, 4);  // other kinds keep the plain sizes
  ASSERT_EQ(list.particleCount, 3);
  EXPECT_FLOAT_EQ(list.particles[2].sizeStart, 0.0625f);
  EXPECT_FLOAT_EQ(list.particles[2].sizeEnd, 0.0625f);

  list.particleCount = 2048;
  controller().emitSwingSpark(0xFF0000FFu, 0, 3, 0.5, at, 4);
  EXPECT_EQ(list.particleCount, 2048);
}

}  // namespace
}  // namespace tq::test
