#pragma once
// The start-region tests' core: the game's block table, the world objects a
// start region reaches for (moon machines and their sprites, saplings,
// lamps, wall torches, the checkpoint, a door), bluecaps as the only plant,
// a small house template drawn in the test, and start regions made by a
// front.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "renderer/sprite_fixtures.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/solomon/solomonshousegenerator.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq::test {

class SolomonsHouseTest : public ToolkitTest {
 protected:
  static constexpr const char* kHouse = "template/Solomon_abode/test_house";
  static constexpr const char* kMachines[] = {"wo/moon_machine",        "wo/moon_machine_halcyon",
                                              "wo/moon_machine_spaceship", "wo/moon_machine_statue",
                                              "wo/moon_machine_throne", "wo/moon_machine_contract"};

  void addContent(TestPackage& p) override {
    for (const char* machine : kMachines) {
      p.add("wo", machine, R"({"name": "Moon machine", "att": "normal", "sprite": "sprite/t/small"})");
    }
    p.add("wo", "wo/caveoak_sapling", R"({"name": "Sapling", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/hanging_lamp", R"({"name": "Lamp", "att": "hanging", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/torch_wall", R"({"name": "Wall torch", "att": "wall", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/plant_bluecap_side", R"({"name": "Bluecap", "att": "side", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/torch", R"({"name": "Torch", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/checkpoint",
          R"({"name": "Checkpoint", "type": "checkpoint", "att": "normal", "sprite": "sprite/t/small"})");
    p.add("wo", "wo/door_internal", R"({"name": "Door", "type": "idoor", "sprite": "sprite/t/door"})");
    p.add("json", "plants-yaml", R"({"data": [{"species": "palus_bluecap", "desc": "bluecap"}]})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/t/small", 8, 8));
    sprites.maps.push_back(StandingSprite("sprite/t/door", 8, 24));
    p.file("all_sprites.bin", SpriteDbBytes(sprites));
  }

  void TearDown() override {
    SetSpawnMobSetForTests(nullptr);
    ToolkitTest::TearDown();
  }

  // Registers the template under its name; the fixture keeps it.
  Template& addTemplate(Template t) {
    templates.push_back(std::make_unique<Template>(std::move(t)));
    Template& stored = *templates.back();
    LoadedResource record;
    record.id = stored.resourceId;
    record.classType = &typeid(Template);
    record.object = &stored;
    record.name = stored.name.c_str();
    EXPECT_TRUE(gCore->resources->insert(record));
    return stored;
  }

  // A 15 x 9 house of graystone over clay walls with a stone floor (its
  // inner floor row is y = 1 counted from the bottom), anchored at its
  // middle column, fifth row from the top, so that stamped at (128, 128)
  // its origin is (121, 124). Cells drawn 'M' are moss, 'V' flaming
  // volcanic rock. Its elements are the doors at x 2 and 12, the starts at
  // 4 and 10, Solomon's spawn at 6 and the trees at 3 and 11, all on the
  // floor row; a statue moon machine stands at x 7.
  Template& addHouse(const std::string& name, std::vector<Template::Element> elements,
                     std::vector<std::string> foreground = {}) {
    TemplatePicture house;
    house.name = name;
    house.foreground = foreground.empty() ? DefaultHouse() : std::move(foreground);
    house.background = std::vector<std::string>(house.foreground.size(), std::string(15, 'W'));
    house.blocks = {{'G', "GRAYSTONE"}, {'S', "STONE"}, {'M', "MOSS"}, {'V', "VOLANIC_ROCK_FLAMING"}};
    house.walls = {{'W', "CLAY_WALL"}};
    house.anchorX = 7;
    house.anchorY = 4;
    Template& t = addTemplate(BuildTemplate(house));
    t.objects.push_back(TemplateObject("wo/moon_machine_statue", 7, 7));
    t.elements = std::move(elements);
    return t;
  }

  static std::vector<std::string> DefaultHouse() {
    return {"GGGGGGGGGGGGGGG", "G.............G", "G.............G", "G.............G", "G.............G",
            "G.............G", "G.............G", "G.............G", "SSSSSSSSSSSSSSS"};
  }

  static std::vector<Template::Element> HouseElements() {
    return {TemplateElement("door", 2, 1),          TemplateElement("door_2", 12, 1),
            TemplateElement("start", 4, 1),         TemplateElement("start", 10, 1),
            TemplateElement("spawn_solomon", 6, 1), TemplateElement("tree", 3, 1),
            TemplateElement("tree", 11, 1)};
  }

  static RegionFeature HouseFeature(const std::string& name, bool forced = false, bool flipped = false) {
    RegionFeature f;
    f.type = 2;
    f.templateId = GetResourceID(name);
    f.isCustom = forced;
    f.flipped = flipped;
    return f;
  }

  static RegionFeature TreesFeature() {
    RegionFeature f;
    f.type = 16;
    return f;
  }

  static Region HouseRegion(CustomRegionType type, std::uint32_t seed = 4242) {
    Region r = MakeRegion(RegionType::SolomonsHouse, seed, "The Crash Site");
    r.attributes.customRegionType = type;
    r.features = {HouseFeature(kHouse)};
    return r;
  }

  // The front's generator for the region, before generation, its state
  // reset as the front resets it.
  SolomonsHouseGenerator& make(Region r) {
    front.reset();
    region = std::move(r);
    SolomonsHouseGenerator& g = MakeFrontGenerator<SolomonsHouseGenerator>(front, region);
    g.resetForAttempt();
    return g;
  }

  // One attempt; the shared passes are not run.
  SolomonsHouseGenerator& generated(Region r) {
    SolomonsHouseGenerator& g = make(std::move(r));
    g.generate();
    return g;
  }

  // The objects of a type on a layer.
  static std::vector<WorldObjectInfo> ObjectsOf(const WorldGeneratorImpl& g, int layer, const char* type) {
    std::vector<WorldObjectInfo> found;
    for (const WorldObjectInfo& woi : g.mObjects[layer]) {
      if (woi.type == GetResourceID(type)) found.push_back(woi);
    }
    return found;
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
  std::vector<std::unique_ptr<Template>> templates;
};

}  // namespace tq::test
