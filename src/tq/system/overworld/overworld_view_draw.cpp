// The overworld map's drawing: the node cells and paths rebuilt when the view
// is dirty, then the background, the title, the grid and the tooltip.

#include <algorithm>
#include <memory>

#include <SFML/Graphics/RectangleShape.hpp>

#include "tq/common/data/resourceid.h"
#include "tq/common/fourcc.h"
#include "tq/common/log.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/system/core/core.h"
#include "tq/system/overworld/overworld.h"
#include "tq/system/overworld/overworld_view.h"
#include "tq/world/region.h"

namespace tq {

namespace {

const sf::Color kNeighbourColour(17, 86, 113, 255);
const sf::Color kSpecialColour(139, 183, 143, 255);
const sf::Color kNodeColour(28, 133, 135, 255);
const sf::Color kCheckpointFrame(255, 255, 255, 64);
const sf::Color kBackground(255, 255, 255, 12);

// The labels' scale: the GUI scale less 1.5, at least 2.
float LabelScale() {
  const float zoom = gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->zoom : 1.0f;
  const float s = std::max(2.0f, gui::ComputeGuiScale(gui::GetGuiWindowSize(), zoom) - 1.5f);
  return s <= 0.0f ? 0.01f : s;
}

}  // namespace

OverworldNode ChooseOverworldNode(const Overworld::RegionInfo& info, RegionType type) {
  if (!info.discovered) return {"sprite/gui/over_node_empty", kNeighbourColour};
  switch (type) {
    case RegionType::SolomonsHouse:
      return {"sprite/gui/over_node_special", kSpecialColour};
    case RegionType::Town:
    case RegionType::ForestNew:
    case RegionType::Mountain:
    case RegionType::Ember:
      return {"sprite/gui/over_node", kNodeColour};
    default:
      break;
  }
  if (info.isGoal) return {"sprite/gui/over_node_special", kSpecialColour};
  return {"sprite/gui/over_node_empty", kNodeColour};
}

sf::Vector2i RebuildOverworldGrid(Overworld& map) {
  TQ_CHECK(map.mItemGrid);
  if (!map.mItemGrid) return {-1, -1};
  gui::ItemGrid& grid = *map.mItemGrid;
  const sf::Vector2i cursor =
      grid.mSelected == -1 || grid.mColumns <= 0
          ? sf::Vector2i(-1, -1)
          : sf::Vector2i(grid.mSelected % grid.mColumns, grid.mSelected / grid.mColumns);
  map.mDirty = false;
  for (int column = 0; column < grid.mColumns; ++column) {
    for (int row = 0; row < grid.mRows; ++row) grid.clearCell(column, row);
  }
  grid.mPaths.clear();

  const int count = std::min(static_cast<int>(map.mRegionInfo.size()), static_cast<int>(map.mMapLayout.size()));
  for (int i = 0; i < count; ++i) {
    if (!OverworldRegionShown(map, i)) continue;
    const Overworld::RegionInfo& info = map.mRegionInfo[static_cast<std::size_t>(i)];
    const Region* region = OverworldViewRegion(map, i);
    const OverworldNode node = ChooseOverworldNode(info, region != nullptr ? region->type : RegionType::Invalid);
    const sf::Vector2i cell = map.mMapLayout[static_cast<std::size_t>(i)] - map.mMapOffset;
    if (!grid.inBounds(cell.x, cell.y)) continue;
    grid.setCellSprite(cell.x, cell.y, gui::MakeSprite(GetResourceID(node.sprite), FourCC(), 1.0f));
    grid.setCellColour(cell.x, cell.y, node.colour);
    grid.setCellScale(cell.x, cell.y, sf::Vector2f(map.mScale, map.mScale));
    if (map.mNodeOffsets.inBounds(cell.x, cell.y)) grid.setCellOffset(cell.x, cell.y, map.mNodeOffsets.at(cell.x, cell.y));
    if (!info.activeCheckpoints.empty()) {
      grid.mCells[static_cast<std::size_t>(cell.x + cell.y * grid.mColumns)].frameColour = kCheckpointFrame;
    }
  }

  auto discovered = [&map](int i) {
    return i >= 0 && i < static_cast<int>(map.mRegionInfo.size()) &&
           map.mRegionInfo[static_cast<std::size_t>(i)].discovered;
  };
  for (const Overworld::SplinePath& path : map.mSplinePaths) {
    if (discovered(path.regionFrom) || discovered(path.regionTo)) grid.mPaths.push_back(path.points);
  }
  // The grid builds its path geometry only when told that the list changed.
  grid.mPathsDirty = true;
  return cursor;
}

void Overworld::draw(RenderContext& context) {
  TQ_CHECK(mItemGrid);
  if (!mItemGrid) return;
  gui::ItemGrid& grid = *mItemGrid;
  if (!mShadersLoaded) {
    mShadersLoaded = true;
    mSpriteShader = std::make_unique<Shaders::render_sprite>();
    mMaskShader = std::make_unique<Shaders::render_mask>();
    mSpriteShader->load();
    mMaskShader->load();
    grid.setSpriteShader(mSpriteShader.get());
    grid.setMaskShader(mMaskShader.get());
  }
  const sf::Vector2f view = context.getViewSize();
  if (mScale == 0.0f) setViewSize(static_cast<int>(view.x), static_cast<int>(view.y));
  TQ_CHECK(context.getViewMode() == ViewMode::Screen);

  bool rebuilt = false;
  sf::Vector2i cursor(-1, -1);
  if (mDirty) {
    cursor = RebuildOverworldGrid(*this);
    rebuilt = true;
  }

  const int left = static_cast<int>(view.x * 0.5f - static_cast<float>(grid.mWidth / 2));
  const int top = static_cast<int>(view.y * 0.5f - static_cast<float>(grid.mHeight / 2));
  grid.setPosition(left, top);
  if (rebuilt) updateTooltip(cursor.x, cursor.y);

  const float s = mScale;
  const sf::Vector2f corner(static_cast<float>(left) - 8.0f * s, static_cast<float>(top) - 8.0f * s);
  sf::RectangleShape background(sf::Vector2f(std::max(1.0f, static_cast<float>(grid.mWidth) + 16.0f * s),
                                             std::max(1.0f, static_cast<float>(grid.mHeight) + 16.0f * s)));
  background.setPosition(corner);
  background.setFillColor(kBackground);
  context.draw(background, sf::RenderStates::Default);

  gui::ContextCanvas canvas(context);
  const float labelScale = LabelScale();
  if (mRegionList.empty()) {
    gui::SetLabelScale(mTitleLabel, labelScale);
    mTitleLabel.draw(canvas, corner + sf::Vector2f(2.0f * s, -2.0f * s), sf::Vector2f(0.0f, 1.0f), 1.0f,
                     sf::Transform::Identity);
  }

  grid.draw(context, sf::Transform::Identity);
  mGridRect = sf::FloatRect(static_cast<float>(grid.mX), static_cast<float>(grid.mY), static_cast<float>(grid.mWidth),
                            static_cast<float>(grid.mHeight));

  if (!mInteractive) return;
  gui::SetLabelScale(mTooltipLabel, labelScale);
  const int mode = gCore != nullptr && gCore->inGameGui != nullptr ? gCore->inGameGui->mQuickTooltipMode : 1;
  sf::Vector2f point;
  sf::Vector2f origin;
  if (mode == 0) {
    origin = sf::Vector2f(0.5f, 1.0f);
    point = sf::Vector2f(view.x * 0.5f, view.y - 4.0f * s);
  } else if (mode == 1 || mode == 2) {
    sf::Vector2f p = mTooltipAnchor;
    if (p == sf::Vector2f(0.0f, 0.0f)) {
      if (gui::gMousePosition == sf::Vector2i(0, 0)) return;
      p = sf::Vector2f(static_cast<float>(gui::gMousePosition.x), static_cast<float>(gui::gMousePosition.y));
    }
    origin = sf::Vector2f(0.0f, 0.5f);
    point = sf::Vector2f(p.x + 30.0f, p.y);
  } else {
    return;
  }
  // Latched at the first draw after each tooltip update: it stays put while
  // the pointer moves within the cell.
  if (!mTooltipPlaced) {
    mTooltipPosition = point;
    mTooltipPlaced = true;
  }
  mTooltipLabel.draw(canvas, mTooltipPosition, origin, 1.0f, sf::Transform::Identity);
}

}  // namespace tq
