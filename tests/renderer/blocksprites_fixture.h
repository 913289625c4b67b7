#pragma once
// A headless core whose block manager is a small table of the test's own
// (foreground stone 1, dirt 2; walls plank 1, log 2, brick 3), and a block
// sprite manager to fill from it. The sheet is "texture/test_blocks"; its
// image resource is whatever the test puts in sheetImage (none by default).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "system/support/core_fixture.h"
#include "tq/common/data/resourceid.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"
#include "tq/system/core/core.h"
#include "world/support/block_fixture.h"

namespace tq::test {

class BlockSpritesTest : public CoreTest {
 protected:
  static std::string Simple(const std::string& name, const std::string& members) {
    return R"({"name": ")" + name + R"(", "type": "BLOCK_TYPE_SIMPLE", )" + members + "}";
  }

  BlockSpritesTest() {
    start();
    blocks.define("stone", Simple("stone", R"("tile": {"x": 16, "y": 8}, "free_tile": {"x": 40, "y": 16})"));
    blocks.define("dirt", Simple("dirt", R"("tile": {"x": 8, "y": 0})"));
    blocks.simple("plank");
    blocks.simple("log");
    blocks.simple("brick", R"("free_tile": {"x": 24, "y": 32})");
    blocks.fg("stone").fg("dirt").wall("plank").wall("log").wall("brick");
    savedFindImage = std::exchange(gRenderHost.findImage, [this](ResourceID id) -> ImageResource* {
      return id == sheet() && sheetImage ? sheetImage : nullptr;
    });
  }

  ~BlockSpritesTest() override {
    gRenderHost.findImage = std::move(savedFindImage);
    if (gCore != nullptr && savedBlockManager != nullptr) gCore->blockManager = savedBlockManager;
  }

  // Resolves the table and makes it the core's, as the loading thread has
  // it when the manager is filled.
  void resolve() {
    blocks.resolve();
    savedBlockManager = std::exchange(gCore->blockManager, &blocks.manager);
  }
  void assign() { sprites.assign(blocks.manager.blockSprites(), blocks.manager.wallSprites()); }

  static ResourceID sheet() { return GetResourceID("texture/test_blocks"); }

  MiniBlocks blocks;
  BlockSpriteManager sprites;
  ImageResource* sheetImage = nullptr;
  BlockManager* savedBlockManager = nullptr;
  std::function<ImageResource*(ResourceID)> savedFindImage;
};

}  // namespace tq::test
