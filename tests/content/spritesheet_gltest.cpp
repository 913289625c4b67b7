// The render system's sprite sheet over the built package: the texture, every
// particle sprite with frames to show, and the sprite program.

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <memory>
#include <string>

#include "content/support/runtime_core.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shader.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

using Spritesheet = test::LoadedPackageSuite;

// The headless core skips pictures and programs: serve the two that the
// sprite sheet needs straight from the package.
void ServeSheetAndSpriteProgram() {
  gCore->publishRenderHost();
  static std::unique_ptr<ImageResource> sheet(static_cast<ImageResource*>(
      ImageResourceLoader::load("png/spritesheet.png", "png/spritesheet", GetResourceID("png/spritesheet"))));
  static ShaderSource program;
  ASSERT_TRUE(gCore->resourcePackage->readFile("shader/render_sprite.frag", program.text));
  gRenderHost.findImage = [](ResourceID id) {
    return id == GetResourceID("png/spritesheet") ? sheet.get() : nullptr;
  };
  gRenderHost.findShaderSource = [](ResourceID id) -> const ShaderSource* {
    return id == GetResourceID("shader/render_sprite") ? &program : nullptr;
  };
}

TEST_F(Spritesheet, LoadsTheSheetEveryParticleSpriteAndTheSpriteProgram) {
  static sf::RenderWindow window(sf::VideoMode(64, 48), "velmora-test", sf::Style::None);
  ASSERT_TRUE(window.setActive(true));
  ServeSheetAndSpriteProgram();

  RenderSystem& rs = *gCore->renderSystem;
  rs.loadSpritesheet();

  ASSERT_NE(rs.mSpritesheet, nullptr);
  EXPECT_EQ(rs.mSpritesheet, TextureManager::getTexture(GetResourceID("png/spritesheet")));
  for (int i = 0; i < RenderSystem::kParticleSpriteCount; ++i) {
    EXPECT_GE(rs.mParticleSprites[i].frameCount, 1) << i;
    EXPECT_TRUE(rs.mParticleSprites[i].valid()) << i;
  }
  // The last sprite is the "bubl" mode of the effect sprite, not its default.
  const SpriteMap* fx = GetActiveSpriteLoader()->findSpriteMap(GetResourceID("sprite/particle/fx"));
  ASSERT_NE(fx, nullptr);
  const SpriteResource& bubbles = fx->getSprite(FourCC(std::string("bubl")));
  ASSERT_GE(bubbles.frameCount, 1);
  EXPECT_EQ(rs.mParticleSprites[45].frames[0].left, bubbles.frames[0].left);
  EXPECT_EQ(rs.mParticleSprites[45].frames[0].top, bubbles.frames[0].top);

  EXPECT_NE(rs.mSpriteShader, nullptr);
  EXPECT_EQ(rs.mGlowGrid.width(), RenderSystem::kGlowGridSize);
  EXPECT_EQ(rs.mGlowGrid.height(), RenderSystem::kGlowGridSize);
}

}  // namespace
}  // namespace tq
