// The HUD's layout: where a refresh puts the bars, frames and panels for a
// window size and GUI zoom, what it moves and rebuilds, the text scale of the
// labels and the shader hand-overs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/support/ingamegui_fixture.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/shaderprogram.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"

namespace tq::test {
namespace {

class InGameGuiLayout : public InGameGuiTest {
 protected:
  // The window the core reports and the user's zoom, then the scene's resize.
  void layOut(int width, int height, float zoom) {
    gCore->windowSettings.width = width;
    gCore->windowSettings.height = height;
    gCore->guiSettings->zoom = zoom;
    gui->setSize(width, height);
  }
};

TEST_F(InGameGuiLayout, PlacesTheHudForTheWindowAndZoom) {
  struct Case {
    int width, height;
    float zoom;
    float scale;
    sf::IntRect health;
    sf::Vector2i breath, hotbarFrame, gadgets, hoverText;
  };
  const std::vector<Case> cases = {
      // The whole width is the layout area.
      {1920, 1080, 3.75f, 3.75f, {30, 52, 243, 22}, {30, 78}, {645, 48}, {1781, 48}, {960, 1057}},
      // Small scales lay out in a centred strip 1024 wide, from x = 448.
      {1920, 1080, 2.5f, 2.5f, {468, 35, 162, 15}, {468, 52}, {750, 32}, {1379, 32}, {960, 1065}},
      // A small window: the window factor is held at 0.5.
      {800, 600, 3.75f, 1.875f, {15, 26, 121, 11}, {15, 39}, {242, 24}, {730, 24}, {400, 588}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " zoom " + std::to_string(c.zoom));
    layOut(c.width, c.height, c.zoom);
    EXPECT_FLOAT_EQ(gui->mScale, c.scale);
    EXPECT_EQ(gui->mHealthBarRect, c.health);
    EXPECT_EQ(gui->mBreathBarRect, sf::IntRect(c.breath.x, c.breath.y, c.health.width, c.health.height));
    EXPECT_EQ(gui->mHotbarFramePosition, c.hotbarFrame);
    EXPECT_EQ(gui->mGadgetColumnPosition, c.gadgets);
    EXPECT_EQ(gui->mHoverTextPosition, c.hoverText);
  }
}

TEST_F(InGameGuiLayout, PanelsSitThreeUnitsInsideTheirFrames) {
  layOut(1920, 1080, 4.0f);  // whole pixels everywhere
  const int unit3 = 12;
  for (const auto& [frame, panel] : std::vector<std::pair<sf::Vector2i, sf::Vector2i>>{
           {gui->mInventoryFramePosition, gui->mInventoryPosition},
           {gui->mToolkitFramePosition, gui->mToolkitPosition},
           {gui->mExternalFramePosition, gui->mExternalPosition},
           {gui->mFreeplayFramePosition, gui->mFreeplayPosition},
           {gui->mDropSlotFramePosition, gui->mDropSlotPosition}}) {
    EXPECT_EQ(panel - frame, sf::Vector2i(unit3, unit3));
  }
  EXPECT_EQ(gui->mInventoryPosition, sf::Vector2i((171 - 200) * 4 + 960, 65 * 4));
  EXPECT_EQ(gui->mStatusBarPosition, sf::Vector2i(32, 112));
}

TEST_F(InGameGuiLayout, ARefreshMovesEveryChildToItsPlace) {
  layOut(1920, 1080, 3.75f);
  const auto at = [](const gui::Widget& w) { return sf::Vector2i(w.mX, w.mY); };
  EXPECT_EQ(at(*gui->mInventoryButton), gui->mInventoryButtonPosition);
  EXPECT_EQ(at(*gui->mHotbar), gui->mHotbarPosition);
  EXPECT_EQ(at(*gui->mHotbar->mGrid), gui->mHotbarPosition);
  EXPECT_EQ(at(*gui->mQuickSlot->mGrid), gui->mQuickSlotPosition);
  EXPECT_EQ(at(*gui->mStatusBar), gui->mStatusBarPosition);
  EXPECT_EQ(at(*gui->mInventory), gui->mInventoryPosition);
  EXPECT_EQ(at(*gui->mInventory->mGrid), gui->mInventoryPosition);
  EXPECT_EQ(at(*gui->mToolkitGrid->mGrid), gui->mToolkitPosition);
  EXPECT_EQ(at(*gui->mDropSlot), gui->mDropSlotPosition);
  EXPECT_EQ(gui->mDropSlot->mBounds.left, gui->mDropSlotPosition.x);
  EXPECT_EQ(gui->mDropSlot->mBounds.width, gui->mDropSlot->mWidth);
  EXPECT_EQ(at(*gui->mEquipmentGrid), gui->mEquipmentPosition);

  // The worn cells: helmet over armour, the shield to their left.
  const float s = gui->mScale;
  const std::vector<sf::Vector2f> cells = {{17 * s, 0}, {17 * s, 17 * s}, {0, 9 * s}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(gui->mEquipmentGrid->mCells[i].customPosition);
    EXPECT_EQ(gui->mEquipmentGrid->mCells[i].position, cells[i]);
  }
}

TEST_F(InGameGuiLayout, RepeatedRefreshesKeepFiveEquipmentRules) {
  gui->refreshScale();
  gui->refreshScale();
  const gui::ItemGrid& equipment = *gui->mEquipmentGrid;
  EXPECT_TRUE(equipment.mUseNavigationRules);
  using Rule = gui::ItemGrid::NavigationRule;
  const std::vector<Rule> expected = {
      {0, 0, 0, 1, 1, 0}, {1, 0, 0, -1, 0, 0}, {2, 0, 1, 0, 0, 0}, {0, 0, -1, 0, 2, 0}, {1, 0, -1, 0, 2, 0}};
  ASSERT_EQ(equipment.mNavigationRules.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Rule& r = equipment.mNavigationRules[k];
    const Rule& e = expected[k];
    EXPECT_EQ(std::vector<int>({r.fromColumn, r.fromRow, r.dx, r.dy, r.toColumn, r.toRow}),
              std::vector<int>({e.fromColumn, e.fromRow, e.dx, e.dy, e.toColumn, e.toRow}))
        << "rule " << k;
  }
}

TEST_F(InGameGuiLayout, AnOpenContainerFollowsTheExternalPosition) {
  const EntityID chest = makeContainer("chest");
  gui->mContainerEntityId = chest;
  gui->mPanelMode = static_cast<int>(gui::PanelMode::Container);
  gui->mExternalInventory = std::make_unique<gui::Inventory>(4, 4, "chest");
  gui->mExternalInventory->mEntityId = chest;
  layOut(1920, 1080, 2.5f);
  const sf::Vector2i before = gui->mExternalPosition;
  layOut(1920, 1080, 3.75f);
  ASSERT_NE(gui->mExternalPosition, before);
  ASSERT_NE(gui->mExternalInventory, nullptr);
  EXPECT_EQ(gui->mExternalInventory->mX, gui->mExternalPosition.x);
  EXPECT_EQ(gui->mExternalInventory->mY, gui->mExternalPosition.y);
  EXPECT_EQ(gui->mExternalInventory->mGrid->mX, gui->mExternalPosition.x);
  // A same-player refresh hands an open container the current scale.
  EXPECT_FLOAT_EQ(gui->mExternalInventory->mScale, 3.75f);
}

TEST_F(InGameGuiLayout, TheSlottedPanelIsOffsetByItsColumnCount) {
  layOut(1920, 1080, 4.0f);
  EXPECT_EQ(gui->getSlottedPanelPosition(), gui->mExternalPosition);  // none shown
  for (const auto& [columns, dx] : std::vector<std::pair<int, int>>{{2, 13}, {3, 6}, {4, 19}, {1, 19}}) {
    SCOPED_TRACE(columns);
    gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(columns, 2);
    EXPECT_EQ(gui->getSlottedPanelPosition(), gui->mExternalPosition + sf::Vector2i(dx * 4, 19 * 4));
  }
  // A refresh moves it, and both of its grids, there.
  gui->mSlottedInventory = std::make_unique<gui::InventorySlotted>(2, 2);
  gui->refreshScale();
  const sf::Vector2i p = gui->getSlottedPanelPosition();
  EXPECT_EQ(sf::Vector2i(gui->mSlottedInventory->mX, gui->mSlottedInventory->mY), p);
  EXPECT_EQ(sf::Vector2i(gui->mSlottedInventory->mKeyGrid->mX, gui->mSlottedInventory->mKeyGrid->mY), p);
}

TEST_F(InGameGuiLayout, LabelsTakeTheWidgetScaleLessOneAndAHalfAtLeastTwo) {
  gui->mRegionTitleLines.resize(2);
  for (const auto& [zoom, textScale] :
       std::vector<std::pair<float, float>>{{1.0f, 2.0f}, {3.75f, 2.25f}, {5.0f, 3.5f}}) {
    SCOPED_TRACE(zoom);
    layOut(1920, 1080, zoom);
    for (gui::RichLabel* label :
         {&gui->mHelpLabel, &gui->mHelpSubLabel, &gui->mHoverLabel, &gui->mHoverSubLabel, &gui->mInventoryTitle,
          &gui->mToolkitTitle, &gui->mCrafterTitle, &gui->mContainerTitle, &gui->mSlottedTitle,
          &gui->mTakeAllButton, &gui->mStackIntoButton, &gui->mStockpileTitle, &gui->mRecipeLabel,
          &gui->mInventoryFullLabel, &gui->mRegionTitleLines[0], &gui->mRegionTitleLines[1]}) {
      EXPECT_FLOAT_EQ(label->mScale, textScale);
    }
  }
  // An unchanged scale leaves the label's layout alone.
  gui->mInventoryTitle.mDirty = false;
  gui->refreshScale();
  EXPECT_FALSE(gui->mInventoryTitle.mDirty);
}

TEST_F(InGameGuiLayout, WithoutAPlayerPositionsAndLabelsAreStillLaidOut) {
  layOut(1920, 1080, 3.75f);
  gui::InGameGUI fresh;
  fresh.setSize(1920, 1080);
  EXPECT_EQ(fresh.mGadgetColumnPosition, sf::Vector2i(1781, 48));
  EXPECT_FLOAT_EQ(fresh.mHelpLabel.mScale, 2.25f);
  EXPECT_EQ(sf::Vector2i(fresh.mInventory->mX, fresh.mInventory->mY), sf::Vector2i(0, 0));  // not moved
}

class InGameGuiShaders : public InGameGuiLayout {
 protected:
  void SetUp() override {
    InGameGuiLayout::SetUp();
    // Programless shaders: the HUD only hands the pointers on.
    SetShaderProgramFactory([] { return std::unique_ptr<ShaderProgram>(); });
    spriteShader = std::make_unique<Shaders::render_sprite>();
    maskShader = std::make_unique<Shaders::render_mask>();
    gCore->renderSpriteShader = spriteShader.get();
    gCore->renderMaskShader = maskShader.get();
  }
  void TearDown() override {
    // The core would free them.
    gCore->renderSpriteShader = nullptr;
    gCore->renderMaskShader = nullptr;
    SetShaderProgramFactory(ShaderProgramFactory());
    InGameGuiLayout::TearDown();
  }
  std::unique_ptr<Shaders::render_sprite> spriteShader;
  std::unique_ptr<Shaders::render_mask> maskShader;
};

TEST_F(InGameGuiShaders, ThePlayersPanelsTakeTheCoresShaders) {
  gui->applySpriteShader();
  gui->applyMaskShader();
  EXPECT_EQ(gui->mSpriteShader, spriteShader.get());
  EXPECT_EQ(gui->mMaskShader, maskShader.get());
  for (gui::Widget* w : std::vector<gui::Widget*>{
           gui->mInventory.get(), gui->mInventory->mGrid.get(), gui->mToolkitGrid.get(),
           gui->mToolkitGrid->mGrid.get(), gui->mHotbar.get(), gui->mHotbar->mGrid.get(), gui->mQuickSlot.get(),
           gui->mQuickSlot->mGrid.get(), gui->mInventoryButton.get(), gui->mEquipmentGrid.get(),
           gui->mDropSlot.get()}) {
    EXPECT_EQ(w->mSpriteShader, spriteShader.get());
    EXPECT_EQ(w->mMaskShader, maskShader.get());
  }
  // The status bar gets them only when it is made again.
  EXPECT_EQ(gui->mStatusBar->mSpriteShader, nullptr);
  gui->refreshScale();
  EXPECT_EQ(gui->mStatusBar->mSpriteShader, spriteShader.get());
  EXPECT_EQ(gui->mStatusBar->mMaskShader, maskShader.get());
  EXPECT_EQ(gui->mEquipmentGrid->mSpriteShader, spriteShader.get());
}

TEST_F(InGameGuiShaders, WithoutAPlayerOnlyTheHudKeepsThem) {
  gui::InGameGUI fresh;
  fresh.applySpriteShader();
  fresh.applyMaskShader();
  EXPECT_EQ(fresh.mSpriteShader, spriteShader.get());
  EXPECT_EQ(fresh.mMaskShader, maskShader.get());
  EXPECT_EQ(fresh.mInventory->mSpriteShader, nullptr);
  EXPECT_EQ(fresh.mDropSlot->mMaskShader, nullptr);
}

}  // namespace
}  // namespace tq::test
