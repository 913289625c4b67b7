// The waits for the threaded software rasterizer at every change of target,
// flush and buffer swap.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

#include <string>

#include "tq/system/core/rasterizersync.h"

namespace tq {
namespace {

// Each test leaves the waits as it found them.
class RasterizerSyncTest : public ::testing::Test {
 protected:
  void TearDown() override { SetRasterizerSync(mWasOn); }

 private:
  bool mWasOn = RasterizerSyncOn();
};

void Fill(sf::RenderTexture& target, sf::Color colour) {
  sf::RectangleShape square({64.0f, 64.0f});
  square.setFillColor(colour);
  target.draw(square);
}

TEST_F(RasterizerSyncTest, OnlyTheThreadedSoftwareRasterizerIsWaitedFor) {
  const struct {
    const char* renderer;
    bool waited;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NeedsRasterizerSync(c.renderer), c.waited) << c.renderer;
}

TEST_F(RasterizerSyncTest, EverySwitchOfTargetThatSfmlMakesWaitsWhileTheWaitsAreOn) {
  sf::RenderTexture red;
  sf::RenderTexture blue;
  ASSERT_TRUE(red.create(64, 64));
  ASSERT_TRUE(blue.create(64, 64));

  SetRasterizerSync(true);
  const std::uint64_t before = RasterizerSyncWaits();
  for (int i = 0; i < 10; ++i) {
    Fill(red, sf::Color::Red);
    Fill(blue, sf::Color::Blue);
  }
  // Each draw went to the other target, which SFML binds first.
  EXPECT_GE(RasterizerSyncWaits() - before, 20u);
  red.display();
  blue.display();
  // The pictures are the ones drawn.
  EXPECT_EQ(red.getTexture().copyToImage().getPixel(10, 10), sf::Color::Red);
  EXPECT_EQ(blue.getTexture().copyToImage().getPixel(10, 10), sf::Color::Blue);

  SetRasterizerSync(false);
  const std::uint64_t off = RasterizerSyncWaits();
  Fill(red, sf::Color::Green);
  Fill(blue, sf::Color::Green);
  red.display();
  EXPECT_EQ(RasterizerSyncWaits(), off);
  EXPECT_EQ(red.getTexture().copyToImage().getPixel(10, 10), sf::Color::Green);
}

TEST_F(RasterizerSyncTest, AFlushAndABufferSwapWait) {
  sf::RenderWindow window(sf::VideoMode(32, 32), "rasterizer sync");
  ASSERT_TRUE(window.setActive(true));
  SetRasterizerSync(true);
  std::uint64_t before = RasterizerSyncWaits();
  glFlush();
  EXPECT_EQ(RasterizerSyncWaits() - before, 1u);
  window.clear(sf::Color::Red);
  before = RasterizerSyncWaits();
  window.display();
  EXPECT_GE(RasterizerSyncWaits() - before, 1u);

  SetRasterizerSync(false);
  before = RasterizerSyncWaits();
  glFlush();
  window.display();
  EXPECT_EQ(RasterizerSyncWaits(), before);
}

}  // namespace
}  // namespace tq
