// Humanoids built from spawn requests: body kinds, looks and palettes, heads,
// villagers, guards and lights, and that one request and seed always give the
// same humanoid.

#include "tq/system/mobs/humanoidbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "renderer/installed_sprites.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "tq/common/gameerror.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq::test {
namespace {

std::vector<std::string> HeadMaps() {
  std::vector<std::string> names;
  for (int i = 1; i <= 14; ++i) names.push_back("sprite/head/male_" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) names.push_back("sprite/head/female_" + std::to_string(i));
  for (const char* name : {"sprite/skel/head", "sprite/skel/head2", "sprite/skel/head3",
                           "sprite/humanoid/demon_new/head_1", "sprite/humanoid/demon_new/head_2",
                           "sprite/humanoid/demon_new/head_3", "sprite/humanoid/zombie/head",
                           "sprite/humanoid/zombie/head2", "sprite/humanoid/zombie/head3",
                           "sprite/humanoid/werewolf/head_1", "sprite/humanoid/werewolf/head_2",
                           "sprite/humanoid/werewolf/head_3"}) {
    names.push_back(name);
  }
  return names;
}

const char* const kIconMaps[] = {"sprite/gui/i_talk",       "sprite/gui/i_craft",       "sprite/gui/i_craft_armour",
                                 "sprite/gui/i_craft_basic", "sprite/gui/i_craft_build", "sprite/gui/i_craft_food",
                                 "sprite/gui/i_craft_misc",  "sprite/gui/i_craft_special", "sprite/gui/i_craft_sword"};

int gRegionSeed = 0;
GameState FakeGame() {
  GameState state;
  state.running = true;
  state.regionSeed = gRegionSeed;
  return state;
}

struct Given {
  ResourceID item;
  int slot;
  int part;
};

class HumanoidBuilderTest : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    PhysicsWorldTest::SetUp();
    installWorld();
    SetCraftIconTextureSource([](ResourceID) -> const sf::Texture* { return nullptr; });
    std::vector<SpriteDbFile::Map> maps;
    // Each head's one mode is its index in the list, so a part shows the map.
    const std::vector<std::string> heads = HeadMaps();
    for (std::size_t i = 0; i < heads.size(); ++i) {
      const std::string mode = "h" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
      maps.push_back(Map(heads[i], {Mode(mode.c_str(), {Frame(0, 0, 7, 7, 3, 6)})}));
    }
    std::int16_t left = 0;
    for (const char* name : kIconMaps) {
      maps.push_back(Map(name, {Mode("icon", {Frame(left, 32, 8, 8, 4, 4)})}));
      left = static_cast<std::int16_t>(left + 16);
    }
    if (withEmptyHead) maps.push_back(Map("sprite/head/empty"));
    sprites.use(std::move(maps));
    RegisterTestResource(GetResourceID("sprite/human/human"), "sprite/human/human", male);
    if (withFemaleBody) RegisterTestResource(GetResourceID("sprite/human/human_female"), "sprite/human/human_female", female);
    SetGiveItemForTests([this](Random&, EntityID target, ResourceID item, int slot, int part) {
      if (target != InvalidID) given.push_back({item, slot, part});
      return InvalidID;
    });
    SetGameStateSource(&FakeGame);
    gRegionSeed = 4242;
  }

  void TearDown() override {
    SetGameStateSource(nullptr);
    SetGiveItemForTests(nullptr);
    SetCraftIconTextureSource(nullptr);
    sprites.uninstall();
    PhysicsWorldTest::TearDown();
  }

  static MobSpawnRequest Request(MobType type, HumanType human, int seed = 77) {
    MobSpawnRequest r;
    r.seed = seed;
    r.type = type;
    r.humanType = human;
    r.x = 300.5;
    r.y = 310.0;
    return r;
  }

  Entity& build(const MobSpawnRequest& request) {
    given.clear();
    const EntityID id = spawner.createHumanoid(request);
    EXPECT_NE(id, InvalidID);
    return GetEntity(id);
  }

  std::vector<EvApplyStatusEffect> lights() {
    std::vector<EvApplyStatusEffect> found;
    for (const EvApplyStatusEffect& e : PostedEvents<EvApplyStatusEffect>(spawner)) {
      if (e.effect.type == StatusEffectType::Illuminate) found.push_back(e);
    }
    return found;
  }

  bool withFemaleBody = true;
  bool withEmptyHead = false;
  InstalledSprites sprites;
  CompositeSprite male;
  CompositeSprite female;
  MobSpawner spawner;
  std::vector<Given> given;
};

// Every field the builder writes, as text.
std::string DescribeBuilt(Entity& e) {
  std::ostringstream out;
  out << e.name.c_str() << ' ' << e.position.x << ',' << e.position.y << '\n';
  const Health& h = e.get<Health>();
  out << "health " << h.health << ' ' << h.maxHealth << ' ' << h.bloodColour << ' ' << h.hasBones << '\n';
  out << "breath " << e.has<Breather>() << ' ' << e.get<Breather>().maxBreath << '\n';
  const Renderable& r = e.get<Renderable>();
  out << "render " << r.depth << ' ' << r.bodySize.x << ' ' << r.bodySize.y << ' ' << r.cullMargin.x << ' '
      << r.cullMargin.y;
  for (int i = 0; i < Renderable::kPaletteSize; ++i) out << ' ' << r.palette[i].toInteger() << r.paletteOverride[i];
  out << '\n';
  const Physics& p = e.get<Physics>();
  out << "physics " << p.kind << ' ' << p.size.x << ' ' << p.size.y << ' ' << p.walkSpeed << ' ' << p.jumpSpeed << ' '
      << p.hitQuad.left << ' ' << p.hitQuad.right << ' ' << p.hitQuad.top << ' ' << p.hitQuad.bottom << '\n';
  out << "inventory " << e.get<Inventory>().size << ' ' << e.has<WorldObject>() << e.has<Effectable>()
      << e.has<CompositeDriver>() << '\n';
  const Humanoid& u = e.get<Humanoid>();
  out << "humanoid " << u.hurtVoice << ' ' << u.humanType << ' ' << u.isMale << u.isVillager << u.trades
      << ' ' << u.recipeList << ' ' << u.attackSpeed << ' ' << u.baseWindUp << ' ' << u.baseRecovery << ' '
      << u.large << ' ' << u.scale.x << ' ' << u.scale.y << ' ' << u.sizeFactors.x << ' '
      << u.sizeFactors.y << ' ' << u.backAttachment << ' ' << u.chestAttachment << ' ' << u.pouchAttachment << '\n';
  const Mob& m = e.get<Mob>();
  out << "mob " << m.type << ' ' << m.npcKind << ' ' << m.strength << ' ' << m.moveSpeedBonus;
  for (const double v : m.res) out << ' ' << v;
  for (const double v : m.effectResistance) out << ' ' << v;
  out << '\n';
  const AIControl& a = e.get<AIControl>();
  out << "ai " << a.friendly << a.crowdAware << ' ' << static_cast<int>(a.aiAttitude) << ' ' << a.reactionLevel
      << ' ' << a.talkSeed << ' ' << a.talkCount << ' ' << a.guardPost.x << ',' << a.guardPost.y << ' '
      << a.watchRange.x << ',' << a.watchRange.y << ' ' << a.chaseRange.x << ',' << a.chaseRange.y << ' '
      << a.quickReturn << '\n';
  if (e.has<Interactive>()) {
    const Interactive& i = e.get<Interactive>();
    out << "interactive " << i.kind << ' ' << i.hasIcon << i.iconVisible << ' ' << i.iconOffset.y << ' '
        << i.sprite.getTextureRect().left << '\n';
  }
  return out.str();
}

TEST_F(HumanoidBuilderTest, OneRequestAndSeedGiveTheSameHumanoidInAFreshStore) {
  std::vector<MobSpawnRequest> requests;
  {
    MobSpawnRequest r = Request(MobType::Human, HumanType::Custom, 9001);
    r.look = 1;
    r.culture = 1;
    r.role = 32;
    r.recipeList = RL_MERCHANT_BASIC;
    requests.push_back(r);
  }
  {
    MobSpawnRequest r = Request(MobType::Human, HumanType::Custom, 31);
    r.male = false;
    r.look = 4;
    requests.push_back(r);
  }
  {
    MobSpawnRequest r = Request(MobType::Humanoid, HumanType::Skeleton, 5);
    r.guard = true;
    requests.push_back(r);
  }
  requests.push_back(Request(MobType::Humanoid, HumanType::Zombie, 123456));
  requests.push_back(Request(MobType::Humanoid, HumanType::Werewolf, 8));
  requests.push_back(Request(MobType::Humanoid, HumanType::FireDemonMedium, 2024));

  for (const MobSpawnRequest& request : requests) {
    SCOPED_TRACE(static_cast<int>(request.humanType));
    const std::string first = DescribeBuilt(build(request));
    PostedEvents<EvApplyStatusEffect>(spawner);
    entities().clear();
    const std::string again = DescribeBuilt(build(request));
    PostedEvents<EvApplyStatusEffect>(spawner);
    EXPECT_EQ(first, again);
    entities().clear();
  }

  // Another seed draws other values.
  std::set<std::string> seen;
  for (const int seed : {1, 2, 3, 4}) seen.insert(DescribeBuilt(build(Request(MobType::Humanoid, HumanType::Zombie, seed))));
  EXPECT_GT(seen.size(), 1u);
}

TEST(HumanLook, VillagersAskingForLookOneDrawByCultureAndTypesForceTheGender) {
  const auto draws = [](int culture) {
    std::set<int> looks;
    Random random(99);
    for (int i = 0; i < 300; ++i) {
      bool male = true;
      int look = 1;
      ChooseHumanLook(random, 16, 1, culture, male, look);
      looks.insert(look);
    }
    return looks;
  };
  EXPECT_EQ(draws(64), (std::set<int>{4, 32}));
  EXPECT_EQ(draws(32), (std::set<int>{5, 6}));
  EXPECT_EQ(draws(257), (std::set<int>{5, 6}));
  EXPECT_EQ(draws(258), (std::set<int>{5, 6, 33}));
  EXPECT_EQ(draws(1), (std::set<int>{4, 5, 6, 32, 33}));
  EXPECT_EQ(draws(12345), draws(1));

  // Culture 64 gives its two looks about evenly.
  Random random(7);
  int blue = 0;
  for (int i = 0; i < 1000; ++i) {
    bool male = true;
    int look = 1;
    ChooseHumanLook(random, 16, 1, 64, male, look);
    blue += look == 32 ? 1 : 0;
  }
  EXPECT_GT(blue, 430);
  EXPECT_LT(blue, 570);

  struct Case {
    int mobType;
    int humanType;
    bool male;
    int look;
    bool wantMale;
    int wantLook;
  };
  const Case cases[] = {
      {16, 1, true, 6, true, 6},                                             // a chosen look stays
      {32, 1, true, 1, true, 1},                                             // only villagers draw
      {32, static_cast<int>(HumanType::MossKnight), false, 5, true, 5},      // forced male
      {32, static_cast<int>(HumanType::Princess), true, 5, false, 5},        // forced female
      {32, static_cast<int>(HumanType::Werewolf), true, 5, false, 5},        // forced female
      {16, static_cast<int>(HumanType::Princess), true, 5, true, 5},         // villagers keep theirs
  };
  for (const Case& c : cases) {
    Random r(3);
    const std::uint32_t before = r.state;
    bool male = c.male;
    int look = c.look;
    ChooseHumanLook(r, c.mobType, c.humanType, 0, male, look);
    EXPECT_EQ(male, c.wantMale) << c.mobType << ' ' << c.humanType;
    EXPECT_EQ(look, c.wantLook) << c.mobType << ' ' << c.humanType;
    EXPECT_EQ(r.state, before) << "no draw";
  }
}

TEST_F(HumanoidBuilderTest, BodyKindsByHumanType) {
  struct Case {
    HumanType type;
    HumanoidBody body;
    float health;
    std::uint32_t blood;
    const char* name;
    bool breathes;
    const char* skin;
    float walk;
    float attackSpeed;
  };
  const Case cases[] = {
      {HumanType::Normal, HumanoidBody::Human, 15.0f, 0x77212effu, "a human", true, nullptr, 8.0f, 1.0f},
      {HumanType::Skeleton, HumanoidBody::Skeleton, 8.5f, 0x453130ffu, "a skeleton", false, "item/skin_skeleton",
       6.0f, 0.66f},
      {HumanType::BoneMaster, HumanoidBody::Skeleton, 8.5f, 0x453130ffu, "a skeleton", false, "item/skin_skeleton",
       6.0f, 0.66f},
      {HumanType::Demon, HumanoidBody::Unformed, 7.0f, 0xf99500ffu, "unformed", false, "item/skin_demon", 8.0f, 0.7f},
      {HumanType::FireDemonWeak, HumanoidBody::Unformed, 7.0f, 0xf99500ffu, "unformed", false, "item/skin_demon",
       8.0f, 0.7f},
      {HumanType::Zombie, HumanoidBody::Zombie, 5.0f, 0x77212effu, "a zombie", false, "item/skin_zombie", 6.0f, 0.45f},
      {HumanType::Werewolf, HumanoidBody::Werewolf, 15.0f, 0x77212effu, "a werewolf", false, nullptr, 8.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& e = build(Request(MobType::Humanoid, c.type));
    EXPECT_EQ(e.get<Humanoid>().hurtVoice, static_cast<int>(c.body));
    EXPECT_EQ(e.get<Humanoid>().humanType, static_cast<int>(c.type));
    EXPECT_EQ(e.get<Health>().health, c.health);
    EXPECT_EQ(e.get<Health>().maxHealth, c.health);
    EXPECT_EQ(e.get<Health>().bloodColour, c.blood);
    EXPECT_TRUE(e.get<Health>().hasBones);
    EXPECT_EQ(std::string(e.name.c_str()), c.name);
    EXPECT_EQ(e.has<Breather>(), c.breathes);
    EXPECT_EQ(e.get<Mob>().type, 32);
    EXPECT_EQ(e.get<Humanoid>().attackSpeed, c.attackSpeed);
    EXPECT_EQ(e.get<Humanoid>().baseWindUp, 0.25f);
    EXPECT_EQ(e.get<Humanoid>().baseRecovery, 0.1f);
    // Varied speeds are never below the kind's.
    EXPECT_GE(e.get<Physics>().walkSpeed, c.walk);
    EXPECT_GE(e.get<Physics>().jumpSpeed, c.walk == 6.0f ? 10.0f : 13.2f);
    EXPECT_EQ(e.get<Inventory>().size, 16);
    EXPECT_TRUE(e.has<CompositeDriver>());
    // The skin goes into a slot of its own; the loadout gives and wears
    // what it hands over without one.
    std::vector<Given> skins;
    for (const Given& g : given) {
      if (g.slot != -1) skins.push_back(g);
    }
    if (c.skin == nullptr) {
      EXPECT_TRUE(skins.empty());
    } else {
      ASSERT_EQ(skins.size(), 1u);
      EXPECT_EQ(skins[0].item, GetResourceID(c.skin));
      EXPECT_EQ(skins[0].slot, 0);
      EXPECT_EQ(skins[0].part, 1);  // worn as armour
    }
  }

  // The stronger fire demons are unformed or human, about evenly; a human one
  // has a human palette and breathes.
  int humans = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    Entity& e = build(Request(MobType::Humanoid, seed % 2 ? HumanType::FireDemonMedium : HumanType::FireDemonStrong,
                              seed));
    const int body = e.get<Humanoid>().hurtVoice;
    ASSERT_TRUE(body == 0 || body == 2) << body;
    if (body == 0) {
      ++humans;
      EXPECT_TRUE(e.has<Breather>());
      EXPECT_EQ(e.get<Renderable>().palette[0], sf::Color(0xf6a481ffu));
      EXPECT_TRUE(std::none_of(given.begin(), given.end(), [](const Given& g) { return g.slot != -1; }));  // no skin
    } else {
      EXPECT_FALSE(e.has<Breather>());
      EXPECT_FALSE(e.get<Renderable>().paletteOverride[0]);
    }
  }
  EXPECT_GT(humans, 15);
  EXPECT_LT(humans, 45);
}

TEST_F(HumanoidBuilderTest, PalettesByLookAndBody) {
  const sf::Color unset(0xff00ffffu);
  const auto setSlots = [](const Renderable& r) {
    std::vector<int> slots;
    for (int i = 0; i < Renderable::kPaletteSize; ++i) {
      if (r.paletteOverride[i]) slots.push_back(i);
    }
    return slots;
  };
  const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};

  struct Case {
    int look;
    bool male;
    std::uint32_t slot0, slot4, slot5, slot6, slot7;
  };
  const Case cases[] = {
      {4, true, 0xe2a77bff, 0x401d12ff, 0x95724cff, 0x602c19ff, 0x1a1929ff},
      {4, false, 0xe2a77bff, 0x341b32ff, 0x95724cff, 0x452a44ff, 0x1a1929ff},
      {5, true, 0xf6a481ff, 0x172928ff, 0x834848ff, 0x26413fff, 0x471e19ff},
      {7, true, 0xf6a481ff, 0x172928ff, 0x834848ff, 0x26413fff, 0x471e19ff},  // any other look is look 5
      {6, false, 0x9a614cff, 0x221929ff, 0x693c35ff, 0x362941ff, 0x211020ff},
      {32, true, 0x88abbdff, 0x775675ff, 0x355262ff, 0x8a6388ff, 0xb5d9ecff},
      {33, true, 0x536835ff, 0x221929ff, 0x262f18ff, 0x362941ff, 0xaba965ff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Normal);
    request.look = c.look;
    request.male = c.male;
    const Renderable& r = build(request).get<Renderable>();
    EXPECT_EQ(r.palette[0], sf::Color(c.slot0));
    EXPECT_EQ(r.palette[4], sf::Color(c.slot4));
    EXPECT_EQ(r.palette[5], sf::Color(c.slot5));
    EXPECT_EQ(r.palette[6], sf::Color(c.slot6));
    EXPECT_EQ(r.palette[7], sf::Color(c.slot7));
    for (int i = 8; i < Renderable::kPaletteSize; ++i) EXPECT_EQ(r.palette[i], unset);
    EXPECT_EQ(setSlots(r), eight);
    EXPECT_EQ(r.paletteVectors[0].x, sf::Color(c.slot0).r / 255.0f);
  }
  {
    // Look 0: each byte of the request's colours, lowest first, is a slot's word.
    MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Normal);
    request.look = 0;
    request.colourA = 0x11223344u;
    request.colourB = 0x55667788u;
    const Renderable& r = build(request).get<Renderable>();
    const std::uint32_t want[] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.palette[i].toInteger(), want[i]) << i;
    EXPECT_EQ(setSlots(r), eight);
  }
  {
    const Renderable& r = build(Request(MobType::Humanoid, HumanType::Skeleton)).get<Renderable>();
    EXPECT_EQ(r.palette[0], sf::Color(0x947b67ffu));
    EXPECT_EQ(r.palette[7], sf::Color(0x334591ffu));
    EXPECT_EQ(setSlots(r), eight);
  }
  {
    const Renderable& r = build(Request(MobType::Humanoid, HumanType::Werewolf)).get<Renderable>();
    EXPECT_EQ(r.palette[3], sf::Color(0x384952ffu));
    EXPECT_EQ(r.palette[5], sf::Color(0x384952ffu));
    EXPECT_EQ(setSlots(r), (std::vector<int>{0, 1, 2, 3, 5}));
  }
  for (const HumanType type : {HumanType::Zombie, HumanType::Demon}) {
    const Renderable& r = build(Request(MobType::Humanoid, type)).get<Renderable>();
    EXPECT_TRUE(setSlots(r).empty());
  }
  {
    const Renderable& r = build(Request(MobType::Humanoid, HumanType::Normal)).get<Renderable>();
    EXPECT_EQ(r.bodySize, sf::Vector2f(1.5f, 4.0f));
    EXPECT_EQ(r.cullMargin, sf::Vector2f(4.0f, 6.0f));
    EXPECT_GE(r.depth, 97);
    EXPECT_LE(r.depth, 103);
  }
}

TEST_F(HumanoidBuilderTest, TheBlueMoonTurnsHumanoidsBlueAndBreathless) {
  spawner.mMoonType = 14;
  MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Normal);
  request.look = 6;
  Entity& blue = build(request);
  EXPECT_EQ(blue.get<Renderable>().palette[0], sf::Color(0x88abbdffu));
  EXPECT_FALSE(blue.has<Breather>());

  // Villagers keep their look.
  request.type = MobType::Human;
  Entity& villager = build(request);
  EXPECT_EQ(villager.get<Renderable>().palette[0], sf::Color(0x9a614cffu));
  ASSERT_TRUE(villager.has<Breather>());
  EXPECT_EQ(villager.get<Breather>().breath, 5.0f);
  EXPECT_EQ(villager.get<Breather>().maxBreath, 5.0f);
}

TEST_F(HumanoidBuilderTest, VillagersTradeOrTalkAndAreNamed) {
  {
    MobSpawnRequest request = Request(MobType::Human, HumanType::Normal);
    request.role = 32;
    request.recipeList = RL_MERCHANT_BASIC;
    request.nameSeed = 17;
    request.male = false;
    Entity& e = build(request);
    EXPECT_EQ(e.get<Health>().health, 25.0f);
    EXPECT_EQ(e.get<Mob>().type, 16);
    EXPECT_TRUE(e.get<Humanoid>().isVillager);
    EXPECT_TRUE(e.get<Humanoid>().trades);  // trades
    EXPECT_EQ(e.get<Humanoid>().recipeList, RL_MERCHANT_BASIC);
    EXPECT_TRUE(e.get<AIControl>().friendly);
    EXPECT_EQ(std::string(e.name.c_str()), PickPersonName(4242, 17, 2));
    const Interactive& i = e.get<Interactive>();
    EXPECT_EQ(i.kind, 5);
    EXPECT_TRUE(i.hasIcon);
    EXPECT_TRUE(i.iconVisible);
    EXPECT_EQ(i.iconOffset, sf::Vector2<double>(0.0, 5.0));
    EXPECT_EQ(i.sprite.getTextureRect(), GetCraftListIcon(RL_MERCHANT_BASIC).getTextureRect());
    const int back = e.get<Humanoid>().backAttachment;
    EXPECT_TRUE(back == 1 || back == 2) << back;
  }
  {
    // A trader of another list carries no pack.
    MobSpawnRequest request = Request(MobType::Human, HumanType::Normal);
    request.role = 32;
    request.recipeList = RL_UNKNOWN;
    request.name = "Mira";
    Entity& e = build(request);
    EXPECT_EQ(e.get<Humanoid>().backAttachment, 0);
    EXPECT_EQ(std::string(e.name.c_str()), "Mira");
  }
  {
    Entity& e = build(Request(MobType::Human, HumanType::Normal));
    const Interactive& i = e.get<Interactive>();
    EXPECT_EQ(i.kind, 6);
    EXPECT_TRUE(i.hasIcon);
    EXPECT_FALSE(i.iconVisible);  // shown once the player comes near
    EXPECT_EQ(i.sprite.getTextureRect(), sf::IntRect(0, 32, 8, 8));  // "sprite/gui/i_talk"
    EXPECT_FALSE(e.get<Humanoid>().trades);
    EXPECT_EQ(e.get<Humanoid>().recipeList, 0);
    const std::string name = e.name.c_str();
    bool fromTable = false;
    for (unsigned index = 0; index < 10000 && !fromTable; ++index) fromTable = name == PickPersonName(4242, index, 1);
    EXPECT_TRUE(fromTable) << name;
  }
  {
    // A bone seller is a skeleton villager.
    Entity& e = build(Request(MobType::Human, HumanType::MerchantBoneSeller));
    EXPECT_EQ(e.get<Health>().health, 18.5f);
    EXPECT_EQ(e.get<Humanoid>().hurtVoice, 1);
    EXPECT_FALSE(e.get<Humanoid>().large);
  }
  // Humanoids that are not villagers have no Interactive and are not NPCs.
  Entity& e = build(Request(MobType::Humanoid, HumanType::Normal));
  EXPECT_FALSE(e.has<Interactive>());
  EXPECT_FALSE(e.get<AIControl>().friendly);
  EXPECT_FALSE(e.get<Humanoid>().isVillager);
}

TEST_F(HumanoidBuilderTest, GuardsHoldTheirPost) {
  for (const bool still : {false, true}) {
    SCOPED_TRACE(still);
    for (int seed = 1; seed <= 8; ++seed) {
      MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Zombie, seed);
      request.guard = true;
      request.guardStill = still;
      const AIControl& ai = build(request).get<AIControl>();
      EXPECT_EQ(ai.aiAttitude, AIAttitude::Guard);
      EXPECT_EQ(ai.guardPost, sf::Vector2<double>(300.5, 310.0));
      EXPECT_EQ(ai.quickReturn, still);
      EXPECT_EQ(ai.watchRange, still ? sf::Vector2<double>(6.0, 4.0) : sf::Vector2<double>(10.0, 8.0));
      EXPECT_EQ(ai.chaseRange, still ? sf::Vector2<double>(8.0, 8.0) : sf::Vector2<double>(24.0, 8.0));
      // A zombie reacts at 0 or 1 unless it stands still on guard.
      if (still) {
        EXPECT_EQ(ai.reactionLevel, 3);
      } else {
        EXPECT_LE(ai.reactionLevel, 1);
      }
    }
  }
  const AIControl& free = build(Request(MobType::Humanoid, HumanType::Normal)).get<AIControl>();
  EXPECT_EQ(free.aiAttitude, AIAttitude::WanderLocal);
  EXPECT_EQ(free.guardPost, sf::Vector2<double>(0.0, 0.0));
}

TEST_F(HumanoidBuilderTest, BodyValuesAndResistances) {
  const auto res = [](const Mob& m, DamageType t) { return m.effectResistance[static_cast<int>(t)]; };
  {
    Entity& e = build(Request(MobType::Humanoid, HumanType::Skeleton));
    const Mob& m = e.get<Mob>();
    EXPECT_EQ(m.strength, 1.0);
    EXPECT_EQ(m.res[0], 1.0);
    EXPECT_EQ(m.res[1], 0.0);
    EXPECT_EQ(m.res[2], 2.0);
    EXPECT_EQ(res(m, DamageType::Bleed), 1.0);
    EXPECT_EQ(res(m, DamageType::Poison), 1.0);
  }
  {
    Entity& e = build(Request(MobType::Humanoid, HumanType::Demon));
    EXPECT_EQ(res(e.get<Mob>(), DamageType::Fire), 1.0);
    EXPECT_DOUBLE_EQ(e.get<Mob>().moveSpeedBonus, -0.2 + 0.05);  // the loadout adds its 0.05 to every type
    EXPECT_FALSE(e.get<AIControl>().crowdAware);
    const int level = e.get<AIControl>().reactionLevel;
    EXPECT_TRUE(level == 2 || level == 3);
  }
  {
    Entity& e = build(Request(MobType::Humanoid, HumanType::Zombie));
    EXPECT_EQ(e.get<Mob>().res[0], 2.0);
    EXPECT_EQ(e.get<Mob>().res[1], 1.0);
    EXPECT_EQ(e.get<Mob>().res[2], 1.0);
    EXPECT_TRUE(e.get<AIControl>().crowdAware);
  }
  {
    Entity& e = build(Request(MobType::Humanoid, HumanType::Werewolf));
    EXPECT_EQ(res(e.get<Mob>(), DamageType::Fire), -0.5);
    EXPECT_EQ(e.get<Mob>().strength, 0.0);
    EXPECT_DOUBLE_EQ(e.get<Mob>().moveSpeedBonus, 0.05 + 0.05);
    EXPECT_EQ(e.get<Humanoid>().scale.x, 1.05f);
    EXPECT_EQ(e.get<AIControl>().reactionLevel, 4);  // as the werewolves' loadout sets it
  }
  {
    const Physics& p = build(Request(MobType::Humanoid, HumanType::Normal)).get<Physics>();
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.size, sf::Vector2f(0.7f, 2.4f));
    EXPECT_EQ(p.hitQuad.left, -0.6f);
    EXPECT_EQ(p.hitQuad.right, 0.6f);
    EXPECT_EQ(p.hitQuad.top, 3.1f);
    EXPECT_EQ(p.hitQuad.bottom, -0.1f);
  }
  {
    MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Normal);
    request.variant = 9;
    request.dialogueIndex = 4;
    Entity& e = build(request);
    EXPECT_EQ(e.get<Mob>().npcKind, 9);
    EXPECT_EQ(e.get<AIControl>().talkCount, 4);
    EXPECT_GE(e.get<AIControl>().talkSeed, 1);
  }
}

TEST_F(HumanoidBuilderTest, SkeletonsGlowPurpleAndOthersWhite) {
  build(Request(MobType::Humanoid, HumanType::Skeleton));
  std::vector<EvApplyStatusEffect> found = lights();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].effect.value, 3.0);
  EXPECT_EQ(found[0].effect.colour, sf::Color(79, 15, 79, 79));
  EXPECT_FALSE(found[0].effect.flare);
  EXPECT_FALSE(found[0].notify);
  EXPECT_TRUE(found[0].innate);
  EXPECT_EQ(found[0].owner, InvalidID);
  EXPECT_EQ(found[0].effect.durationType, EffectDuration::Permanent);

  const EntityID human = build(Request(MobType::Humanoid, HumanType::Normal)).id;
  found = lights();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].target, human);
  EXPECT_EQ(found[0].effect.value, 4.0);
  EXPECT_EQ(found[0].effect.colour, sf::Color(255, 255, 255, 96));
}

TEST_F(HumanoidBuilderTest, CallbackRandomnessAndUnsupportedTypes) {
  EntityID seen = InvalidID;
  MobSpawner* by = nullptr;
  MobSpawnRequest request = Request(MobType::Humanoid, HumanType::Normal);
  request.onSpawned = [&](Entity& e, MobSpawner* s) {
    seen = e.id;
    by = s;
  };
  LogCapture log;
  const EntityID id = build(request).id;
  EXPECT_EQ(seen, id);
  EXPECT_EQ(by, &spawner);
  EXPECT_FALSE(log.contains("Randomness not reproducible"));

  // A human body for another mob type is warned about and built male.
  request = Request(MobType::Mob, HumanType::Normal);
  request.male = false;
  Entity& e = build(request);
  EXPECT_TRUE(log.contains("Unsupport mob type MobType_8 for human!"));
  EXPECT_TRUE(e.get<Humanoid>().isMale);
  EXPECT_EQ(e.get<Mob>().type, 32);
}

class HumanoidBuilderNoFemaleBody : public HumanoidBuilderTest {
 protected:
  HumanoidBuilderNoFemaleBody() { withFemaleBody = false; }
};

TEST_F(HumanoidBuilderNoFemaleBody, AMissingBodySpriteIsAGameError) {
  MobSpawnRequest request = Request(MobType::Human, HumanType::Normal);
  request.male = false;
  LogCapture log;
  EXPECT_THROW(spawner.createHumanoid(request), GameError);
  EXPECT_TRUE(log.contains("Check failed: (cs != nullptr): Couldn't find sprite/human/human_female"));
}

class HeadSpriteTest : public HumanoidBuilderTest {
 protected:
  HeadSpriteTest() { withEmptyHead = true; }

  // A body whose second part is the head.
  EntityID body() {
    Entity& e = makeEntity("body");
    const EntityID id = e.id;
    CompositeDriver driver;
    int index = 0;
    for (const char* name : {"tors", "head"}) {
      Entity& part = makeEntity(name);
      part.add(SpriteDriver());
      CompositeDriver::SubDriver sub;
      sub.entity = part.id;
      driver.parts.push_back(sub);
      driver.partNames.insert(vek::fixed_string<32>(name), index++);
    }
    GetEntity(id).add(driver);
    return id;
  }
  FourCC headMode(EntityID id) {
    const CompositeDriver& driver = GetEntity(id).get<CompositeDriver>();
    return GetEntity(driver.parts[1].entity).get<SpriteDriver>().spriteMap.firstMode;
  }
};

TEST_F(HeadSpriteTest, SwapsTheHeadPartOrWarns) {
  const EntityID id = body();
  SetHeadSprite(id, GetResourceID("sprite/skel/head2"));
  EXPECT_EQ(headMode(id), Code("h024"));
  const CompositeDriver& driver = GetEntity(id).get<CompositeDriver>();
  EXPECT_TRUE(driver.parts[1].spriteReplaced);
  EXPECT_FALSE(driver.parts[0].spriteReplaced);

  LogCapture log;
  for (const char* name : {"sprite/head/unknown", "sprite/head/empty"}) {
    SetHeadSprite(id, GetResourceID(name));
    EXPECT_TRUE(log.contains(std::string("Couldn't find head: ") + name)) << name;
    EXPECT_EQ(headMode(id), Code("h024"));
  }
}

}  // namespace
}  // namespace tq::test
