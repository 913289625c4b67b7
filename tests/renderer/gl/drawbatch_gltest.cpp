// The render context's batch against SFML's own drawing: sprites, texts,
// shapes and vertex lists at awkward places and scales, drawn one by one
// and batched into the same kind of target, must give the same pixels; and
// what flushes the batch (another draw, a view) keeps the order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "renderer/support/gltest.h"
#include "support/test_font.h"
#include "tq/renderer/gl/drawbatch.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"

namespace {

using tq::RenderContext;

// A picture whose every pixel differs from its neighbours, some see-through.
sf::Image BatchPattern(unsigned size) {
  sf::Image image;
  image.create(size, size);
  for (unsigned y = 0; y < size; ++y) {
    for (unsigned x = 0; x < size; ++x) {
      image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 17), static_cast<sf::Uint8>(y * 13),
                                     static_cast<sf::Uint8>((x + y) * 7), (x + 2 * y) % 5 == 0 ? 0 : 200));
    }
  }
  return image;
}

class DrawBatchPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::test::UseContentHost({300, 200});
    textured.load();
    tq::gRenderHost.defaultTexturedShader = &textured;
    ASSERT_TRUE(font.loadFromFile(tq::test::kTestFontPath));
    ASSERT_TRUE(sheet.loadFromImage(BatchPattern(32)));
    ASSERT_TRUE(smoothSheet.loadFromImage(BatchPattern(32)));
    smoothSheet.setSmooth(true);
    ASSERT_TRUE(target.create(300, 200));
  }
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }

  sf::Image picture(const std::function<void(RenderContext&)>& paint) {
    {
      RenderContext context(&target, "batch");
      context.clear(sf::Color(30, 60, 90));
      paint(context);
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  // The pixels of the pieces drawn one by one and batched, and the draw
  // calls of the batched picture.
  void expectSamePixels(const std::function<void(RenderContext&, bool batched)>& paint, int* batchedCalls = nullptr) {
    const sf::Image alone = picture([&](RenderContext& c) { paint(c, false); });
    int calls = 0;
    const sf::Image batched = picture([&](RenderContext& c) {
      const int before = c.mDrawCalls;
      paint(c, true);
      c.flushBatch();
      calls = c.mDrawCalls - before;
    });
    if (batchedCalls != nullptr) *batchedCalls = calls;
    int differing = 0;
    for (unsigned y = 0; y < 200; ++y) {
      for (unsigned x = 0; x < 300; ++x) differing += alone.getPixel(x, y) != batched.getPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
  }

  tq::Shaders::default_textured textured;
  sf::Font font;
  sf::Texture sheet;
  sf::Texture smoothSheet;
  sf::RenderTexture target;
};

TEST_F(DrawBatchPictureTest, SpritesTextsShapesAndListsDrawAsTheyWouldAlone) {
  struct Place {
    sf::Vector2f position;
    float scale;
    float rotation;
  };
  const Place places[] = {{{10, 10}, 1.0f, 0.0f},   {{40.5f, 12.25f}, 2.0f, 0.0f}, {{90.3f, 20.7f}, 1.025f, 0.0f},
                          {{150, 40}, 3.75f, 0.0f}, {{60, 120}, 1.5f, 30.0f},      {{200.5f, 150.5f}, 0.5f, 0.0f}};
  for (const bool withProgram : {false, true}) {
    SCOPED_TRACE(withProgram);
    int calls = 0;
    expectSamePixels(
        [&](RenderContext& c, bool batched) {
          for (const Place& place : places) {
            sf::Transform transform;
            transform.translate(place.position).rotate(place.rotation).scale(place.scale, place.scale);
            const sf::RenderStates states(transform);
            sf::Sprite sprite(place.scale > 1.2f ? smoothSheet : sheet, sf::IntRect(3, 5, 12, 9));
            sprite.setColor(sf::Color(255, 200, 150, 220));
            sf::Sprite flipped(sheet, sf::IntRect(20, 2, -8, 10));
            flipped.setPosition(14, 0);
            sf::Text text("AV Wa\tfly\nTo 19.", font, 11);
            text.setFillColor(sf::Color(250, 240, 90, 230));
            text.setLetterSpacing(place.scale > 2.0f ? 2.0f : 1.0f);
            text.setPosition(3.5f, 12.0f);
            sf::RectangleShape box({17.5f, 6.25f});
            box.setPosition(2, 30);
            box.setFillColor(sf::Color(20, 200, 120, 140));
            sf::CircleShape ring(5.5f, 12);
            ring.setPosition(24, 28);
            ring.setFillColor(sf::Color(200, 40, 40, 180));
            sf::VertexArray quads(sf::Quads, 8);
            for (int k = 0; k < 8; ++k) {
              const float x = static_cast<float>(k / 4 * 9 + (k % 4 == 1 || k % 4 == 2 ? 7 : 0));
              const float y = 40.0f + static_cast<float>(k % 4 >= 2 ? 5 : 0);
              quads[static_cast<std::size_t>(k)] = sf::Vertex({x, y}, sf::Color(90, 90, 250, 160));
            }
            if (batched) {
              if (withProgram) {
                c.batchWithShader(sprite, states);
                c.batchWithShader(flipped, states);
              } else {
                c.batch(sprite, states);
                c.batch(flipped, states);
              }
              c.batch(text, states);
              c.batch(box, states);
              c.batch(ring, states);
              c.batch(quads, states);
            } else {
              if (withProgram) {
                c.drawWithShader(sprite, states);
                c.drawWithShader(flipped, states);
              } else {
                c.draw(sprite, states);
                c.draw(flipped, states);
              }
              c.draw(text, states);
              c.draw(box, states);
              c.draw(ring, states);
              c.draw(quads, states);
            }
          }
        },
        &calls);
    // Far fewer calls than the 36 pieces, though pieces overlap.
    EXPECT_LT(calls, 12);
  }
}

TEST_F(DrawBatchPictureTest, OverlappingPiecesKeepTheirOrderAndFlushesKeepIt) {
  int calls = 0;
  expectSamePixels(
      [&](RenderContext& c, bool batched) {
        const auto put = [&](const sf::Drawable& d) { batched ? c.batch(d, sf::RenderStates::Default) : c.draw(d, {}); };
        sf::Sprite under(sheet, sf::IntRect(0, 0, 16, 16));
        under.setPosition(20, 20);
        under.setScale(3, 3);
        sf::RectangleShape over({30, 30});
        over.setPosition(30, 30);
        over.setFillColor(sf::Color(255, 255, 255, 128));
        sf::Sprite again(sheet, sf::IntRect(8, 8, 16, 16));
        again.setPosition(40, 40);
        again.setScale(2, 2);
        put(under);
        put(over);   // over the sprite: a run of its own after it
        put(again);  // over the rectangle: may not join the first sprite's run
        // A rectangle far from the last sprite joins the first one's run.
        sf::RectangleShape far({20, 20});
        far.setPosition(250, 20);
        far.setFillColor(sf::Color(0, 255, 0, 100));
        put(far);
        // A view pushed in between draws what was batched first (three runs).
        c.pushView(tq::ViewMode::Default);
        sf::Sprite aside(sheet, sf::IntRect(0, 16, 16, 16));
        aside.setPosition(200, 100);
        put(aside);
        c.popView();
      },
      &calls);
  EXPECT_EQ(calls, 4);
}

TEST_F(DrawBatchPictureTest, SmallBoxesJoinTheTextOfTheirGlyphPageLargePanelsDoNot) {
  int calls = 0;
  expectSamePixels(
      [&](RenderContext& c, bool batched) {
        // A backdrop too large to be sampled through the glyph page.
        sf::RectangleShape backdrop({200, 150});
        backdrop.setPosition(5, 5);
        backdrop.setFillColor(sf::Color(255, 255, 255, 12));
        batched ? c.batch(backdrop, {}) : c.draw(backdrop, {});
        for (int row = 0; row < 5; ++row) {
          sf::RectangleShape panel({120, 18});
          panel.setPosition(10, 10 + 24.0f * static_cast<float>(row));
          panel.setFillColor(sf::Color(6, 64, 80, 240));
          sf::Text label("Setting " + std::to_string(row), font, 12);
          label.setPosition(14, 12 + 24.0f * static_cast<float>(row));
          batched ? c.batch(panel, {}) : c.draw(panel, {});
          batched ? c.batch(label, {}) : c.draw(label, {});
        }
      },
      &calls);
  EXPECT_EQ(calls, 2);
}

// A glyph page without smoothing, as the game's pixel fonts have: glyphs
// whose texel edges all miss the pixel centres go out without their
// transparent border, the others with it, and either way every pixel is
// SFML's. Offsets of a quarter and a half pixel at whole and half scales put
// texel edges right on pixel centres.
TEST_F(DrawBatchPictureTest, TextOnASharpPageDrawsAsAloneAtEveryOffsetAndScale) {
  const unsigned size = 12;
  font.getGlyph(L'x', size, false);
  const_cast<sf::Texture&>(font.getTexture(size)).setSmooth(false);
  const float offsets[] = {0.0f, 0.125f, 0.25f, 0.5f, 0.75f};
  const float scales[] = {1.0f, 2.0f, 0.5f, 1.5f, 1.025f, 3.75f};
  for (const float scale : scales) {
    SCOPED_TRACE(scale);
    expectSamePixels([&](RenderContext& c, bool batched) {
      float y = 2.0f;
      for (const float offset : offsets) {
        sf::Text text("Wq|gA", font, size);
        text.setFillColor(sf::Color(250, 240, 90, 230));
        text.setScale(scale, scale);
        text.setPosition(3.0f + offset + 60.0f * static_cast<float>(&offset - offsets), y + offset);
        batched ? c.batch(text, {}) : c.draw(text, {});
        y += 9.0f;
      }
    });
  }

  // At a whole pixel and scale 1 the border goes; half a pixel off it stays.
  const auto quadWidth = [&](float offset) {
    tq::DrawBatch batch;
    batch.setProjection(target.getView().getTransform(), {300.0f, 200.0f});
    sf::Text text("W", font, size);
    text.setPosition(10.0f + offset, 10.0f);
    EXPECT_TRUE(batch.addText(text, sf::Transform::Identity, sf::BlendAlpha, tq::BatchProgram::None));
    const std::vector<sf::Vertex>& vertices = batch.run(0).vertices;
    float low = vertices[0].position.x;
    float high = low;
    for (const sf::Vertex& v : vertices) {
      low = std::min(low, v.position.x);
      high = std::max(high, v.position.x);
    }
    return (high - low) * 150.0f;  // clip space to pixels
  };
  const float glyphWidth = font.getGlyph(L'W', size, false).bounds.width;
  EXPECT_NEAR(quadWidth(0.0f), glyphWidth, 1e-3f);
  EXPECT_NEAR(quadWidth(0.5f), glyphWidth + 2.0f, 1e-3f);
}

// Over a target cleared to transparent black, flat pieces that cover no
// pixel drawn since go out unblended in their colour times their alpha: the
// pixels stay those of blending, for every alpha and a spread of colours,
// and pieces drawn over them, or beside a flush, still blend.
TEST_F(DrawBatchPictureTest, FlatPiecesOverATransparentClearDrawAsBlendedAlone) {
  sf::RenderTexture clearTarget;
  ASSERT_TRUE(clearTarget.create(512, 160));
  const auto draw = [&](bool batched, const std::function<void(RenderContext&, bool)>& paint) {
    {
      RenderContext context(&clearTarget, "clear");
      context.clear(sf::Color::Transparent);
      paint(context, batched);
    }
    clearTarget.display();
    return clearTarget.getTexture().copyToImage();
  };
  const auto expectSame = [&](const std::function<void(RenderContext&, bool)>& paint) {
    const sf::Image alone = draw(false, paint);
    const sf::Image batched = draw(true, paint);
    int differing = 0;
    for (unsigned y = 0; y < 160; ++y) {
      for (unsigned x = 0; x < 512; ++x) differing += alone.getPixel(x, y) != batched.getPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
  };

  // Every alpha, each with colour bytes 0 to 255 in steps of 11, apart.
  expectSame([&](RenderContext& c, bool batched) {
    for (int a = 0; a < 256; ++a) {
      for (int k = 0; k < 24; ++k) {
        const int v = k * 11;
        sf::RectangleShape dot({1.0f, 1.0f});
        dot.setPosition(2.0f * static_cast<float>(a), 2.0f * static_cast<float>(k));
        dot.setFillColor(sf::Color(static_cast<sf::Uint8>(v), static_cast<sf::Uint8>(255 - v),
                                   static_cast<sf::Uint8>(v * 7 % 256), static_cast<sf::Uint8>(a)));
        batched ? c.batch(dot, {}) : c.draw(dot, {});
      }
    }
  });

  // Menu rows: stepped panels as quad lists, a circle, a box over a row
  // and a label over each, some touching, one past a flush.
  expectSame([&](RenderContext& c, bool batched) {
    const auto put = [&](const sf::Drawable& d) { batched ? c.batch(d, {}) : c.draw(d, {}); };
    for (int row = 0; row < 5; ++row) {
      const float top = 60.0f + 18.0f * static_cast<float>(row);
      sf::VertexArray panel(sf::Quads);
      const sf::Color colour(6, 64, 80, static_cast<sf::Uint8>(row == 2 ? 255 : 240));
      for (const sf::FloatRect& r : {sf::FloatRect(10, top + 2, 2, 12), sf::FloatRect(12, top, 200, 16),
                                     sf::FloatRect(212, top + 2, 2, 12)}) {
        panel.append(sf::Vertex({r.left, r.top}, colour));
        panel.append(sf::Vertex({r.left + r.width, r.top}, colour));
        panel.append(sf::Vertex({r.left + r.width, r.top + r.height}, colour));
        panel.append(sf::Vertex({r.left, r.top + r.height}, colour));
      }
      put(panel);
    }
    sf::CircleShape handle(6.5f, 12);
    handle.setPosition(300.25f, 70.5f);
    handle.setFillColor(sf::Color(255, 255, 255, 200));
    put(handle);
    sf::RectangleShape box({30, 20});
    box.setPosition(180, 76);
    box.setFillColor(sf::Color(255, 255, 255, 15));
    put(box);
    for (int row = 0; row < 5; ++row) {
      sf::Text label("Setting " + std::to_string(row), font, 12);
      label.setPosition(16, 60.0f + 18.0f * static_cast<float>(row));
      put(label);
    }
    c.flushBatch();
    sf::RectangleShape after({40, 10});
    after.setPosition(400, 20);
    after.setFillColor(sf::Color(200, 100, 50, 128));
    put(after);
  });

  // The first of two overlapping pieces goes out unblended, premultiplied;
  // the second blends.
  tq::DrawBatch batch;
  batch.setProjection(clearTarget.getView().getTransform(), {512.0f, 160.0f});
  batch.markClearedTransparent();
  sf::RectangleShape first({10, 10});
  first.setFillColor(sf::Color(200, 100, 50, 128));
  sf::RectangleShape second = first;
  second.setPosition(5, 5);
  EXPECT_TRUE(batch.addShape(first, sf::Transform::Identity, sf::BlendAlpha, tq::BatchProgram::None));
  EXPECT_TRUE(batch.addShape(second, sf::Transform::Identity, sf::BlendAlpha, tq::BatchProgram::None));
  ASSERT_EQ(batch.runCount(), 2u);
  EXPECT_EQ(batch.run(0).blend, sf::BlendNone);
  EXPECT_EQ(batch.run(0).vertices[0].color, sf::Color(100, 50, 25, 128));
  EXPECT_EQ(batch.run(1).blend, sf::BlendAlpha);
  EXPECT_EQ(batch.run(1).vertices[0].color, sf::Color(200, 100, 50, 128));
}

}  // namespace
