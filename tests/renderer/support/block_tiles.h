#pragma once
// A tile renderer that draws one solid rectangle (screen pixels) on the
// foreground layer and records every layer drawn with its mode: enough of
// the world for frame tests to tell the world from the backdrop.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <string>
#include <vector>

#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/tiles/tilerenderer.h"

namespace tq::test {

class BlockTiles final : public TileRenderer {
 public:
  BlockTiles(sf::IntRect rect, sf::Color colour) : rect(rect), colour(colour) {}

  void initialise() override {}
  void clear() override {}
  void reset() override {}
  void draw(RenderContext& context, TileRenderLayer layer, unsigned mode) override {
    calls.push_back({layer, mode});
    if (layer != TileRenderLayer::Foreground || mode == 2) return;
    sf::RectangleShape block({static_cast<float>(rect.width), static_cast<float>(rect.height)});
    block.setPosition(static_cast<float>(rect.left), static_cast<float>(rect.top));
    block.setFillColor(colour);
    context.pushView(ViewMode::Screen);
    context.draw(block, sf::RenderStates::Default);
    context.popView();
  }
  void update(double) override {}
  void updateTiles(const WorldChunk*, int, int, int, int, bool, bool) override {}
  void updateFog(const FowChunk*, int, int, int, int, bool) override {}
  void beginFluid() override {}
  void updateFluid(FluidChunk*, int, int, int, int, bool) override {}
  void endFluid() override {}
  bool updateLight(const LightChunk*, const LightChunk*, int, int, int, int, bool) override { return false; }
  void dump(const std::string&) override {}

  struct Call {
    TileRenderLayer layer;
    unsigned mode;
  };
  std::vector<Call> calls;
  sf::IntRect rect;
  sf::Color colour;
};

}  // namespace tq::test
