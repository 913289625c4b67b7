// The crafting grids' callbacks: the TryCraftItem a click posts (its spare
// flag, the held stack it needs, the sound by list) and the recipe tooltip
// (product, "Requirements" against a merchant's halved "Haggle For", one
// marked line per ingredient).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "world/support/block_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/events/events.h"

namespace tq::test {
namespace {

using gui::RichString;

bool HasText(const std::string& markup, const std::string& text) { return markup.find(text) != std::string::npos; }

// A stone block and wall of the test's own, the core having no package.
struct CraftingBlocks {
  CraftingBlocks() : saved(gCore->blockManager) {
    blocks.simple("stone");
    blocks.define("stone_wall", R"({"name": "stone wall", "type": "BLOCK_TYPE_SIMPLE", "tile": {"x": 0, "y": 0}})");
    blocks.fg("stone").wall("stone_wall").resolve();
    gCore->blockManager = &blocks.manager;
  }
  ~CraftingBlocks() { gCore->blockManager = saved; }
  MiniBlocks blocks;
  BlockManager* saved;
};

class CraftingCallbacks : public InGameGuiTest {
 protected:
  void SetUp() override {
    InGameGuiTest::SetUp();
    SetSoundHookForTests([this](int sfx, double, double, float) { sounds.push_back(sfx); });
    define("item/torch", "torch", "sprite/item/torch");
    define("item/lumber", "lumber", "sprite/item/lumber");
    define("item/coal", "coal", "sprite/item/coal");
    define("item/crown", "crown", "sprite/item/crown").special = true;
    SetItemInfoLookupForTests([this](ResourceID id) -> const ItemInfo* {
      const auto found = types.find(id);
      return found == types.end() ? nullptr : &found->second;
    });
    gui->mInventoryOpen = true;
    merchant = std::make_unique<gui::CraftGrid>(4, 2, 0);
    merchant->mEntityId = player;
  }
  void TearDown() override {
    SetItemInfoLookupForTests(nullptr);
    SetSoundHookForTests(nullptr);
    InGameGuiTest::TearDown();
  }
  ItemInfo& define(const std::string& resource, const std::string& name, const std::string& sprite) {
    ItemInfo& info = types[GetResourceID(resource)];
    info.id = GetResourceID(resource);
    info.resourceName = resource;
    info.name = name;
    info.stackable = true;
    info.sprite = GetResourceID(sprite);
    info.spriteName = sprite;
    return info;
  }
  static unsigned addRecipe(const std::string& json) {
    Dictionary d;
    EXPECT_TRUE(JsonTools::LoadString(&d, json)) << json;
    gCore->itemManager->addRecipe(d, ResourceID());
    return static_cast<unsigned>(gCore->itemManager->recipes().size());
  }
  // 2 torches from 1 lumber and 1 coal.
  static unsigned torches() {
    return addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/torch", "target_count": 2,
                         "cost_1": {"item": "item/lumber", "count": 1}, "cost_2": {"item": "item/coal", "count": 1}})");
  }
  void hold(const Item& item, bool stackable) {
    put(player, -1, item);
    GetInventorySlot(player, -1).stackable = stackable;
    gui->mDragSlot = GetInventorySlot(player, -1);
    gui->mDragging = true;
  }
  std::vector<EvTryCraftItem> crafts() { return posted<EvTryCraftItem>(); }
  // The end of an ingredient line: the name, red when short, and the mark.
  static RichString& Mark(RichString& s, const std::string& name, bool have) {
    s.appendText(name, have ? -1 : 2).appendSpace();
    s.appendSprite(have ? "sprite/gui/d_craft_yes" : "sprite/gui/d_craft_no", "icon", true, 1).styleLast(6, true);
    return s.softBreak();
  }
  static RichString& Line(RichString& s, const std::string& sprite, int amount, const std::string& name, bool have) {
    return Mark(s.appendSpriteWithCount(sprite, "icon", amount), name, have);
  }
  static std::string Lines(const std::string& sprite, int amount, const std::string& name, bool have) {
    RichString s;
    return Line(s, sprite, amount, name, have).toMarkup(true);
  }
  gui::CraftGrid& toolkit() { return *gui->mToolkitGrid; }

  std::map<ResourceID, ItemInfo> types;
  std::vector<int> sounds;
  std::unique_ptr<gui::CraftGrid> merchant;
};

TEST_F(CraftingCallbacks, ClickSpareFollowsButtonAndMove) {
  const unsigned id = torches();
  struct Case {
    bool primary, drag, move, spare, pendingWholeStack;
  };
  for (const Case c : {Case{true, false, false, true, false}, Case{false, true, false, true, true},
                       Case{false, false, false, false, false}, Case{true, false, true, false, false}}) {
    dropPosted();
    gui->mPendingWholeStack = !c.pendingWholeStack;
    gui->onRecipeActivated(0, 0, id, c.primary, c.drag, c.move);
    const std::vector<EvTryCraftItem> sent = crafts();
    ASSERT_EQ(sent.size(), 1u) << c.primary << c.drag << c.move;
    EXPECT_EQ(sent[0].entity, player);
    EXPECT_EQ(sent[0].recipeId, id);
    EXPECT_EQ(sent[0].spare, c.spare) << c.primary << c.drag << c.move;
    // A right click leaves the flag as it was.
    if (c.primary || c.drag) {
      EXPECT_EQ(gui->mPendingWholeStack, c.pendingWholeStack);
    }
  }
}

TEST_F(CraftingCallbacks, HeldStackMustBeAStackableProductStack) {
  const unsigned id = torches();
  hold(ItemOf("item/coal", 3), true);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  EXPECT_TRUE(crafts().empty());
  EXPECT_TRUE(sounds.empty());

  hold(ItemOf("item/torch", 3), false);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  EXPECT_TRUE(crafts().empty());

  hold(ItemOf("item/torch", 3), true);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  const std::vector<EvTryCraftItem> sent = crafts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].spare);
}

TEST_F(CraftingCallbacks, BlockProductNeedsItsLayer) {
  const unsigned id = torches();
  // A foreground block of type 5 as the product.
  Recipe& recipe = const_cast<Recipe&>(*gCore->itemManager->getRecipe(id));
  recipe.targetIsBlock = true;
  recipe.targetIsFg = true;
  recipe.targetBlock = 5;
  hold(Blocks(5, 4, true), true);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  hold(Blocks(6, 4), true);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  EXPECT_TRUE(crafts().empty());
  hold(Blocks(5, 4), true);
  gui->onRecipeActivated(0, 0, id, true, false, false);
  EXPECT_EQ(crafts().size(), 1u);
}

TEST_F(CraftingCallbacks, SoundByRecipeList) {
  const unsigned standard = torches();
  const unsigned stockpile = addRecipe(R"({"crafter": "RL_FREEPLAY_SET_1", "target_item": "item/coal"})");
  gui->onRecipeActivated(0, 0, standard, true, false, false);
  gui->onRecipeActivated(0, 0, stockpile, true, false, false);
  EXPECT_EQ(sounds, (std::vector<int>{SFX_CRAFT_ITEM, SFX_PICKUP_ITEM}));
}

TEST_F(CraftingCallbacks, NothingWhileClosedOrWithoutPlayer) {
  const unsigned id = torches();
  gui->mInventoryOpen = false;
  gui->onRecipeActivated(0, 0, id, true, false, false);
  gui->onRecipeHovered(0, 0, id, &toolkit());
  gui->mInventoryOpen = true;
  gui->mMainEntityId = InvalidID;
  gui->onRecipeActivated(0, 0, id, true, false, false);
  gui->onRecipeHovered(0, 0, id, &toolkit());
  EXPECT_TRUE(crafts().empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(gui->mHelpText.empty());
}

TEST_F(CraftingCallbacks, TooltipShowsProductAndMarkedRequirements) {
  const unsigned id = torches();
  put(player, 12, ItemOf("item/lumber", 1));
  gui->onRecipeHovered(1, 0, id, &toolkit());

  RichString product;
  product.appendSpriteWithCount("sprite/item/torch", "icon", 2).appendText("Torch", 0);
  EXPECT_EQ(gui->mHelpText, product.toMarkup(true));
  EXPECT_EQ(gui->mHelpLabel.mTitle, "Craft");
  EXPECT_EQ(gui->mHelpLabel.mTitleBoxColour, gui::ColourTeal);
  EXPECT_EQ(gui->mTooltipDelay, 10.0f);
  EXPECT_TRUE(gui->mTooltipFlag);
  EXPECT_TRUE(gui->mRecipeLineShown);
  EXPECT_EQ(gui->mRecipeLabel.mTitle, "Requirements");
  EXPECT_EQ(gui->mRecipeLabel.mBackgroundColour, gui::ColourHudDeepTeal);
  EXPECT_EQ(gui->mRecipeLabel.mTitleTextBoxColour, gui::ColourHudDeepTeal);
  // Two ingredients, two lines: the lumber is there, the coal is not.
  RichString lines;
  Line(lines, "sprite/item/lumber", 1, "Lumber", true);
  Line(lines, "sprite/item/coal", 1, "Coal", false);
  EXPECT_EQ(gui->mRecipeLabel.mMarkup, lines.toMarkup(true));
  EXPECT_NE(lines.toMarkup(true).find("d_craft_no"), std::string::npos);
  EXPECT_EQ(gui->mHelpAnchor, gui->getCellAnchor(*toolkit().mGrid, 1, 0));
  EXPECT_EQ(gui->mControllerCursor, toolkit().mGrid->getCellCentre(1, 0));
  EXPECT_TRUE(toolkit().mGrid->mNavigationEnabled);
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
}

TEST_F(CraftingCallbacks, MerchantHalvesAmountsAndCountsHeldTwice) {
  const unsigned id = addRecipe(R"({"crafter": "RL_PLAYER_STANDARD", "target_item": "item/crown",
                                    "cost_1": {"item": "item/lumber", "count": 5}})");
  gui->mCrafterHaggle = true;
  const EntityID lumber = put(player, 12, ItemOf("item/lumber", 2));
  gui->onRecipeHovered(0, 0, id, merchant.get());
  EXPECT_EQ(gui->mRecipeLabel.mTitle, "Haggle For");
  EXPECT_EQ(gui->mRecipeLabel.mMarkup, Lines("sprite/item/lumber", 2, "Lumber", false));
  EXPECT_FALSE(gui->mTooltipFlag);
  RichString product;
  // The description lines of a default item of the type follow the name.
  const std::string body =
      gui->buildItemTooltip(types[GetResourceID("item/crown")], Item(), *gCore->itemManager->getRecipe(id));
  ASSERT_NE(body.find("Special Item"), std::string::npos);
  product.appendSpriteWithCount("sprite/item/crown", "icon", 1).appendText("Crown", 1).newLine().appendRaw(body);
  EXPECT_EQ(gui->mHelpText, product.toMarkup(true));

  GetEntity(lumber).get<Item>().count = 3;  // 2 x 3 >= 5
  gui->onRecipeHovered(0, 0, id, merchant.get());
  EXPECT_EQ(gui->mRecipeLabel.mMarkup, Lines("sprite/item/lumber", 2, "Lumber", true));

  // The player's own toolkit asks the full amount.
  gui->onRecipeHovered(0, 0, id, &toolkit());
  EXPECT_EQ(gui->mRecipeLabel.mTitle, "Requirements");
  EXPECT_EQ(gui->mRecipeLabel.mMarkup, Lines("sprite/item/lumber", 5, "Lumber", true));
}

TEST_F(CraftingCallbacks, BlockProductAndIngredientLines) {
  CraftingBlocks mini;
  const unsigned id = torches();
  Recipe& recipe = const_cast<Recipe&>(*gCore->itemManager->getRecipe(id));
  const std::uint16_t stone = mini.blocks.id("stone");
  const std::uint16_t wall = mini.blocks.wallId("stone_wall");
  recipe.targetIsBlock = true;
  recipe.targetIsFg = false;
  recipe.targetBlock = wall;
  recipe.costs[1] = RecipeCost{true, 3, true, true, stone, ResourceID()};
  recipe.costs[2] = RecipeCost{true, 1, true, true, 999, ResourceID()};  // no such block: no line
  put(player, 14, Blocks(stone, 3));
  gui->onRecipeHovered(0, 0, id, &toolkit());

  RichString product;
  product.appendBlockIcon(wall, false, 2).appendText("Stone Wall").newLine().appendText("Wall Block");
  EXPECT_EQ(gui->mHelpText, product.toMarkup(true));
  RichString lines;
  Line(lines, "sprite/item/lumber", 1, "Lumber", false);
  Mark(lines.appendBlockIcon(stone, true, 3), "Stone", true);
  EXPECT_EQ(gui->mRecipeLabel.mMarkup, lines.toMarkup(true));
}

TEST_F(CraftingCallbacks, HoverWhileHoldingOnlyClears) {
  const unsigned id = torches();
  gui->setHelpText("old", "");
  hold(ItemOf("item/coal", 1), true);
  gui->onRecipeHovered(0, 0, id, &toolkit());
  EXPECT_TRUE(gui->mHelpText.empty());
  EXPECT_FALSE(gui->mRecipeLineShown);
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
  EXPECT_TRUE(toolkit().mGrid->mNavigationEnabled);
}

TEST_F(CraftingCallbacks, AnEmptyCellReplacesTheRecipeHelpAndUnhoverClearsIt) {
  const unsigned id = torches();
  gui->onRecipeHovered(0, 0, id, &toolkit());
  gui->onRecipeUnhovered();
  EXPECT_FALSE(gui->mRecipeLineShown);
  EXPECT_TRUE(gui->mHelpText.empty());

  gui->onRecipeHovered(0, 0, id, &toolkit());
  sounds.clear();
  gui->mTooltipDelay = 3.0f;
  gui->onEmptyRecipeCellHovered(2, 1, merchant.get());
  // The recipe's help gives way to the unused slot's own line.
  EXPECT_TRUE(HasText(gui->mHelpText, "Nothing more to make here.")) << gui->mHelpText;
  EXPECT_FALSE(gui->mRecipeLineShown);
  EXPECT_EQ(gui->mTooltipDelay, 0.0f);
  EXPECT_EQ(gui->mControllerCursor, merchant->mGrid->getCellCentre(2, 1));
  EXPECT_TRUE(merchant->mGrid->mNavigationEnabled);
  EXPECT_EQ(sounds, std::vector<int>{SFX_INV_HOVER_ITEM});
}

// A station's list as the player meets it: a recipe they can make, one they
// lack the ingredients for (greyed) and the unused slots after them each
// explain themselves; a merchant's unused slots say nothing more is sold.
TEST_F(CraftingCallbacks, EveryStationSlotGreyedOrNotHasHelp) {
  addRecipe(R"({"crafter": "RL_WORKBENCH", "target_item": "item/torch", "target_count": 2,
                "cost_1": {"item": "item/lumber", "count": 1}})");
  addRecipe(R"({"crafter": "RL_WORKBENCH", "target_item": "item/crown",
                "cost_1": {"item": "item/coal", "count": 9}})");
  put(player, 12, ItemOf("item/lumber", 3));
  for (const bool merchant : {false, true}) {
    SCOPED_TRACE(merchant);
    const EntityID station = makeContainer(merchant ? "travelling merchant" : "workbench");
    if (merchant) GetEntity(station).add(Mob());
    gui->openCrafter(station, RL_WORKBENCH);
    gui::CraftGrid& list = *gui->mCraftGrid;
    list.mEntityId = player;
    gui::gMousePosition = {-100, -100};
    list.refresh();
    const gui::ItemGrid& cells = *list.mGrid;
    ASSERT_EQ(cells.mColumns * cells.mRows, 16);
    EXPECT_FALSE(cells.mCells[0].silhouette);
    EXPECT_TRUE(cells.mCells[1].silhouette);  // no coal: greyed
    for (int n = 0; n < 16; ++n) {
      SCOPED_TRACE(n);
      gui->clearHelpText(true);
      // The list hovers the cell under the mouse when it refreshes.
      const sf::Vector2f centre = cells.getCellCentre(n % cells.mColumns, n / cells.mColumns);
      gui::gMousePosition = {static_cast<int>(centre.x), static_cast<int>(centre.y)};
      list.refresh();
      EXPECT_FALSE(gui->mHelpText.empty());
      if (n == 0) EXPECT_TRUE(HasText(gui->mHelpText, "Torch"));
      if (n == 1) EXPECT_TRUE(HasText(gui->mHelpText, "Crown"));
      if (n >= 2) {
        EXPECT_TRUE(HasText(gui->mHelpText, merchant ? "Nothing more for sale here." : "Nothing more to make here."))
            << gui->mHelpText;
      }
    }
  }
  gui::gMousePosition = {};
}

}  // namespace
}  // namespace tq::test
