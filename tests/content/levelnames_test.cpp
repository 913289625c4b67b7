// The names the editing and free-play games' hand-made regions hand to the
// region generators: every world object, door sprite, template, creature and
// item they name is in the default package. The regions are built for many
// occurrences of every layout character over several seeds, so that each
// row's choices are all met.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/support/runtime_core.h"
#include "content/support/template_checks.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/random.h"
#include "tq/game/game_test_levels.h"
#include "tq/game/gameseed.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/world/region.h"

namespace tq {
namespace {

using LevelNames = test::LoadedPackageSuite;

TEST_F(LevelNames, EveryNameTheHandMadeRegionsUseIsInThePackage) {
  std::vector<Region> regions;
  std::string layout;
  for (const char c : std::string("S#+-.1=?CDE^_bcdehklmpstv|~%&T")) layout += std::string(16, c);
  for (std::uint32_t number = 1; number <= 6; ++number) {
    GameSeed seed;
    seed.number = number;
    Random random(number);
    BuildTestLevels(regions, seed, random, layout);
    for (const int type : {3, 4, 5, 27}) {
      seed.freeplayRegionType = type;
      BuildFreeplayLevels(regions, seed, random);
    }
  }

  std::set<std::string> objects;
  std::set<ResourceID> sprites;
  std::set<ResourceID> templates;
  std::set<ResourceID> mobs;
  std::set<ResourceID> items;
  for (const Region& region : regions) {
    for (const RegionDoor& door : region.doors) {
      objects.insert(GetResourceName(door.wo));
      if (door.woSprite != ResourceID()) sprites.insert(door.woSprite);
    }
    for (const RegionWO& wo : region.wos) objects.insert(GetResourceName(wo.wo));
    for (const RegionFeature& feature : region.features) {
      if (feature.templateId != ResourceID()) templates.insert(feature.templateId);
    }
    for (const RegionNPC& npc : region.npcs) {
      if (npc.mob != ResourceID()) mobs.insert(npc.mob);
    }
    for (const RegionWOItem& item : region.items) items.insert(item.item);
  }

  std::vector<const char*> names;
  for (const std::string& name : objects) names.push_back(name.c_str());
  test::ExpectObjectsWithSprites(names);
  const SpriteLoader* loader = GetActiveSpriteLoader();
  ASSERT_NE(loader, nullptr);
  for (const ResourceID sprite : sprites) EXPECT_NE(loader->findSpriteMap(sprite), nullptr) << GetResourceName(sprite);
  // Every template of the rows is met: the four castles, both archives and
  // hive connectors, every custom surface and room.
  EXPECT_GE(templates.size(), 40u);
  for (const ResourceID id : templates) test::ExpectCleanTemplate(GetResourceName(id));
  for (const ResourceID mob : mobs) EXPECT_NE(MOB_INFO(mob), nullptr) << GetResourceName(mob);
  for (const ResourceID item : items) EXPECT_NE(FindItemInfo(item), nullptr) << GetResourceName(item);
}

}  // namespace
}  // namespace tq
