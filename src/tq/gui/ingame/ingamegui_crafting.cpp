// The crafting grids' callbacks: crafting a recipe and its tooltip.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <array>
#include <string>

#include "tq/common/gametypes.h"
#include "tq/common/stringtools.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/items/recipe.h"
#include "tq/gui/craftgrid.h"
#include "tq/gui/guicolours.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/recipeingredients.h"
#include "tq/gui/richstring.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq::gui {
namespace {

const Recipe* FindRecipe(unsigned id) {
  if (gCore == nullptr || gCore->itemManager == nullptr) return nullptr;
  return gCore->itemManager->getRecipe(id);
}

// The held stack can take the product: the same kind, and stackable.
bool HeldTakesProduct(const ItemSlot& held, const Recipe& recipe) {
  if (!held.stackable) return false;
  if (recipe.targetIsBlock) return IsBlockItemOf(held.item, recipe.targetBlock, !recipe.targetIsFg);
  return IsItemOfInfo(held.item, recipe.targetItem);
}

// One line per known ingredient: icon with the amount asked, the name (red
// when short) and the yes or no mark.
std::string RequirementsMarkup(const Recipe& recipe, const std::array<bool, 4>& available, bool haggle) {
  RichString text;
  for (int k = 0; k < 4; ++k) {
    const RecipeCost& cost = recipe.costs[k];
    if (!cost.present) continue;
    const int amount = haggle ? cost.count / 2 : cost.count;
    std::string name;
    if (cost.isBlock) {
      const BlockInfo& block = GetBlockInfo(cost.block, cost.isFg);
      if (block.id == 0) continue;
      text.appendBlockIcon(cost.block, cost.isFg, amount);
      name = block.name;
    } else {
      const ItemInfo* info = FindItemInfo(cost.item);
      if (info == nullptr) continue;
      text.appendSpriteWithCount(info->spriteName, "icon", amount);
      name = info->name;
    }
    const bool have = available[static_cast<std::size_t>(k)];
    text.appendText(TitleCase(name), have ? -1 : 2);
    text.appendSpace();
    text.appendSprite(have ? "sprite/gui/d_craft_yes" : "sprite/gui/d_craft_no", "icon", true, 1);
    text.styleLast(6, true);
    text.softBreak();
  }
  return text.toMarkup(true);
}

}  // namespace

void InGameGUI::onRecipeActivated(int, int, unsigned recipeId, bool primary, bool drag, bool move) {
  if (playerGone() || !mInventoryOpen) return;
  const Recipe* recipe = FindRecipe(recipeId);
  if (recipe == nullptr) return;
  // The product joins the held stack, so only a stack it can join allows it.
  if (mDragging && !HeldTakesProduct(mDragSlot, *recipe)) return;
  if (primary || drag) mPendingWholeStack = drag;

  EvTryCraftItem ev;
  ev.entity = mMainEntityId;
  ev.recipeId = recipeId;
  ev.spare = (primary || drag) && !move;
  stream(ev);
  playGuiSound(recipe->recipeList == RL_FREEPLAY_SET_1 ? SFX_PICKUP_ITEM : SFX_CRAFT_ITEM);
}

void InGameGUI::onRecipeHovered(int column, int row, unsigned recipeId, CraftGrid* grid) {
  if (playerGone() || !mInventoryOpen || grid == nullptr || !grid->mGrid) return;
  ItemGrid& cells = *grid->mGrid;
  setActiveGrid(&cells);
  mControllerCursor = cells.getCellCentre(column, row);
  playGuiSound(SFX_INV_HOVER_ITEM);
  clearHelpText(false);
  if (mDragging) return;
  const Recipe* recipe = FindRecipe(recipeId);
  if (recipe == nullptr) return;

  RichString product;
  if (recipe->targetIsBlock) {
    if (!AppendBlockTitle(product, recipe->targetBlock, recipe->targetIsFg, recipe->targetCount)) return;
  } else {
    const ItemInfo* info = FindItemInfo(recipe->targetItem);
    if (info == nullptr) return;
    // A default item: the type's own lines with the recipe's aspects.
    const std::string body = buildItemTooltip(*info, Item(), *recipe);
    AppendItemTitle(product, *info, TitleCase(info->name), recipe->targetCount, info->special ? 1 : 0, body);
  }

  // A merchant's own recipes are paid for at half the amounts.
  const bool toolkit = grid == mToolkitGrid.get();
  const bool haggle = !toolkit && mCrafterHaggle;
  mRecipeLabel.mTitle = haggle ? "Haggle For" : "Requirements";
  mRecipeLabel.mBackgroundColour = ColourHudDeepTeal;
  mRecipeLabel.mTitleTextBoxColour = ColourHudDeepTeal;
  mRecipeMarkSprite.setScale(mScale, mScale);
  const std::array<bool, 4> available =
      CheckRecipeIngredients(static_cast<int>(recipeId), grid->mEntityId, mCrafterHaggle);

  setHelpText(product.toMarkup(true), std::string());
  mTooltipDelay = 10.0f;  // past the show delay: the recipe shows at once
  mHelpLabel.setMinSize({0, 0});
  mHelpLabel.mTitleBoxColour = ColourTeal;
  mHelpLabel.mTitle = "Craft";
  mHelpLabel.mDirty = true;
  mHelpAnchor = getCellAnchor(cells, column, row);
  mTooltipFlag = toolkit;
  mRecipeLabel.mMarkup = RequirementsMarkup(*recipe, available, haggle);
  mRecipeLabel.mDirty = true;
  mRecipeLineShown = true;
}

void InGameGUI::onEmptyRecipeCellHovered(int column, int row, CraftGrid* grid) {
  if (playerGone() || !mInventoryOpen || grid == nullptr || !grid->mGrid) return;
  ItemGrid& cells = *grid->mGrid;
  setActiveGrid(&cells);
  mControllerCursor = cells.getCellCentre(column, row);
  clearHelpText(true);
  playGuiSound(SFX_INV_HOVER_ITEM);
  // The list's unused slots look like greyed recipes: say there is nothing
  // behind them rather than stay silent.
  const Entity* crafter = grid == mCraftGrid.get() ? FindLiveEntity(mCrafterEntityId) : nullptr;
  const bool merchant = crafter != nullptr && crafter->has<Mob>();
  RichString help;
  help.appendHint(merchant ? "Nothing more for sale here." : "Nothing more to make here.", false);
  showEmptyCellHelp(help);
  mHelpAnchor = getCellAnchor(cells, column, row);
}

void InGameGUI::onRecipeUnhovered() {
  if (playerGone() || !mInventoryOpen) return;
  clearHelpText(false);
}

}  // namespace tq::gui
