// The mob table, read through a resource pass over a small package: derived
// defaults, every warning of the loader, colours, the creation effects and the
// lookups.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TestPackage;

class MobTableTest : public test::ResourceCoreTest {
 protected:
  // The record, found without the lookup's warnings.
  static const MobInfo& Mob(const char* name) {
    const ResourceID id = GetResourceID(name);
    static const MobInfo none{};
    if (gCore == nullptr || !gCore->mobManager->hasMobInfo(id)) {
      ADD_FAILURE() << "no record for " << name;
      return none;
    }
    return *gCore->mobManager->getMobInfo(id);
  }

};

TEST_F(MobTableTest, ANameAloneGivesTheDefaults) {
  TestPackage p;
  p.add("mob", "mob/plain", R"({"name": "Plain"})");
  pass(p);
  const MobInfo& m = Mob("mob/plain");
  EXPECT_EQ(m.id, GetResourceID("mob/plain"));
  EXPECT_EQ(m.resourceName, "mob/plain");
  EXPECT_EQ(m.name, "Plain");
  EXPECT_EQ(m.description, "Plain");
  EXPECT_EQ(m.sprite, ResourceID());
  EXPECT_FALSE(m.ambientCreature);
  EXPECT_EQ(m.size, MobSize::Small);
  EXPECT_EQ(m.sizeModifier, MobSizeModifier::Normal);
  EXPECT_FLOAT_EQ(m.cost, 0.3f);
  EXPECT_EQ(m.bank, SpawnCategory::Animal);
  EXPECT_EQ(m.mobility, Mobility::Walk);
  EXPECT_EQ(m.walkStyle, WalkStyle::Normal);
  for (double speed : {m.walkSpeed, m.walkAnimMultiplier, m.twoStepPause, m.overcomeFrictionHack, m.jumpForce,
                       m.jumpFrequency, m.swimSpeed, m.hoverSpeed, m.health, m.collisionWidth, m.collisionHeight}) {
    EXPECT_EQ(speed, 1.0);
  }
  EXPECT_TRUE(m.hasBones);
  EXPECT_TRUE(m.flammable);
  EXPECT_TRUE(m.friendly);
  EXPECT_FALSE(m.hasBreath);
  EXPECT_EQ(m.glow, 0.5);
  EXPECT_EQ(m.bloodColour, sf::Color(0x77, 0x21, 0x2e, 255));
  EXPECT_EQ(m.sfxMaterial, TargetSoundMaterial::Flesh);
  EXPECT_EQ(m.weight, 0);
  EXPECT_EQ(m.landingStyle, 0);  // lands silently
  EXPECT_EQ(m.destroySound, 0);  // dies silently
  EXPECT_EQ(m.dropKind, MobDropKind::None);
  EXPECT_EQ(m.dropItem, ResourceID());
  EXPECT_EQ(m.dropItemChance, 1.0);
  EXPECT_EQ(m.dropItemMiningType, MiningType::None);
  EXPECT_EQ(m.emoteSound, EmoteSound::None);
  EXPECT_EQ(m.emoteBehaviour, EmoteBehaviour::None);
  EXPECT_EQ(m.emoteAnimation, FourCC());
  EXPECT_EQ(m.res.sla + m.res.bsh + m.res.pok + m.str.sla + m.str.bsh + m.str.pok, 0.0);
  EXPECT_TRUE(m.onCreate.empty());
  for (int i = 0; i < kMobColourSlots; ++i) EXPECT_FALSE(m.hasColour[i]) << i;
  EXPECT_EQ(logged("mob/plain"), 0);  // nothing to warn about
}

// Cost, bank and bones follow the size and the drop unless given.
TEST_F(MobTableTest, SizeAndDropDeriveCostBankAndBones) {
  struct Case {
    const char* name;
    const char* json;
    MobSize size;
    float cost;
    SpawnCategory bank;
    bool bones;
  };
  const Case cases[] = {
      {"mob/tiny", R"({"name": "t", "size": "tiny"})", MobSize::Tiny, 0.1f, SpawnCategory::Ambient, false},
      {"mob/tiny_custom", R"({"name": "t", "size": "tiny", "drop_custom": true})", MobSize::Tiny, 0.1f,
       SpawnCategory::Animal, false},
      {"mob/tiny_item", R"({"name": "t", "size": "tiny", "drop_item": "item/egg"})", MobSize::Tiny, 0.1f,
       SpawnCategory::Animal, false},
      {"mob/medium", R"({"name": "m", "size": "medium"})", MobSize::Medium, 0.8f, SpawnCategory::Animal, true},
      {"mob/large", R"({"name": "l", "size": "large"})", MobSize::Large, 1.2f, SpawnCategory::Animal, true},
      {"mob/massive", R"({"name": "m", "size": "massive"})", MobSize::Massive, 2.0f, SpawnCategory::Enemy, true},
      {"mob/given", R"({"name": "g", "size": "massive", "cost": 0.25, "bank": "ambient", "has_bones": false})",
       MobSize::Massive, 0.25f, SpawnCategory::Ambient, false},
      {"mob/huge", R"({"name": "h", "size": "huge"})", MobSize::Tiny, 0.1f, SpawnCategory::Ambient, false},
      {"mob/odd_bank", R"({"name": "o", "size": "large", "bank": "boss"})", MobSize::Large, 1.2f,
       SpawnCategory::Animal, true},
  };
  TestPackage p;
  for (const Case& c : cases) p.add("mob", c.name, c.json);
  pass(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MobInfo& m = Mob(c.name);
    EXPECT_EQ(m.size, c.size);
    EXPECT_FLOAT_EQ(m.cost, c.cost);
    EXPECT_EQ(m.bank, c.bank);
    EXPECT_EQ(m.hasBones, c.bones);
  }
  EXPECT_EQ(logged("Unknown size huge in mob/huge"), 1);
  EXPECT_EQ(logged("Unknown bank type boss for mob mob/odd_bank"), 1);
}

TEST_F(MobTableTest, FieldsColoursEffectsAndTheirWarnings) {
  TestPackage p;
  p.add("mob", "mob/full", R"j({"name": "Moth", "description": "Dusty", "type": "ambient_creature",
      "sprite": "(sprite/animal/moth, spritemap)", "sprite_decoration_plume": "(sprite/animal/plume, spritemap)",
      "size_modifier": "big", "mobility": "fly", "walk_style": "two_step", "breath": 3,
      "RES": {"SLA": 0.5}, "STR": {"BSH": 2, "POK": 1},
      "drop_item": "item/dust", "drop_item_count": 3, "drop_item_chance": 0.25, "drop_item_mining_type": "NET",
      "colour_3": "#ff000080", "colour_16": "#00ff00",
      "emote_sound": "horse", "emote_behaviour": "random", "emote_animation": "emot", "SFX_MATERIAL": "SOIL",
      "weight": 3, "landing_style": 2, "destroy_sound": "BONE",
      "ON_CREATE": [{"effect": "heal"}, {"effect": "poison"}, {"effect": "heal"}, {"effect": "heal"},
                    {"effect": "poison"}, {"effect": "heal"}]})j");
  p.add("mob", "mob/odd", R"({"name": "Odd", "size_modifier": "giant", "mobility": "teleport",
      "walk_style": "hop", "breath": 0, "colour_2": 7, "emote_sound": "medium", "emote_behaviour": "shy"})");
  p.add("mob", "mob/mute", R"({"name": "Mute", "emote_sound": "roar"})");
  pass(p);

  const MobInfo& full = Mob("mob/full");
  EXPECT_EQ(full.description, "Dusty");
  EXPECT_TRUE(full.ambientCreature);
  EXPECT_EQ(full.sprite, GetResourceID("sprite/animal/moth"));
  EXPECT_EQ(full.spriteDecorationPlume, GetResourceID("sprite/animal/plume"));
  EXPECT_EQ(full.sizeModifier, MobSizeModifier::Big);
  EXPECT_EQ(full.mobility, Mobility::Fly);
  EXPECT_EQ(full.walkStyle, WalkStyle::TwoStep);
  EXPECT_TRUE(full.hasBreath);
  EXPECT_EQ(full.breath, 3.0);
  EXPECT_EQ(full.res.sla, 0.5);
  EXPECT_EQ(full.res.bsh, 0.0);
  EXPECT_EQ(full.res.pok, 0.0);
  EXPECT_EQ(full.str.bsh, 2.0);
  EXPECT_EQ(full.str.pok, 1.0);
  EXPECT_EQ(full.dropKind, MobDropKind::Item);
  EXPECT_EQ(full.dropItem, GetResourceID("item/dust"));
  EXPECT_EQ(full.dropItemCount, 3);
  EXPECT_EQ(full.dropItemChance, 0.25);
  EXPECT_EQ(full.dropItemMiningType, MiningType::Net);
  for (int i = 0; i < kMobColourSlots; ++i) {
    EXPECT_EQ(full.hasColour[i], i == 2 || i == 15) << i;
    if (i != 2 && i != 15) {
      EXPECT_EQ(full.colours[i], 0u) << i;
    }
  }
  EXPECT_EQ(full.colours[2], 0xff000080u);  // red in the top byte, alpha in the low one
  EXPECT_EQ(full.colours[15], 0x00ff00ffu);
  EXPECT_EQ(full.emoteSound, EmoteSound::Horse);
  EXPECT_EQ(full.emoteBehaviour, EmoteBehaviour::Random);
  EXPECT_EQ(full.emoteAnimation, FourCC(std::string("emot")));
  EXPECT_EQ(full.sfxMaterial, TargetSoundMaterial::Soil);
  EXPECT_EQ(full.weight, 3);
  EXPECT_EQ(full.landingStyle, 2);
  EXPECT_EQ(full.destroySound, static_cast<int>(TargetSoundMaterial::Bone));
  ASSERT_EQ(full.onCreate.size(), 4u);
  EXPECT_EQ(full.onCreate[1].type, StatusEffectType::Poison);
  EXPECT_EQ(full.onCreate[3].type, StatusEffectType::Heal);
  EXPECT_EQ(logged("Too many effects for mob/full: ON_CREATE"), 1);

  const MobInfo& odd = Mob("mob/odd");
  EXPECT_EQ(odd.sizeModifier, MobSizeModifier::Normal);
  EXPECT_EQ(logged("Unknown size_modifier giant in mob/odd"), 1);
  EXPECT_EQ(odd.mobility, Mobility::Walk);  // unknown movement texts are not reported
  EXPECT_EQ(odd.walkStyle, WalkStyle::Normal);
  EXPECT_FALSE(odd.hasBreath);
  // A colour that is not text leaves its slot empty.
  EXPECT_FALSE(odd.hasColour[1]);
  EXPECT_EQ(odd.colours[1], 0u);
  EXPECT_EQ(odd.emoteSound, EmoteSound::Medium);
  EXPECT_EQ(logged("Medium emote not implemented! Found in: mob/odd.mob"), 1);
  EXPECT_EQ(odd.emoteBehaviour, EmoteBehaviour::None);
  EXPECT_EQ(logged("Odd has unknown emote_behaviour: shy"), 1);
  EXPECT_EQ(Mob("mob/mute").emoteSound, EmoteSound::None);
  EXPECT_EQ(logged("Mute has unknown emote_sound: roar"), 1);
}

// A mob of no health is dead when it spawns, and one of no size gives the
// physics a degenerate body: such values are the defaults, with a warning.
TEST_F(MobTableTest, HealthAndSizesNotAboveZeroAreTheDefaults) {
  TestPackage p;
  p.add("mob", "mob/ghost", R"({"name": "Ghost", "health": 0, "collision_width": -2, "collision_height": 0.5})");
  p.add("mob", "mob/husk", R"({"name": "Husk", "health": -3.5, "collision_height": 0})");
  pass(p);
  const MobInfo& ghost = Mob("mob/ghost");
  EXPECT_EQ(ghost.health, 1.0);
  EXPECT_EQ(ghost.collisionWidth, 1.0);
  EXPECT_EQ(ghost.collisionHeight, 0.5);
  EXPECT_EQ(logged(R"(Mob mob/ghost: "health" gives 0, not above 0; using 1)"), 1);
  EXPECT_EQ(logged(R"(Mob mob/ghost: "collision_width" gives -2, not above 0; using 1)"), 1);
  const MobInfo& husk = Mob("mob/husk");
  EXPECT_EQ(husk.health, 1.0);
  EXPECT_EQ(husk.collisionHeight, 1.0);
  EXPECT_EQ(logged(R"(Mob mob/husk: "health" gives -3.5, not above 0; using 1)"), 1);
  EXPECT_EQ(logged("not above 0"), 4);
}

// Kept as floats: 1e300 used to become infinity.
TEST_F(MobTableTest, CostsAndAgesBelowZeroOrTooLargeAreTheDefaults) {
  TestPackage p;
  p.add("mob", "mob/old", R"({"name": "Old", "size": "large", "cost": 1e300, "old_age": -5})");
  p.add("mob", "mob/cheap", R"({"name": "Cheap", "cost": 0, "old_age": 3e38})");
  pass(p);
  EXPECT_FLOAT_EQ(Mob("mob/old").cost, 1.2f);  // a large mob's
  EXPECT_EQ(Mob("mob/old").oldAge, 0.0f);
  EXPECT_EQ(logged(R"(Mob mob/old: "cost" gives 1e+300, below 0 or too large; using 1.2)"), 1);
  EXPECT_EQ(logged(R"(Mob mob/old: "old_age" gives -5, below 0 or too large; using 0)"), 1);
  EXPECT_EQ(Mob("mob/cheap").cost, 0.0f);
  EXPECT_EQ(Mob("mob/cheap").oldAge, 3e38f);
}

TEST_F(MobTableTest, UnreadableFilesAreNoMobs) {
  TestPackage p;
  p.add("mob", "mob/broken", R"({"name": )");
  p.add("mob", "mob/fine", R"({"name": "Fine"})");
  CoreSystem& core = pass(p);
  EXPECT_EQ(logged("Mob doesn't exist: mob/broken.mob, mob/broken"), 1);
  EXPECT_EQ(logged("Error loading resource mob/broken (mob)"), 1);
  EXPECT_FALSE(core.mobManager->hasMobInfo(GetResourceID("mob/broken")));
  EXPECT_TRUE(core.mobManager->hasMobInfo(GetResourceID("mob/fine")));
}

TEST_F(MobTableTest, AMissingNameIsFatal) {
  TestPackage p;
  p.withCoreFiles();
  p.add("mob", "mob/nameless", R"({"size": "tiny"})");
  CoreSystem& core = startWithPackage(p);
  EXPECT_DEATH(test::DiesByFatal([&] { core.loadResources(); }),
               R"(Check failed: \(o.has\(field\)\): mob expected "name" field)");
}

// Once the process has had its fatal error, a mob that cannot be read is
// logged at FATAL and left out while the pass goes on.
TEST_F(MobTableTest, AfterAnEarlierFatalBadMobsAreLeftOut) {
  TestPackage p;
  p.add("mob", "mob/nameless", R"({"size": "tiny"})");
  p.add("mob", "mob/bad_mining", R"({"name": "m", "drop_item": "item/egg", "drop_item_mining_type": "XYZ"})");
  p.add("mob", "mob/fine", R"({"name": "Fine"})");
  gFatalRaised = true;
  CoreSystem& core = pass(p);
  gFatalRaised = false;
  EXPECT_EQ(logged(R"(Check failed: (o.has(field)): mob expected "name" field)"), 1);
  EXPECT_EQ(logged("Unknown MiningType: XYZ"), 1);
  for (const char* name : {"mob/nameless", "mob/bad_mining"}) {
    EXPECT_FALSE(core.mobManager->hasMobInfo(GetResourceID(name))) << name;
    EXPECT_EQ(logged(std::string("Error loading resource ") + name + " (mob)"), 1) << name;
  }
  EXPECT_TRUE(core.mobManager->hasMobInfo(GetResourceID("mob/fine")));
}

TEST_F(MobTableTest, LookupsWarningsAndOrder) {
  EXPECT_TRUE(MobManager().getAllMobInfos().empty());

  TestPackage p;
  for (const char* name : {"mob/bat", "mob/frog", "mob/pig", "mob/vole"}) p.add("mob", name, R"({"name": "n"})");
  p.file("mob/other.mob", R"({"name": "Other"})");
  CoreSystem& core = pass(p);
  MobManager& mobs = *core.mobManager;

  LogCapture log;
  const ResourceID bat = GetResourceID("mob/bat");
  EXPECT_EQ(MOB_INFO(bat), mobs.getMobInfo(bat));
  EXPECT_EQ(MOB_INFO(bat)->id, bat);
  // The record the resource table keeps answers too.
  EXPECT_EQ(core.resources->get<MobInfo>(bat)->name, "n");

  // Loading an id again keeps the first record.
  std::unique_ptr<MobInfo> again(static_cast<MobInfo*>(mobs.loadMob("mob/other.mob", "mob/bat", bat)));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name, "Other");
  EXPECT_EQ(mobs.getMobInfo(bat)->name, "n");

  const std::vector<const MobInfo*> all = mobs.getAllMobInfos();
  ASSERT_EQ(all.size(), 4u);
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->id.value, all[i]->id.value);
  EXPECT_FALSE(log.contains("!WARN"));

  const ResourceID ghost = GetResourceID("mob/ghost");
  log.clear();
  EXPECT_FALSE(mobs.hasMobInfo(ghost));
  EXPECT_FALSE(mobs.hasMobInfo(ResourceID()));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(MOB_INFO(ghost), nullptr);
  std::ostringstream printed;
  printed << ghost;
  EXPECT_EQ(log.count("No mob info for mob/ghost (" + printed.str() + ")"), 1);

  // The invalid id has its own warning, once in the process (an earlier
  // test may have had it); every later ask answers nothing, silently.
  log.clear();
  EXPECT_EQ(mobs.getMobInfo(ResourceID()), nullptr);
  EXPECT_LE(log.count("MOB_INFO() was passed InvalidID"), 1);
  log.clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mobs.getMobInfo(ResourceID()), nullptr);
  EXPECT_EQ(MOB_INFO(ResourceID()), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "an invalid id asked again is logged";
}

}  // namespace
}  // namespace tq
