// The gadget column: the region title card, maps with their mini-map,
// compasses and clocks.

#include "tq/gui/ingame/ingamegui.h"
#include "tq/gui/ingame/ingamegui_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include "tq/common/screenrect.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

constexpr int kGadgetsShown = 5;
// The mini-map window: 30 columns by 35 rows around the player.
constexpr int kMapColumns = 30;
constexpr int kMapRows = 35;
constexpr int kMapLeft = 15;    // columns left of the player's
constexpr int kMapBelow = 17;   // rows below the player's
constexpr std::size_t kMapVertices = 4 * kMapColumns * kMapRows;

constexpr int kFlagAllBlocks = 1;
constexpr int kFlagChests = 2;
constexpr int kFlagDoors = 4;
constexpr int kFlagNoFog = 16;
constexpr int kFlagForges = 32;
constexpr int kFlagExplored = 64;

void SetSprite(sf::Sprite& sprite, sf::Vector2f position, float scale, float rotation) {
  sprite.setPosition(position);
  sprite.setScale(scale, scale);
  sprite.setRotation(rotation);
}


}  // namespace

const InGameGUI::MiniMapPalette& InGameGUI::miniMapPalette(GadgetType type) {
  static const MiniMapPalette map{sf::Color(0x949071FF), sf::Color(0xBDB893FF), sf::Color::Transparent,
                                  sf::Color::Transparent, sf::Color(0x676450FF), sf::Color(0x676450FF),
                                  sf::Color(0x676450FF),  sf::Color(0x676450FF), sf::Color(0x3D3B31FF),
                                  sf::Color(0x3D3B31FF)};
  static const MiniMapPalette space{sf::Color(0x2A3858FF), sf::Color::Transparent, sf::Color::Transparent,
                                    sf::Color::Transparent, sf::Color(0xCDBE4CFF),  sf::Color(0xCDBE4CFF),
                                    sf::Color(0xCDBE4CFF),  sf::Color(0xCDBE4CFF),  sf::Color(0x59A282FF),
                                    sf::Color(0x59A282FF)};
  return type == GadgetType::SpaceMap ? space : map;
}

sf::Color InGameGUI::miniMapCellColour(const Array2D<MiniMapCell>& cells, int x, int y, GadgetType type,
                                       int mapFlags) {
  const MiniMapPalette& palette = miniMapPalette(type);
  const MiniMapCell& cell = cells.at(x, y);
  sf::Color colour = sf::Color::Transparent;
  if (cell.solid) {
    colour = palette.edge;
    if (type != GadgetType::SpaceMap) {
      // Neighbours beyond the map do not make an edge.
      bool edge = false;
      for (const sf::Vector2i d : {sf::Vector2i(-1, 0), sf::Vector2i(1, 0), sf::Vector2i(0, 1), sf::Vector2i(0, -1)}) {
        const int nx = x + d.x;
        const int ny = y + d.y;
        if (cells.inBounds(nx, ny) && !cells.at(nx, ny).solid) edge = true;
      }
      colour = edge ? palette.edge : palette.fill;
    }
  } else if (cell.wall) {
    colour = palette.fill;
  }
  if ((mapFlags & kFlagNoFog) == 0) {
    if (!cell.discovered) {
      colour = palette.hidden;
    } else if (cell.fogged) {
      colour = palette.fogged;
    }
  }
  const bool seen = cell.discovered && !cell.fogged;
  if (cell.solid && cell.blockType != 0 &&
      ((mapFlags & kFlagAllBlocks) != 0 || ((mapFlags & kFlagExplored) != 0 && seen))) {
    switch (cell.blockType) {
      case 77: colour = palette.block77; break;
      case 119: colour = palette.block119; break;
      case 37: colour = palette.block37; break;
      case 193:
      case 33:
      case 126: colour = palette.otherBlock; break;
      default: break;
    }
  }
  return colour;
}

bool InGameGUI::miniMapMarkShown(const MiniMapMark& mark, const Array2D<MiniMapCell>& cells, int mapFlags) {
  if (mark.chest && (mapFlags & kFlagChests) != 0) return true;
  if (mark.door && (mapFlags & kFlagDoors) != 0) return true;
  if (mark.forge && (mapFlags & kFlagForges) != 0) return true;
  const MiniMapCell& cell = cells.at(mark.x, mark.y);
  return (mapFlags & kFlagExplored) != 0 && cell.discovered && !cell.fogged;
}

InGameGUI::MiniMapMarkPlace InGameGUI::placeMiniMapMark(sf::Vector2i mark, sf::Vector2i player, sf::Vector2f top,
                                                        float r) {
  const int left = player.x - kMapLeft;
  const int bottom = player.y - kMapBelow;
  const bool inside =
      mark.x >= left && mark.x < left + kMapColumns && mark.y >= bottom && mark.y < bottom + kMapRows;
  MiniMapMarkPlace place;
  place.scale = r;
  if (!inside) {
    // Pinned to the map's edge, smaller, so that it reads as "that way".
    mark.x = std::clamp(mark.x, left, left + kMapColumns);
    mark.y = std::clamp(mark.y, bottom, bottom + kMapRows);
    place.scale = 0.75f * r;
  }
  const float column = static_cast<float>(mark.x - player.x + kMapLeft);
  const float row = static_cast<float>(mark.y - player.y + kMapBelow);
  place.position = {top.x - kMapLeft * r + (column + 0.5f) * r, top.y + (kMapRows - row - 0.5f) * r};
  return place;
}

void InGameGUI::drawMiniMap(RenderContext& context, const Gadget& gadget, sf::Vector2f top, float r,
                            const sf::Transform& transform) {
  const MiniMapPalette& palette = miniMapPalette(gadget.type);
  const sf::Vector2i player = mMiniMapPlayerCell;
  sf::RenderStates states(transform);

  // Every cell of the window fits: 30 x 35 quads.
  std::array<sf::Vertex, kMapVertices> vertices;
  std::size_t count = 0;
  for (int j = 0; j < kMapRows; ++j) {
    for (int i = 0; i < kMapColumns; ++i) {
      const bool corner = (i == 0 || i == kMapColumns - 1) && (j == 0 || j == kMapRows - 1);
      const int x = player.x + i - kMapLeft;
      const int y = player.y + j - kMapBelow;
      if (corner || !mMiniMapCells.inBounds(x, y)) continue;
      const sf::Color colour = miniMapCellColour(mMiniMapCells, x, y, gadget.type, gadget.mapFlags);
      if (colour.a == 0) continue;
      // The map's y grows upward: row 0 at the bottom.
      const float left = top.x - kMapLeft * r + static_cast<float>(i) * r;
      const float upper = top.y + static_cast<float>(36 - j) * r;
      vertices[count++] = sf::Vertex({left, upper}, colour);
      vertices[count++] = sf::Vertex({left + r, upper}, colour);
      vertices[count++] = sf::Vertex({left + r, upper + r}, colour);
      vertices[count++] = sf::Vertex({left, upper + r}, colour);
    }
  }
  if (count > 0) context.batchVertices(vertices.data(), count, sf::Quads, states);

  for (const MiniMapMark& mark : mMiniMapMarks) {
    if (!mMiniMapCells.inBounds(mark.x, mark.y) || !miniMapMarkShown(mark, mMiniMapCells, gadget.mapFlags)) continue;
    sf::Sprite& sprite = mark.door ? mMapDoorSprite : mark.chest ? mMapChestSprite : mMapForgeSprite;
    const MiniMapMarkPlace place = placeMiniMapMark({mark.x, mark.y}, player, top, r);
    SetSprite(sprite, place.position, place.scale, 0.0f);
    sprite.setColor(palette.marks);
    context.batchWithShader(sprite, states);
  }

  if (mMiniMapCells.inBounds(player.x, player.y)) {
    SetSprite(mMapPlayerSprite, {top.x + r, top.y + 19.0f * r}, r, 0.0f);
    mMapPlayerSprite.setColor(palette.player);
    context.batchWithShader(mMapPlayerSprite, states);
  }
}

void InGameGUI::drawGadgetColumn(RenderContext& context) {
  if (mFreeplayShown) return;
  float X = static_cast<float>(mGadgetColumnPosition.x);
  float Y = static_cast<float>(mGadgetColumnPosition.y);
  // Whole-pixel scale keeps the icons and the map cells pixel-exact.
  const float r = std::round(mScale);
  const float w = 36.0f * r;
  const float h = 39.0f * r;
  const float gap = 6.0f * mScale;
  const float t = HudTextScale();

  for (std::size_t n = 0; n < mGadgets.size(); ++n) {
    Gadget& gadget = mGadgets[n];
    gadget.drawn = n < kGadgetsShown;
    if (!gadget.drawn) continue;

    if (gadget.type == GadgetType::RegionTitle) {
      ContextCanvas canvas(context);
      float y = Y;
      sf::IntRect bounds;
      for (RichLabel& line : mRegionTitleLines) {
        line.draw(canvas, {X, y}, {0.5f, 0.0f}, 1.0f, sf::Transform::Identity);
        y += static_cast<float>(line.mDrawnBounds.height) + 4.0f * t;
        bounds = UnionScreenRect(bounds, line.mDrawnBounds);
      }
      // A title with nothing drawn leaves the column where it was.
      if (bounds.width > 0 && bounds.height > 0) {
        X = static_cast<float>(bounds.left + bounds.width / 2);
        Y = static_cast<float>(bounds.top + bounds.height) + gap;
      }
      continue;
    }
    if (gadget.type != GadgetType::Map && gadget.type != GadgetType::SpaceMap &&
        gadget.type != GadgetType::Compass && gadget.type != GadgetType::Clock) {
      continue;
    }

    sf::Transform transform;
    if (gadget.hovered) transform.scale(1.125f, 1.125f, X, Y + h / 2.0f);
    const sf::RenderStates states(transform);
    SetSprite(gadget.icon, {X - w / 2.0f, Y}, r, 0.0f);
    context.batchWithShader(gadget.icon, states);

    const sf::Vector2f centre(X, Y + w / 2.0f);
    switch (gadget.type) {
      case GadgetType::Compass:
        if (gadget.needles.empty()) {
          // No bearing to show: the needle spins once a second.
          SetSprite(mCompassNeedleSprite, centre, r, static_cast<float>(mTime * 360.0));
          context.batchWithShader(mCompassNeedleSprite, states);
        } else {
          // The last entry is the primary needle, drawn on top.
          for (std::size_t k = 0; k < gadget.needles.size(); ++k) {
            const bool primary = k + 1 == gadget.needles.size();
            sf::Sprite& needle = primary ? mCompassNeedleSprite : mCompassNeedle2Sprite;
            SetSprite(needle, centre, r, gadget.needles[k].first);
            context.batchWithShader(needle, states);
          }
        }
        break;
      case GadgetType::Clock: {
        const sf::Vector2f hub(X, Y + w / 2.0f + 3.0f * r);
        SetSprite(mClockMinuteHandSprite, hub, r, gadget.minuteAngle);
        context.batchWithShader(mClockMinuteHandSprite, states);
        SetSprite(mClockHourHandSprite, hub, r, gadget.hourAngle);
        context.batchWithShader(mClockHourHandSprite, states);
        break;
      }
      default: drawMiniMap(context, gadget, {X, Y}, r, transform); break;
    }
    Y += h + gap;
  }
}

}  // namespace tq::gui
