// The authored block table built into a folder with moss and its wall
// installed, their sprites in the core's use and the block sheet loaded:
// what the light and wall pictures over a mossy cave draw with.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>
#include <string>
#include <vector>

#include "blockcontent.h"
#include "support/temp_folder.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/system/core/core.h"
#include "world/support/installed_world.h"

namespace tq::test {

// Call under ASSERT_NO_FATAL_FAILURE; `saved` keeps the core's sprites to
// give back on tear-down.
inline void InstallMossBlocks(const TempFolder& content, InstalledWorld& installed, BlockSpriteManager& sprites,
                              BlockSpriteManager*& saved, sf::Texture& sheet) {
  std::vector<velmora::blocks::BlockRow> rows;
  std::string error;
  ASSERT_TRUE(velmora::blocks::ReadBlockTable(VELMORA_CONTENT_DIR "/blocks/blocks.csv", rows, error)) << error;
  ASSERT_TRUE(velmora::blocks::WriteBlockContent(rows, content.path(), error)) << error;
  installed.blocks.define("moss", ReadFileBytes(content / "block/moss.block"));
  installed.blocks.define("moss_wall", ReadFileBytes(content / "block/moss_wall.block"));
  installed.blocks.fg("moss").wall("moss_wall");
  installed.install();
  sprites.assign(installed.blocks.manager.blockSprites(), installed.blocks.manager.wallSprites());
  saved = gCore->blockSprites;
  gCore->blockSprites = &sprites;
  ASSERT_TRUE(sheet.loadFromFile((content / "texture/blocks.png").string()));
}

}  // namespace tq::test
