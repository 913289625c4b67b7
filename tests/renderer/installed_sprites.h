#pragma once
// A sprite loader over a small in-memory database, installed as the core's
// and the active loader for one test and taken out again at its end.

#include <memory>
#include <utility>
#include <vector>

#include "renderer/sprite_fixtures.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/system/core/core.h"

namespace tq::test {

class InstalledSprites {
 public:
  InstalledSprites() = default;
  InstalledSprites(const InstalledSprites&) = delete;
  InstalledSprites& operator=(const InstalledSprites&) = delete;
  ~InstalledSprites() { uninstall(); }

  // Loads the maps and puts the loader in place of whatever loader the core
  // had (a loader of the core's own is deleted, as the core would).
  void use(std::vector<SpriteDbFile::Map> maps) {
    SpriteDbFile file;
    file.maps = std::move(maps);
    files.setDatabase(SpriteDbBytes(file));
    if (gCore->spriteLoader != nullptr && gCore->spriteLoader != loader.get()) {
      if (GetActiveSpriteLoader() == gCore->spriteLoader) SetActiveSpriteLoader(nullptr);
      delete gCore->spriteLoader;
      gCore->spriteLoader = nullptr;
    }
    auto fresh = std::make_unique<SpriteLoader>();
    fresh->setFileSource(&files);
    ASSERT_TRUE(fresh->load());
    SetActiveSpriteLoader(fresh.get());
    gCore->spriteLoader = fresh.get();
    loader = std::move(fresh);
  }

  // Takes the loader out of the core before the core goes.
  void uninstall() {
    if (loader == nullptr) return;
    if (GetActiveSpriteLoader() == loader.get()) SetActiveSpriteLoader(nullptr);
    if (gCore != nullptr && gCore->spriteLoader == loader.get()) gCore->spriteLoader = nullptr;
  }

  FakeSpriteFiles files;
  std::unique_ptr<SpriteLoader> loader;
};

}  // namespace tq::test
