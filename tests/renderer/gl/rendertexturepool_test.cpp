// The pool of shared render textures, headless: what is made for which
// settings, handles, the limits and the errors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "renderer/support/faketextures.h"
#include "support/capture_logger.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"

namespace {

using tq::RenderTextureHandle;

class PoolTest : public testing::Test {
 protected:
  void SetUp() override {
    tq::gRenderHost = tq::RenderHost();
    tq::gRenderHost.lighting = true;
    tq::gRenderHost.distortion = true;
    tq::gRenderHost.enableParticles = true;
  }
  void TearDown() override {
    pool.destroyRenderTextures();
    tq::gRenderHost = tq::RenderHost();
  }

  tq::test::FakeTextureManager textures;
  tq::RenderTextureManager pool{textures};
};

TEST_F(PoolTest, GenericCountFollowsTheSettings) {
  struct Case {
    bool lighting, distortion, particles;
    int generic;
  };
  for (const Case& c : {Case{false, false, false, 8}, Case{true, false, false, 10}, Case{false, true, false, 9},
                        Case{false, false, true, 10}, Case{true, true, true, 13}}) {
    tq::gRenderHost.lighting = c.lighting;
    tq::gRenderHost.distortion = c.distortion;
    tq::gRenderHost.enableParticles = c.particles;
    pool.createRenderTextures(32, 16);
    EXPECT_EQ(static_cast<int>(pool.entries().size()), c.generic);
    pool.destroyRenderTextures();
  }
}

TEST_F(PoolTest, ThirteenGenericTextures) {
  tq::test::LogCapture log;
  pool.createRenderTextures(32, 16);
  ASSERT_EQ(pool.entries().size(), 13u);
  for (int i = 0; i < 13; ++i) {
    const tq::RenderTextureEntry& e = pool.entries()[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.renderTexture->name, "generic-" + std::to_string(i));
    EXPECT_EQ(e.use, tq::RTU_GENERIC);
    EXPECT_EQ(e.renderTexture->width, 32);
    EXPECT_FALSE(e.locked);
  }
  EXPECT_EQ(log.count("RenderTextureManager:: Created 13 render textures (32x16)"), 1);
  EXPECT_TRUE(pool.isCreated());
  pool.destroyRenderTextures();
  EXPECT_EQ(log.count("RenderTextureManager:: Destroyed 13 render textures"), 1);
  EXPECT_EQ(textures.destroyed, 13);
  EXPECT_FALSE(pool.isCreated());
}

TEST_F(PoolTest, LegacyRendererMakesNothing) {
  tq::gRenderHost.legacyRenderer = true;
  tq::gRenderHost.tileModeFBO = true;
  tq::test::LogCapture log;
  pool.createRenderTextures(32, 16);
  EXPECT_TRUE(pool.entries().empty());
  EXPECT_TRUE(pool.isCreated());
  pool.destroyRenderTextures();
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PoolTest, RunningDryFreesThePool) {
  pool.createRenderTextures(8, 8);
  std::vector<RenderTextureHandle> held;
  for (int i = 0; i < 13; ++i) held.push_back(pool.acquireTexture());
  EXPECT_FALSE(pool.hasFreeTexture());
  EXPECT_EQ(pool.numTexturesUsed(), 13);
  try {
    pool.acquireTexture();
    ADD_FAILURE() << "no error";
  } catch (const tq::NoRenderTextureError& e) {
    EXPECT_STREQ(e.what(), "No render textures available!");
  }
  for (const auto& e : pool.entries()) EXPECT_FALSE(e.locked);
  EXPECT_TRUE(pool.hasFreeTexture());
  EXPECT_EQ(pool.maxTexturesUsed(), 13);
  EXPECT_EQ(pool.numTexturesUsed(), 0);

  // The abandoned handles neither warn when dropped nor count below zero
  // when returned.
  tq::test::LogCapture log;
  pool.returnTexture(held[0]);
  EXPECT_EQ(pool.numTexturesUsed(), 0);
  held.clear();
  EXPECT_TRUE(log.lines().empty());
  RenderTextureHandle fresh = pool.acquireTexture();
  EXPECT_EQ(fresh.get()->name, "generic-0");
  EXPECT_EQ(pool.numTexturesUsed(), 1);
  pool.returnTexture(fresh);
}

TEST_F(PoolTest, FixedUseTextures) {
  tq::gRenderHost.tileModeFBO = true;
  pool.createRenderTextures(8, 8);
  const tq::RenderTextureEntry& mask = pool.entries().back();
  EXPECT_EQ(mask.renderTexture->name, "tile-mask");
  EXPECT_EQ(mask.renderTexture->width, 144);
  EXPECT_EQ(mask.renderTexture->height, 144);

  RenderTextureHandle first = pool.acquireTexture(tq::RTU_TILE_MASK);
  EXPECT_THROW(pool.acquireTexture(tq::RTU_TILE_MASK), tq::NoRenderTextureError);
  EXPECT_TRUE(first.isValid());
  EXPECT_TRUE(pool.entries().back().locked);
  EXPECT_EQ(pool.numTexturesUsed(), 0);  // only generic textures are counted
  EXPECT_THROW(pool.acquireTexture(tq::RTU_ACCUMULATION), tq::NoRenderTextureError);
  pool.returnTexture(first);
  EXPECT_FALSE(pool.entries().back().locked);
}

TEST_F(PoolTest, Handles) {
  pool.createRenderTextures(8, 8);
  RenderTextureHandle a = pool.acquireTexture();
  RenderTextureHandle b = pool.acquireTexture();
  EXPECT_EQ(b.get()->name, "generic-1");
  pool.returnTexture(a);
  EXPECT_EQ(pool.numTexturesUsed(), 1);
  EXPECT_EQ(pool.maxTexturesUsed(), 2);
  try {
    a.get();
    ADD_FAILURE() << "no error";
  } catch (const tq::RenderTextureHandleError& e) {
    EXPECT_STREQ(e.what(), "Render texture handle error!");
  }
  RenderTextureHandle empty;
  EXPECT_THROW(empty.get(), tq::RenderTextureHandleError);
  {
    tq::test::LogCapture log;
    pool.returnTexture(empty);
    pool.returnTexture(a);  // a second return changes nothing
    EXPECT_EQ(log.count("Shouldn't be returning a null handle!"), 2);
    EXPECT_EQ(pool.numTexturesUsed(), 1);
  }
  // The texture of an FBO that has none.
  EXPECT_THROW(b.getTexture(), tq::SystemError);
  {
    tq::test::LogCapture log;
    { RenderTextureHandle moved = std::move(b); }
    EXPECT_EQ(log.count("Render Texture FBO Handle generic-1 is still valid but destroyed. Need to return it!"), 1);
    EXPECT_TRUE(pool.entries()[1].locked);
  }
}

TEST_F(PoolTest, CreationFailureDestroysThePool) {
  textures.budget = 5;
  tq::test::LogCapture log;
  try {
    pool.createRenderTextures(8, 8);
    ADD_FAILURE() << "no error";
  } catch (const tq::SystemError& e) {
    EXPECT_STREQ(e.what(), "Not enough video memory!");
  }
  EXPECT_TRUE(pool.entries().empty());
  EXPECT_EQ(textures.destroyed, 5);
  EXPECT_EQ(log.count("RenderTextureManager:: Destroyed 5 render textures"), 1);

  // The tile mask is checked too.
  textures.budget = 13;
  tq::gRenderHost.tileModeFBO = true;
  EXPECT_THROW(pool.createRenderTextures(8, 8), tq::SystemError);
  EXPECT_TRUE(pool.entries().empty());
}

TEST(PoolDestruction, LockedTexturesAreReported) {
  tq::gRenderHost = tq::RenderHost();
  tq::test::FakeTextureManager textures;
  std::vector<tq::RenderTextureFBO*> fbos;
  tq::test::LogCapture log;
  {
    tq::RenderTextureManager pool(textures);
    pool.createRenderTextures(8, 8);
    for (const auto& e : pool.entries()) fbos.push_back(e.renderTexture);
    RenderTextureHandle held = pool.acquireTexture();
    held.invalidate();  // outlives nothing: the pool goes first
  }
  tq::gFatalRaised = false;
  EXPECT_EQ(log.count("Render texture generic-0 is still locked!"), 1);
  EXPECT_EQ(log.count("[RenderTextureManager] There are 1 locked render textures, but there should be none."), 1);
  for (auto* fbo : fbos) delete fbo;
}

}  // namespace
