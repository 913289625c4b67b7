// velmora_spritegen <package folder> <manifest.json>...
// Draws every sprite of the manifests, writes the sprite sheet as
// png/spritesheet.png and the sprite database as all_sprites.bin.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../common/imagefile.h"
#include "../common/toolsupport.h"
#include "spritegen.h"

int main(int argc, char** argv) {
  using namespace tq::tools;
  if (argc < 3) {
    std::cerr << "usage: velmora_spritegen <package folder> <manifest.json>...\n";
    return 2;
  }
  const std::filesystem::path package(argv[1]);
  std::vector<SpriteSpec> specs;
  for (int i = 2; i < argc; ++i) {
    std::string text, error;
    if (!ReadWholeFile(argv[i], text)) {
      std::cerr << "error: cannot read " << argv[i] << "\n";
      return 1;
    }
    if (!ParseSpriteManifest(text, argv[i], specs, error)) {
      std::cerr << "error: " << error << "\n";
      return 1;
    }
  }

  constexpr int kSheetWidth = 1024;
  BuiltSprites built;
  std::string error;
  if (!BuildSprites(specs, kSheetWidth, built, error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  std::string bytes;
  if (!tq::WriteSpriteDatabase(built.database, bytes, &error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  if (!SavePng(built.sheet, (package / "png" / "spritesheet.png").string())) return 1;
  if (!WriteWholeFile((package / "all_sprites.bin").string(), bytes)) return 1;
  std::cout << "spritegen: " << specs.size() << " sprite maps, sheet " << built.sheet.getSize().x << " x "
            << built.sheet.getSize().y << "\n";
  return 0;
}
