// Animal-like mobs built from a mob table of the test's own: reproducibility
// from the request's seed, the C library generator left as it was, failures,
// lights, swarms, talking creatures, size variation and resistances.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/interactive.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq::test {
namespace {

class MobFactoryTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    SpriteDbFile::Map boxed = Map("sprite/animal/boxed", {Mode("idle", {Frame(0, 0, 8, 8, 4, 8)})});
    boxed.header.colRect = PixelRect(2, 0, 4, 8);
    sprites.use({Map("sprite/animal/plain", {Mode("idle", {Frame(0, 0, 8, 8, 4, 8)})}), boxed,
                 Map("sprite/animal/butterfly", {Mode("idle", {Frame(0, 0, 8, 8, 4, 8)})}),
                 Map("sprite/gui/i_talk_special", {Mode("idle", {Frame(0, 0, 8, 8, 4, 8)})})});
    SetCraftIconTextureSource([](ResourceID) -> const sf::Texture* { return nullptr; });
    SetMobInfoLookupForTests([this](ResourceID id) -> const MobInfo* {
      if (onLookup) onLookup();
      auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
    gCore->graphicsSettings.graphicsLevel = 0;
  }
  void TearDown() override {
    SetMobInfoLookupForTests(nullptr);
    SetCraftIconTextureSource(nullptr);
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  MobInfo& add(const std::string& name, MobSize size = MobSize::Small, const char* sprite = "sprite/animal/plain") {
    MobInfo& mi = infos[GetResourceID(name)];
    mi.id = GetResourceID(name);
    mi.resourceName = name;
    mi.name = mi.description = name.substr(4);
    mi.sprite = GetResourceID(sprite);
    mi.size = size;
    mi.health = 10.0;
    mi.walkSpeed = 0.8;
    mi.jumpForce = 1.2;
    mi.colours[1] = 0x10203040u;
    mi.hasColour[1] = true;
    return mi;
  }

  static MobSpawnRequest Request(const std::string& mob, int seed = 77) {
    MobSpawnRequest r;
    r.mob = GetResourceID(mob);
    r.seed = seed;
    r.x = 300.5;
    r.y = 310.0;
    return r;
  }

  EntityID create(const MobSpawnRequest& request) { return spawner.createMob(request); }
  std::vector<EvApplyStatusEffect> effects() { return PostedEvents<EvApplyStatusEffect>(spawner); }
  static std::uint32_t Column(EntityID id) { return IntHash::Hash(id.value) & 3u; }

  InstalledSprites sprites;
  std::map<ResourceID, MobInfo> infos;
  std::function<void()> onLookup;
  MobSpawner spawner;
};

// Every field the factory writes, and what it posts.
std::vector<double> Snapshot(EntityID id, const std::vector<EvApplyStatusEffect>& posted) {
  Entity& e = GetEntity(id);
  const Physics& p = e.get<Physics>();
  const Renderable& r = e.get<Renderable>();
  const Animal& a = e.get<Animal>();
  const Mob& m = e.get<Mob>();
  const Health& h = e.get<Health>();
  std::vector<double> v = {e.position.x, e.position.y, p.walkPush, p.jumpStrength, p.size.x, p.size.y,
                           static_cast<double>(p.kind), p.factor, p.tuningFactor, p.hitQuad.left, p.hitQuad.right,
                           p.hitQuad.top, p.hitQuad.bottom, static_cast<double>(r.depth), r.scale.x, r.scale.y,
                           r.cullMargin.x, static_cast<double>(r.palette[1].toInteger()), a.mSizeFactorX, a.mSizeFactorY,
                           static_cast<double>(a.mFriendly), static_cast<double>(m.type), static_cast<double>(m.bank),
                           static_cast<double>(m.info.value), static_cast<double>(m.variant), h.health, h.maxHealth};
  for (const EvApplyStatusEffect& ev : posted) {
    v.push_back(static_cast<double>(ev.effect.type));
    v.push_back(ev.effect.value);
    v.push_back(static_cast<double>(ev.effect.mobInfoId.value));
  }
  return v;
}

TEST_F(MobFactoryTest, OneRequestGivesTheSameMobInTwoFreshStores) {
  add("mob/snow_menace", MobSize::Medium, "sprite/animal/boxed");
  const EntityID first = create(Request("mob/snow_menace"));
  ASSERT_NE(first, InvalidID);
  const std::vector<double> a = Snapshot(first, effects());

  TearDown();
  SetUp();
  add("mob/snow_menace", MobSize::Medium, "sprite/animal/boxed");
  const EntityID second = create(Request("mob/snow_menace"));
  ASSERT_EQ(second, first);
  EXPECT_EQ(Snapshot(second, effects()), a);
}

TEST_F(MobFactoryTest, SameSeedSameDrawsWhileTheSizeColumnFollowsTheEntity) {
  MobInfo& mi = add("mob/hog");
  mi.sizeModifier = MobSizeModifier::Small;
  const float small[4] = {0.75f, 0.8f, 0.85f, 0.9f};
  std::vector<EntityID> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(create(Request("mob/hog", 1234)));
  const Physics& p0 = GetEntity(ids[0]).get<Physics>();
  for (EntityID id : ids) {
    Entity& e = GetEntity(id);
    EXPECT_EQ(e.get<Renderable>().depth, GetEntity(ids[0]).get<Renderable>().depth);
    EXPECT_GE(e.get<Physics>().walkPush, 0.8f);  // never slower than its type
    EXPECT_EQ(e.get<Physics>().walkPush, p0.walkPush);
    EXPECT_EQ(e.get<Physics>().jumpStrength, p0.jumpStrength);
    EXPECT_FLOAT_EQ(e.get<Renderable>().scale.x, small[Column(id)]);
    EXPECT_FLOAT_EQ(e.get<Animal>().mSizeFactorY, small[Column(id)]);
  }
}

TEST_F(MobFactoryTest, TheCLibraryGeneratorIsLeftAsItsGuardSeededIt) {
  add("mob/hog");
  for (bool meddle : {false, true}) {
    SCOPED_TRACE(meddle);
    onLookup = meddle ? std::function<void()>([] { CRand(); }) : std::function<void()>();
    for (int seed : {55, 0}) {
      CSrand(42);
      if (seed == 0) CRand();
      const int cSeed = CRand() % 0x7fffffff + 1;
      CSrand(42);
      LogCapture log;
      ASSERT_NE(create(Request("mob/hog", seed)), InvalidID);
      const int next = CRand();
      CSrand(static_cast<std::uint32_t>(cSeed));
      EXPECT_EQ(next, CRand());
      EXPECT_EQ(log.contains("Randomness not reproducible! (rand() was used)"), meddle);
    }
  }
}

TEST_F(MobFactoryTest, RequestsThatCannotBeBuiltWarnAndMakeNothing) {
  add("mob/ghost", MobSize::Small, "sprite/animal/missing");
  const struct {
    std::string mob;
    std::string warning;
  } cases[] = {
      {"", "createMob called with invalid id"},
      {"mob/unknown", "No mobinfo: mob/unknown"},
      {"mob/ghost", "No spritemap for mob mob/ghost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mob);
    MobSpawnRequest r = Request(c.mob);
    if (c.mob.empty()) r.mob = ResourceID();
    LogCapture log;
    EXPECT_EQ(create(r), InvalidID);
    EXPECT_TRUE(log.contains(c.warning));
  }
}

TEST_F(MobFactoryTest, BodyFromSizeAndSpriteMap) {
  const struct {
    MobSize size;
    const char* sprite;
    double mass;
    float tuning, cull;
    PhysicsQuad box;
  } cases[] = {
      // The loader gives a map without a collision rectangle its frames' box.
      {MobSize::Tiny, "sprite/animal/plain", 0.5, 2.0f, 1.0f, {-0.5f, 0.5f, 1.125f, 0.125f}},
      {MobSize::Medium, "sprite/animal/boxed", 2.0, 3.0f, 5.0f, {0.25f, 0.75f, 0.125f, -0.875f}},
      {MobSize::Massive, "sprite/animal/plain", 8.0, 2.0f, 10.0f, {-0.5f, 0.5f, 1.125f, 0.125f}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "mob/body" + std::to_string(n++);
    add(name, c.size, c.sprite);
    Entity& e = GetEntity(create(Request(name)));
    const Physics& p = e.get<Physics>();
    EXPECT_TRUE(p.flag);
    EXPECT_DOUBLE_EQ(p.factor, c.mass);
    EXPECT_FLOAT_EQ(p.tuningFactor, c.tuning);
    EXPECT_FLOAT_EQ(e.get<Renderable>().cullMargin.x, c.cull);
    EXPECT_FLOAT_EQ(p.hitQuad.left, c.box.left);
    EXPECT_FLOAT_EQ(p.hitQuad.right, c.box.right);
    EXPECT_FLOAT_EQ(p.hitQuad.top, c.box.top);
    EXPECT_FLOAT_EQ(p.hitQuad.bottom, c.box.bottom);
    EXPECT_EQ(p.kind, PHYSICS_KIND_CREATURE);
    EXPECT_TRUE(e.has<Health>());
  }
  MobInfo& moth = add("mob/moth", MobSize::Tiny);
  moth.ambientCreature = true;
  Entity& e = GetEntity(create(Request("mob/moth")));
  EXPECT_FALSE(e.has<Health>());
  EXPECT_EQ(e.get<Physics>().kind, PHYSICS_KIND_CRITTER);
}

TEST_F(MobFactoryTest, LightsByTheFirstRuleThatMatches) {
  const struct {
    const char* mob;
    MobSize size;
    const char* sprite;
    bool glow;
    double value;  // 0: no light
    sf::Color colour;
    bool flare;
    sf::Color flareColour;
    double flareScale;
  } cases[] = {
      {"mob/gnat", MobSize::Tiny, "sprite/animal/plain", false, 0.0, {}, false, {}, 0.0},
      {"mob/hog", MobSize::Small, "sprite/animal/plain", false, 4.0, {255, 255, 255, 96}, false, {}, 0.0},
      {"mob/solomon", MobSize::Medium, "sprite/animal/plain", false, 8.0, {255, 255, 255, 128}, false, {}, 0.0},
      {"mob/lantern", MobSize::Tiny, "sprite/animal/plain", false, 4.0, {0x10, 0x20, 0x30, 128}, true,
       {255, 255, 255, 64}, 2.0},
      {"mob/glow_fly", MobSize::Small, "sprite/animal/butterfly", true, 0.5, {0x10, 0x20, 0x30, 128}, true,
       {0x10, 0x20, 0x30, 64}, 0.4},
      {"mob/dull_fly", MobSize::Small, "sprite/animal/butterfly", false, 0.0, {}, false, {}, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mob);
    add(c.mob, c.size, c.sprite).luminanceGlow = c.glow;
    const EntityID id = create(Request(c.mob));
    std::vector<EvApplyStatusEffect> lights;
    for (const EvApplyStatusEffect& ev : effects()) {
      if (ev.effect.type == StatusEffectType::Illuminate) lights.push_back(ev);
    }
    if (c.value == 0.0) {
      EXPECT_TRUE(lights.empty());
      continue;
    }
    ASSERT_EQ(lights.size(), 1u);
    const EvApplyStatusEffect& l = lights[0];
    EXPECT_EQ(l.target, id);
    EXPECT_TRUE(l.innate);
    EXPECT_FALSE(l.notify);
    EXPECT_EQ(l.effect.durationType, EffectDuration::Permanent);
    EXPECT_DOUBLE_EQ(l.effect.value, c.value);
    EXPECT_EQ(l.effect.colour, c.colour);
    EXPECT_EQ(l.effect.flare, c.flare);
    if (c.flare) {
      EXPECT_EQ(l.effect.glowColour, c.flareColour);
      EXPECT_DOUBLE_EQ(l.effect.illuminateFactor, c.flareScale);
    }
    const bool butterfly = std::string(c.sprite) == "sprite/animal/butterfly";
    EXPECT_EQ(GetEntity(id).get<Renderable>().lightPoints.size(), butterfly && c.glow ? 1u : 0u);
  }
}

TEST_F(MobFactoryTest, SwarmsAndTalkingCreatures) {
  add("mob/snow_menace");
  add("mob/sentry");
  add("mob/solomon", MobSize::Medium);
  const struct {
    const char* mob;
    int kind;
    const char* swarm;  // null: none
    bool talks;
  } cases[] = {
      {"mob/snow_menace", 0, "mob/ice_shard", false},
      {"mob/sentry", 0, "mob/flying_mouth", false},
      {"mob/solomon", 8, "mob/butterfly_yellow", true},
      {"mob/solomon", 11, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mob) + " " + std::to_string(c.kind));
    MobSpawnRequest r = Request(c.mob);
    r.variant = c.kind;
    r.dialogueIndex = 3;
    const EntityID id = create(r);
    std::vector<EvApplyStatusEffect> swarms;
    for (const EvApplyStatusEffect& ev : effects()) {
      if (ev.effect.type == StatusEffectType::Butterflies) swarms.push_back(ev);
    }
    if (c.swarm == nullptr) {
      EXPECT_TRUE(swarms.empty());
    } else {
      ASSERT_EQ(swarms.size(), 1u);
      EXPECT_EQ(swarms[0].effect.mobInfoId, GetResourceID(c.swarm));
      EXPECT_GT(swarms[0].effect.value, 0.0);
      EXPECT_LE(swarms[0].effect.value, 1.0);
    }
    Entity& e = GetEntity(id);
    EXPECT_EQ(e.get<Mob>().npcKind, c.kind);
    ASSERT_EQ(e.has<AIControl>(), c.talks);
    if (!c.talks) continue;
    EXPECT_TRUE(e.get<AIControl>().friendly);
    EXPECT_EQ(e.get<AIControl>().talkCount, 3);
    EXPECT_GE(e.get<AIControl>().talkSeed, 1);
    ASSERT_TRUE(e.has<Interactive>());
    EXPECT_TRUE(e.get<Interactive>().hasIcon);
    EXPECT_EQ(e.get<Interactive>().iconOffset, sf::Vector2<double>(0.0, 5.0));
    // Talking creatures keep their size.
    EXPECT_EQ(e.get<Renderable>().scale, sf::Vector2f(1.0f, 1.0f));
  }
}

TEST_F(MobFactoryTest, SizeVariationBigSmallAndGiant) {
  const float normal[4] = {1.15f, 1.05f, 1.0f, 0.95f};
  const float small[4] = {0.75f, 0.8f, 0.85f, 0.9f};
  const float giant[4] = {1.15f, 1.2f, 1.2f, 1.25f};
  add("mob/hog");
  add("mob/rat").sizeModifier = MobSizeModifier::Small;
  add("mob/snow_menace");
  int giants = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    spawner.mMoonType = 0;
    Entity& hog = GetEntity(create(Request("mob/hog", seed)));
    const std::uint32_t u = Column(hog.id);
    const float s = hog.get<Renderable>().scale.x;
    const bool applied = s != 1.0f || u == 2;
    EXPECT_TRUE(s == 1.0f || s == normal[u]);
    const MobVariant expected = u == 0 ? MobVariant::Big : u == 3 ? MobVariant::Small : MobVariant::Normal;
    EXPECT_EQ(hog.get<Mob>().variant, static_cast<int>(expected));
    const float factor = !applied ? 1.0f : u == 0 ? 1.1f : u == 3 ? 0.75f : 1.0f;
    EXPECT_FLOAT_EQ(hog.get<Health>().maxHealth, 10.0f * factor);
    effects();

    spawner.mMoonType = 9;
    Entity& rat = GetEntity(create(Request("mob/rat", seed)));
    const std::uint32_t v = Column(rat.id);
    if (rat.get<Mob>().variant == static_cast<int>(MobVariant::Giant)) {
      ++giants;
      EXPECT_FLOAT_EQ(rat.get<Renderable>().scale.x, small[v] * giant[v]);
      EXPECT_FLOAT_EQ(rat.get<Health>().health, 12.5f);
      int penalties = 0;
      for (const EvApplyStatusEffect& ev : effects()) {
        if (ev.effect.type == StatusEffectType::MoveSpeed || ev.effect.type == StatusEffectType::JumpHeight) {
          EXPECT_DOUBLE_EQ(ev.effect.value, -0.2);
          ++penalties;
        }
      }
      EXPECT_EQ(penalties, 2);
    } else {
      EXPECT_FLOAT_EQ(rat.get<Renderable>().scale.x, small[v]);
      EXPECT_FLOAT_EQ(rat.get<Health>().health, 10.0f);
      effects();
    }

    Entity& menace = GetEntity(create(Request("mob/snow_menace", seed)));
    EXPECT_EQ(menace.get<Renderable>().scale, sf::Vector2f(1.0f, 1.0f));
    EXPECT_EQ(menace.get<Animal>().mSizeFactorX, 1.0f);
    EXPECT_FLOAT_EQ(menace.get<Health>().health, 10.0f);
    effects();
  }
  EXPECT_GT(giants, 0);
}

TEST_F(MobFactoryTest, ResistancesCreationEffectsAndTheSpawnedCallback) {
  add("mob/spider");
  add("mob/flying_skull");
  MobInfo& glum = add("mob/glum");
  StatusEffect poison;
  poison.type = StatusEffectType::Poison;
  poison.notify = true;
  glum.onCreate.push_back(poison);

  const Mob& spider = GetEntity(create(Request("mob/spider"))).get<Mob>();
  EXPECT_EQ(spider.effectResistance[static_cast<int>(DamageType::Poison)], 1.0);
  Entity& skull = GetEntity(create(Request("mob/flying_skull")));
  EXPECT_EQ(skull.get<Mob>().effectResistance[static_cast<int>(DamageType::Fire)], 1.0);
  EXPECT_EQ(skull.get<Mob>().effectResistance[static_cast<int>(DamageType::Cold)], -1.0);
  EXPECT_TRUE(skull.get<Effectable>().kindling);
  effects();

  EntityID seen = InvalidID;
  MobSpawnRequest r = Request("mob/glum");
  r.name = "Glum the Pig";
  r.onSpawned = [&seen](Entity& e, MobSpawner*) { seen = e.id; };
  const EntityID id = create(r);
  EXPECT_EQ(seen, id);
  EXPECT_EQ(GetEntity(id).name, vek::fixed_string<32>("Glum the Pig"));
  bool found = false;
  for (const EvApplyStatusEffect& ev : effects()) {
    if (ev.effect.type != StatusEffectType::Poison) continue;
    found = true;
    EXPECT_EQ(ev.owner, id);
    EXPECT_EQ(ev.target, id);
    EXPECT_TRUE(ev.notify);
    EXPECT_TRUE(ev.innate);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tq::test
