// The effect system driven as the region scene drives it: ApplyStatusEffect
// events handed to onEvent, phase-2 updates, and its own removals pumped
// back. Read back through the statuses, the components they change, the
// events it posts, the sounds and the heads-up display entries.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/status_effects.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/colourlevels.h"
#include "tq/renderer/renderer.h"
#include "scene/support/fake_game.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {
namespace {

using T = StatusEffectType;
using D = EffectDuration;

// One status listed by the GUI: its effect-list entry, and whether a notice
// with the same key went to the message list (and its markup, lower case).
struct HudEntry {
  int statusId;
  StatusEffectType type;
  bool notify;
  std::string notice;
};

// What one pump of the effect system's stream carried, its removals handled.
struct Posted {
  std::vector<EvRemoveStatusEffect> removals;
  std::vector<EvKillEntity> kills;
  std::vector<EvInventoryChanged> inventory;
  std::vector<EvWieldItem> wields;
  std::vector<EvPlayerHealthUpdated> health;
};

class EffectSystemTest : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    hud = std::make_unique<gui::InGameGUI>();
    gCore->inGameGui = hud.get();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* { return id == tinyId ? &tiny : nullptr; });
    tiny.size = MobSize::Tiny;
    CSrand(7);
  }
  void TearDown() override {
    SetSoundHookForTests(nullptr);
    SetMobInfoLookupForTests(nullptr);
    sceneGame.reset();
    gCore->inGameGui = nullptr;
    hud.reset();
    PhysicsWorldTest::TearDown();
  }

  EffectSystem& fx() { return *gCore->effectSystem; }
  Entity& entity(EntityID id) { return entities().getEntity(id); }
  Effectable& eff(EntityID id) { return entity(id).get<Effectable>(); }
  std::size_t count(EntityID id) { return eff(id).statuses.size(); }

  // An object that can carry statuses, past its quiet period.
  EntityID thing(const std::string& name = "urn") {
    Entity& e = makeEntity(name, {300.0, 300.0});
    Effectable effectable;
    effectable.notifyDelay = 0;
    e.add(effectable);
    return e.id;
  }
  EntityID mob(const std::string& name = "newt", int kind = 8) {
    const EntityID id = thing(name);
    entity(id).add(Mob(kind));
    return id;
  }
  EntityID humanoid(const std::string& name = "villager") {
    const EntityID id = mob(name, 32);
    entity(id).add(Humanoid());
    entity(id).add(Health(10.0f, 0, true));
    Inventory inventory;
    inventory.size = 8;
    entity(id).add(inventory);
    return id;
  }
  EntityID player() {
    const EntityID id = humanoid("player");
    entity(id).get<Mob>().type = 1;
    entity(id).add(PlayerControl());
    return id;
  }

  void apply(EntityID target, const StatusEffect& effect, bool notify = true, EntityID owner = InvalidID,
             bool innate = false) {
    EvApplyStatusEffect event;
    event.notify = notify;
    event.target = target;
    event.owner = owner;
    event.innate = innate;
    event.effect = effect;
    fx().onEvent(EV_APPLY_STATUS_EFFECT, &event);
  }
  void remove(EntityID target, int statusId) {
    EvRemoveStatusEffect event;
    event.target = target;
    event.statusId = static_cast<std::uint32_t>(statusId);
    fx().onEvent(EV_REMOVE_STATUS_EFFECT, &event);
  }
  int lastId(EntityID id) { return eff(id).statuses[eff(id).statuses.size() - 1].statusId; }

  // Reads what the system posted and hands its removals back to it, as the
  // pump after the world step does.
  Posted pump() {
    Posted posted;
    VisitPostedEvents(fx(), [&](int kind, int, const void* record) {
      if (kind == EV_REMOVE_STATUS_EFFECT) posted.removals.push_back(*static_cast<const EvRemoveStatusEffect*>(record));
      if (kind == EV_KILL_ENTITY) posted.kills.push_back(*static_cast<const EvKillEntity*>(record));
      if (kind == EV_INVENTORY_CHANGED) posted.inventory.push_back(*static_cast<const EvInventoryChanged*>(record));
      if (kind == EV_WIELD_ITEM) posted.wields.push_back(*static_cast<const EvWieldItem*>(record));
      if (kind == EV_PLAYER_HEALTH_UPDATED) posted.health.push_back(*static_cast<const EvPlayerHealthUpdated*>(record));
    });
    for (const EvRemoveStatusEffect& removal : posted.removals) {
      EvRemoveStatusEffect copy = removal;
      fx().onEvent(EV_REMOVE_STATUS_EFFECT, &copy);
    }
    return posted;
  }
  Posted step(double dt = 0.1) {
    fx().update(2, dt);
    return pump();
  }

  ColourLevels currentLevels() {
    ColourLevels levels;
    gCore->renderer->getColourLevelsOverride(levels);
    return levels;
  }

  // The statuses the GUI lists, in order.
  std::vector<HudEntry> hudEntries() const {
    std::vector<HudEntry> out;
    for (const gui::HudMessage& listed : hud->mEffectMessages) {
      HudEntry entry{listed.key, listed.effectType, false, ""};
      for (const gui::HudMessage& m : hud->mMessages) {
        if (m.kind != 1 || m.key != listed.key) continue;
        entry.notify = true;
        for (char c : m.label.mMarkup) entry.notice += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      out.push_back(entry);
    }
    return out;
  }
  void clearHud() {
    hud->mMessages.clear();
    hud->mEffectMessages.clear();
  }
  // A running region scene whose player is the entity.
  void runSceneWithPlayer(EntityID player) {
    sceneGame = std::make_unique<FakeGame>();
    scene = std::make_unique<RegionScene>(sceneGame.get());
    scene->eventState().mPlayerEntity = player;
    sceneGame->regionScene = scene.get();
  }

  std::unique_ptr<gui::InGameGUI> hud;
  std::unique_ptr<FakeGame> sceneGame;
  std::unique_ptr<RegionScene> scene;
  std::vector<int> sounds;
  MobInfo tiny;
  ResourceID tinyId = GetResourceID("mob/test_gnat");
};

// ---- acceptance and refusal ----

TEST_F(EffectSystemTest, AcceptanceAndRefusal) {
  struct Case {
    const char* what;
    std::function<EntityID()> target;
    StatusEffect effect;
    bool accepted;
  };
  const auto unflammable = [this] {
    const EntityID id = thing();
    eff(id).flammable = false;
    return id;
  };
  const auto bones = [this] {
    const EntityID id = humanoid("skeleton");
    entity(id).get<Humanoid>().hurtVoice = 1;
    return id;
  };
  const auto burningKindling = [this] {
    const EntityID id = thing("log");
    eff(id).kindling = true;
    apply(id, Effect(T::Ignite, D::Permanent));
    return id;
  };
  const auto plain = [this] { return thing(); };
  const auto creature = [this] { return mob(); };
  const auto human = [this] { return humanoid(); };
  const Case cases[] = {
      {"ignite on a flammable object", plain, Effect(T::Ignite), true},
      {"ignite on an object that cannot burn", unflammable, Effect(T::Ignite), false},
      {"curse on an object", plain, Effect(T::Curse), false},
      {"curse on a creature", creature, Effect(T::Curse), true},
      {"curse on a bone humanoid", bones, Effect(T::Curse), false},
      {"curse on a human", human, Effect(T::Curse), true},
      {"speed on an object", plain, Effect(T::MoveSpeed), false},
      {"light on an object", plain, Effect(T::Illuminate), true},
      {"resistance on an object", plain, Effect(T::ResistDamage), true},
      {"passing fire on burning kindling", burningKindling, Effect(T::Ignite, D::Temporary, 1.0, 5.0), false},
  };
  for (const Case& c : cases) {
    const EntityID target = c.target();
    const std::size_t before = count(target);
    apply(target, c.effect);
    EXPECT_EQ(count(target), before + (c.accepted ? 1 : 0)) << c.what;
    entities().removeEntity(target, 0);
  }
}

TEST_F(EffectSystemTest, AcceptedStatusesTakeTheEventsFieldsAndFreshIds) {
  const EntityID a = mob();
  const EntityID gnat = mob("gnat");
  entity(gnat).get<Mob>().info = tinyId;
  const EntityID owner = thing("amulet");

  apply(a, Effect(T::Blind), true, owner, true);
  apply(gnat, Effect(T::Blind), true);
  const Status& first = eff(a).statuses[0];
  const Status& second = eff(gnat).statuses[0];
  EXPECT_EQ(second.statusId, first.statusId + 1);
  EXPECT_EQ(first.owner, owner);
  EXPECT_TRUE(first.innate);
  EXPECT_FALSE(first.applied);
  EXPECT_TRUE(first.effect.notify);
  EXPECT_FALSE(second.effect.notify) << "tiny creatures are not announced";
  // Applied in the next update, not on arrival.
  EXPECT_FALSE(eff(a).blind);
  step();
  EXPECT_TRUE(eff(a).blind);
}

TEST_F(EffectSystemTest, AnItemsOwnCurseBindsItOnceAndARevealedCurseIsRefused) {
  const EntityID wearer = humanoid();
  const EntityID ring = thing("ring");
  Item item;
  item.curseBinding = true;
  entity(ring).add(item);
  entity(wearer).get<Inventory>().slots[3].item = ring;

  apply(wearer, Effect(T::Curse, D::Used), true, ring);
  EXPECT_EQ(count(wearer), 1u);
  EXPECT_TRUE(entity(ring).get<Item>().cursed);
  Posted posted = pump();
  ASSERT_EQ(posted.inventory.size(), 1u);
  EXPECT_EQ(posted.inventory[0].entity, wearer);
  EXPECT_EQ(posted.inventory[0].itemIndex, 3);

  // Already cursed: no second notice. Revealed: the curse no longer holds.
  const EntityID other = humanoid();
  apply(other, Effect(T::Curse, D::Used), true, ring);
  EXPECT_TRUE(pump().inventory.empty());
  entity(ring).get<Item>().curseRevealed = true;
  const EntityID third = humanoid();
  apply(third, Effect(T::Curse, D::Used), true, ring);
  EXPECT_EQ(count(third), 0u);
}

// ---- refresh and the limit ----

TEST_F(EffectSystemTest, ASecondBleedRefreshesTheFirst) {
  const EntityID rat = mob("rat");
  apply(rat, Effect(T::Bleed, D::Temporary, 0.5, 4.0));
  eff(rat).statuses[0].elapsed = 3.0;
  apply(rat, Effect(T::Bleed, D::Temporary, 0.25, 6.0), true, thing("thorn"));
  ASSERT_EQ(count(rat), 1u);
  const Status& bleed = eff(rat).statuses[0];
  EXPECT_EQ(bleed.elapsed, 0.0);
  EXPECT_EQ(bleed.effect.value, 0.5);
  EXPECT_EQ(bleed.effect.duration, 6.0);

  // A permanent bleed, a second heal and a permanent curse are added.
  apply(rat, Effect(T::Bleed, D::Permanent, 1.0));
  apply(rat, Effect(T::Heal, D::Temporary, 1.0, 5.0));
  apply(rat, Effect(T::Heal, D::Temporary, 1.0, 5.0));
  apply(rat, Effect(T::Curse, D::Permanent));
  apply(rat, Effect(T::Curse, D::Permanent));
  EXPECT_EQ(count(rat), 6u);
}

TEST_F(EffectSystemTest, SixtyFourStatusesAtMost) {
  const EntityID knight = mob("knight");
  for (int i = 0; i < 70; ++i) apply(knight, Effect(T::Armoured));
  EXPECT_EQ(count(knight), 64u);
  // The dropped ones took no ids.
  apply(mob(), Effect(T::Armoured));
  EXPECT_EQ(fx().mNextStatusId, 66);
}

// ---- quiet period and announcements ----

TEST_F(EffectSystemTest, TheQuietPeriodSilencesNewStatusesUnlessTheyKeepTheirNotice) {
  const EntityID hero = player();
  eff(hero).notifyDelay = 10;
  apply(hero, Effect(T::MoveSpeed, D::Permanent, 0.2));
  StatusEffect kept = Effect(T::JumpHeight, D::Permanent, 0.2);
  kept.forceNotify = true;
  apply(hero, kept);
  step();
  EXPECT_EQ(eff(hero).notifyDelay, 9);
  EXPECT_EQ(sounds, std::vector<int>{SFX_EFFECT_POSITIVE});
  std::vector<HudEntry> listed = hudEntries();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_FALSE(listed[0].notify);
  EXPECT_EQ(listed[0].type, T::MoveSpeed);
  EXPECT_TRUE(listed[1].notify);
  EXPECT_NE(listed[1].notice.find("jump higher"), std::string::npos) << listed[1].notice;
  EXPECT_FALSE(eff(hero).statuses[0].effect.notify) << "cleared for good";

  for (int i = 0; i < 9; ++i) step();
  EXPECT_EQ(eff(hero).notifyDelay, 0);
  sounds.clear();
  clearHud();
  StatusEffect sink = Effect(T::FallSpeed, D::Permanent, -1.0);
  sink.altName = "heavy";
  apply(hero, sink);
  apply(hero, Effect(T::Blind, D::OneShot));  // one-shot: announced, never listed
  step();
  EXPECT_EQ(sounds, (std::vector<int>{SFX_EFFECT_NEGATIVE, SFX_EFFECT_NEGATIVE}));
  listed = hudEntries();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].notify);
  EXPECT_NE(listed[0].notice.find("heavy"), std::string::npos) << listed[0].notice;
}

TEST_F(EffectSystemTest, OnlyThePlayersStatusesAreListed) {
  const EntityID rat = mob("rat");
  apply(rat, Effect(T::Blind));
  step();
  EXPECT_TRUE(hudEntries().empty());
  EXPECT_TRUE(hud->mMessages.empty());
  gCore->inGameGui = nullptr;  // no region display: nothing listed, nothing fails
  const EntityID hero = player();
  apply(hero, Effect(T::Blind));
  step();
  EXPECT_TRUE(eff(hero).blind);
  EXPECT_TRUE(hudEntries().empty());
}

// ---- timing ----

TEST_F(EffectSystemTest, OneShotTemporaryAndPermanentTiming) {
  const EntityID hare = mob("hare");
  Mob& m = entity(hare).get<Mob>();
  apply(hare, Effect(T::MoveSpeed, D::OneShot, 0.5));
  apply(hare, Effect(T::JumpHeight, D::Temporary, 0.25, 1.0));
  apply(hare, Effect(T::Blind, D::Permanent));

  // The one-shot acts once and is gone with the pump of the same frame.
  Posted posted = step(0.3);
  EXPECT_EQ(posted.removals.size(), 1u);
  EXPECT_EQ(m.moveSpeedBonus, 0.0) << "applied, then undone by its removal";
  EXPECT_EQ(m.jumpBonus, 0.25);
  EXPECT_EQ(count(hare), 2u);

  // The temporary one ends once its elapsed time passes its duration.
  EXPECT_TRUE(step(0.3).removals.empty());
  EXPECT_TRUE(step(0.3).removals.empty());
  posted = step(0.3);  // 1.2 s
  ASSERT_EQ(posted.removals.size(), 1u);
  EXPECT_EQ(m.jumpBonus, 0.0);

  // The permanent one stays.
  for (int i = 0; i < 50; ++i) step(1.0);
  ASSERT_EQ(count(hare), 1u);
  EXPECT_EQ(eff(hare).statuses[0].effect.type, T::Blind);
  EXPECT_TRUE(eff(hare).blind);
}

TEST_F(EffectSystemTest, WhilePausedNewStatusesAreAppliedButTimeStands) {
  const EntityID hare = mob("hare");
  eff(hare).notifyDelay = 5;
  apply(hare, Effect(T::MoveSpeed, D::Temporary, 0.5, 0.5));
  fx().setPaused(true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(step(1.0).removals.empty());
  const Status& status = eff(hare).statuses[0];
  EXPECT_TRUE(status.applied);
  EXPECT_EQ(status.elapsed, 0.0);
  EXPECT_EQ(eff(hare).notifyDelay, 5);
  EXPECT_EQ(entity(hare).get<Mob>().moveSpeedBonus, 0.5) << "applied once";

  fx().setPaused(false);
  EXPECT_EQ(step(1.0).removals.size(), 1u);
  EXPECT_EQ(entity(hare).get<Mob>().moveSpeedBonus, 0.0);
  EXPECT_EQ(eff(hare).notifyDelay, 4);
}

// ---- removal ----

TEST_F(EffectSystemTest, RemovalReleasesWhatTheStatusBroughtAndKeepsTheOrder) {
  const EntityID hero = player();
  runSceneWithPlayer(hero);
  apply(hero, Effect(T::Armoured));
  apply(hero, Effect(T::Blind));
  apply(hero, Effect(T::Protection));
  const int blindId = eff(hero).statuses[1].statusId;
  // The GUI lists the three.
  clearHud();
  for (const Status& s : eff(hero).statuses) {
    gui::HudMessage listed;
    listed.kind = 1;
    listed.key = s.statusId;
    hud->mEffectMessages.push_back(listed);
  }

  const EntityID companion = mob("skullfly");
  Entity& emitter = makeEntity("sparks");
  emitter.add(Renderable());
  emitter.add(ParticleEmitter());
  const EntityID sparks = emitter.id;
  const EntityID mark = makeEntity("mark").id;
  const EntityID gone = makeEntity("gone").id;
  entities().removeEntity(gone, 0);
  entities().update();
  Status& blind = eff(hero).statuses[1];
  for (EntityID id : {companion, sparks, mark, gone}) blind.linkedEntities.push_back(id);

  remove(hero, blindId);
  remove(hero, blindId);  // already gone: ignored
  remove(hero, 9999);
  remove(mark, 1);  // no Effectable: ignored

  // Only the player's own removal takes its entry off the GUI's list.
  ASSERT_EQ(hud->mEffectMessages.size(), 2u);
  EXPECT_EQ(hud->mEffectMessages[0].key, eff(hero).statuses[0].statusId);
  EXPECT_EQ(hud->mEffectMessages[1].key, eff(hero).statuses[1].statusId);
  ASSERT_EQ(count(hero), 2u);
  EXPECT_EQ(eff(hero).statuses[0].effect.type, T::Armoured);
  EXPECT_EQ(eff(hero).statuses[1].effect.type, T::Protection);
  Posted posted = pump();
  ASSERT_EQ(posted.kills.size(), 1u);
  EXPECT_EQ(posted.kills[0].entity, companion);
  EXPECT_TRUE(posted.kills[0].removeInstantly);
  EXPECT_FALSE(posted.kills[0].killAttachedItem);
  EXPECT_TRUE(entity(sparks).get<ParticleEmitter>().stopped);
  EXPECT_TRUE(entity(sparks).valid());
  EXPECT_FALSE(entity(mark).valid()) << "removed after a delay";
}

// ---- per-type work ----

TEST_F(EffectSystemTest, ResistancesAddUpAndCureWhatTheyResist) {
  const EntityID newt = mob();
  StatusEffect fire = Effect(T::ResistDamage, D::Permanent, 1.0);
  fire.damageType = DamageType::Fire;
  StatusEffect cold = Effect(T::ResistDamage, D::Permanent, 0.25);
  cold.damageType = DamageType::Cold;
  apply(newt, Effect(T::Ignite, D::Permanent));
  apply(newt, Effect(T::Freeze, D::Temporary, 1.0, 60.0));
  const int igniteId = eff(newt).statuses[0].statusId;
  step();
  apply(newt, fire);
  const int fireId = lastId(newt);
  apply(newt, cold);
  Posted posted = step();
  EXPECT_EQ(eff(newt).resistances[4], 1.0);
  EXPECT_EQ(eff(newt).resistances[5], 0.25);
  // Full fire resistance always cures the fire; the freeze may stay.
  ASSERT_GE(posted.removals.size(), 1u);
  EXPECT_EQ(posted.removals[0].statusId, static_cast<std::uint32_t>(igniteId));

  remove(newt, fireId);
  EXPECT_EQ(eff(newt).resistances[4], 0.0);
  EXPECT_EQ(eff(newt).resistances[5], 0.25);
}

TEST_F(EffectSystemTest, AResistanceOfAnUnknownDamageTypeResistsNothing) {
  const EntityID newt = mob();
  for (int type : {12, -1, 1000}) {
    StatusEffect odd = Effect(T::ResistDamage, D::Permanent, 0.1);
    odd.damageType = static_cast<DamageType>(type);
    apply(newt, odd);
  }
  step();
  // Nothing written beside the table either.
  for (double r : eff(newt).resistances) EXPECT_EQ(r, 0.0);
  EXPECT_EQ(eff(newt).notifyDelay, 0);
  EXPECT_FALSE(eff(newt).frenzied);
  EXPECT_FALSE(eff(newt).spawning);
  remove(newt, lastId(newt));
  for (double r : eff(newt).resistances) EXPECT_EQ(r, 0.0);
}

TEST_F(EffectSystemTest, SpeedJumpAndFallModifiers) {
  const EntityID frog = mob("frog");
  entity(frog).add(Physics());
  Mob& m = entity(frog).get<Mob>();
  Physics& body = entity(frog).get<Physics>();
  apply(frog, Effect(T::MoveSpeed, D::Permanent, 0.3));
  apply(frog, Effect(T::JumpHeight, D::Permanent, -0.2));
  apply(frog, Effect(T::FallSpeed, D::Permanent, 1.0));
  step();
  EXPECT_DOUBLE_EQ(m.moveSpeedBonus, 0.3);
  EXPECT_DOUBLE_EQ(m.jumpBonus, -0.2);
  EXPECT_EQ(body.floatAmount, 1.0f);
  EXPECT_EQ(body.floatRate, 8.0f);

  // Float levels: 1 -> 8, 2 -> 5, 3 and beyond -> 3; near 0 -> none.
  struct Case {
    double value;
    float amount;
    float force;
  };
  const Case cases[] = {{1.0, 2.0f, 5.0f}, {1.6, 3.6f, 3.0f}, {-3.55f, 0.0f, 0.0f}, {-0.6, -0.6f, 0.0f}};
  for (const Case& c : cases) {
    apply(frog, Effect(T::FallSpeed, D::Permanent, c.value));
    step();
    EXPECT_FLOAT_EQ(body.floatAmount, c.amount) << c.value;
    EXPECT_EQ(body.floatRate, c.force) << c.value;
  }

  // Undone by subtraction, one status at a time.
  while (count(frog) > 0) remove(frog, eff(frog).statuses[0].statusId);
  EXPECT_NEAR(m.moveSpeedBonus, 0.0, 1e-12);
  EXPECT_NEAR(m.jumpBonus, 0.0, 1e-12);
  EXPECT_NEAR(body.floatAmount, 0.0f, 1e-5);
  EXPECT_EQ(body.floatRate, 0.0f);

  // A value that is not a number floats nothing rather than picking a force
  // from outside the table.
  apply(frog, Effect(T::FallSpeed, D::Permanent, std::numeric_limits<double>::quiet_NaN()));
  step();
  EXPECT_EQ(body.floatAmount, 0.0f);
  EXPECT_EQ(body.floatRate, 0.0f);
}

TEST_F(EffectSystemTest, LightTotalsOfTheIlluminateStatuses) {
  const EntityID lamp = thing("lamp");
  entity(lamp).add(Renderable());
  StatusEffect own = Effect(T::Illuminate, D::Permanent, 3.0);
  own.colour = sf::Color(100, 0, 0, 50);
  own.flare = true;
  own.glowColour = sf::Color(10, 20, 30, 40);
  own.illuminateFactor = 1.0;
  StatusEffect carried = Effect(T::Illuminate, D::Permanent, 4.0);
  carried.colour = sf::Color(0, 200, 0, 30);
  carried.illuminateFactor = 2.0;
  apply(lamp, own, false, InvalidID, true);
  step();
  const Renderable& r = entity(lamp).get<Renderable>();
  EXPECT_FALSE(r.hardFlare) << "its own flare only";
  apply(lamp, carried);
  step();
  EXPECT_TRUE(r.pointLight);
  EXPECT_EQ(r.pointLightRadius, 7.0f);
  EXPECT_EQ(sf::Color(r.pointLightColour), sf::Color(100, 200, 0, 50));
  EXPECT_TRUE(r.lineLight);
  EXPECT_EQ(sf::Color(r.lineLightColour), sf::Color(10, 20, 30, 255));
  EXPECT_EQ(r.pointLightIntensity, 3.0f);
  EXPECT_TRUE(r.hardFlare) << "a carried light after a flare";

  remove(lamp, eff(lamp).statuses[0].statusId);
  EXPECT_TRUE(r.pointLight);
  EXPECT_EQ(r.pointLightRadius, 4.0f);
  EXPECT_EQ(sf::Color(r.pointLightColour), sf::Color(0, 200, 0, 30));
  EXPECT_FALSE(r.lineLight);
  EXPECT_FALSE(r.hardFlare);
  remove(lamp, eff(lamp).statuses[0].statusId);
  EXPECT_FALSE(r.pointLight);
  EXPECT_EQ(r.pointLightRadius, 0.0f);
}

TEST_F(EffectSystemTest, WoundsLowerTheMaximumAndTellThePlayersHealth) {
  const EntityID hero = player();
  apply(hero, Effect(T::Wounded));
  Posted posted = step();
  Health& health = entity(hero).get<Health>();
  EXPECT_EQ(health.maxHealthLoss, 1.5f);
  EXPECT_EQ(health.health, 8.5f);
  ASSERT_EQ(posted.health.size(), 1u);
  EXPECT_EQ(posted.health[0].oldHealth, 10.0f);
  EXPECT_EQ(posted.health[0].newHealth, 8.5f);
  const int woundId = lastId(hero);
  apply(hero, Effect(T::CriticallyWounded));
  step();
  EXPECT_EQ(health.maxHealthLoss, 3.5f);
  EXPECT_EQ(health.health, 6.5f);
  remove(hero, woundId);
  EXPECT_EQ(health.maxHealthLoss, 2.0f);
  EXPECT_EQ(health.health, 6.5f) << "healing is not given back";
  pump();

  // Another creature's wounds tell nobody.
  const EntityID guard = humanoid("guard");
  apply(guard, Effect(T::Wounded));
  EXPECT_TRUE(step().health.empty());
  EXPECT_EQ(entity(guard).get<Health>().health, 8.5f);
}

TEST_F(EffectSystemTest, BreathBlindnessAndProtectionLastWhileOneOfTheirKindRemains) {
  const EntityID diver = humanoid("diver");
  entity(diver).add(Breather(4.0f));
  Breather& breather = entity(diver).get<Breather>();
  breather.breath = 0.5f;
  breather.drownTimer = 2.0f;
  for (T type : {T::BreatheWater, T::BreatheWater, T::Blind, T::Blind, T::Protection}) apply(diver, Effect(type));
  step();
  EXPECT_EQ(breather.breath, 4.0f);
  EXPECT_EQ(breather.drownTimer, 0.0f);
  EXPECT_TRUE(eff(diver).waterBreathing);
  EXPECT_TRUE(eff(diver).blind);
  EXPECT_TRUE(entity(diver).get<Mob>().mProtected);

  // Removing the first of each pair keeps the flag; the last clears it.
  remove(diver, eff(diver).statuses[0].statusId);
  remove(diver, eff(diver).statuses[1].statusId);
  EXPECT_TRUE(eff(diver).waterBreathing);
  EXPECT_TRUE(eff(diver).blind);
  while (count(diver) > 0) remove(diver, eff(diver).statuses[0].statusId);
  EXPECT_FALSE(eff(diver).waterBreathing);
  EXPECT_FALSE(eff(diver).blind);
  EXPECT_FALSE(entity(diver).get<Mob>().mProtected);
}

TEST_F(EffectSystemTest, RenderEffectsStackTheColourLevelsInApplicationOrder) {
  const EntityID hero = player();
  StatusEffect darker = Effect(T::RenderEffect);
  darker.renderFlags = 1;
  StatusEffect yellower = Effect(T::RenderEffect);
  yellower.renderFlags = 2;
  apply(hero, darker);
  step();
  EXPECT_EQ(currentLevels().inGamma[0], GetColourLevels(23).inGamma[0]);
  apply(hero, yellower);
  step();
  EXPECT_EQ(currentLevels().inMax[0], GetColourLevels(24).inMax[0]);

  // The darker one ends first: the levels saved by the yellower come back.
  remove(hero, eff(hero).statuses[0].statusId);
  EXPECT_EQ(currentLevels().inGamma[0], GetColourLevels(23).inGamma[0]);
  EXPECT_EQ(currentLevels().strength, GetColourLevels(23).strength);
  remove(hero, eff(hero).statuses[0].statusId);
  EXPECT_EQ(currentLevels().strength, 0.0f);
  EXPECT_TRUE(fx().mColourLevelsStack.empty());

  // Only the player's screen changes.
  const EntityID guard = humanoid("guard");
  apply(guard, darker);
  step();
  EXPECT_EQ(currentLevels().strength, 0.0f);
  EXPECT_TRUE(fx().mColourLevelsStack.empty());
}

TEST_F(EffectSystemTest, DistortionIsSwitchedOnAndTheSavedSwitchRestored) {
  const EntityID hero = player();
  StatusEffect distort = Effect(T::RenderEffect);
  distort.renderFlags = 32;
  for (bool before : {false, true}) {
    gCore->graphicsSettings.distortion = before;
    apply(hero, distort);
    step();
    EXPECT_TRUE(gCore->graphicsSettings.distortion);
    remove(hero, lastId(hero));
    EXPECT_EQ(gCore->graphicsSettings.distortion, before);
    EXPECT_TRUE(fx().mDistortionStack.empty());
  }
}

TEST_F(EffectSystemTest, FrenzyOnACreaturePushesAndPopsTheColourLevels) {
  const EntityID berserker = humanoid("berserker");
  entity(berserker).get<Humanoid>().heldSlot = 2;
  apply(berserker, Effect(T::Frenzy));
  Posted posted = step();
  EXPECT_TRUE(eff(berserker).frenzied);
  EXPECT_DOUBLE_EQ(entity(berserker).get<Mob>().moveSpeedBonus, 0.2);
  EXPECT_DOUBLE_EQ(entity(berserker).get<Mob>().jumpBonus, 0.1);
  EXPECT_EQ(currentLevels().inGamma[1], GetColourLevels(25).inGamma[1]);
  EXPECT_EQ(fx().mColourLevelsStack.size(), 1u);
  ASSERT_EQ(posted.wields.size(), 1u);
  EXPECT_EQ(posted.wields[0].itemIndex, 2);

  remove(berserker, lastId(berserker));
  posted = pump();
  EXPECT_FALSE(eff(berserker).frenzied);
  EXPECT_NEAR(entity(berserker).get<Mob>().moveSpeedBonus, 0.0, 1e-12);
  EXPECT_NEAR(entity(berserker).get<Mob>().jumpBonus, 0.0, 1e-12);
  EXPECT_TRUE(fx().mColourLevelsStack.empty()) << "a creature's entry is popped too";
  EXPECT_EQ(currentLevels().strength, 0.0f);
  EXPECT_EQ(posted.wields.size(), 1u);
}

TEST_F(EffectSystemTest, RecoveringRaisesTheIndicatorAndClearsThePendingState) {
  const EntityID hero = player();
  // A shown health tooltip is reset, to be built again with the new state.
  hud->mTooltipVisible = true;
  hud->mTooltipDelay = 0.0f;
  apply(hero, Effect(T::Recovering, D::Temporary, 1.0, 0.25));
  step(0.2);
  EXPECT_TRUE(hud->mLowHealth);
  EXPECT_FALSE(hud->mTooltipVisible);
  EXPECT_EQ(hud->mTooltipDelay, 10.0f);
  hud->mTooltipVisible = true;
  hud->mTooltipDelay = 0.0f;
  step(0.2);
  EXPECT_FALSE(hud->mLowHealth);
  EXPECT_FALSE(hud->mTooltipVisible);
  EXPECT_EQ(hud->mTooltipDelay, 10.0f);
  EXPECT_EQ(count(hero), 0u);
}

}  // namespace
}  // namespace tq::test
