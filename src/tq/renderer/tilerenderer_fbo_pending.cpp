// Parts of the image tile renderer still being written.
#include "tq/renderer/shaders.h"
#include "tq/system/fluidview.h"
#include "tq/renderer/tilepainters.h"
#include "tq/renderer/tilerenderer_fbo.h"

namespace tq {

// ---- painters ----

void TileRendererFBO::renderFog(const FowChunk&, int, int, int, int) {}
void TileRendererFBO::renderLight(const LightChunk&, const LightChunk*, int, int, int, int) {}
void TileRendererFBO::queueFluid(FluidChunk*, int, int, int, int) {}
void TileRendererFBO::beginFluid() {}
void TileRendererFBO::endFluid() {}
std::size_t TileRendererFBO::queuedFluids() const { return 0; }
void BuildFogPaint(FogPaint&, const World*, const FowChunk&, int, int, int, int, sf::Vector2f) {}
void BuildLightPaint(std::vector<sf::Vertex>&, const World*, const LightChunk&, const LightChunk*, int, int, int, int,
                     sf::Vector2f) {}
FluidPaintKind FluidPaintKindOf(std::uint8_t) { return FluidPaintKind::Water; }
sf::Color FluidDisplayColour(std::uint8_t) { return sf::Color(); }
sf::Color FluidLegacyColour(std::uint8_t) { return sf::Color(); }
std::uint8_t FluidKindCode(std::uint8_t) { return 0; }
FluidPaintLook CoreFluidPaintLook(double time) { return FluidPaintLook{false, false, 0, time}; }
void BuildFluidPaint(std::array<std::vector<sf::Vertex>, TileRendererFBO::kFluidKinds>&,
                     std::vector<DecoratorRenderData>&, const FluidView&, int, int, int, int, sf::Vector2f,
                     const FluidPaintLook&, RenderTextureFBO*) {}
int BuildStripQuads(std::array<sf::Vertex, 16>&, const DecoratorRenderData&, double) { return 0; }

}  // namespace tq
