// Render textures and image textures on the real OpenGL: the pool with every
// pass enabled, a render texture's creation, texture sharing and release, and
// the atlas across a loss of its GPU textures.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>

#include "renderer/support/gltest.h"
#include "support/capture_logger.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/texturemanager.h"

namespace {

class TexturesTest : public testing::Test {
 protected:
  void SetUp() override { tq::test::UseContentHost({16, 16}); }
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }
};

TEST_F(TexturesTest, RenderTextureIsClearedAndUnsmoothed) {
  tq::RenderTextureFBO fbo("probe", 8, 4);
  EXPECT_THROW(fbo.getRenderTexture(), tq::SystemError);
  ASSERT_TRUE(fbo.create());
  const sf::Texture& texture = fbo.getRenderTexture().getTexture();
  EXPECT_EQ(texture.getSize(), sf::Vector2u(8, 4));
  EXPECT_FALSE(texture.isSmooth());
  EXPECT_EQ(texture.copyToImage().getPixel(7, 3), sf::Color::Transparent);

  tq::RenderTextureFBO impossible("impossible", 1 << 20, 4);
  EXPECT_FALSE(impossible.create());
  EXPECT_EQ(impossible.renderTexture, nullptr);

  tq::TextureManager textures;
  tq::test::LogCapture log;
  EXPECT_EQ(textures.createRenderTexture("too big", 1 << 20, 4), nullptr);
  EXPECT_EQ(log.count("Couldn't create render texture of size: 1048576x4"), 1);
}

TEST_F(TexturesTest, PoolWithEveryPass) {
  tq::RenderHost& host = tq::gRenderHost;
  host.lighting = host.distortion = host.enableParticles = true;
  host.motionBlur = host.glow = host.tileModeFBO = true;
  tq::TextureManager textures;
  tq::RenderTextureManager pool(textures);
  tq::test::LogCapture log;
  pool.createRenderTextures(16, 16);
  ASSERT_EQ(pool.entries().size(), 18u);
  const char* fixed[] = {"accumulation", "background-emit", "background-glow", "foreground-glow", "tile-mask"};
  const tq::RenderTextureUse uses[] = {tq::RTU_ACCUMULATION, tq::RTU_BACKGROUND_EMIT, tq::RTU_BACKGROUND_GLOW,
                                       tq::RTU_FOREGROUND_GLOW, tq::RTU_TILE_MASK};
  for (int i = 0; i < 5; ++i) {
    const tq::RenderTextureEntry& e = pool.entries()[13 + static_cast<std::size_t>(i)];
    EXPECT_EQ(e.renderTexture->name, fixed[i]);
    EXPECT_EQ(e.use, uses[i]);
  }
  EXPECT_EQ(log.count("RenderTextureManager:: Created 18 render textures (16x16)"), 1);

  const tq::RenderTextureFBO* accumulation = pool.entries()[13].renderTexture;
  EXPECT_EQ(accumulation->getRenderTexture().getTexture().copyToImage().getPixel(3, 3), sf::Color(0, 0, 0, 255));
  EXPECT_TRUE(pool.entries()[14].renderTexture->getRenderTexture().isSmooth());
  EXPECT_FALSE(pool.entries()[15].renderTexture->getRenderTexture().isSmooth());
  EXPECT_EQ(pool.entries()[17].renderTexture->getRenderTexture().getSize(), sf::Vector2u(144, 144));

  tq::RenderTextureHandle handle = pool.acquireTexture();
  EXPECT_EQ(handle.getTexture().getSize(), sf::Vector2u(16, 16));
  pool.returnTexture(handle);
  pool.destroyRenderTextures();
  EXPECT_EQ(log.count("RenderTextureManager:: Destroyed 18 render textures"), 1);
}

TEST_F(TexturesTest, ImageTexturesAreSharedAndReleased) {
  tq::ImageResource image;
  image.path = "png/probe.png";
  image.image = std::make_unique<sf::Image>();
  image.image->create(2, 2, sf::Color(1, 2, 3, 255));
  tq::ImageResource empty;
  const tq::ResourceID imageId = tq::GetResourceID("png/probe");
  const tq::ResourceID emptyId = tq::GetResourceID("png/empty");
  tq::gRenderHost.findImage = [&](tq::ResourceID id) -> tq::ImageResource* {
    if (id == imageId) return &image;
    if (id == emptyId) return &empty;
    return nullptr;
  };

  sf::Texture* first = tq::TextureManager::getTexture(imageId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tq::TextureManager::getTexture(imageId), first);
  EXPECT_EQ(first->getSize(), sf::Vector2u(2, 2));
  EXPECT_FALSE(first->isSmooth());
  tq::TextureManager::releaseTexture(imageId);
  EXPECT_EQ(image.texture, nullptr);
  EXPECT_NE(image.image, nullptr);
  sf::Texture* second = tq::TextureManager::getTexture(imageId);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->copyToImage().getPixel(1, 1), sf::Color(1, 2, 3, 255));

  tq::test::LogCapture log;
  EXPECT_EQ(tq::TextureManager::getTexture(tq::GetResourceID("png/unknown")), nullptr);
  EXPECT_EQ(log.count("Can't find resource: png/unknown"), 1);
  EXPECT_EQ(tq::TextureManager::getTexture(emptyId), nullptr);
  EXPECT_EQ(log.count("Can't create texture: png/empty"), 1);
}

TEST_F(TexturesTest, AtlasSurvivesALossOfItsTextures) {
  tq::TextureManager textures(512);
  textures.allocateGroup(0, 4);
  const int id = textures.createSubRenderTexture(0);
  tq::SubRenderTexture* sub = textures.findSubRenderTexture(id);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->texture->getRenderTexture().getSize(), sf::Vector2u(512, 512));

  textures.releaseGpuTextures();
  EXPECT_EQ(sub->texture->renderTexture, nullptr);
  textures.recreateGpuTextures();
  EXPECT_EQ(textures.findSubRenderTexture(id), sub);
  EXPECT_EQ(sub->texture->getRenderTexture().getSize(), sf::Vector2u(512, 512));

  tq::test::LogCapture log;
  textures.logStats();
  EXPECT_EQ(log.count("  SubRenderTextures: 1"), 1);
  EXPECT_EQ(log.count("OpenGL Memory"), 1);
}

}  // namespace
