// The sprite database (SpriteLoader::load over all_sprites.bin). Faults are
// FATAL and stop the load; what was stored stays within the loader's limits
// and every frame's polygons are in the polygon store.

#include <map>

#include "fuzz/harness/fuzz.h"
#include "tq/renderer/sprites/spritedb.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"

namespace tq::fuzz {

namespace {

class OneFile : public SpriteFileSource {
 public:
  explicit OneFile(const std::string& bytes) : mBytes(bytes) {}
  bool hasFile(const std::string& name) const override { return name == allSpritesBinaryFilename; }
  bool readFile(const std::string& name, std::string& out) override {
    if (!hasFile(name)) return false;
    out = mBytes;
    return true;
  }

 private:
  const std::string& mBytes;
};

class SpriteDbDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    return {{"built all_sprites.bin", ReadFile(PackageFolder() + allSpritesBinaryFilename), 0, 0}};
  }

  std::string run(const Input& input) override {
    gSpritePolygons.clear();
    OneFile file(input.bytes);
    SpriteLoader loader;
    loader.setFileSource(&file);
    SetActiveSpriteLoader(&loader);
    bool loaded = false;
    std::string verdict;
    try {
      loaded = loader.load();
      verdict = check(loader);
    } catch (...) {
      SetActiveSpriteLoader(nullptr);
      throw;
    }
    SetActiveSpriteLoader(nullptr);
    if (verdict.empty() && input.bytes == input.seed->bytes && !loaded) verdict = "the built database did not load";
    return verdict;
  }

 private:
  static std::string check(const SpriteLoader& loader) {
    if (loader.spriteMapCount() > static_cast<std::size_t>(SpriteLoader::MaxSpriteMaps)) return "too many sprite maps";
    if (loader.spriteCount() > static_cast<std::size_t>(SpriteLoader::MaxSprites)) return "too many sprites";
    for (std::size_t i = 0; i < loader.spriteCount(); ++i) {
      const SpriteResource& sprite = loader.sprite(i);
      if (sprite.frames.size() > static_cast<std::size_t>(MaxSpriteFrames)) return "a sprite with too many frames";
      if (sprite.pivotCount < 0 || sprite.pivotCount > MaxSpritePivots) return "a sprite's pivot count is out of range";
      for (const SpriteFrame& frame : sprite.frames) {
        for (unsigned short polygon : frame.polygons) {
          if (polygon >= gSpritePolygons.size()) return "a frame names a polygon that was never stored";
        }
      }
    }
    for (std::size_t i = 0; i < gSpritePolygons.size(); ++i) {
      if (gSpritePolygons[i].points.size() > static_cast<std::size_t>(MaxPolygonPoints)) {
        return "a polygon with too many points";
      }
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeSpriteDbDriver() { return std::make_unique<SpriteDbDriver>(); }

}  // namespace tq::fuzz
