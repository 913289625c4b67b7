// Fluid and fire painting with the mouse (the debug chords and the editor's
// fluids tool, behind the 100 ms gate), the fluids tool's fill, and where the
// objects tool would attach an object near the mouse.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "scene/support/event_host.h"
#include "support/test_resources.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/renderhost.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq::test {
namespace {

constexpr int kCellX = 384;
constexpr int kCellY = 384;

class PaintToolsTest : public EventHandlerTest {
 protected:
  void SetUp() override {
    EventHandlerTest::SetUp();
    blocks.simple("rock", R"("collision": "COLLISION_TYPE_FULL")");
    blocks.simple("grate", R"("collision": "COLLISION_TYPE_FULL", "is_porous": true)");
    blocks.fg("rock").fg("grate");
    installWorld();
    rock = blocks.id("rock");
    gCore->controllerMode = false;
    gCore->windowFocused = true;
    gRenderHost.windowSize = {800, 600};
    gCore->inputManager->setKeyReader([this](int key) { return held.count(key) != 0; });
    SetPaintClockForTests([this] { return clock; });
    SetPaintMouseButtonsForTests([this](int button) { return buttons.count(button) != 0; });
    region = std::make_unique<RegionScene>(nullptr);
    pointAt(kCellX, kCellY);
  }
  void TearDown() override {
    region.reset();
    SetPaintMouseButtonsForTests(nullptr);
    SetPaintClockForTests(nullptr);
    gRenderHost = RenderHost();
    EventHandlerTest::TearDown();
  }

  // The mouse over the middle of the cell, in the middle of the view.
  void pointAt(int x, int y) { PointMouseAtCell(x, y); }
  // The fluid manager over the world as it stands: every cell's open flag.
  void prepareFluids() {
    FluidManager& fluids = *gCore->fluidManager;
    fluids.attachToRegion();
    for (int sx = 0; sx < 16; ++sx) {
      for (int sy = 0; sy < 16; ++sy) fluids.prepareSubChunk(0, 0, sx, sy);
    }
  }
  // The paint event the scene posted since the last call, as text.
  std::string postedPaint() {
    std::string text = "none";
    VisitPostedEvents(*region, [&text](int kind, int, const void* record) {
      if (kind == EvSetWater::kKind) {
        const auto& water = *static_cast<const EvSetWater*>(record);
        EXPECT_EQ(water.source, water.amount == 7);
        text = "water " + std::to_string(water.amount) + " at " + std::to_string(water.x) + "," +
               std::to_string(water.y) + " kind " + std::to_string(static_cast<int>(water.type));
      } else if (kind == EvSetFire::kKind) {
        const auto& fire = *static_cast<const EvSetFire*>(record);
        text = std::string("fire ") + (fire.fire ? "1" : "0") + " at " + std::to_string(fire.x) + "," +
               std::to_string(fire.y);
      }
    });
    return text;
  }
  int amountAt(int x, int y) const { return gCore->fluidManager->getCell(x, y).amount; }
  void occupy(int x, int y) {
    Entity& object = makeEntity("object", {x + 0.5, y + 0.0});
    gCore->worldObjectSystem->addToMap(gCore->worldObjectSystem->mObjectCells, object.id, x, y);
  }

  std::unique_ptr<RegionScene> region;
  std::uint16_t rock = 0;
  std::set<int> held;
  std::set<int> buttons;
  double clock = 10.0;
  WOInfo lantern;
  WOInfo crate;
};

TEST(InnerChunks, BoundsAreInclusive) {
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case c : {Case{256, 256, true}, Case{255, 300, false}, Case{512, 512, true}, Case{513, 300, false},
                       Case{300, 255, false}, Case{300, 513, false}, Case{-1, 300, false}}) {
    EXPECT_EQ(IsInsideInnerChunks(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(PaintToolsTest, DebugChordsPaintWaterOrFireOncePerTenthOfASecond) {
  region->mDebugMode = true;
  region->mFluidKind = 2;
  struct Case {
    std::set<int> buttons;
    std::set<int> keys;
    std::string expected;
  };
  const Case cases[] = {
      {{sf::Mouse::Middle}, {}, "water 7 at 384,384 kind 0"},
      {{sf::Mouse::Middle}, {sf::Keyboard::RControl}, "water 0 at 384,384 kind 0"},
      {{sf::Mouse::Middle}, {sf::Keyboard::LShift}, "fire 1 at 384,384"},
      {{sf::Mouse::Left}, {sf::Keyboard::LAlt, sf::Keyboard::LControl, sf::Keyboard::RShift}, "fire 0 at 384,384"},
      {{sf::Mouse::Left}, {}, "none"},
      {{sf::Mouse::Left}, {sf::Keyboard::RAlt}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.c_str());
    buttons = c.buttons;
    held = c.keys;
    clock += 1.0;
    region->updatePaintTools();
    EXPECT_EQ(postedPaint(), c.expected);
  }
  // Debug painting always paints water, and the editor starts over with it.
  EXPECT_EQ(region->mFluidKind, 0);

  // Held: once per 100 ms.
  buttons = {sf::Mouse::Middle};
  held.clear();
  int events = 0;
  for (double t : {50.0, 50.05, 50.08, 50.15, 50.2, 50.3}) {
    clock = t;
    region->updatePaintTools();
    events += static_cast<int>(PostedEvents<EvSetWater>(*region).size());
  }
  EXPECT_EQ(events, 3);  // 50.0, 50.15, 50.3

  // Nothing with the controller, in an inactive scene, or outside the window.
  gCore->controllerMode = true;
  clock += 1.0;
  region->updatePaintTools();
  gCore->controllerMode = false;
  region->setActive(false);
  clock += 1.0;
  region->updatePaintTools();
  region->setActive(true);
  gCore->mousePosition = {-5, 10};
  clock += 1.0;
  region->updatePaintTools();
  EXPECT_TRUE(PostedEvents<EvSetWater>(*region).empty());
}

TEST_F(PaintToolsTest, TheFluidsToolPaintsItsKindAndOnlyIntoTheInnerChunks) {
  region->mEditorOn = true;
  region->mEditorTool = ET_FLUIDS;
  region->mFluidKind = 2;
  buttons = {sf::Mouse::Right};
  region->updatePaintTools();
  auto water = PostedEvents<EvSetWater>(*region);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(water[0].amount, 0);
  EXPECT_FALSE(water[0].source);
  EXPECT_EQ(water[0].type, Fluid::Lava);

  // Another tool paints nothing; the centre chunk's last column is the edge.
  region->mEditorTool = ET_BLOCKS;
  clock += 1.0;
  region->updatePaintTools();
  EXPECT_TRUE(PostedEvents<EvSetWater>(*region).empty());
  region->mEditorTool = ET_FLUIDS;
  buttons = {sf::Mouse::Left};
  for (int x : {511, 512}) {
    pointAt(x, kCellY);
    clock += 1.0;
    region->updatePaintTools();
  }
  water = PostedEvents<EvSetWater>(*region);
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(water[0].x, 511u);
  EXPECT_EQ(water[0].amount, 7);
}

TEST_F(PaintToolsTest, TheFillSpreadsSidewaysAndDownWithinItsLimits) {
  region->mEditorOn = true;
  region->mEditorTool = ET_FLUIDS;
  region->mFluidFill = true;
  region->mFluidKind = 4;
  buttons = {sf::Mouse::Left};

  // Open air: 5000 cells, none above the start.
  prepareFluids();
  region->updatePaintTools();
  int filled = 0;
  for (int x = 256; x < 512; ++x) {
    for (int y = 256; y < 512; ++y) {
      if (amountAt(x, y) == 0) continue;
      ++filled;
      EXPECT_LE(y, kCellY);
      EXPECT_LE(std::abs(x - kCellX) + std::abs(y - kCellY), 128);
    }
  }
  EXPECT_EQ(filled, 5000);
  EXPECT_EQ(gCore->fluidManager->getCell(kCellX, kCellY).type, 4);
  EXPECT_TRUE(gCore->fluidManager->getCell(kCellX, kCellY).isSource);

  // Along a floor: a porous grate lets it pass, a rock or an object stops it,
  // and the Manhattan radius ends it.
  constexpr int S = 300;
  pointAt(S, kCellY);
  struct Case {
    const char* name;
    bool obstacles;
    int first, last;
  };
  for (const Case c : {Case{"open floor", false, 256, S + 128}, Case{"walled in", true, S - 20, S + 29}}) {
    SCOPED_TRACE(c.name);
    gCore->fluidManager->reset();
    world->clearChunk(1, 1);
    for (int x = 256; x < 512; ++x) setCell(x, kCellY - 1, rock);
    setCell(S - 10, kCellY, blocks.id("grate"));
    if (c.obstacles) {
      setCell(S - 21, kCellY, rock);
      occupy(S + 30, kCellY);
    }
    prepareFluids();
    clock += 1.0;
    region->updatePaintTools();
    int first = -1;
    int last = -1;
    for (int x = 256; x < 512; ++x) {
      if (amountAt(x, kCellY) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(amountAt(S, kCellY + 1), 0);
    EXPECT_EQ(amountAt(S, kCellY - 2), 0);
  }

  // Erasing empties what the fill reaches.
  buttons = {sf::Mouse::Right};
  EXPECT_GT(amountAt(S + 20, kCellY), 0);
  region->updatePaintTools();
  EXPECT_GT(amountAt(S + 20, kCellY), 0);  // within the 100 ms
  clock += 1.0;
  region->updatePaintTools();
  EXPECT_EQ(amountAt(S, kCellY), 0);
  EXPECT_EQ(amountAt(S + 20, kCellY), 0);
}

TEST_F(PaintToolsTest, PlacementSearchTriesTheNearestCellsInItsOrder) {
  // A floor at kCellY - 4 with a pit below kCellX + 3, a ceiling at kCellY + 5, and two
  // walls beside the cell (kCellX - 6, kCellY).
  for (int x = kCellX - 12; x <= kCellX + 12; ++x) {
    setCell(x, kCellY - 4, x == kCellX + 3 ? 0 : rock);
    setCell(x, kCellY + 5, rock);
  }
  setCell(kCellX + 3, kCellY - 5, rock);
  setCell(kCellX - 7, kCellY, rock);
  setCell(kCellX - 5, kCellY, rock);
  setCell(kCellX, kCellY, rock);  // inside a block for kind 8
  struct Case {
    const char* name;
    int kind;
    double mx, my;
    bool found;
    int x, y, sx, sy;
  };
  const Case cases[] = {
      {"standing, straight below first", 0, kCellX + 0.5, kCellY - 0.5, true, kCellX, kCellY - 3, 0, -1},
      {"standing over the pit: +1 before -1", 0, kCellX + 3.5, kCellY - 0.5, true, kCellX + 4, kCellY - 3, 0, -1},
      {"hanging", 1, kCellX + 2.5, kCellY + 1.5, true, kCellX + 2, kCellY + 4, 0, 1},
      {"internal", 8, kCellX + 0.5, kCellY + 3.5, true, kCellX, kCellY, 0, 0},
      {"wall, right triangle", 3, kCellX - 5.1, kCellY + 0.5, true, kCellX - 6, kCellY, 1, 0},
      {"wall, left triangle", 3, kCellX - 5.9, kCellY + 0.5, true, kCellX - 6, kCellY, -1, 0},
      {"any side, top triangle under the ceiling", 2, kCellX + 8.5, kCellY + 4.9, true, kCellX + 8, kCellY + 4, 0, 1},
      {"any side beside a wall", 2, kCellX - 3.5, kCellY + 0.9, true, kCellX - 4, kCellY, -1, 0},
      // Over a block: ring cells hang only on their outer sides, never on it.
      {"any side over a block", 2, kCellX + 0.5, kCellY + 0.9, true, kCellX, kCellY - 3, 0, -1},
      {"nothing within reach", 1, kCellX + 0.5, kCellY - 14.5, false, 0, 0, 0, 0},
      {"walls kind is never placed", 4, kCellX + 0.5, kCellY - 0.5, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectPlacement p = FindObjectPlacement(nullptr, c.kind, {c.mx, c.my});
    EXPECT_EQ(p.found, c.found);
    if (!c.found || !p.found) continue;
    EXPECT_EQ(p.cell, sf::Vector2i(c.x, c.y));
    EXPECT_EQ(p.side, sf::Vector2i(c.sx, c.sy));
  }
}

TEST_F(PaintToolsTest, ThePreviewFollowsTheChosenObject) {
  for (int x = kCellX - 12; x <= kCellX + 12; ++x) setCell(x, kCellY - 4, rock);
  lantern.id = GetResourceID("wo/test_lantern");
  lantern.resourceName = "wo/test_lantern";
  lantern.attachment = AttachmentType::Hanging;
  ASSERT_TRUE(RegisterTestResource(lantern.id, "wo/test_lantern", lantern));
  crate.id = GetResourceID("wo/test_crate");
  crate.resourceName = "wo/test_crate";
  crate.attachment = AttachmentType::Normal;
  ASSERT_TRUE(RegisterTestResource(crate.id, "wo/test_crate", crate));
  for (int x = kCellX - 12; x <= kCellX + 12; ++x) setCell(x, kCellY + 3, rock);

  region->mEditorOn = true;
  region->mEditorTool = ET_OBJECTS;
  region->mPlacementValid = true;
  region->updatePaintTools();
  EXPECT_FALSE(region->mPlacementValid);  // nothing chosen

  region->mObjectChoice.kind = ObjectChoice::kWorldObject;
  region->mObjectChoice.info = crate.id;
  region->updatePaintTools();
  EXPECT_TRUE(region->mPlacementValid);
  EXPECT_EQ(region->mPlacementCell, sf::Vector2i(kCellX, kCellY - 3));
  EXPECT_EQ(region->mPlacementSide, sf::Vector2i(0, -1));

  region->mObjectChoice.info = lantern.id;
  region->updatePaintTools();
  EXPECT_EQ(region->mPlacementCell, sf::Vector2i(kCellX, kCellY + 2));
  EXPECT_EQ(region->mPlacementSide, sf::Vector2i(0, 1));

  // Out of the window the preview stays as it was.
  gCore->mousePosition = {-5, 10};
  region->mObjectChoice.info = ResourceID();
  region->updatePaintTools();
  EXPECT_TRUE(region->mPlacementValid);
}

}  // namespace
}  // namespace tq::test
