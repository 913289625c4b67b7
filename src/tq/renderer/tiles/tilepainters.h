#pragma once
// What the image tile renderer paints into the fog, light, fluid and fluid
// decoration pictures of one sub-chunk, as quads (four vertices each) in the
// pixels of the picture's big texture. The builders touch no GPU state, so
// they run and are read headless; tilerenderer_fbo_paint.cpp draws them.
//
// origin is the picture's corner (area origin plus pad); cell (cx, cy) of the
// sub-chunk covers the 8 x 8 pixels from origin + (8 cx, 120 - 8 cy).

#include <array>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/tiles/tilerenderer_fbo.h"

namespace tq {

class FluidView;
struct FowChunk;
struct LightChunk;
class World;
struct WorldChunk;

// ---- fog ----

// Fog quads of one sub-chunk: the block-1 fog edge's core pieces go to base,
// everything else to edge; both are drawn with the block sheet, base first.
struct FogPaint {
  std::vector<sf::Vertex> base;
  std::vector<sf::Vertex> edge;
};

// Appends the sub-chunk's fog. Neighbours are read from the world (an empty
// cell outside its inner chunks); world chunk (chunkX, chunkY) must be one
// of them (G_FATAL "chunk != nullptr", nothing appended).
void BuildFogPaint(FogPaint& out, const World* world, const FowChunk& fog, int chunkX, int chunkY, int subX,
                   int subY, sf::Vector2f origin);

// ---- light ----

// Appends 256 untextured quads (1024 vertices), colour (block light, 0,
// object light, 255) per corner. G_FATAL "chunk != nullptr" (nothing
// appended) when world chunk (chunkX, chunkY) is not an inner chunk.
void BuildLightPaint(std::vector<sf::Vertex>& out, const World* world, const LightChunk& lightChunk,
                     const LightChunk* objectLight, int chunkX, int chunkY, int subX, int subY, sf::Vector2f origin);

// ---- fluids ----

// The fluid kinds' buffers, in drawing order.
enum class FluidPaintKind : int { Water = 0, Swamp = 1, Lava = 2, Mud = 3 };
FluidPaintKind FluidPaintKindOf(std::uint8_t kind);
// The kind's colour on screen (strips) and in the legacy picture.
sf::Color FluidDisplayColour(std::uint8_t kind);
sf::Color FluidLegacyColour(std::uint8_t kind);
// The green code of the kind in the compositing picture.
std::uint8_t FluidKindCode(std::uint8_t kind);

struct FluidPaintLook {
  bool legacy = false;       // GraphicsSettings::legacyRenderer
  bool depthCoding = false;  // reflections, resolution scale 1, not resolution-restricted
  int graphicsLevel = 0;     // 0: no scrolling, no waves
  double time = 0.0;         // the tile clock
};

// The look of the core's graphics settings at the tile clock.
FluidPaintLook CoreFluidPaintLook(double time);

// Appends the sub-chunk's fluid quads to the buffer of their kind and its
// surface strips (targeting decorationTarget). Nothing for an absent
// sub-chunk or one whose counters are both 0.
void BuildFluidPaint(std::array<std::vector<sf::Vertex>, TileRendererFBO::kFluidKinds>& buffers,
                     std::vector<DecoratorRenderData>& strips, const FluidView& fluids, int chunkX, int chunkY,
                     int subX, int subY, sf::Vector2f origin, const FluidPaintLook& look,
                     RenderTextureFBO* decorationTarget);

// The strip's quads (4 per segment); returns the vertex count.
int BuildStripQuads(std::array<sf::Vertex, 16>& out, const DecoratorRenderData& strip, double time);

}  // namespace tq
