// Batched GUI runs whose triangles each have one colour go out flat-shaded;
// a run holding a colour gradient must stay interpolated, and whatever is
// drawn after the batch must find the shade model as it was. Each picture
// is compared with the same pieces drawn one by one.

#include <gtest/gtest.h>

#include <functional>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "renderer/support/gltest.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/renderhost.h"

namespace {

constexpr unsigned kWidth = 200;
constexpr unsigned kHeight = 120;

// Four corners of a box in four colours (textured when a size is given).
sf::VertexArray GradientBox(sf::Vector2f at, sf::Vector2f size, sf::Vector2f texels = {}) {
  sf::VertexArray box(sf::Quads, 4);
  const sf::Vector2f corners[4] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
  const sf::Color colours[4] = {{250, 10, 10, 255}, {10, 250, 10, 200}, {10, 10, 250, 255}, {250, 250, 10, 120}};
  for (std::size_t k = 0; k < 4; ++k) {
    const sf::Vector2f t(corners[k].x / size.x * texels.x, corners[k].y / size.y * texels.y);
    box[k] = sf::Vertex(at + corners[k], colours[k], t);
  }
  return box;
}

class FlatShadedRunsTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::test::UseContentHost({kWidth, kHeight});
    textured.load();
    tq::gRenderHost.defaultTexturedShader = &textured;
    sf::Image image;
    image.create(16, 16);
    for (unsigned y = 0; y < 16; ++y) {
      for (unsigned x = 0; x < 16; ++x) {
        image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 16), 200,
                                       (x + y) % 3 == 0 ? 128 : 255));
      }
    }
    ASSERT_TRUE(sheet.loadFromImage(image));
    ASSERT_TRUE(target.create(kWidth, kHeight));
  }
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }

  sf::Image picture(const std::function<void(tq::RenderContext&)>& paint) {
    {
      tq::RenderContext context(&target, "flat");
      context.clear(sf::Color(30, 60, 90));
      paint(context);
    }
    target.display();
    return target.getTexture().copyToImage();
  }

  int differingPixels(const std::function<void(tq::RenderContext&, bool batched)>& paint) {
    const sf::Image alone = picture([&](tq::RenderContext& c) { paint(c, false); });
    const sf::Image batched = picture([&](tq::RenderContext& c) { paint(c, true); });
    int differing = 0;
    for (unsigned y = 0; y < kHeight; ++y) {
      for (unsigned x = 0; x < kWidth; ++x) differing += alone.getPixel(x, y) != batched.getPixel(x, y);
    }
    return differing;
  }

  tq::Shaders::default_textured textured;
  sf::Texture sheet;
  sf::RenderTexture target;
};

TEST_F(FlatShadedRunsTest, GradientsStayInterpolatedBesideOneColourPieces) {
  const int differing = differingPixels([&](tq::RenderContext& c, bool batched) {
    sf::RectangleShape panel({40, 30});
    panel.setPosition(5, 5);
    panel.setFillColor(sf::Color(200, 120, 40, 230));
    sf::Sprite icon(sheet);
    icon.setPosition(150, 60);
    icon.setScale(2.5f, 2.5f);
    icon.setColor(sf::Color(255, 220, 180, 240));
    // The flat panel and the untextured gradient share SFML's pipeline (one
    // run); the textured gradient shares the icon's program and sheet.
    const sf::VertexArray gradient = GradientBox({60, 5}, {70, 40});
    sf::RenderStates onSheet;
    onSheet.texture = &sheet;
    const sf::VertexArray texturedGradient = GradientBox({60, 60}, {70, 45}, {16, 16});
    if (batched) {
      c.batch(panel, {});
      c.batch(gradient, {});
      c.batchWithShader(icon, {});
      c.batchWithShader(texturedGradient, onSheet);
    } else {
      c.draw(panel, {});
      c.draw(gradient, {});
      c.drawWithShader(icon, {});
      c.drawWithShader(texturedGradient, onSheet);
    }
  });
  EXPECT_EQ(differing, 0);
}

TEST_F(FlatShadedRunsTest, DrawsAfterAFlatRunAreInterpolatedAgain) {
  const int differing = differingPixels([&](tq::RenderContext& c, bool batched) {
    sf::RectangleShape panel({50, 50});
    panel.setPosition(10, 10);
    panel.setFillColor(sf::Color(90, 200, 120, 255));
    if (batched) {
      c.batch(panel, {});
    } else {
      c.draw(panel, {});
    }
    // Drawn at once, after the batch's flat run went out.
    c.draw(GradientBox({80, 20}, {100, 80}), {});
  });
  EXPECT_EQ(differing, 0);
}

}  // namespace
