// The craft grid: which recipes take which cells, counts and silhouettes from
// the ingredients held (haggling doubles them), empty merchant slots, cursor
// colours, the colour map, the bounds with the strip, and which recipe each
// signal names.

#include "tq/gui/craftgrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "gui/support/gui_core.h"
#include "gui/support/panel_gestures.h"
#include "renderer/sprite_fixtures.h"
#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gameerror.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/gui.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"

namespace tq::test {
namespace {

constexpr int kMerchantList = 512;  // RL_TOOL_MERCHANT

class CraftGridTest : public GuiCoreTest {
 protected:
  void SetUp() override {
    CoreSystem& core = start();
    core.loadSystems();
    core.windowSettings.width = 1920;  // headless: the configured size gives the scale
    core.windowSettings.height = 1080;
    core.guiSettings->zoom = 3.0f;
    gui::gMousePosition = {-1000, -1000};
    Entity& e = core.entitySystem->createEntity();
    e.add(tq::Inventory(16, true));
    player = e.id;
    infos["item/hammer"].hint = 1;
    infos["item/sword"];
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      for (auto& [name, info] : infos) {
        if (GetResourceID(name) == id) return &info;
      }
      return nullptr;
    });
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    gui::gMousePosition = {0, 0};
  }

  static int addRecipe(const std::string& json) {
    Dictionary d;
    EXPECT_TRUE(JsonTools::LoadString(&d, json)) << json;
    gCore->itemManager->addRecipe(d, ResourceID());
    return static_cast<int>(gCore->itemManager->recipes().size());
  }
  // A recipe of the player's list (or another) making count swords from need planks.
  static int swords(int need, int count = 1, int list = 1, const char* item = "item/sword") {
    const char* crafter = list == 1 ? "RL_PLAYER_STANDARD" : list == kMerchantList ? "RL_TOOL_MERCHANT" : "RL_LOOM";
    return addRecipe(std::string(R"({"crafter": ")") + crafter + R"(", "target_item": ")" + item +
                     R"(", "target_count": )" + std::to_string(count) +
                     R"(, "cost_1": {"item": "item/plank", "count": )" + std::to_string(need) + "}}");
  }
  void holdPlanks(int slot, int count) {
    Entity& e = gCore->entitySystem->createEntity();
    Item item;
    item.itemBaseType = static_cast<int>(ItemBaseType::Item);
    item.itemInfoId = GetResourceID("item/plank");
    item.count = count;
    e.add(item);
    GetInventorySlot(player, slot).item = e.id;
  }
  static const gui::ItemGrid::Cell& cell(const gui::CraftGrid& grid, int k) {
    return grid.mGrid->mCells[static_cast<std::size_t>(k)];
  }
  static const gui::CraftGrid::CellRecipe& record(const gui::CraftGrid& grid, int k) {
    return grid.mCellRecipes[static_cast<std::size_t>(k)];
  }
  static int idOf(const gui::CraftGrid& grid, int k) {
    return record(grid, k).recipe != nullptr ? record(grid, k).recipe->id : 0;
  }

  EntityID player;
  std::map<std::string, ItemInfo> infos;
};

TEST_F(CraftGridTest, CountsShowOnlyWhatTheHeldIngredientsMake) {
  const int threeForTwo = swords(3, 2);
  const int one = swords(1);
  gui::CraftGrid grid(2, 1, 0);
  grid.mEntityId = player;
  holdPlanks(2, 1);
  holdPlanks(9, 1);
  grid.refresh();
  EXPECT_TRUE(grid.mHasRecipes);
  EXPECT_EQ(idOf(grid, 0), threeForTwo);
  EXPECT_TRUE(record(grid, 0).valid);
  EXPECT_FALSE(record(grid, 0).craftable);
  EXPECT_FALSE(record(grid, 0).ingredientMet[0]);
  EXPECT_TRUE(cell(grid, 0).silhouette);
  EXPECT_EQ(cell(grid, 0).count, 1);
  EXPECT_TRUE(cell(grid, 0).shadow);
  EXPECT_TRUE(record(grid, 1).craftable);
  EXPECT_FALSE(cell(grid, 1).silhouette);

  // A third stack: the three together make it.
  holdPlanks(14, 1);
  grid.refresh();
  EXPECT_TRUE(record(grid, 0).craftable);
  EXPECT_TRUE(record(grid, 0).ingredientMet[0]);
  EXPECT_FALSE(record(grid, 0).ingredientMet[1]);  // entries the recipe does not use stay clear
  EXPECT_FALSE(cell(grid, 0).silhouette);
  EXPECT_EQ(cell(grid, 0).count, 2);
  EXPECT_EQ(idOf(grid, 1), one);
  EXPECT_EQ(cell(grid, 1).count, 1);
}

TEST_F(CraftGridTest, HagglingDoublesWhatIsHeld) {
  for (const int need : {3, 4, 5}) swords(need);
  holdPlanks(0, 2);
  gui::CraftGrid grid(3, 1, 0);
  grid.mEntityId = player;
  grid.refresh();
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(record(grid, k).craftable) << k;
  grid.mHaggle = true;
  grid.refresh();
  const bool expected[] = {true, true, false};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(record(grid, k).craftable, expected[k]) << "need " << k + 3;
    EXPECT_EQ(cell(grid, k).silhouette, !expected[k]) << "need " << k + 3;
  }
}

TEST_F(CraftGridTest, TheListFillsCellsInTableOrderWithMerchantSlotsForTheRest) {
  const int first = swords(1, 1, kMerchantList);
  swords(1, 1, 1);  // another list: takes no cell
  addRecipe(R"({"crafter": "RL_TOOL_MERCHANT", "cost_1": {"item": "item/plank", "count": 1}})");
  const int third = swords(1, 3, kMerchantList);
  const int fourth = swords(9, 1, kMerchantList);
  const int fifth = swords(1, 1, kMerchantList);
  holdPlanks(0, 5);

  // More recipes than cells: the first four of the list.
  gui::CraftGrid small(2, 2, 0);
  small.mEntityId = player;
  small.mRecipeList = kMerchantList;
  small.refresh();
  EXPECT_EQ(idOf(small, 0), first);
  EXPECT_EQ(idOf(small, 2), third);
  EXPECT_EQ(idOf(small, 3), fourth);
  EXPECT_EQ(cell(small, 2).count, 3);
  // The recipe without a product keeps its place and shows an empty merchant slot.
  EXPECT_TRUE(record(small, 1).placed);
  EXPECT_FALSE(record(small, 1).valid);
  EXPECT_FALSE(record(small, 1).craftable);
  EXPECT_EQ(record(small, 1).recipe, nullptr);
  EXPECT_FALSE(cell(small, 1).empty);
  EXPECT_FALSE(cell(small, 1).silhouette);
  EXPECT_FALSE(cell(small, 1).shadow);
  EXPECT_EQ(cell(small, 1).count, 1);

  // Fewer: the cells left over are merchant slots no recipe placed.
  gui::CraftGrid large(4, 2, 0);
  large.mEntityId = player;
  large.mRecipeList = kMerchantList;
  large.refresh();
  EXPECT_EQ(idOf(large, 4), fifth);
  for (int k = 5; k < 8; ++k) {
    EXPECT_FALSE(cell(large, k).empty) << k;
    EXPECT_FALSE(cell(large, k).shadow) << k;
    EXPECT_FALSE(record(large, k).placed) << k;
    EXPECT_FALSE(record(large, k).valid) << k;
  }

  // No one to craft for: every cell cleared and empty.
  large.mEntityId = InvalidID;
  large.refresh();
  EXPECT_FALSE(large.mHasRecipes);
  for (int k = 0; k < 8; ++k) {
    EXPECT_TRUE(cell(large, k).empty) << k;
    EXPECT_FALSE(record(large, k).placed) << k;
  }
}

TEST_F(CraftGridTest, SignalsNameTheRecipeOnlyWhereItCanBeActedOn) {
  const int craftable = swords(1, 1, kMerchantList);
  const int tooDear = swords(50, 1, kMerchantList);
  addRecipe(R"({"crafter": "RL_TOOL_MERCHANT"})");  // no product
  holdPlanks(0, 5);
  gui::CraftGrid grid(4, 1, 0);
  grid.mEntityId = player;
  grid.mRecipeList = kMerchantList;
  grid.refresh();

  using Activation = std::tuple<int, int, unsigned, bool, bool, bool>;
  std::vector<Activation> got;
  grid.onSlotActivated.connect([&](int i, int j, unsigned id, bool primary, bool drag, bool move) {
    got.emplace_back(i, j, id, primary, drag, move);
  });
  const unsigned id = static_cast<unsigned>(craftable);
  struct Case {
    Gesture gesture;
    Activation expected;
  };
  const Case cases[] = {
      {Gesture::Click, {0, 0, id, true, false, false}},     {Gesture::ShiftClick, {0, 0, id, true, false, true}},
      {Gesture::Drag, {0, 0, id, true, true, false}},       {Gesture::RightClick, {0, 0, id, false, false, false}},
      {Gesture::RightDrag, {0, 0, id, false, true, false}},
  };
  for (const Case& c : cases) {
    got.clear();
    Perform(*grid.mGrid, c.gesture, 0, 0);
    ASSERT_EQ(got.size(), 1u) << GestureName(c.gesture);
    EXPECT_EQ(got[0], c.expected) << GestureName(c.gesture);
    // A silhouette, the product-less recipe and the leftover cell take nothing.
    got.clear();
    for (int i = 1; i < 4; ++i) Perform(*grid.mGrid, c.gesture, i, 0);
    EXPECT_TRUE(got.empty()) << GestureName(c.gesture);
  }

  std::vector<std::pair<int, unsigned>> hovered;
  std::vector<int> emptyHovered;
  int unhovered = 0;
  grid.onSlotHovered.connect([&](int i, int, unsigned recipe) { hovered.emplace_back(i, recipe); });
  grid.onEmptySlotHovered.connect([&](int i, int) { emptyHovered.push_back(i); });
  grid.onSlotUnhovered.connect([&] { ++unhovered; });
  for (int i = 0; i < 4; ++i) grid.mGrid->onCellHovered(i, 0);
  grid.mGrid->onCellUnhovered(3, 0);
  EXPECT_EQ(hovered, (std::vector<std::pair<int, unsigned>>{{0, id}, {1, static_cast<unsigned>(tooDear)}}));
  EXPECT_EQ(emptyHovered, (std::vector<int>{2, 3}));
  EXPECT_EQ(unhovered, 1);

  // A refresh tells the owner again what lies under a still pointer.
  hovered.clear();
  emptyHovered.clear();
  grid.setPosition(200, 100);
  const sf::Vector2f centre = grid.mGrid->getCellCentre(1, 0);
  gui::gMousePosition = {static_cast<int>(centre.x), static_cast<int>(centre.y)};
  grid.refresh();
  EXPECT_EQ(hovered, (std::vector<std::pair<int, unsigned>>{{1, static_cast<unsigned>(tooDear)}}));
  const sf::Vector2f leftover = grid.mGrid->getCellCentre(3, 0);
  gui::gMousePosition = {static_cast<int>(leftover.x), static_cast<int>(leftover.y)};
  grid.refresh();
  EXPECT_EQ(emptyHovered, std::vector<int>{3});
  gui::gMousePosition = {-1000, -1000};
  grid.refresh();
  EXPECT_EQ(hovered.size() + emptyHovered.size(), 2u);
}

TEST_F(CraftGridTest, CursorColourTellsTheRecipeKind) {
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/sword", "ASPECTS": ["perfect"]})");
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/sword", "ASPECTS": ["miner"]})");
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/hammer", "ASPECTS": ["miner"]})");  // the aspect wins over the hint
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/hammer"})");
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/sword"})");
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/unknown_thing"})");  // no item info: still filled
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_block": "LEAVES", "target_is_fg": true})");
  gui::CraftGrid grid(7, 1, 0);
  grid.mEntityId = player;
  grid.refresh();
  const sf::Color perfectOrMiner(39, 193, 167, 178);
  const sf::Color basic(207, 150, 90, 178);
  const sf::Color plain(146, 171, 243, 178);
  const sf::Color expected[] = {perfectOrMiner, perfectOrMiner, perfectOrMiner, basic, plain, plain, plain};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(cell(grid, k).cursorColour, expected[k]) << k;
    EXPECT_TRUE(record(grid, k).valid) << k;
    EXPECT_TRUE(cell(grid, k).shadow) << k;
  }
}

TEST_F(CraftGridTest, ABlockRecipeWithoutABlockIsAGameError) {
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_block": "NO_SUCH_BLOCK", "target_is_fg": true})");
  ASSERT_EQ(gCore->itemManager->recipes().back().targetBlock, 0);
  gui::CraftGrid grid(2, 1, 0);
  grid.mEntityId = player;
  LogCapture log;
  EXPECT_THROW(grid.refresh(), GameError);
  EXPECT_TRUE(log.contains("Check failed: (recipe.blockType != 0): "));
}

TEST_F(CraftGridTest, ColourMapComesFromTheIconAndTheItemType) {
  SpriteDbFile::Map hammer = Map("sprite/test_hammer", {Mode("icon", {Frame(0, 0, 8, 8)})});
  SpriteDbFile::Map bare = Map("sprite/test_bare", {Mode("walk", {Frame(0, 0, 8, 8)})});
  for (auto& k : hammer.header.keyColours) k = spritedb::kEmptyColour;
  for (auto& k : bare.header.keyColours) k = 0x11223344u;
  hammer.header.keyColours[0] = 0xFF0000FFu;
  hammer.header.keyColours[3] = 0x00FF00FFu;
  SpriteDbFile file;
  file.maps = {hammer, bare};
  FakeSpriteFiles files;
  files.setDatabase(SpriteDbBytes(file));
  SpriteLoader loader;
  loader.setFileSource(&files);
  ASSERT_TRUE(loader.load());
  SetActiveSpriteLoader(&loader);

  ItemInfo& info = infos["item/hammer"];
  info.sprite = GetResourceID("sprite/test_hammer");
  info.hasColour[0] = true;  // enabled: masked and flagged
  info.hasColour[1] = true;  // flagged but not masked
  info.colour[0] = 0x102030FFu;
  info.colour[3] = 0x405060FFu;  // masked but not flagged
  infos["item/sword"].sprite = GetResourceID("sprite/test_bare");  // no icon animation
  infos["item/sword"].hasColour[0] = true;
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/hammer"})");
  addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/sword"})");
  gui::CraftGrid grid(2, 1, 0);
  grid.mEntityId = player;
  grid.refresh();
  SetActiveSpriteLoader(nullptr);

  const gui::CraftGrid::CellRecipe& withIcon = record(grid, 0);
  EXPECT_TRUE(withIcon.colourMapEnabled[0]);
  EXPECT_FALSE(withIcon.colourMapEnabled[1]);
  EXPECT_FALSE(withIcon.colourMapEnabled[3]);
  EXPECT_EQ(withIcon.colourMapFrom[0], sf::Color(255, 0, 0, 255));
  EXPECT_EQ(withIcon.colourMapFrom[3], sf::Color(0, 255, 0, 255));
  EXPECT_EQ(withIcon.colourMapTo[0], sf::Color(0x10, 0x20, 0x30, 0xFF));
  EXPECT_EQ(withIcon.colourMapTo[3], sf::Color(0x40, 0x50, 0x60, 0xFF));

  const gui::CraftGrid::CellRecipe& withoutIcon = record(grid, 1);
  for (int k = 0; k < 16; ++k) {
    EXPECT_FALSE(withoutIcon.colourMapEnabled[k]) << k;
    EXPECT_EQ(withoutIcon.colourMapFrom[k], sf::Color::Magenta) << k;
  }
}

TEST_F(CraftGridTest, BoundsTakeInTheStrip) {
  gui::CraftGrid grid(2, 3, 4);  // p = 39
  EXPECT_EQ(grid.mStripOffset, sf::Vector2i(0, 156));
  grid.setPosition(100, 100);
  EXPECT_EQ(grid.mBounds, sf::IntRect(100, 100, 156, 157));
  EXPECT_EQ(grid.mGrid->mX, 100);
  EXPECT_EQ(grid.mGrid->mBounds.left, 100);

  // Down the left side instead.
  grid.mStripHorizontal = false;
  grid.mStripOffset = {-10, 0};
  grid.setPosition(sf::Vector2i(100, 100));
  EXPECT_EQ(grid.mBounds, sf::IntRect(90, 100, 88, 156));

  // A new zoom: the grid takes the scale but keeps its laid-out size.
  const sf::IntRect laidOut = grid.mGrid->mBounds;
  gCore->guiSettings->zoom = 2.0f;
  grid.refreshScale();
  EXPECT_FLOAT_EQ(grid.mGrid->mScale, 2.0f);
  EXPECT_EQ(grid.mGrid->mBounds, laidOut);
  EXPECT_EQ(grid.mBounds, sf::IntRect(90, 100, 62, 104));  // p = 26
}

}  // namespace
}  // namespace tq::test
