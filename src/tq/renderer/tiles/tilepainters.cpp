#include "tq/renderer/tiles/tilepainters.h"

#include <algorithm>
#include <cmath>

#include "tq/common/log.h"
#include "tq/common/random/noise.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/tiles/fowmanager.h"
#include "tq/renderer/tiles/subchunkcells.h"
#include "tq/renderer/tiles/subchunklight.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidview.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr std::uint16_t kFogEdgeBlock = 1;
constexpr std::uint8_t kDimFogAlpha = 143;

sf::Vertex At(float x, float y, sf::Color colour, float s, float t) {
  return sf::Vertex(sf::Vector2f(x, y), colour, sf::Vector2f(s, t));
}

// Appends a quad from (x0, y0) to (x1, y1) with texels (s0, t0) to (s1, t1),
// corners top-left, top-right, bottom-right, bottom-left.
void PushRect(std::vector<sf::Vertex>& out, float x0, float y0, float x1, float y1, sf::Color colour, float s0,
              float t0, float s1, float t1) {
  out.push_back(At(x0, y0, colour, s0, t0));
  out.push_back(At(x1, y0, colour, s1, t0));
  out.push_back(At(x1, y1, colour, s1, t1));
  out.push_back(At(x0, y1, colour, s0, t1));
}

int FogLevel(const FowCell& cell) { return std::clamp(cell.state, 0, 2); }

bool HasEdgedSprite(std::uint16_t id) {
  if (gCore == nullptr || gCore->blockSprites == nullptr) return false;
  return gCore->blockSprites->blockSprite(id).type == BLOCK_TYPE_EDGED;
}

std::uint16_t ForegroundAt(const World& world, int x, int y) {
  if (x < 0 || y < 0) return 0;
  return world.getBlock(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)).type;
}

}  // namespace

// ---- fog ----

void BuildFogPaint(FogPaint& out, const World* world, const FowChunk& fog, int chunkX, int chunkY, int subX,
                   int subY, sf::Vector2f origin) {
  const WorldChunk* chunk = InnerWorldChunk(world, chunkX, chunkY);
  TQ_GCHECK(chunk != nullptr);
  if (chunk == nullptr) return;
  const sf::Color white = sf::Color::White;
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const int cx = 16 * subX + lx;
      const int cy = 16 * subY + ly;
      const int level = FogLevel(fog.cell(cx, cy));
      if (level == 2) continue;
      const std::uint16_t id = chunk->foreground[cy * kChunkCells + cx].type;
      const int wx = chunkX * kChunkCells + cx;
      const int wy = chunkY * kChunkCells + cy;
      const std::uint16_t left = ForegroundAt(*world, wx - 1, wy);
      const std::uint16_t right = ForegroundAt(*world, wx + 1, wy);
      const std::uint16_t below = ForegroundAt(*world, wx, wy - 1);
      const std::uint16_t above = ForegroundAt(*world, wx, wy + 1);

      const float x0 = origin.x + 8.0f * static_cast<float>(lx);
      const float y0 = origin.y + 120.0f - 8.0f * static_cast<float>(ly);
      if (id == kFogEdgeBlock) {
        // The fog's own edge, cut from the sheet around the block-1 core.
        const bool l = left != kFogEdgeBlock;
        const bool r = right != kFogEdgeBlock;
        const bool d = below != kFogEdgeBlock;
        const bool s = above == kFogEdgeBlock;
        auto piece = [&](int e, int f) {
          const float u = 984.0f + 16.0f * static_cast<float>(e);
          const float v = 672.0f - 16.0f * static_cast<float>(f);
          std::vector<sf::Vertex>& target = e == 0 && f == 0 ? out.base : out.edge;
          PushRect(target, x0, y0, x0 + 8, y0 + 8, white, u, v, u + 8, v + 8);
        };
        piece(0, 0);
        if (l) piece(-1, s ? 0 : 1);
        if (!l && !s) piece(0, 1);
        if (r) piece(1, s ? 0 : 1);
        if (d) piece(l ? -1 : 0, -1);
        if (r && d) piece(1, -1);
        continue;
      }

      const BlockInfo& info = GetBlockInfo(id, true);
      // Ids past the table read as air too.
      const bool air = &info == &GetBlockInfo(0, true);
      if (air || info.geometry == GEOMETRY_TYPE_SLOPED || info.lightingType == LIGHTING_TYPE_TRANSPARENT) {
        // Nothing behind these cells is worth showing through dim fog.
        PushRect(out.edge, x0, y0, x0 + 8, y0 + 8, white, 0, 0, 8, 8);
        continue;
      }
      const sf::Color colour = level == 0 ? white : sf::Color(255, 255, 255, kDimFogAlpha);
      const int aboveLevel = cy + 1 < kChunkCells ? FogLevel(fog.cell(cx, cy + 1)) : level;
      // An edged block under a seen edged block keeps its upper half clear, so
      // the edge drawn over the seam stays visible.
      const bool half = aboveLevel == 2 && HasEdgedSprite(id) && HasEdgedSprite(above);
      PushRect(out.edge, x0, half ? y0 + 4 : y0, x0 + 8, y0 + 8, colour, 0, 0, 8, 8);
    }
  }
}

// ---- light ----

void BuildLightPaint(std::vector<sf::Vertex>& out, const World* world, const LightChunk& lightChunk,
                     const LightChunk* objectLight, int chunkX, int chunkY, int subX, int subY, sf::Vector2f origin) {
  const WorldChunk* chunk = InnerWorldChunk(world, chunkX, chunkY);
  TQ_GCHECK(chunk != nullptr);
  if (chunk == nullptr) return;
  const SubChunkLight light(chunk, &lightChunk, objectLight, subX, subY);
  for (int lx = 0; lx < 16; ++lx) {
    for (int ly = 0; ly < 16; ++ly) {
      const auto quad = SubChunkCellQuad(origin, lx, ly, CellLightColours(light, 16 * subX + lx, 16 * subY + ly));
      out.insert(out.end(), quad.begin(), quad.end());
    }
  }
}

// ---- fluids ----

FluidPaintKind FluidPaintKindOf(std::uint8_t kind) {
  switch (kind) {
    case 1: return FluidPaintKind::Swamp;
    case 2: return FluidPaintKind::Lava;
    case 4: return FluidPaintKind::Mud;
    default: return FluidPaintKind::Water;
  }
}

sf::Color FluidDisplayColour(std::uint8_t kind) {
  switch (FluidPaintKindOf(kind)) {
    case FluidPaintKind::Swamp: return sf::Color(73, 168, 110, 255);
    case FluidPaintKind::Lava: return sf::Color(255, 219, 123, 255);
    case FluidPaintKind::Mud: return sf::Color(147, 128, 86, 255);
    case FluidPaintKind::Water: break;
  }
  return sf::Color(119, 159, 238, 255);
}

sf::Color FluidLegacyColour(std::uint8_t kind) {
  switch (FluidPaintKindOf(kind)) {
    case FluidPaintKind::Swamp: return sf::Color(73, 168, 110, 143);
    case FluidPaintKind::Lava: return sf::Color(255, 219, 123, 255);
    case FluidPaintKind::Mud: return sf::Color(147, 128, 86, 159);
    case FluidPaintKind::Water: break;
  }
  return sf::Color(119, 159, 238, 143);
}

std::uint8_t FluidKindCode(std::uint8_t kind) {
  switch (FluidPaintKindOf(kind)) {
    case FluidPaintKind::Swamp: return 63;
    case FluidPaintKind::Lava: return 255;
    case FluidPaintKind::Mud: return 191;
    case FluidPaintKind::Water: break;
  }
  return 0;
}

FluidPaintLook CoreFluidPaintLook(double time) {
  FluidPaintLook look;
  look.time = time;
  if (gCore == nullptr) return look;
  const GraphicsSettings& settings = gCore->graphicsSettings;
  look.legacy = settings.legacyRenderer;
  look.depthCoding = settings.reflections && settings.resolutionScale == 1 && !settings.resolutionRestricted;
  look.graphicsLevel = settings.graphicsLevel;
  return look;
}

namespace {

double Fraction(double v) { return v - std::floor(v); }

bool HoldsFluid(const FluidCellView& cell) { return cell.amount != 0; }

}  // namespace

void BuildFluidPaint(std::array<std::vector<sf::Vertex>, TileRendererFBO::kFluidKinds>& buffers,
                     std::vector<DecoratorRenderData>& strips, const FluidView& fluids, int chunkX, int chunkY,
                     int subX, int subY, sf::Vector2f origin, const FluidPaintLook& look,
                     RenderTextureFBO* decorationTarget) {
  if (!fluids.hasSubChunk(chunkX, chunkY, subX, subY)) return;
  const FluidSubChunkCounts counts = fluids.counts(chunkX, chunkY, subX, subY);
  if (counts.fluidCells == 0 && counts.lavaCells == 0) return;
  // Rows run upward: the row after 255 is row 0 of chunk (chunkX, chunkY + 1).
  const bool nextChunk = subY == 15 && fluids.hasChunk(chunkX, chunkY + 1);
  const bool waves = look.graphicsLevel != 0;
  const float sa = waves ? static_cast<float>(Fraction(look.time * 0.75)) : 0.0f;
  const float sb = waves ? static_cast<float>(Fraction(look.time * 0.375)) : 0.0f;
  const bool depthCoded = look.depthCoding && !look.legacy;

  for (int cx = 0; cx < 16; ++cx) {
    for (int cy = 0; cy < 16; ++cy) {
      const int x = 16 * subX + cx;
      const int y = 16 * subY + cy;
      const FluidCellView cell = fluids.cell(chunkX, chunkY, x, y);
      if (cell.amount == 0) continue;
      const FluidCellView left = fluids.cell(chunkX, chunkY, std::max(x - 1, 0), y);
      const FluidCellView right = fluids.cell(chunkX, chunkY, std::min(x + 1, 255), y);
      const float xc = origin.x + 8.0f * static_cast<float>(cx);
      const float y0 = origin.y + 120.0f - 8.0f * static_cast<float>(cy);

      sf::Color c1 = look.legacy ? FluidLegacyColour(cell.kind) : sf::Color(255, FluidKindCode(cell.kind), 255, 255);
      sf::Color c2 = c1;
      if (depthCoded) {
        // How much fluid stands over the cell, for the reflections.
        int depth = 0;
        while (depth < 8 && HoldsFluid(fluids.cell(chunkX, chunkY, x, y + depth + 1))) ++depth;
        c1.b = depth == 8 ? 255 : static_cast<std::uint8_t>(32 * depth);
        c2.b = depth == 8 ? 255 : static_cast<std::uint8_t>(32 * depth + 31);
      }
      std::vector<sf::Vertex>& out = buffers[static_cast<std::size_t>(FluidPaintKindOf(cell.kind))];
      // Upper edge first (c1), then the lower edge (c2), right before left.
      auto quad = [&](sf::Vector2f tl, sf::Vector2f tr, sf::Vector2f br, sf::Vector2f bl, sf::Vector2f ttl,
                      sf::Vector2f ttr, sf::Vector2f tbr, sf::Vector2f tbl) {
        out.push_back(sf::Vertex(tl, c1, ttl));
        out.push_back(sf::Vertex(tr, c1, ttr));
        out.push_back(sf::Vertex(br, c2, tbr));
        out.push_back(sf::Vertex(bl, c2, tbl));
      };

      if (cell.full) {
        bool covered = false;
        if (y < 255) {
          const FluidCellView over = fluids.cell(chunkX, chunkY, x, y + 1);
          covered = HoldsFluid(over) || !over.open;
        } else if (nextChunk) {
          const FluidCellView over = fluids.cell(chunkX, chunkY + 1, x, 0);
          covered = HoldsFluid(over) || !over.open;
        }
        if (!covered && waves) {
          const bool lava = FluidPaintKindOf(cell.kind) == FluidPaintKind::Lava;
          const double amplitude = lava ? 2.0 : 1.0;
          const double t = look.time * (lava ? 0.5 : 0.25);
          const float yb = origin.y + 121.0f - 8.0f * static_cast<float>(cy);
          auto height = [&](int r) {
            return static_cast<float>(PerlinNoise((x + r / 4.0) / 4.0, t, 0.0) / 0.7 * amplitude);
          };
          DecoratorRenderData strip;
          strip.x = xc;
          strip.y = yb;
          strip.colour = FluidDisplayColour(cell.kind);
          strip.segments = 4;
          strip.target = decorationTarget;
          const float v0 = 1.0f - 8.0f * sb;
          const float v1 = 8.0f - 8.0f * sb;
          for (int r = 0; r < 4; ++r) {
            const float hl = height(r);
            const float hr = height(r + 1);
            const float l = xc + 2.0f * static_cast<float>(r);
            const float s = 2.0f * static_cast<float>(r);
            quad({l, yb + hl}, {l + 2, yb + hr}, {l + 2, yb + 7}, {l, yb + 7}, {s, v0}, {s + 2, v0}, {s + 2, v1},
                 {s, v1});
            strip.leftHeights[static_cast<std::size_t>(r)] = hl;
            strip.rightHeights[static_cast<std::size_t>(r)] = hr;
          }
          strips.push_back(strip);
        } else {
          const float v0 = -8.0f * sb;
          quad({xc, y0}, {xc + 8, y0}, {xc + 8, y0 + 8}, {xc, y0 + 8}, {0, v0}, {8, v0}, {8, v0 + 8}, {0, v0 + 8});
          if (!covered) {
            DecoratorRenderData strip;
            strip.x = xc;
            strip.y = y0;
            strip.colour = FluidDisplayColour(cell.kind);
            strip.segments = 1;
            strip.target = decorationTarget;
            strips.push_back(strip);
          }
        }
        continue;
      }
      if (cell.fall) {
        const float v0 = -8.0f * sa;
        quad({xc, y0}, {xc + 8, y0}, {xc + 8, y0 + 8}, {xc, y0 + 8}, {0, v0}, {8, v0}, {8, v0 + 8}, {0, v0 + 8});
        continue;
      }

      // A partial column; its top leans towards the neighbours it flows into.
      const float m = cell.amount;
      const float ml = left.amount;
      const float mr = right.amount;
      const bool lf = left.open && cell.leftSide;
      const bool rf = right.open && cell.rightSide;
      float hL = -m;
      float hR = -m;
      if (lf && rf) {
        hL = -ml;
        hR = -mr;
      } else if (lf) {
        hL = -ml;
        hR = right.amount == 0 && right.open ? 0.0f : -m;
      } else if (rf) {
        hR = -mr;
        hL = left.amount == 0 && left.open ? 0.0f : -m;
      }
      const float yt = y0 + 8.0f;
      // Listed from the lower edge: (Xc, Yt), (Xc + 8, Yt), then the upper
      // edge's right and left ends.
      std::array<sf::Vector2f, 4> tex;
      if (lf == rf) {
        const float v = -8.0f * sb;
        tex = {sf::Vector2f(0, v), sf::Vector2f(8, v), sf::Vector2f(8, hR + v), sf::Vector2f(0, hL + v)};
      } else {
        // Flowing to one side: the texture runs sideways.
        const float v = -8.0f * sa;
        const float s = rf ? -8.0f : 8.0f;
        tex = {sf::Vector2f(0, v), sf::Vector2f(0, s + v), sf::Vector2f(hR, s + v), sf::Vector2f(hL, v)};
      }
      out.push_back(sf::Vertex({xc, yt}, c2, tex[0]));
      out.push_back(sf::Vertex({xc + 8, yt}, c2, tex[1]));
      out.push_back(sf::Vertex({xc + 8, yt + hR}, c1, tex[2]));
      out.push_back(sf::Vertex({xc, yt + hL}, c1, tex[3]));
    }
  }
}

int BuildStripQuads(std::array<sf::Vertex, 16>& out, const DecoratorRenderData& strip, double time) {
  const int n = std::clamp(strip.segments, 1, 4);
  const float k = static_cast<float>(std::max(std::sin(0.1 * time + strip.x / 16.0) + 1.0, 1.0));
  sf::Color top = strip.colour;
  top.a = 255;
  sf::Color bottom = strip.colour;
  bottom.a = 128;
  for (int f = 0; f < n; ++f) {
    const std::size_t i = static_cast<std::size_t>(f);
    const float xl = strip.x + 8.0f * static_cast<float>(f) / static_cast<float>(n);
    const float xr = strip.x + 8.0f * static_cast<float>(f + 1) / static_cast<float>(n);
    const float yl = strip.y + strip.leftHeights[i];
    const float yr = strip.y + strip.rightHeights[i];
    out[4 * i] = sf::Vertex({xl, yl}, top);
    out[4 * i + 1] = sf::Vertex({xr, yr}, top);
    out[4 * i + 2] = sf::Vertex({xr, yr + k}, bottom);
    out[4 * i + 3] = sf::Vertex({xl, yl + k}, bottom);
  }
  return 4 * n;
}

}  // namespace tq
