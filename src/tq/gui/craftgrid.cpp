#include "tq/gui/craftgrid.h"

#include <algorithm>
#include <array>

#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/recipeingredients.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

const sf::Color kDefaultCursor(146, 171, 243, 178);
const sf::Color kPerfectOrMinerCursor(39, 193, 167, 178);
const sf::Color kBasicCursor(207, 150, 90, 178);

FourCC IconAnimation() {
  static const FourCC icon = FourCCOf("icon");
  return icon;
}

bool HasAspect(const Recipe& recipe, ItemAspect aspect) {
  return std::find(recipe.aspects.begin(), recipe.aspects.end(), aspect) != recipe.aspects.end();
}

}  // namespace

CraftGrid::CraftGrid(int columns, int rows, int stripLength)
    : mColumns(columns),
      mRows(rows),
      mStripLength(stripLength),
      mGrid(std::make_unique<ItemGrid>(columns, rows)),
      mCellRecipes(static_cast<std::size_t>(columns * rows)) {
  mStripOffset = sf::Vector2i(0, (rows + 1) * pitch());
  ItemGrid& grid = *mGrid;
  const auto activate = [this](int i, int j, bool primary, bool drag, bool move) {
    const CellRecipe* record = cellRecipe(i, j);
    // Only a recipe that can be made acts; everything else is dropped.
    if (record == nullptr || !record->valid || !record->craftable || record->recipe == nullptr) return;
    onSlotActivated(i, j, static_cast<unsigned>(record->recipe->id), primary, drag, move);
  };
  grid.onCellActivated.connect([activate](int i, int j) { activate(i, j, true, false, false); });
  grid.onCellMoveActivated.connect([activate](int i, int j) { activate(i, j, true, false, true); });
  grid.onCellDragged.connect([activate](int i, int j) { activate(i, j, true, true, false); });
  grid.onCellAltActivated.connect([activate](int i, int j) { activate(i, j, false, false, false); });
  grid.onCellAltDragged.connect([activate](int i, int j) { activate(i, j, false, true, false); });
  grid.onCellHovered.connect([this](int i, int j) { hovered(i, j); });
  grid.onCellUnhovered.connect([this](int, int) { onSlotUnhovered(); });
  refreshScale();
}

CraftGrid::~CraftGrid() = default;

void CraftGrid::update(double dt) { mGrid->update(dt); }

void CraftGrid::draw(RenderContext& context, sf::Transform transform) { mGrid->draw(context, transform); }

bool CraftGrid::handleInput(const sf::Event& event) { return mGrid->handleInput(event); }

void CraftGrid::refreshScale() {
  Widget::refreshScale();
  updateBounds();
  mGrid->mScale = mScale;
}

void CraftGrid::setSpriteShader(Shaders::render_sprite* shader) {
  Widget::setSpriteShader(shader);
  mGrid->setSpriteShader(shader);
}

void CraftGrid::setMaskShader(Shaders::render_mask* shader) {
  Widget::setMaskShader(shader);
  mGrid->setMaskShader(shader);
}

void CraftGrid::setPosition(int x, int y) {
  mX = x;
  mY = y;
  mGrid->mX = x;
  mGrid->mY = y;
  mGrid->mBounds = sf::IntRect(x, y, mGrid->mWidth, mGrid->mHeight);
  updateBounds();
}

void CraftGrid::setPosition(sf::Vector2i position) { setPosition(position.x, position.y); }

int CraftGrid::pitch() const { return static_cast<int>(12.0f * mScale + mScale); }

void CraftGrid::updateBounds() {
  const int p = pitch();
  const int stripLeft = mX + mStripOffset.x;
  const int stripTop = mY + mStripOffset.y;
  const int stripWidth = mStripHorizontal ? mStripLength * p : 1;
  const int stripHeight = mStripHorizontal ? 1 : mStripLength * p;
  const int left = std::min(mX, stripLeft);
  const int top = std::min(mY, stripTop);
  const int right = std::max(mX + mColumns * p, stripLeft + stripWidth);
  const int bottom = std::max(mY + mRows * p, stripTop + stripHeight);
  mWidth = right - left;
  mHeight = bottom - top;
  mBounds = sf::IntRect(left, top, mWidth, mHeight);
}

const CraftGrid::CellRecipe* CraftGrid::cellRecipe(int i, int j) const {
  if (i < 0 || i >= mColumns || j < 0 || j >= mRows) return nullptr;
  return &mCellRecipes[static_cast<std::size_t>(i + j * mColumns)];
}

void CraftGrid::hovered(int i, int j) {
  const CellRecipe* record = cellRecipe(i, j);
  if (record != nullptr && record->valid && record->recipe != nullptr) {
    onSlotHovered(i, j, static_cast<unsigned>(record->recipe->id));
  } else {
    onEmptySlotHovered(i, j);
  }
}

void CraftGrid::fillColourMap(CellRecipe& record, ResourceID item) const {
  const ItemInfo* info = FindItemInfo(item);
  if (info == nullptr) return;
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(info->sprite) : nullptr;
  const SpriteResource* icon =
      map != nullptr && map->modes.contains(IconAnimation()) ? &map->getSprite(IconAnimation()) : nullptr;
  for (int k = 0; k < 16; ++k) {
    const bool mask = icon != nullptr && icon->keyColourEnabled[k] != 0;
    record.colourMapEnabled[k] = mask && info->hasColour[k];
    record.colourMapFrom[k] = icon != nullptr ? icon->keyColours[k] : sf::Color::Magenta;
    record.colourMapTo[k] = sf::Color(info->colour[k]);
  }
}

void CraftGrid::showEmptyMerchantSlot(int i, int j) {
  static const ResourceID slot = GetResourceID("sprite/gui/empty_merchant_slot");
  mGrid->setCellSprite(i, j, MakeSprite(slot, IconAnimation(), mGrid->mScale));
  mGrid->setCellShadow(i, j, false);
  mGrid->setCellSilhouette(i, j, false);
  mGrid->setCellCount(i, j, 1);
}

void CraftGrid::refresh() {
  for (int i = 0; i < mColumns; ++i) {
    for (int j = 0; j < mRows; ++j) {
      mGrid->clearCell(i, j);
      mGrid->setCellShadow(i, j, false);
      mGrid->setCellCursorColour(i, j, kDefaultCursor);
      mCellRecipes[static_cast<std::size_t>(i + j * mColumns)] = CellRecipe();
    }
  }
  mHasRecipes = false;
  if (mEntityId == InvalidID) return;

  const int cells = mColumns * mRows;
  int n = 0;
  if (gCore != nullptr && gCore->itemManager != nullptr) {
    const float scale = mGrid->mScale;
    for (const Recipe& recipe : gCore->itemManager->recipes()) {
      if (n >= cells) break;
      if (static_cast<int>(recipe.recipeList) != mRecipeList) continue;
      const int i = n % mColumns;
      const int j = n / mColumns;
      CellRecipe& record = mCellRecipes[static_cast<std::size_t>(n)];

      // A merchant sells nothing in such a cell.
      const bool missingProduct = !recipe.targetIsBlock && recipe.targetItem == ResourceID();
      if (recipe.targetIsBlock && recipe.targetBlock == 0) {
        TQ_LOG(G_FATAL) << "Check failed: (recipe.blockType != 0): ";
      }
      if (!recipe.targetIsBlock && !missingProduct) fillColourMap(record, recipe.targetItem);
      record.placed = true;

      const std::array<bool, 4> met = CheckRecipeIngredients(recipe.id, mEntityId, mHaggle);
      bool craftable = true;
      for (int k = 0; k < 4; ++k) {
        if (!recipe.costs[k].present) continue;
        record.ingredientMet[k] = met[static_cast<std::size_t>(k)];
        craftable = craftable && record.ingredientMet[k];
      }
      mHasRecipes = true;

      if (recipe.targetIsBlock) {
        mGrid->setCellSprite(i, j, MakeBlockSprite(recipe.targetIsFg, scale, recipe.targetBlock, true));
        mGrid->setCellShadow(i, j, true);
      } else if (!missingProduct) {
        mGrid->setCellSprite(i, j, MakeItemSprite(true, scale, recipe.targetItem, FourCC()));
        mGrid->setCellShadow(i, j, true);
        const ItemInfo* info = FindItemInfo(recipe.targetItem);
        if (HasAspect(recipe, ItemAspect::Perfect) || HasAspect(recipe, ItemAspect::Miner)) {
          mGrid->setCellCursorColour(i, j, kPerfectOrMinerCursor);
        } else if (info != nullptr && info->hint == 1) {
          mGrid->setCellCursorColour(i, j, kBasicCursor);
        }
      } else {
        showEmptyMerchantSlot(i, j);
      }

      if (!missingProduct) {
        mGrid->setCellCount(i, j, craftable ? recipe.targetCount : 1);
        mGrid->setCellSilhouette(i, j, !craftable);
        record.craftable = craftable;
        record.valid = true;
        record.recipe = &recipe;
      }
      ++n;
    }
  }
  for (int k = n; k < cells; ++k) showEmptyMerchantSlot(k % mColumns, k / mColumns);

  int i = 0;
  int j = 0;
  const sf::Vector2i mouse = gMousePosition;
  if (HitTestWithMargin(mGrid->mBounds, mScale, mouse) && mGrid->findCellAt(mouse.x, mouse.y, i, j)) hovered(i, j);
}

}  // namespace tq::gui
