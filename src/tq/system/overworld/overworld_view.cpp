// The overworld's map view: the grid of region nodes and its labels, what
// the view knows of each region, the cursor and tooltip, and the choice of a
// region, which fires mRegionSelected once the cell's flash is over. The
// drawing is in overworld_view_draw.cpp.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "tq/common/log.h"
#include "tq/game/gameservices.h"
#include "tq/gui/itemgrid.h"
#include "tq/gui/richstring.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"
#include "tq/system/overworld/overworld_view.h"
#include "tq/world/region.h"

namespace tq {

namespace {

const sf::Color kTooltipBackground(12, 60, 105, 255);
const sf::Color kMapTeal(17, 86, 113, 255);
const sf::Color kTitleBackground(255, 255, 255, 12);
// A flash that only pulses the cell's scale.
const sf::Color kFlashColour = sf::Color::Transparent;

// Seconds a chosen cell flashes before the choice is announced.
constexpr float kSelectionDelay = 0.2f;

bool ControllerActive() { return gCore != nullptr && gCore->isControllerMode(); }

// Clears the grid's controller navigation: the stick's repeat and the quiet
// time after a reset.
void ResetGridNavigation(gui::ItemGrid& grid) {
  grid.mStickRepeating = false;
  grid.mInputDelayActive = false;
  grid.mInputDelay = 0.0f;
}

std::string CheckpointName(const RegionCheckPoint& checkpoint) {
  const char* text = checkpoint.checkpointName;
  return std::string(text, strnlen(text, sizeof checkpoint.checkpointName));
}

}  // namespace

int OverworldViewRegionCount(const Overworld& map) {
  if (!map.mRegionList.empty()) return static_cast<int>(map.mRegionList.size());
  return gGame != nullptr ? gGame->regionCount() : 0;
}

const Region* OverworldViewRegion(const Overworld& map, int regionIndex) {
  if (regionIndex < 0 || regionIndex >= OverworldViewRegionCount(map)) return nullptr;
  if (!map.mRegionList.empty()) return map.mRegionList[static_cast<std::size_t>(regionIndex)];
  return gGame->region(regionIndex);
}

int OverworldRegionAt(const Overworld& map, int column, int row) {
  const sf::Vector2i cell = sf::Vector2i(column, row) + map.mMapOffset;
  const auto it = std::find(map.mMapLayout.begin(), map.mMapLayout.end(), cell);
  return it == map.mMapLayout.end() ? -1 : static_cast<int>(it - map.mMapLayout.begin());
}

bool OverworldRegionShown(const Overworld& map, int regionIndex) {
  if (regionIndex < 0 || regionIndex >= static_cast<int>(map.mRegionInfo.size())) return false;
  return map.mRegionInfo[static_cast<std::size_t>(regionIndex)].discovered || map.isNextToDiscovered(regionIndex);
}

bool Overworld::isNextToDiscovered(int regionIndex) const {
  auto discovered = [this](int i) {
    return i >= 0 && i < static_cast<int>(mRegionInfo.size()) && mRegionInfo[static_cast<std::size_t>(i)].discovered;
  };
  return std::any_of(mEdges.begin(), mEdges.end(), [&](const Edge& edge) {
    return (edge.regionFrom == regionIndex && discovered(edge.regionTo)) ||
           (edge.regionTo == regionIndex && discovered(edge.regionFrom));
  });
}

void Overworld::setupView() {
  mRegionInfo.assign(static_cast<std::size_t>(std::max(0, mRegionCount)), RegionInfo());
  computeNodeOffsets();
  createSplines();

  mTooltipLabel.mFont = 1;
  mTooltipLabel.mWrapWidth = 0;
  mTooltipLabel.mBackgroundColour = kTooltipBackground;
  mTooltipLabel.mTitleBoxColour = kMapTeal;
  mTooltipLabel.mDirty = true;
  mTitleLabel.mTextColour = sf::Color::White;
  mTitleLabel.mBackgroundColour = kTitleBackground;
  mTitleLabel.mMarkup = "World Map";
  mTitleLabel.mSpacing = 2.0f;
  mTitleLabel.mFont = 1;
  mTitleLabel.mDirty = true;

  // A program object needs a display: the two are made and handed to the
  // grid at the first draw, so that a map builds and loads without one.
  mSpriteShader.reset();
  mMaskShader.reset();
  mShadersLoaded = false;

  mItemGrid = std::make_unique<gui::ItemGrid>(mMapDimensions.x, mMapDimensions.y);
  gui::ItemGrid& grid = *mItemGrid;
  grid.setScale(1.0f);
  grid.mCellSize = 16;
  grid.updateSize();
  grid.mPathWidth = 2.0f;
  grid.mPathColour = kMapTeal;
  grid.mNavigationEnabled = mInteractive;
  ResetGridNavigation(grid);
  if (!mInteractive) {
    grid.mSelected = -1;
    grid.mMarked = -1;
  }
  // No labels on empty cells; the large cursor frames the nodes.
  grid.mShowLabels = false;
  grid.mLargeCursor = true;

  grid.onCellHovered.connect([this](int column, int row) { updateTooltip(column, row); });
  grid.onCellUnhovered.connect([this](int, int) { hideTooltip(); });
  grid.onCellActivated.connect([this](int column, int row) { onCellActivated(column, row); });
  grid.onCellAltActivated.connect([this](int column, int row) { onCellActivated(column, row); });

  setCurrentRegion(mCurrentRegion);

  for (const sf::Vector2i& cell : mMapLayout) {
    const sf::Vector2i coord = cell - mMapOffset;
    TQ_CHECK(mItemGrid->inBounds(coord.x, coord.y));
  }
}

void Overworld::setViewSize(int width, int height) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  const int columns = mItemGrid->mColumns;
  const int rows = mItemGrid->mRows;
  const int fit = std::min(width / (16 * columns + 72), height / (16 * rows + 72));
  mScale = static_cast<float>(std::max(1, fit));
  mItemGrid->setScale(mScale);
  mItemGrid->updateSize();
  refresh();
}

void Overworld::setCurrentRegion(int regionIndex) {
  TQ_CHECK(regionIndex >= 0 && regionIndex < mRegionCount);
  TQ_CHECK(regionIndex >= 0 && regionIndex < (int)mMapLayout.size());
  if (regionIndex < 0 || regionIndex >= mRegionCount || regionIndex >= static_cast<int>(mMapLayout.size())) return;
  mCurrentRegion = regionIndex;
  if (!mItemGrid) return;
  const sf::Vector2i cell = mMapLayout[static_cast<std::size_t>(regionIndex)] - mMapOffset;
  if (mItemGrid->inBounds(cell.x, cell.y)) mItemGrid->mMarked = cell.x + cell.y * mItemGrid->mColumns;
}

void Overworld::refresh() {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  gui::ItemGrid& grid = *mItemGrid;
  mSelectionPending = false;
  mSelectionTimer = 0.0f;
  mPendingRegion = -1;
  ResetGridNavigation(grid);

  for (std::size_t i = 0; i < mRegionInfo.size(); ++i) {
    RegionInfo info;
    if (const Region* region = OverworldViewRegion(*this, static_cast<int>(i))) {
      info.name = region->name;
      info.discovered = region->discovered;
      info.isGoal = region->isGoal;
      // The record's flag is the checkpoint's active flag.
      for (const RegionCheckPoint& checkpoint : region->checkpoints) {
        (checkpoint.hasName ? info.activeCheckpoints : info.inactiveCheckpoints).push_back(CheckpointName(checkpoint));
      }
    }
    mRegionInfo[i] = std::move(info);
  }

  if (mCurrentRegion >= 0 && mCurrentRegion < static_cast<int>(mMapLayout.size())) {
    const sf::Vector2i cell = mMapLayout[static_cast<std::size_t>(mCurrentRegion)] - mMapOffset;
    if (grid.inBounds(cell.x, cell.y)) {
      grid.mMarked = cell.x + cell.y * grid.mColumns;
      if (ControllerActive()) {
        grid.selectCell(cell.x, cell.y);
        updateTooltip(cell.x, cell.y);
      }
      grid.flashCell(cell.x, cell.y, kFlashColour);
    }
  }
  mDirty = true;
}

void Overworld::resetSelection() {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  gui::ItemGrid& grid = *mItemGrid;
  const int noted = grid.mSelected;
  const bool controller = ControllerActive();
  if (controller) {
    ResetGridNavigation(grid);
    if (grid.mNavigationEnabled) {
      grid.mSelected = 0;
      grid.onCellHovered(0, 0);
    } else {
      grid.mSelected = -1;
    }
  } else {
    grid.mSelected = -1;
  }
  if (controller) {
    // A cursor that was nowhere stays nowhere: (-1, -1) names no cell.
    if (noted < 0 || grid.mColumns <= 0) {
      grid.mSelected = -1;
      updateTooltip(-1, -1);
    } else {
      grid.selectCell(noted % grid.mColumns, noted / grid.mColumns);
      updateTooltip(noted % grid.mColumns, noted / grid.mColumns);
    }
  }
}

void Overworld::update(float dt) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  mItemGrid->update(dt);
  if (mInteractive) {
    mTooltipLabel.mClock += dt;
    mTitleLabel.mClock += dt;
  }
  if (mSelectionPending) {
    mSelectionTimer += dt;
    if (mSelectionTimer > kSelectionDelay) {
      const int chosen = mPendingRegion;
      mSelectionPending = false;
      mSelectionTimer = 0.0f;
      mPendingRegion = -1;
      mRegionSelected(chosen);
    }
  }
}

bool Overworld::handleInput(const sf::Event& event) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return false;
  return mItemGrid->handleInput(event);
}

void Overworld::onCellActivated(int column, int row) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  if (mSelectionPending || !mSelectionEnabled) return;
  const int regionIndex = OverworldRegionAt(*this, column, row);
  if (!OverworldRegionShown(*this, regionIndex)) return;
  mItemGrid->flashCell(column, row, kFlashColour);
  mSelectionPending = true;
  mSelectionTimer = 0.0f;
  mPendingRegion = regionIndex;
}

void Overworld::updateTooltip(int column, int row) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  mTooltipPlaced = false;
  mTooltipVisible = false;
  mTooltipAnchor = sf::Vector2f(0.0f, 0.0f);
  mTooltipLabel.mTitleBoxColour = sf::Color::Transparent;

  const int regionIndex = OverworldRegionAt(*this, column, row);
  if (regionIndex < 0 || regionIndex >= static_cast<int>(mRegionInfo.size())) {
    mTooltipLabel.clear();
    return;
  }
  const sf::FloatRect rect = mItemGrid->getCellRect(column, row);
  mTooltipAnchor = sf::Vector2f(rect.left + rect.width, rect.top + 0.25f * rect.height);

  const RegionInfo& info = mRegionInfo[static_cast<std::size_t>(regionIndex)];
  if (info.discovered) {
    mTooltipVisible = true;
    mTooltipLabel.mTitleBoxColour = kMapTeal;
    gui::RichString text;
    text.appendText(info.name, info.isGoal ? 1 : 0);
    text.newLine();
    for (const std::string& name : info.activeCheckpoints) {
      text.appendSprite("sprite/gui/d_checkpoint_tooltip", "icon", true, -1);
      if (!name.empty()) text.appendText(name);
      text.appendLineFeed();
    }
    for (const std::string& name : info.inactiveCheckpoints) {
      text.appendSprite("sprite/gui/d_checkpoint_tooltip_inactive", "icon", true, -1);
      text.appendText(name, 7);
      text.appendLineFeed();
    }
    if (!info.activeCheckpoints.empty() || !info.inactiveCheckpoints.empty()) text.newLine();
    mTooltipLabel.mMarkup = text.toMarkup();
    mTooltipLabel.mDirty = true;
  } else if (isNextToDiscovered(regionIndex)) {
    mTooltipLabel.mMarkup = "Undiscovered Area";
    mTooltipLabel.mDirty = true;
  } else {
    mTooltipLabel.clear();
  }
}

void Overworld::hideTooltip() { mTooltipLabel.clear(); }

}  // namespace tq
