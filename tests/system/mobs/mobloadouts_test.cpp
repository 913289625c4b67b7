// Loadouts of humanoids: what each human type holds, wears and is called,
// its AI values, giants, and how the items are handed over.

#include "tq/controllers/aicontroller.h"
#include "tq/system/mobs/mobloadouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "physics/support/physics_world.h"
#include "system/support/null_item_factory.h"
#include "tq/common/gametypes.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemglobals.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"

namespace tq::test {
namespace {

using Names = std::set<std::string>;
using H = HumanType;

// Spread out, so that neighbouring runs do not start from neighbouring states.
std::uint32_t Seed(std::uint32_t i) { return IntHash::Hash(i) | 1u; }

// Makes an entity per item and remembers what it was made from and which
// random source the factory saw at that moment.
class RecordingFactory final : public NullItemFactory {
 public:
  EntityID createItem(ResourceID info) override {
    Entity& e = makeEntity();
    made[e.id] = GetResourceName(info);
    sources.push_back(gWorldGenRandom);
    return e.id;
  }
  std::function<Entity&()> makeEntity;
  std::map<EntityID, std::string> made;
  std::vector<Random*> sources;
};

struct GivenItem {
  Random* random;
  EntityID target;
  std::string item;
  int slot;
  int part;
};

struct Spawn {
  int mobType = 32;
  int body = 0;
  bool male = true;
  int culture = 0;
  int moon = 0;
  bool giveWeapon = true;
  bool giveClothes = true;
  bool nameEmpty = true;
  bool breather = true;
};

struct Outcome {
  EntityID entity = InvalidID;
  std::string hand;  // "" when nothing was handed
  std::string armour, shield, hat;
  std::vector<EvGiveItem> gives;
  std::vector<int> giveDelays;
  std::vector<EvApplyStatusEffect> effects;
  std::vector<int> effectDelays;
  std::vector<GivenItem> given;
};

class MobLoadouts : public PhysicsWorldTest {
 protected:
  // Its Humanoids have no body to build: the humanoid controller stays out.
  std::optional<WithoutSystem> noHumanoidController;
  // Nor do its AIs have the humanoid and physics the AI controller demands.
  std::optional<WithoutSystem> noAIController;

  void SetUp() override {
    PhysicsWorldTest::SetUp();
    noHumanoidController.emplace(gCore->humanoidController);
    noAIController.emplace(gCore->aiController);
    installWorld();
    factory.makeEntity = [this]() -> Entity& { return makeEntity("item"); };
    SetItemFactoryForTests(&factory);
    SetGiveItemForTests([this](Random& random, EntityID target, ResourceID item, int slot, int part) {
      given.push_back({&random, target, GetResourceName(item), slot, part});
      return InvalidID;
    });
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto it = infos.find(id);
      return it == infos.end() ? nullptr : &it->second;
    });
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    SetGiveItemForTests(nullptr);
    SetItemFactoryForTests(nullptr);
    PhysicsWorldTest::TearDown();
  }

  EntityID humanoid(const Spawn& s) {
    Entity& e = makeEntity("humanoid");
    Humanoid h;
    h.hurtVoice = s.body;
    h.isMale = s.male;
    e.add(h);
    e.add(Mob(s.mobType));
    e.add(AIControl());
    e.add(Health(20.0f, 0xff0000ffu, true));
    e.add(Physics());
    e.add(Effectable());
    if (s.breather) e.add(Breather(5.0f));
    return e.id;
  }

  Outcome run(H type, std::uint32_t seed, const Spawn& s = {}) {
    spawner.mMoonType = static_cast<std::uint8_t>(s.moon);
    given.clear();
    Outcome out;
    out.entity = humanoid(s);
    Random random(Seed(seed));
    spawner.equipMob(random, out.entity, s.mobType, static_cast<int>(type), s.culture, s.giveWeapon, s.giveClothes,
                     s.nameEmpty);
    VisitPostedEvents(spawner, [&](int kind, int delay, const void* record) {
      if (kind == EvGiveItem::kKind) {
        out.gives.push_back(*static_cast<const EvGiveItem*>(record));
        out.giveDelays.push_back(delay);
      } else if (kind == EvApplyStatusEffect::kKind) {
        out.effects.push_back(*static_cast<const EvApplyStatusEffect*>(record));
        out.effectDelays.push_back(delay);
      }
    });
    for (const EvGiveItem& give : out.gives) out.hand = factory.made[give.itemId];
    out.given = given;
    for (const GivenItem& g : given) {
      (g.part == 1 ? out.armour : g.part == 2 ? out.shield : out.hat) = g.item;
    }
    return out;
  }

  Entity& entity(const Outcome& o) { return GetEntity(o.entity); }

  MobSpawner spawner;
  RecordingFactory factory;
  std::vector<GivenItem> given;
  std::map<ResourceID, ItemInfo> infos;
};

Names Items(std::initializer_list<const char*> names) {
  Names out;
  for (const char* n : names) out.insert(n == nullptr ? "" : std::string("item/") + n);
  return out;
}

Names Union(Names a, const Names& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Everything a chooser can hand out, drawn often enough to see each entry.
Names Reach(ResourceID (*chooser)(Random&)) {
  Random random(7);
  Names out;
  for (int i = 0; i < 4000; ++i) out.insert(GetResourceName(chooser(random)));
  return out;
}

const Names& Tools() {
  static const Names names = Reach(PickRandomTool);
  return names;
}
const Names& Weapons() {
  static const Names names = Reach(PickRandomWeapon);
  return names;
}
const Names& Hats() {
  static const Names names = Reach(PickRandomHat);
  return names;
}
const Names& Helmets() {
  static const Names names = Reach(PickRandomHelmet);
  return names;
}
const Names& Armours() {
  static const Names names = Reach(PickRandomArmour);
  return names;
}

TEST(MobLoadoutChoosers, EachReachesItsWholeList) {
  EXPECT_EQ(Armours().size(), 8u);
  EXPECT_EQ(Helmets().size(), 14u);
  EXPECT_EQ(Hats().size(), 37u);  // the frog mask stands twice
  EXPECT_EQ(Weapons().size(), 19u);
  EXPECT_EQ(Tools().size(), 22u);
  EXPECT_TRUE(Armours().count("item/armour_ivory"));
  EXPECT_TRUE(Helmets().count("item/iron_thorns"));
  EXPECT_TRUE(Weapons().count("item/rapier"));
  EXPECT_TRUE(Tools().count("item/umbrella"));

  Random random(3);
  int frog = 0, fez = 0;
  for (int i = 0; i < 38000; ++i) {
    const std::string name = GetResourceName(PickRandomHat(random));
    frog += name == "item/frog_mask";
    fez += name == "item/fez";
  }
  EXPECT_NEAR(frog, 2000, 300);
  EXPECT_NEAR(fez, 1000, 200);
}

TEST(MobLoadoutChoosers, DecorationRollsKeepToTheirKinds) {
  struct Case {
    void (*roll)(Random&, Humanoid&);
    std::set<int> back, chest, pouch;  // 0: none
  };
  const Case cases[] = {
      {RollCommonDecorations, {0}, {0, 4}, {0, 9, 10, 13, 7, 15}},
      {RollWarriorDecorations, {0}, {0, 5, 6}, {0, 9, 10, 11}},
      {RollRoyalDecorations, {0, 3}, {0, 5, 6}, {0, 9, 10, 14, 11}},
  };
  for (const Case& c : cases) {
    std::set<int> back, chest, pouch;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
      Random random(Seed(seed));
      Humanoid h;
      c.roll(random, h);
      back.insert(h.backAttachment);
      chest.insert(h.chestAttachment);
      pouch.insert(h.pouchAttachment);
    }
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(chest, c.chest);
    EXPECT_EQ(pouch, c.pouch);
  }
}

// One row per human type: every value seen over many seeds must come from
// the row (or from the chooser lists its tails may draw), and every entry of
// its own lists must turn up.
struct RowCase {
  H type;
  Names hand, shield, hat, armour, name;
  Names extraHand = {}, extraHat = {}, extraArmour = {};
  int reaction = 2, behaviour = 1, special = 0;
  bool routine = true;
  bool male = true;
  int body = 0;
};

TEST_F(MobLoadouts, EveryHumanTypeByItsRow) {
  const Names none = {""};
  const Names tail1Hand = Tools(), tail1Hat = Hats();
  const Names tail2Hand = Union(Tools(), Weapons());
  const Names rags = Items({"armour_light_rags", "armour_light_rags_brown", "armour_light_rags_yellow"});
  const std::vector<RowCase> cases = {
      {H::MerchantNormal, none, none, Items({"blue_bazaar_hat", "pink_bazaar_hat"}), Items({"armour_light_rags_white"}),
       {""}},
      {H::MerchantTrader, Items({"cane"}), none, Items({"captains_hat"}), Items({"armour_light_green_cloth"}), {""}},
      {H::MerchantCarpenter, Items({"cane", "hatchet"}), none, Items({"stetson"}), Items({"armour_light_rags"}), {""}},
      {H::MerchantShieldMaker, none, Items({"shield_face"}), Items({"bell_helmet"}), Items({"armour_leather_hard"}),
       {""}},
      {H::MerchantBoneSeller, none, none, Items({"bird_mask"}), none, {""}, {}, {}, {}, 2, 1, 0, true, true, 1},
      {H::BlacksmithNormal, Items({"blacksmiths_hammer", nullptr}), none, Items({"blacksmiths_helmet"}),
       Items({"armour_blacksmith"}), {""}},
      {H::BlacksmithIronArmoursmith, Items({"iron_ingot", nullptr}), none, Items({"blacksmiths_iron_helmet"}),
       Items({"armour_iron"}), {""}},
      {H::TownGuard, Items({"sword", "spear"}), Items({"shield_wooden_2"}), Items({"bascinet", "plumed_bascinet", nullptr}),
       Items({"armour_leather_hard"}), {""}},
      {H::Skeleton, Items({"dungeon_axe", "ignorant_spear", "dungeon_sword"}), Items({"shield_iron", nullptr}), none, none,
       {""}, Tools()},
      {H::SkeletonKing, Items({"sword", "qurial", "hollow_sword"}), none, none, Items({"skin_skeleton_shawl"}), {""},
       Weapons(), {}, {}, 2, 1, 0, false},
      {H::Demon, Items({"imps_spear"}), none, none, none, {""}, Tools(), {}, {}, 2, 1, 3},
      {H::PrimalSavageWeak, Items({"spear", "branch", "stick", "hatchet"}), none, Items({"tree_spirit_mask"}),
       Items({"armour_light_sand"}), {"a wild woman"}, Tools(), Hats(), {}, 2, 0, 0, true, false},
      {H::PrimalSavageMedium, Items({"ignorant_spear", "hammer"}), none, Items({"forest_spirit_mask"}),
       Items({"armour_light_sand"}), {"a marauder"}, Tools(), Hats(), {}, 3},
      {H::PrimalSavageStrong, Items({"bone_pick", "skull_cracker"}), none,
       Items({"tribal_mask_1", "tribal_mask_2", "tribal_mask_3", "tribal_mask_4"}), Items({"armour_light_sand"}),
       {"a warchief"}, Weapons(), Hats(), {}, 3},
      {H::IronKnightWeak, Items({"spear", "pike"}), Items({"shield_wooden_2", nullptr}), none,
       Items({"armour_light_rags_brown"}), {"a squire"}, tail1Hand, tail1Hat, {}, 2, 0},
      {H::IronKnightMedium, Items({"iron_mace", "sword", "iron_hammer"}), Items({"shield_iron", nullptr}),
       Items({"plumed_iron_helmet", "plumed_soldiers_helmet"}), Items({"armour_light_leather_plain"}), {"a knight"},
       tail2Hand, Helmets(), Armours()},
      {H::IronKnightStrong, Items({"longsword", "blacksmiths_hammer"}), Items({"shield_iron"}),
       Items({"iron_king_helmet", "interlocked_helm", nullptr}), Items({"armour_iron"}), {"a lord"}, Weapons(),
       Helmets(), Armours()},
      {H::IronKing, Items({"imperial_greathammer", "longsword"}), Items({"shield_iron_interlock"}),
       Items({"iron_king_helmet", "interlocked_helm", nullptr}), Items({"armour_iron"}), {"the iron queen"}, Weapons(),
       Helmets(), Armours(), 3, 1, 2, false, false},
      {H::CursedSkeletonWeak, Items({"bone", "bone_rake", "skull"}), none, none, none, {"a skeleton"}, Tools(), {}, {},
       2, 0},
      {H::CursedSkeletonMedium, Items({"hollow_knife", "dungeon_sword"}), Items({"shield_wooden"}), none, none,
       {"a skull warrior"}, tail2Hand},
      {H::CursedSkeletonStrong, Items({"hollow_sword", "dungeon_axe"}), Items({"shield_wooden", "shield_wooden_tower"}),
       none, Items({"skin_skeleton_shawl"}), {"bone lord"}, {}, {}, {}, 2, 1, 0, false},
      {H::FireDemonWeak, Items({"imps_spear"}), none, none, none, {"unformed"}, {}, {}, {}, 2, 1, 3, true, true, 2},
      {H::FireDemonMedium, Items({"imps_spear"}), none, none, none, {"unformed"}, {}, {}, {}, 2, 1, 3, true, true, 2},
      {H::FireDemonMedium, Items({"pickhammer", "bone_pick"}), none, Items({"demon_mask"}), Items({"armour_light_dusk"}),
       {"apostle"}},
      {H::FireDemonStrong, Items({"stone_club", "hollow_knife"}), Items({"shield_wooden_2", nullptr}),
       Items({"greater_demon_mask"}), Items({"armour_ranger"}), {"chosen one"}, {}, {}, {}, 3},
      {H::FireDemonStrong, Items({"stone_club", "hollow_knife"}), none, none, none, {"unformed", "burning unformed"}, {},
       {}, {}, 3, 1, 3, true, true, 2},
      {H::JadeKnightWeak, Items({"spear"}), none, none, Items({"armour_jade"}), {"a loyal subject"}, tail1Hand,
       tail1Hat},
      {H::JadeKnightMedium, Items({"spear"}), none, Items({"green_dragon_helm"}), Items({"armour_jade"}),
       {"a loyal protector"}, tail2Hand, Helmets(), Armours()},
      {H::JadeKing, Items({"poison_ignorant_spear"}), Items({"shield_jade"}), Items({"green_dragon_helm"}),
       Items({"armour_jade"}), {"the jade king"}, Weapons(), Helmets(), Armours(), 3, 1, 2, false},
      {H::JadeKing, Items({"poison_ignorant_spear"}), Items({"shield_jade"}), Items({"green_dragon_helm"}),
       Items({"armour_jade"}), {"the jade queen"}, Weapons(), Helmets(), Armours(), 3, 1, 1, false, false},
      {H::SilverKnightWeak, Items({"ornate_silver_sword"}), none, Items({"dark_helmet"}), Items({"armour_light_moon"}),
       {"a shadow"}, tail1Hand, tail1Hat},
      {H::SilverKnightMedium, Items({"silver_mace"}), Items({"shield_crystal"}), none, Items({"armour_light_moon"}),
       {"a squire"}, tail2Hand, Helmets(), Armours()},
      {H::SilverKing, Items({"silver_halberd"}), none, Items({"crystal_helmet"}), Items({"armour_silver"}),
       {"the silver king"}, Weapons(), Helmets(), Armours(), 3, 1, 1, false},
      {H::MossKnight, Items({"dead_trident"}), Items({"shield_wooden_tower"}), Items({"mossy_kabuki_mask", "mossy_helmet"}),
       Items({"armour_forest"}), {"mos", "def", "moof"}, Weapons(), Hats()},
      {H::Hunter, Items({"silver_halberd", "hollow_sword", "silver_greatsword"}), Items({"shield_wooden", nullptr}),
       Items({"captains_hat", "bell_helmet"}), Items({"armour_leather_hard"}), {"henryk", "gaston", "hunter"},
       Weapons(), Hats(), {}, 4},
      {H::BloodHunter, Items({"silver_halberd", "hollow_sword", "silver_greatsword"}), Items({"shield_wooden", nullptr}),
       Items({"hunters_helm", "hunters_helm_2"}), Items({"armour_leather_hard"}), {"eloise", "auryon", "hunter"},
       Weapons(), Hats(), {}, 4, 1, 0, true, false},
      {H::Bandit, Items({"torch", "pike", "pronged_fork", "rake", "hatchet", "dungeon_sword", "sword"}), none, none,
       rags, {"bandit"}, Tools(), Hats(), {}, 3, 0},
      {H::Nameless, Items({"sword", "axe", "imperial_greathammer", "ignorant_spear", "hollow_knife"}),
       Items({"shield_spider", "shield_face", "shield_wooden_2"}),
       none, Items({"armour_gloom", "armour_jade", "armour_light_rogue"}), {"nameless", "caver", "lost explorer", "adventurer"},
       Tools(), Hats(), {}, 3},
      {H::Princess, Items({"rapier"}), Items({"shield_magic", nullptr}), Items({"golden_tiara"}),
       Items({"armour_light_moon"}), {"hera"}, {}, {}, {}, 4, 1, 0, false},
      {H::Werewolf, Items({"sharp_scythe"}), none, none, rags, {""}, {}, {}, {}, 4, 1, 0, false, true, 4},
      // No row: nothing but the exit.
      {H::Slave, none, none, none, none, {""}},
      {H::Zombie, none, none, none, none, {""}, {}, {}, {}, 2, 1, 0, true, true, 3},
  };

  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(FindHumanTypeName(c.type)) + " body " + std::to_string(c.body));
    Names hands, shields, hats, armours, names;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      Spawn s;
      s.male = c.male;
      s.body = c.body;
      const Outcome o = run(c.type, seed, s);
      hands.insert(o.hand);
      shields.insert(o.shield);
      hats.insert(o.hat);
      armours.insert(o.armour);
      const std::string name(entity(o).name.view());
      names.insert(name == "humanoid" ? "" : name);

      const AIControl& ai = entity(o).get<AIControl>();
      ASSERT_EQ(ai.reactionLevel, c.reaction);
      ASSERT_EQ(ai.wideRange, c.behaviour);
      ASSERT_EQ(ai.specialStyle, c.special);
      ASSERT_EQ(ai.crowdAware, c.routine);
      ASSERT_EQ(entity(o).get<Mob>().variant, 0);  // no giants off their moon
    }
    const auto within = [](const Names& seen, const Names& own, const Names& extra) -> ::testing::AssertionResult {
      for (const std::string& n : seen) {
        if (!own.count(n) && !extra.count(n)) return ::testing::AssertionFailure() << "unexpected " << n;
      }
      for (const std::string& n : own) {
        if (!seen.count(n)) return ::testing::AssertionFailure() << "never saw " << (n.empty() ? "nothing" : n);
      }
      return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(within(hands, c.hand, c.extraHand)) << "hand";
    EXPECT_TRUE(within(shields, c.shield, {})) << "shield";
    EXPECT_TRUE(within(hats, c.hat, c.extraHat)) << "hat";
    EXPECT_TRUE(within(armours, c.armour, c.extraArmour)) << "armour";
    EXPECT_TRUE(within(names, c.name, {})) << "name";
  }
}

TEST_F(MobLoadouts, ItemsAreHandedOverAsEventsAndGivenClothes) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    const Outcome o = run(H::JadeKing, seed);
    ASSERT_EQ(o.gives.size(), 1u);
    EXPECT_EQ(o.giveDelays[0], 1);
    EXPECT_EQ(o.gives[0].entity, o.entity);
    EXPECT_TRUE(o.gives[0].wield);
    EXPECT_FALSE(o.gives[0].wear);
    EXPECT_EQ(o.gives[0].part, Wearable::Helm);
    // Armour, then shield, then hat; no fixed slot.
    ASSERT_GE(o.given.size(), 3u);
    std::vector<int> parts;
    for (const GivenItem& g : o.given) {
      parts.push_back(g.part);
      EXPECT_EQ(g.slot, -1);
      EXPECT_EQ(g.target, o.entity);
    }
    EXPECT_EQ(parts, (std::vector<int>{1, 2, 0}));
  }
}

TEST_F(MobLoadouts, ItemRandomSourceIsTheHumanoidsAndRestoredAfter) {
  Random outer(99);
  gWorldGenRandom = &outer;
  spawner.mMoonType = 0;
  const EntityID e = humanoid({});
  Random random(5);
  spawner.equipMob(random, e, 32, static_cast<int>(H::Princess), 0, true, true, true);
  EXPECT_EQ(gWorldGenRandom, &outer);
  gWorldGenRandom = nullptr;
  ASSERT_EQ(factory.sources.size(), 1u);
  EXPECT_EQ(factory.sources[0], &random);
  ASSERT_FALSE(given.empty());
  for (const GivenItem& g : given) EXPECT_EQ(g.random, &random);
}

TEST_F(MobLoadouts, WithoutWeaponOrClothesTheRestStillApplies) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Spawn s;
    s.giveWeapon = false;
    s.giveClothes = false;
    const Outcome o = run(H::IronKing, seed, s);
    EXPECT_TRUE(o.gives.empty());
    EXPECT_TRUE(o.given.empty());
    EXPECT_TRUE(factory.sources.empty());
    Entity& e = entity(o);
    EXPECT_EQ(std::string(e.name.view()), "the iron king");
    EXPECT_EQ(e.get<AIControl>().reactionLevel, 3);
    EXPECT_TRUE(e.get<Humanoid>().large);
    EXPECT_EQ(e.get<Mob>().strength, 2.0);
    EXPECT_FLOAT_EQ(e.get<Health>().maxHealth, 30.0f);
    EXPECT_DOUBLE_EQ(e.get<Mob>().moveSpeedBonus, 0.05);
    ASSERT_EQ(o.effects.size(), 1u);  // its light
    const EvApplyStatusEffect& light = o.effects[0];
    EXPECT_EQ(light.effect.type, StatusEffectType::Illuminate);
    EXPECT_EQ(light.effect.durationType, EffectDuration::Permanent);
    EXPECT_EQ(light.effect.value, 6.0);
    EXPECT_EQ(light.effect.colour, sf::Color(0, 191, 42, 143));
    EXPECT_FALSE(light.effect.flare);
    EXPECT_TRUE(light.innate);
    EXPECT_FALSE(light.notify);
    EXPECT_EQ(light.target, o.entity);
    EXPECT_EQ(light.owner, InvalidID);
    EXPECT_EQ(o.effectDelays[0], 0);
  }
}

TEST_F(MobLoadouts, NameOnlyWhenTheRequestHadNone) {
  Spawn s;
  s.nameEmpty = false;
  EXPECT_EQ(std::string(entity(run(H::Princess, 1, s)).name.view()), "humanoid");
  EXPECT_EQ(std::string(entity(run(H::Princess, 1)).name.view()), "hera");
}

TEST_F(MobLoadouts, WerewolfBodyNeverWearsAHat) {
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    Spawn s;
    s.body = 4;
    EXPECT_EQ(run(H::PrimalSavageWeak, seed, s).hat, "");  // its row gives one
    EXPECT_EQ(run(H::Werewolf, seed, s).hat, "");
  }
}

TEST_F(MobLoadouts, ShieldKnockbackFollowsTheShieldsItemType) {
  ItemInfo face;
  face.wearable.knockback = true;
  infos[GetResourceID("item/shield_face")] = face;
  EXPECT_TRUE(entity(run(H::MerchantShieldMaker, 1)).get<Mob>().shieldKnockback);
  infos.clear();
  EXPECT_FALSE(entity(run(H::MerchantShieldMaker, 1)).get<Mob>().shieldKnockback);

  // A type with no shield leaves the flag alone.
  const EntityID trader = humanoid({});
  GetEntity(trader).get<Mob>().shieldKnockback = true;
  Random random(1);
  spawner.equipMob(random, trader, 32, static_cast<int>(H::MerchantTrader), 0, true, true, true);
  EXPECT_TRUE(GetEntity(trader).get<Mob>().shieldKnockback);
}

TEST_F(MobLoadouts, HeadlessSkeletonStaysHeadlessWhenAToolReplacesTheSkull) {
  int headless = 0, headlessWithTool = 0;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    const Outcome o = run(H::CursedSkeletonWeak, seed);
    const bool showHead = entity(o).get<Humanoid>().showHead;
    if (o.hand == "item/skull") {
      EXPECT_FALSE(showHead);
    }
    if (o.hand == "item/bone") {  // the rake is also a tool
      EXPECT_TRUE(showHead);
    }
    if (!showHead) {
      ++headless;
      if (o.hand != "item/skull") {
        ++headlessWithTool;
        EXPECT_TRUE(Tools().count(o.hand)) << o.hand;
      }
    }
  }
  EXPECT_GT(headless, 300);
  EXPECT_GT(headlessWithTool, 0);
}

TEST_F(MobLoadouts, GiantsOnTheGiantsMoon) {
  // Kings always grow; their choices are the same as off the moon but for
  // the giant hand items.
  for (const H king : {H::SkeletonKing, H::IronKing, H::JadeKing, H::SilverKing}) {
    SCOPED_TRACE(FindHumanTypeName(king));
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const Outcome plain = run(king, seed);
      Spawn s;
      s.moon = 9;
      const Outcome giant = run(king, seed, s);
      Entity& p = entity(plain);
      Entity& g = entity(giant);
      ASSERT_EQ(g.get<Mob>().variant, 3);
      EXPECT_DOUBLE_EQ(g.get<Mob>().strength, p.get<Mob>().strength * 1.25);
      EXPECT_FLOAT_EQ(g.get<Health>().health, p.get<Health>().health * 1.25f);
      EXPECT_FLOAT_EQ(g.get<Health>().maxHealth, p.get<Health>().maxHealth * 1.25f);
      const float f = g.get<Humanoid>().scale.x / p.get<Humanoid>().scale.x;
      EXPECT_TRUE(f > 1.04f && f < 1.16f) << f;
      EXPECT_EQ(g.get<Humanoid>().sizeFactors.x, g.get<Humanoid>().sizeFactors.y);
      const std::map<std::string, std::string> grown = {{"item/sword", "item/giant_sword"},
                                                        {"item/silver_sword", "item/giant_sword"},
                                                        {"item/axe", "item/giant_axe"},
                                                        {"item/hammer", "item/giant_mace"}};
      const auto it = grown.find(plain.hand);
      EXPECT_EQ(giant.hand, it == grown.end() ? plain.hand : it->second);
      EXPECT_EQ(giant.armour, plain.armour);
      EXPECT_EQ(giant.hat, plain.hat);

      // The two penalties, innate and permanent, after what the row posts.
      ASSERT_EQ(giant.effects.size(), plain.effects.size() + 2);
      const EvApplyStatusEffect& speed = giant.effects[giant.effects.size() - 2];
      const EvApplyStatusEffect& jump = giant.effects.back();
      EXPECT_EQ(speed.effect.type, StatusEffectType::MoveSpeed);
      EXPECT_EQ(jump.effect.type, StatusEffectType::JumpHeight);
      for (const EvApplyStatusEffect* e : {&speed, &jump}) {
        EXPECT_EQ(e->effect.value, -0.2);
        EXPECT_EQ(e->effect.durationType, EffectDuration::Permanent);
        EXPECT_TRUE(e->innate);
      }
    }
  }

  // Hammers: the plain one grows into a mace, the iron one stays.
  std::set<std::string> seenPlain;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Spawn s;
    s.moon = 9;
    const Outcome plain = run(H::PrimalSavageMedium, seed);
    const Outcome giant = run(H::PrimalSavageMedium, seed, s);
    if (entity(giant).get<Mob>().variant != 3 || plain.hand != "item/hammer") continue;
    seenPlain.insert(giant.hand);
  }
  EXPECT_EQ(seenPlain, (std::set<std::string>{"item/giant_mace"}));
  int ironKept = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Spawn s;
    s.moon = 9;
    const Outcome giant = run(H::IronKnightMedium, seed, s);
    if (entity(giant).get<Mob>().variant == 3 && run(H::IronKnightMedium, seed).hand == "item/iron_hammer") {
      EXPECT_EQ(giant.hand, "item/iron_hammer");
      ++ironKept;
    }
  }
  EXPECT_GT(ironKept, 0);

  // Villagers never grow; others most of the time.
  int grown = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Spawn villager;
    villager.moon = 9;
    villager.mobType = 16;
    villager.culture = 32;
    EXPECT_EQ(entity(run(H::MerchantNormal, seed, villager)).get<Mob>().variant, 0);
    Spawn other;
    other.moon = 9;
    grown += entity(run(H::MerchantNormal, seed, other)).get<Mob>().variant == 3;
  }
  EXPECT_NEAR(grown, 150, 25);
}

TEST_F(MobLoadouts, EveryHumanoidGetsTheSpeedBonus) {
  for (const H type : {H::Normal, H::AngryMob, H::Custom, H::Slave, H::Zombie, H::MerchantTrader, H::SilverKing,
                       H::BloodHunter}) {
    EXPECT_DOUBLE_EQ(entity(run(type, 4)).get<Mob>().moveSpeedBonus, 0.05) << FindHumanTypeName(type);
  }
}

TEST_F(MobLoadouts, BurningFireDemons) {
  int burningHumans = 0, burningUnformed = 0;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    for (const int body : {0, 2}) {
      Spawn s;
      s.body = body;
      s.breather = body == 0;  // an unformed body does not breathe
      const Outcome o = run(H::FireDemonStrong, seed, s);
      Entity& e = entity(o);
      const bool burning = e.get<Effectable>().kindling;
      const auto ignites = std::count_if(o.effects.begin(), o.effects.end(), [](const EvApplyStatusEffect& ev) {
        return ev.effect.type == StatusEffectType::Ignite;
      });
      if (!burning) {
        EXPECT_EQ(ignites, 0);
        continue;
      }
      EXPECT_EQ(e.get<Mob>().effectResistance[static_cast<int>(DamageType::Fire)], 1.0);
      EXPECT_EQ(e.get<Mob>().effectResistance[static_cast<int>(DamageType::Cold)], -1.0);
      if (body == 0) {
        ++burningHumans;
        EXPECT_EQ(e.get<Breather>().breath, 0.1f);
        EXPECT_EQ(e.get<Breather>().maxBreath, 0.1f);
        ASSERT_EQ(ignites, 1);
        const auto fire = std::find_if(o.effects.begin(), o.effects.end(), [](const EvApplyStatusEffect& ev) {
          return ev.effect.type == StatusEffectType::Ignite;
        });
        EXPECT_FALSE(fire->innate);
        EXPECT_EQ(fire->effect.durationType, EffectDuration::Permanent);
        EXPECT_EQ(fire->effect.value, 1.0);
        EXPECT_EQ(std::string(fire->effect.altName.view()), "demon fire");
      } else {
        ++burningUnformed;
        EXPECT_EQ(ignites, 0);
        EXPECT_EQ(std::string(e.name.view()), "burning unformed");
      }
    }
  }
  EXPECT_GT(burningHumans, 20);
  EXPECT_GT(burningUnformed, 20);
}

TEST_F(MobLoadouts, TownsfolkByCultureAndWealth) {
  const Names listA = Items({"rope", "smorkin_pipe", "small_wicker_basket", "pronged_fork"});
  const Names listB = Items({"rope", "torch", "shovel"});

  // Culture 316: a feathered hat one time in four, hands from list B.
  int feathered = 0, fromB = 0;
  const int runs = 400;
  for (std::uint32_t seed = 1; seed <= runs; ++seed) {
    Spawn s;
    s.mobType = 16;
    s.culture = 316;
    const Outcome o = run(H::Normal, seed, s);
    feathered += o.hat == "item/feathered_hat";
    EXPECT_TRUE(o.hat.empty() || o.hat == "item/feathered_hat") << o.hat;
    EXPECT_TRUE(o.armour == "item/armour_light_rags" || o.armour == "item/armour_light_rags_brown") << o.armour;
    EXPECT_TRUE(listB.count(o.hand) || Tools().count(o.hand)) << o.hand;
    fromB += listB.count(o.hand) > 0;
  }
  EXPECT_NEAR(feathered, runs / 4, 40);
  EXPECT_GT(fromB, runs * 9 / 10);

  // The culture is the request's only for villagers; a humanoid of another
  // mob type wears one of the five common cultures' clothes.
  const Names commonArmours =
      Items({"armour_light_sand", "armour_light_rags", "armour_leather_hard", "armour_light_tunic_green",
             "armour_light_rags_yellow", "armour_blacksmith", "armour_light_leather", "armour_light_leather_plain",
             nullptr});
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    Spawn s;
    s.culture = 316;
    EXPECT_TRUE(commonArmours.count(run(H::Normal, seed, s).armour));
  }

  // Culture 256 carries list A; tier 2 always a fez.
  Names hands;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Spawn s;
    s.mobType = 16;
    s.culture = 256;
    const Outcome o = run(H::Normal, seed, s);
    hands.insert(o.hand);
    if (o.armour == "item/armour_light_tunic_green") {
      EXPECT_EQ(o.hat, "item/fez");
    }
  }
  for (const std::string& a : listA) EXPECT_TRUE(hands.count(a)) << a;

  // Angry mobs always take up arms and never keep to their routine's kind.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    const Outcome o = run(H::AngryMob, seed);
    EXPECT_TRUE(Union(Items({"spear", "hatchet", "dagger"}), Tools()).count(o.hand)) << o.hand;
    EXPECT_EQ(entity(o).get<AIControl>().wideRange, 0);
  }

  // The umbrella moon.
  int umbrellas = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Spawn s;
    s.moon = 14;
    umbrellas += run(H::Normal, seed, s).hand == "item/umbrella";
  }
  EXPECT_NEAR(umbrellas, 60, 25);
}

}  // namespace
}  // namespace tq::test
