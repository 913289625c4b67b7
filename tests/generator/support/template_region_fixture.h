#pragma once
// Regions built from one template: in-memory templates registered under
// resource names, regions naming them through a template feature, and the
// front's generator for a region before and after one attempt.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "generator/support/generator_fixture.h"
#include "generator/support/template_builder.h"
#include "generator/support/toolkit_fixture.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/region.h"

namespace tq::test {

inline Template::Element TemplateElement(const char* name, double x, double y) {
  Template::Element e;
  e.kind = 1;
  e.name = name;
  e.x = x;
  e.y = y;
  return e;
}

class TemplateRegionTest : public ToolkitTest {
 protected:
  void addContent(TestPackage& p) override {
    p.add("wo", "wo/torch", R"({"name": "Torch", "att": "normal", "sprite": "sprite/wo/template_region"})");
    p.add("wo", "wo/checkpoint", R"({"name": "Checkpoint", "att": "normal", "sprite": "sprite/wo/template_region"})");
    SpriteDbFile sprites;
    sprites.maps.push_back(StandingSprite("sprite/wo/template_region", 16, 16));
    std::string bytes;
    ASSERT_TRUE(WriteSpriteDatabase(sprites, bytes));
    p.file("all_sprites.bin", bytes);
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

  // A 9 x 5 graystone hall over a bluestone wall with a stone floor and a
  // torch, anchored at its middle column, third row from the top.
  Template& addHall(const std::string& name, std::vector<Template::Element> elements) {
    TemplatePicture hall;
    hall.name = name;
    hall.foreground = {"GGGGGGGGG", "G.......G", "G.......G", "G.......G", "SSSSSSSSS"};
    hall.background = {"WWWWWWWWW", "WWWWWWWWW", "WWWWWWWWW", "WWWWWWWWW", "WWWWWWWWW"};
    hall.blocks = {{'G', "GRAYSTONE"}, {'S', "STONE"}};
    hall.walls = {{'W', "BLUESTONE_WALL"}};
    hall.anchorX = 4;
    hall.anchorY = 2;
    Template& t = addTemplate(BuildTemplate(hall));
    t.objects.push_back(TemplateObject("wo/torch", 2, 3));
    t.elements = std::move(elements);
    return t;
  }

  static RegionFeature TemplateFeature(const std::string& name, bool forced = false, bool flipped = false) {
    RegionFeature f;
    f.type = 2;
    f.templateId = GetResourceID(name);
    f.isCustom = forced;
    f.flipped = flipped;
    return f;
  }

  // The front's generator for the region, before generation.
  template <class G>
  G& make() {
    front.reset();
    auto* generator = &MakeFrontGenerator<G>(front, region);
    return *generator;
  }

  // The generator after one attempt, its state reset first as the front
  // resets it; the shared passes are not run.
  template <class G>
  G& generated() {
    G& g = make<G>();
    g.resetForAttempt();
    g.generate();
    return g;
  }

  Region region;
  std::unique_ptr<WorldGenerator> front;
  std::vector<std::unique_ptr<Template>> templates;
};

}  // namespace tq::test
