// The world-object and plant tables, read through a resource pass over a
// small package.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {
namespace {

using test::LogCapture;
using test::TestPackage;

class ContentTablesTest : public test::ResourceCoreTest {
 protected:
  static const WOInfo& Wo(const char* name) {
    const WOInfo* info = FindWOInfo(GetResourceID(name));
    EXPECT_NE(info, nullptr) << name;
    static const WOInfo none{};
    return info ? *info : none;
  }

};

TEST_F(ContentTablesTest, WorldObjectTypesAttachmentsAndDoors) {
  TestPackage p;
  p.add("wo", "wo/egg", R"({"name": "egg"})");
  p.add("wo", "wo/door", R"({"name": "door", "type": "door", "att": "hanging"})");
  p.add("wo", "wo/hdoor", R"({"name": "hdoor", "type": "hdoor", "door_size": 3})");
  p.add("wo", "wo/idoor", R"({"name": "idoor", "type": "idoor", "grounded": true, "requires_wall": true})");
  p.add("wo", "wo/chest_side", R"({"name": "chest", "type": "chest", "att": "side"})");
  p.add("wo", "wo/chest_odd", R"({"name": "chest", "type": "chest", "att": "sideways"})");
  p.add("wo", "wo/crafter", R"({"name": "bench", "type": "crafter", "recipe_list": "NONE"})");
  p.add("wo", "wo/stone", R"({"name": "stone", "type": "moonstone", "moonstone_type": "pale", "att": "wall"})");
  p.add("wo", "wo/strange", R"({"type": "teleporter"})");
  p.add("json", "wo/not_a_wo", "{}");
  p.add("wo", "wo/broken", R"({"name": )");
  CoreSystem& core = pass(p);

  const WOInfo& door = Wo("wo/door");
  EXPECT_EQ(door.type, WOType::Door);
  EXPECT_EQ(door.interactive, 1);
  EXPECT_EQ(door.attachment, AttachmentType::Door);  // "att" is not read
  EXPECT_EQ(door.doorSize, 4);
  EXPECT_TRUE(door.grounded);
  EXPECT_FALSE(door.requiresWall);
  EXPECT_EQ(Wo("wo/hdoor").attachment, AttachmentType::HDoor);
  EXPECT_EQ(Wo("wo/hdoor").doorSize, 3);
  const WOInfo& idoor = Wo("wo/idoor");
  EXPECT_EQ(idoor.attachment, AttachmentType::Wall);
  EXPECT_TRUE(idoor.grounded);
  EXPECT_TRUE(idoor.requiresWall);
  EXPECT_EQ(Wo("wo/chest_side").attachment, AttachmentType::Side);
  EXPECT_EQ(Wo("wo/chest_odd").attachment, AttachmentType::Invalid);
  EXPECT_EQ(logged("Unknown att sideways in wo/chest_odd"), 1);
  EXPECT_EQ(Wo("wo/crafter").type, WOType::Crafter);
  const WOInfo& stone = Wo("wo/stone");
  EXPECT_TRUE(stone.isMoonstone);
  EXPECT_EQ(stone.interactive, 0);
  EXPECT_EQ(stone.attachment, AttachmentType::Floating);
  EXPECT_EQ(stone.moonstoneType, StringToMoonstoneType("pale"));
  const WOInfo& strange = Wo("wo/strange");
  EXPECT_EQ(strange.type, WOType::Normal);
  EXPECT_EQ(strange.interactive, 0);
  EXPECT_EQ(strange.attachment, AttachmentType::Normal);
  EXPECT_EQ(strange.name, "unknown");
  EXPECT_EQ(logged("wo/strange has no name field!"), 1);
  EXPECT_EQ(logged("Unknown type teleporter in wo/strange"), 1);
  EXPECT_EQ(strange.resourceName, "wo/strange");
  EXPECT_EQ(strange.id, GetResourceID("wo/strange"));

  // A file that is not a JSON object is no world object.
  EXPECT_EQ(logged("WO doesn't exist: wo/broken.wo, wo/broken"), 1);
  EXPECT_EQ(logged("Error loading resource wo/broken (wo)"), 1);
  EXPECT_EQ(FindWOInfo(GetResourceID("wo/broken")), nullptr);

  // Lookups of unknown ids.
  LogCapture log;
  const ResourceID ghost = GetResourceID("wo/ghost");
  EXPECT_EQ(FindWOInfo(ghost), nullptr);
  EXPECT_FALSE(log.contains("No world object info"));
  EXPECT_EQ(GetWOInfo(ghost), &Wo("wo/egg"));
  std::ostringstream printed;
  printed << ghost;
  EXPECT_TRUE(log.contains("No world object info for wo/ghost (" + printed.str() + ")"));
  EXPECT_TRUE(core.woManager->hasInfo(GetResourceID("wo/egg")));
  EXPECT_FALSE(core.woManager->hasInfo(ghost));

  const std::vector<ResourceID> ids = core.woManager->getSortedIds();
  EXPECT_EQ(ids.size(), 9u);
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1].value, ids[i].value);
}

TEST_F(ContentTablesTest, WorldObjectFields) {
  TestPackage p;
  p.add("wo", "wo/plain", R"({"name": "plain"})");
  p.add("wo", "wo/glowing", R"({"name": "g", "glow_effect": true, "z": ["fg", 5], "item": "item/egg",
                                "collide_width": 2, "sprite": "sprite/a", "sprites": ["sprite/b"]})");
  p.add("wo", "wo/lit", R"({"name": "l", "illuminates": true, "illumination_colour": "#ff000080",
                            "illumination_radius": 4, "glow_effect": true, "glow": 0.9, "z": ["mg", 5],
                            "item": "item/egg", "item_count": 3, "collide_width": 2, "collide_height": 1,
                            "sprites": ["sprite/b", "sprite/c"], "flame_size": "small", "flippableH": true,
                            "key_list": ["item/key1", "item/key2"], "extra_attached_fg": [{"dx": 1, "dy": -1}],
                            "sensor_damage_type": "FIRE", "SFX_MATERIAL": "SOIL"})");
  p.add("wo", "wo/odd", R"({"name": "o", "z": ["xx", 5], "flame_size": "huge", "sensor_damage_type": "???",
                            "key_list": ["a", "b", "c", "d", "e"]})");
  p.add("wo", "wo/back", R"({"name": "b", "z": ["bg", 5]})");
  pass(p);

  const WOInfo& plain = Wo("wo/plain");
  EXPECT_EQ(plain.z, 10);
  EXPECT_EQ(plain.health, 5.0);
  EXPECT_EQ(plain.itemCount, 0);
  EXPECT_EQ(plain.item, ResourceID());
  EXPECT_EQ(plain.flameSize, 1);
  EXPECT_FALSE(plain.hasGlow);
  EXPECT_EQ(plain.glow, 0.5);
  EXPECT_EQ(plain.illuminationColour, sf::Color(255, 255, 255, 255));
  EXPECT_EQ(plain.sfxMaterial, static_cast<TargetSoundMaterial>(1));
  EXPECT_EQ(plain.sensorDamageStrength, 1.0);
  EXPECT_EQ(plain.collideWidth, 0);
  EXPECT_FALSE(plain.hasCollisionBox);

  const WOInfo& g = Wo("wo/glowing");
  EXPECT_EQ(g.z, 205);
  EXPECT_TRUE(g.illuminates);
  EXPECT_EQ(g.illuminationColour, sf::Color(255, 255, 255, 255));
  EXPECT_EQ(g.illuminationRadius, 2.0);
  EXPECT_EQ(g.glow, static_cast<double>(0.2f));
  EXPECT_TRUE(g.luminanceGlow);
  EXPECT_EQ(g.item, GetResourceID("item/egg"));
  EXPECT_EQ(g.itemCount, 1);
  EXPECT_FALSE(g.hasCollisionBox);
  EXPECT_EQ(g.collideWidth, 2);
  EXPECT_EQ(g.collideHeight, 0);
  EXPECT_EQ(g.sprite, GetResourceID("sprite/a"));
  EXPECT_TRUE(g.sprites.empty());  // "sprite" wins

  const WOInfo& lit = Wo("wo/lit");
  EXPECT_EQ(lit.z, 105);
  EXPECT_EQ(lit.illuminationColour, sf::Color(255, 0, 0, 128));  // already lit: keeps its own light
  EXPECT_EQ(lit.illuminationRadius, 4.0);
  EXPECT_TRUE(lit.hasGlow);
  EXPECT_EQ(lit.glow, static_cast<double>(0.2f));
  EXPECT_EQ(lit.itemCount, 3);
  EXPECT_TRUE(lit.hasCollisionBox);
  ASSERT_EQ(lit.sprites.size(), 2u);
  EXPECT_EQ(lit.sprites[1], GetResourceID("sprite/c"));
  EXPECT_EQ(lit.sprite, ResourceID());
  EXPECT_EQ(lit.flameSize, 0);
  EXPECT_TRUE(lit.flippableH);
  ASSERT_EQ(lit.keyList.size(), 2u);
  EXPECT_EQ(lit.keyList[0], GetResourceID("item/key1"));
  ASSERT_EQ(lit.extraAttachedFg.size(), 1u);
  EXPECT_EQ(lit.extraAttachedFg[0], sf::Vector2i(1, -1));
  EXPECT_EQ(lit.sensorDamageType, *StringToDamageType("FIRE"));
  EXPECT_EQ(lit.sfxMaterial, StringToTargetSoundMaterial("SOIL"));

  const WOInfo& odd = Wo("wo/odd");
  EXPECT_EQ(odd.z, 10);
  EXPECT_EQ(logged("wo/odd has unknown z-layer: xx"), 1);
  EXPECT_EQ(odd.flameSize, 1);
  EXPECT_EQ(logged("Unknown flame size: huge"), 1);
  EXPECT_EQ(odd.sensorDamageType, static_cast<DamageType>(0));
  EXPECT_EQ(odd.keyList.size(), 4u);
  EXPECT_EQ(logged("inlined_vector::push_back exceeded capacity"), 1);
  EXPECT_EQ(Wo("wo/back").z, 5);
}

TEST_F(ContentTablesTest, WorldObjectReadErrorsAreFatal) {
  TestPackage p;
  p.withCoreFiles();
  p.add("wo", "wo/keys", R"({"name": "k", "key_list": [{"a": 1}]})");
  CoreSystem& core = startWithPackage(p);
  EXPECT_DEATH(test::DiesByFatal([&] { core.loadResources(); }), "not convertible to string");
}

TEST_F(ContentTablesTest, PlantTable) {
  TestPackage p;
  p.add("json", "plants-yaml", R"({"data": [
      {"type": "flower", "species": "rose", "sprite": "sprite/wo/plant_rose", "desc": "A rose", "health": 3,
       "blood": "#ff0000", "glow": 0.5, "wind_anim": true},
      {"type": "tree", "sprite": "sprite/wo/plant_rose"},
      {"type": "hanging_plant", "species": "rose", "sprite": "sprite/wo/plant_vine", "illuminates": true,
       "illumination_colour": "#00ff00ff", "illumination_radius": 3},
      {"species": "ember_potakin_big", "type": "mushroom", "explodes": true}]})");
  CoreSystem& core = pass(p);
  PlantManager& plants = *core.plantManager;

  ASSERT_EQ(plants.plants.size(), 4u);
  EXPECT_EQ(GetPlantInfo(0), nullptr);
  EXPECT_EQ(GetPlantInfo(5), nullptr);
  const PlantInfo* rose = GetPlantInfo(1);
  ASSERT_NE(rose, nullptr);
  EXPECT_EQ(rose->id, 1);
  EXPECT_EQ(rose->type, PlantType::Flower);
  EXPECT_EQ(rose->desc, "A rose");
  EXPECT_EQ(rose->spriteName, "sprite/wo/plant_rose");
  EXPECT_EQ(rose->health, 3.0f);
  EXPECT_EQ(rose->blood, sf::Color(255, 0, 0, 255));
  EXPECT_TRUE(rose->hasGlow);
  EXPECT_EQ(rose->glow, 0.5);
  EXPECT_TRUE(rose->windAnim);

  const PlantInfo* tree = GetPlantInfo(2);
  EXPECT_EQ(tree->type, PlantType::Plant);  // unknown type, silently
  EXPECT_EQ(tree->species, "unknown");
  EXPECT_FALSE(tree->hasGlow);
  EXPECT_EQ(tree->glow, 0.5);
  EXPECT_EQ(tree->blood, sf::Color(0, 0, 0, 0));
  EXPECT_EQ(tree->illuminationRadius, 1.0);
  EXPECT_EQ(logged("tree"), 0);

  const PlantInfo* vine = GetPlantInfo(3);
  EXPECT_EQ(vine->type, PlantType::HangingPlant);
  EXPECT_TRUE(vine->illuminates);
  EXPECT_EQ(vine->illuminationColour, sf::Color(0, 255, 0, 255));
  EXPECT_EQ(vine->illuminationRadius, 3.0);
  EXPECT_TRUE(GetPlantInfo(4)->isEmberPotakinBig);
  EXPECT_FALSE(rose->isEmberPotakinBig);
  EXPECT_TRUE(GetPlantInfo(4)->explodes);
  EXPECT_FALSE(rose->explodes);
  EXPECT_EQ(GetPlantInfo(4)->sprite, ResourceID());

  EXPECT_EQ(plants.findBySprite(GetResourceID("sprite/wo/plant_rose")), rose);
  EXPECT_EQ(plants.findBySprite(GetResourceID("sprite/wo/plant_none")), nullptr);
  EXPECT_EQ(plants.speciesNames, (std::vector<std::string>{"rose", "unknown", "ember_potakin_big"}));
  EXPECT_EQ(plants.plantsOfSpecies("rose"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(plants.plantsOfSpecies("daisy").empty());
}

TEST_F(ContentTablesTest, PlantTableWithoutDataOrFile) {
  TestPackage noData;
  noData.add("json", "plants-yaml", R"({"other": 1})");
  CoreSystem& core = pass(noData);
  EXPECT_TRUE(core.plantManager->plants.empty());

  CoreSystem::shutdown();
  TestPackage noFile;
  noFile.file("all_sprites.bin", "");
  CoreSystem& bare = startWithPackage(noFile);
  EXPECT_DEATH(test::DiesByFatal([&] { bare.plantManager->load(); }), "Can't find plants-yaml.json");
}

}  // namespace
}  // namespace tq
