// The in-game GUI's layout on the design canvas and the shader hand-overs.

#include "tq/gui/ingame/ingamegui.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tq/gui/craftgrid.h"
#include "tq/gui/gui.h"
#include "tq/gui/hotbar.h"
#include "tq/gui/inventory.h"
#include "tq/gui/inventoryslotted.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

sf::Vector2i Truncated(sf::Vector2f p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

// The panels that take the core's shaders after a refresh, in hand-over
// order; none without a player. The status bar and the external panels get
// theirs when they are made.
std::vector<Widget*> ShaderTargets(InGameGUI& gui) {
  if (gui.mNoMainEntity || gui.mInventory == nullptr) return {};
  std::vector<Widget*> panels = {gui.mInventory.get(),    gui.mInventory->mGrid.get(),
                                 gui.mToolkitGrid.get(),  gui.mToolkitGrid->mGrid.get(),
                                 gui.mHotbar.get(),       gui.mHotbar->mGrid.get(),
                                 gui.mQuickSlot.get(),    gui.mQuickSlot->mGrid.get(),
                                 gui.mInventoryButton.get(), gui.mEquipmentGrid.get()};
  if (gui.mFreeplayShown && gui.mFreeplayInventory) {
    panels.push_back(gui.mFreeplayInventory.get());
    panels.push_back(gui.mFreeplayInventory->mGrid.get());
  }
  panels.push_back(gui.mDropSlot.get());
  return panels;
}

}  // namespace

sf::Vector2i ToolkitGridPosition(int width, int height, float scale) {
  return Truncated(ScreenLayout(width, height, scale).getPosition(126, 65, 38, 25, Anchor::TopCentre, 0.0f, 0.0f));
}

sf::Vector2i HotbarGridPosition(int width, int height, float scale) {
  return Truncated(ScreenLayout(width, height, scale).getPosition(187, 25, 103, 12, Anchor::TopCentre, 0.0f, 0.0f));
}

void InGameGUI::refreshScale() {
  Widget::refreshScale();  // the GUI settings' widget scale
  const float s = mScale;
  const ScreenLayout layout(mWidth, mHeight, s);
  const auto at = [&layout](float x, float y, float w, float h, Anchor anchor) {
    return Truncated(layout.getPosition(x, y, w, h, anchor, 0.0f, 0.0f));
  };

  const sf::Vector2i barSize(static_cast<int>(s * 65.0f), static_cast<int>(s * 6.0f));
  mHealthBarRect = sf::IntRect(at(8, 14, 65, 6, Anchor::TopLeft), barSize);
  mBreathBarRect = sf::IntRect(at(8, 21, 65, 6, Anchor::TopLeft), barSize);
  mStatusBarPosition = at(8, 28, 0, 0, Anchor::TopLeft);
  mHotbarFramePosition = at(116, 13, 177, 35, Anchor::TopCentre);
  mInventoryButtonPosition = at(170, 25, 12, 12, Anchor::TopCentre);
  mDropSlotFramePosition = at(149, 114, 18, 18, Anchor::TopCentre);
  mDropSlotPosition = at(152, 117, 12, 12, Anchor::TopCentre);
  mHotbarPosition = HotbarGridPosition(mWidth, mHeight, s);
  mQuickSlotPosition = at(119, 25, 12, 12, Anchor::TopCentre);
  mEquipmentPosition = at(136, 16, 29, 29, Anchor::TopCentre);
  mInventoryFramePosition = at(168, 62, 70, 70, Anchor::TopCentre);
  mInventoryPosition = at(171, 65, 64, 64, Anchor::TopCentre);
  mToolkitFramePosition = at(123, 62, 44, 31, Anchor::TopCentre);
  mToolkitPosition = ToolkitGridPosition(mWidth, mHeight, s);
  mExternalFramePosition = at(239, 62, 57, 57, Anchor::TopCentre);
  mExternalPosition = at(242, 65, 51, 51, Anchor::TopCentre);
  mFreeplayFramePosition = at(123, 140, 174, 70, Anchor::TopCentre);
  mFreeplayPosition = at(126, 143, 168, 64, Anchor::TopCentre);
  mHoverTextPosition = at(200, 294, 0, 0, Anchor::BottomCentre);
  mGadgetColumnPosition = at(363, 13, 0, 0, Anchor::TopRight);

  // Fresh child widgets at the new scale (also without a player).
  init(mMainEntityId);

  if (mMainEntityId != InvalidID && mInventory != nullptr) {
    mInventoryButton->setPosition(mInventoryButtonPosition);
    mHotbar->setPosition(mHotbarPosition.x, mHotbarPosition.y);
    mQuickSlot->setPosition(mQuickSlotPosition.x, mQuickSlotPosition.y);
    mStatusBar->setPosition(mStatusBarPosition);
    mInventory->setPosition(mInventoryPosition.x, mInventoryPosition.y);
    mToolkitGrid->setPosition(mToolkitPosition.x, mToolkitPosition.y);
    mDropSlot->setPosition(mDropSlotPosition);

    ItemGrid& equipment = *mEquipmentGrid;
    equipment.setPosition(mEquipmentPosition);
    equipment.mUseNavigationRules = true;
    equipment.setCellPosition(0, 0, sf::Vector2f(17.0f * s, 0.0f));
    equipment.setCellPosition(1, 0, sf::Vector2f(17.0f * s, 17.0f * s));
    equipment.setCellPosition(2, 0, sf::Vector2f(0.0f, 9.0f * s));
    // Helmet over armour, the shield beside both.
    equipment.addNavigationRule({0, 0, 0, 1, 1, 0});
    equipment.addNavigationRule({1, 0, 0, -1, 0, 0});
    equipment.addNavigationRule({2, 0, 1, 0, 0, 0});
    equipment.addNavigationRule({0, 0, -1, 0, 2, 0});
    equipment.addNavigationRule({1, 0, -1, 0, 2, 0});

    if (mCraftGrid) mCraftGrid->setPosition(mExternalPosition.x, mExternalPosition.y);
    if (mExternalInventory) mExternalInventory->setPosition(mExternalPosition.x, mExternalPosition.y);
    if (mSlottedInventory) {
      const sf::Vector2i p = getSlottedPanelPosition();
      mSlottedInventory->setPosition(p.x, p.y);
    }
    if (mFreeplayShown && mFreeplayInventory) {
      mFreeplayInventory->setPosition(mFreeplayPosition.x, mFreeplayPosition.y);
    }
  }

  const float textScale = std::max(s - 1.5f, 2.0f);
  for (RichLabel* label : {&mHelpLabel, &mHelpSubLabel, &mHoverLabel, &mHoverSubLabel, &mInventoryTitle,
                           &mToolkitTitle, &mCrafterTitle, &mContainerTitle, &mSlottedTitle, &mTakeAllButton,
                           &mStackIntoButton, &mStockpileTitle, &mRecipeLabel, &mInventoryFullLabel}) {
    SetLabelScale(*label, textScale);
  }
  for (RichLabel& line : mRegionTitleLines) SetLabelScale(line, textScale);

  clearHelpText(true);
}

void InGameGUI::applySpriteShader() {
  auto* shader = gCore != nullptr ? static_cast<Shaders::render_sprite*>(gCore->renderSpriteShader) : nullptr;
  mSpriteShader = shader;
  for (Widget* panel : ShaderTargets(*this)) panel->setSpriteShader(shader);
}

void InGameGUI::applyMaskShader() {
  auto* shader = gCore != nullptr ? static_cast<Shaders::render_mask*>(gCore->renderMaskShader) : nullptr;
  mMaskShader = shader;
  for (Widget* panel : ShaderTargets(*this)) panel->setMaskShader(shader);
}

sf::Vector2i InGameGUI::getSlottedPanelPosition() const {
  if (!mSlottedInventory) return mExternalPosition;
  const int columns = mSlottedInventory->mColumns;
  const float c = columns == 2 ? 13.0f : columns == 3 ? 6.0f : 19.0f;
  return mExternalPosition + sf::Vector2i(static_cast<int>(mScale * c), static_cast<int>(mScale * 19.0f));
}

}  // namespace tq::gui
