#pragma once
// The owner of every sprite of the game. Once, on the start-up loading thread,
// it reads the sprite database from the resource package into fixed stores:
// the sprite maps, one sprite resource per mode and the frames' collision
// polygons (gSpritePolygons). Afterwards everything is read-only: sprite maps
// are found by the id of their name, resources through their map's modes.

#include <cstddef>
#include <memory>
#include <string>

#include "tq/common/strongalias.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "vek/inlined_vector.h"

namespace tq {

class SpriteDbReader;

extern const char* const allSpritesBinaryFilename;  // "all_sprites.bin"
extern const char* const spriteSheetResourceName;   // "png/spritesheet"

// What the loader needs of the resource package. The package adapter opens an
// archive package around the read when it is closed, and closes it after.
class SpriteFileSource {
 public:
  virtual ~SpriteFileSource() = default;
  virtual bool hasFile(const std::string& name) const = 0;
  // The whole file into out; false when it cannot be read.
  virtual bool readFile(const std::string& name, std::string& out) = 0;
};

// Every frame's collision polygons; frames hold 16-bit indices into it.
constexpr int MaxSpritePolygons = 6000;
extern vek::inlined_vector<SpritePolygon, MaxSpritePolygons> gSpritePolygons;

class SpriteLoader {
 public:
  static constexpr int MaxSpriteMaps = 2000;
  static constexpr int MaxSprites = 4300;

  SpriteLoader();
  ~SpriteLoader();
  SpriteLoader(const SpriteLoader&) = delete;
  SpriteLoader& operator=(const SpriteLoader&) = delete;

  // Where load reads the database from (the core's resource package).
  void setFileSource(SpriteFileSource* source) { mSource = source; }

  // Reads "all_sprites.bin" and fills the stores. Every fault of the file is
  // FATAL; the stores keep what was added before it. False after a fault.
  bool load();

  // The sprite map registered under the id of its name, or null.
  const SpriteMap* findSpriteMap(ResourceID id) const;

  // The loader of the resource kind "comp": a new CompositeSprite read from
  // the package file at path (name and id are not used), or null when the
  // file is not a JSON object. The resource table owns the result.
  static void* loadComposite(const std::string& path, const std::string& name, ResourceID id);
  // The post-load step of every loaded CompositeSprite: finds each part's
  // sprite map once the database is read. A part naming an unknown map keeps
  // a null map (with a warning).
  void resolveComposite(void* composite) const;

  std::size_t spriteMapCount() const;
  const SpriteMap& spriteMap(std::size_t index) const;
  std::size_t spriteCount() const;
  const SpriteResource& sprite(std::size_t index) const;

 private:
  struct Impl;
  bool loadSpriteMap(SpriteDbReader& reader, ResourceID sheet);

  std::unique_ptr<Impl> pImpl;
  SpriteFileSource* mSource = nullptr;
};

// The one loader whose resources the sprite maps' modes index
// (SpriteMap::getSprite). Set once the loader exists; null before.
const SpriteLoader* GetActiveSpriteLoader();
void SetActiveSpriteLoader(const SpriteLoader* loader);

}  // namespace tq
