// The console and the editor's objects tool over the built default package:
// every plant of the package is offered by a name the spawner resolves, a
// plant chosen in the palette is placed, and a special door keeps the sprite
// its record chose.

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/support/package_world.h"
#include "physics/support/physics_world.h"
#include "scene/support/fake_game.h"
#include "tq/common/random/crandom.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq::test {
namespace {

constexpr const char* kGold = "locked door gold (special)";

sf::Event Key(sf::Keyboard::Key code) {
  sf::Event event{};
  event.type = sf::Event::KeyPressed;
  event.key.code = code;
  return event;
}

// The core over the built default package, an empty world of its blocks and
// a scene in editor mode with the mouse in the middle of its window.
class PackagePlacing : public PhysicsWorldTest {
 protected:
  void SetUp() override {
    if (!startOverPackage(VELMORA_DEFAULT_PACKAGE)) {
      GTEST_SKIP() << "no default package at " << VELMORA_DEFAULT_PACKAGE << " (build velmora_package)";
    }
    ASSERT_TRUE(gCore->resourcesLoaded.load());
    packageWorld.install();

    stone = gCore->blockManager->findBlockId("block/stone");
    ASSERT_NE(stone, 0);
    gCore->controllerMode = false;
    gCore->inputManager->setKeyReader([](int) { return false; });
    savedWindow = gRenderHost.windowSize;
    gRenderHost.windowSize = {800, 600};
    gCore->mousePosition = {400, 300};
    gCore->camera->setCentre(300.5, 301.5);
    SetDebugMouseForTests([](sf::Vector2<double>& point) {
      point = GetMouseWorldPosition();
      return true;
    });
    game.addRegion(RegionType::Test, 10u);
    game.addRegion(RegionType::Test, 11u);
    scene = std::make_unique<RegionScene>(&game);
    scene->mEditorOn = true;
  }
  void TearDown() override {
    scene.reset();
    SetDebugMouseForTests(nullptr);
    if (packageWorld.installed) {
      gRenderHost.windowSize = savedWindow;
    }
    packageWorld.restore();
    PhysicsWorldTest::TearDown();
    packageWorld.freeChunks();
  }

  // The cell under the mouse, standing on a stone block.
  WorldPosition groundedMouseCell() {
    const WorldPosition cell(GetMouseWorldPosition());
    mWorld->setBlock(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y - 1), Block(stone));
    return cell;
  }
  // The live world objects standing in the cell.
  std::vector<EntityID> objectsAt(const WorldPosition& cell) {
    std::vector<EntityID> found;
    for (WorldObject& object : entities().getComponentArray<WorldObject>()) {
      if (object.id == InvalidComponentID) continue;
      if (static_cast<int>(object.x) == cell.x && static_cast<int>(object.y) == cell.y) {
        found.push_back(object.getEntity().id);
      }
    }
    return found;
  }
  const PlantManager& plants() const { return *gCore->plantManager; }

  FakeGame game;
  std::unique_ptr<RegionScene> scene;
  std::uint16_t stone = 0;
  sf::Vector2u savedWindow;
  PackageWorld packageWorld;
  std::unique_ptr<World>& mWorld = packageWorld.world;
};

TEST_F(PackagePlacing, TheConsoleNamesEveryPlantAsTheSpawnerFindsItAndSpawnsIt) {
  ASSERT_FALSE(plants().plants.empty());
  scene->mDebugMode = true;
  scene->handleDebugKey(Key(sf::Keyboard::Tab));
  ASSERT_TRUE(scene->mDebugTextEntry);
  scene->handleKeyPress(Key(sf::Keyboard::P));  // builds the list
  const std::vector<std::string>& names = scene->mConsoleNames;
  for (const PlantInfo& plant : plants().plants) {
    const std::string name = plant.spriteName.substr(std::min<std::size_t>(10, plant.spriteName.size()));
    EXPECT_EQ(name.rfind("plant_", 0), 0u) << plant.spriteName;
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(plants().findBySprite(GetResourceID("sprite/wo/" + name)), &plant) << name;
  }

  const PlantInfo& first = plants().plants.front();
  const WorldPosition cell = groundedMouseCell();
  scene->mCursorPosition = {cell.x + 0.5, cell.y + 0.5};
  scene->spawnByName(first.spriteName.substr(10), ResourceID(), false);
  const std::vector<EntityID> made = objectsAt(cell);
  ASSERT_EQ(made.size(), 1u);
  Entity& e = entities().getEntity(made[0]);
  EXPECT_TRUE(e.get<WorldObject>().isPlant);
  EXPECT_EQ(e.get<WorldObject>().plantId, static_cast<unsigned>(first.id));
  EXPECT_EQ(e.get<SpriteDriver>().spriteId, first.sprite);
}

TEST_F(PackagePlacing, TheObjectsToolPlacesAPlantChosenInThePalette) {
  const std::vector<ObjectPaletteEntry> palette = BuildObjectPalette();
  const auto chosen = std::find_if(palette.begin(), palette.end(), [](const ObjectPaletteEntry& entry) {
    return entry.choice.kind == ObjectChoice::kPlant;
  });
  ASSERT_NE(chosen, palette.end());
  const PlantInfo* plant = plants().getInfo(static_cast<int>(chosen->choice.info.value));
  ASSERT_NE(plant, nullptr);

  const WorldPosition cell = groundedMouseCell();
  scene->mObjectChoice = chosen->choice;
  scene->applyObjectTool();
  const std::vector<EntityID> made = objectsAt(cell);
  ASSERT_EQ(made.size(), 1u) << chosen->label;
  EXPECT_EQ(entities().getEntity(made[0]).get<WorldObject>().plantId, static_cast<unsigned>(plant->id));
}

TEST_F(PackagePlacing, AGoldDoorOfTheWoodenKindIsDrawnWithTheSpriteItsRecordChose) {
  // A seed whose draw makes the internal door rather than the cave door.
  const WorldPosition cell = groundedMouseCell();
  WorldObjectInfo record;
  std::string line;
  unsigned seed = 1;
  for (; seed < 100; ++seed) {
    CSrand(seed);
    ASSERT_TRUE(FillSpecialDoor(kGold, {cell.x, cell.y}, false, 0, 2, record, line));
    if (record.type == GetResourceID("wo/door_internal")) break;
  }
  ASSERT_EQ(record.type, GetResourceID("wo/door_internal"));
  ASSERT_NE(record.sprite, ResourceID());

  CSrand(seed);
  scene->mObjectChoice = ObjectChoice();
  scene->mObjectChoice.kind = ObjectChoice::kSpecial;
  scene->mObjectChoice.specialName = kGold;
  scene->applyObjectTool();
  const std::vector<EntityID> made = objectsAt(cell);
  ASSERT_EQ(made.size(), 1u);
  Entity& door = entities().getEntity(made[0]);
  EXPECT_EQ(door.get<WorldObject>().spriteMap, record.sprite) << GetResourceName(record.sprite);
  EXPECT_EQ(door.get<SpriteDriver>().spriteId, record.sprite);
}

}  // namespace
}  // namespace tq::test
