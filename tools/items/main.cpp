// Builds the item content of the default package:
//   velmora_items <content/items folder> <package folder> <sprite manifest> <stamp file>
//                 [authored sprite manifests...]
// Sprite maps that an authored manifest already draws are left out of the
// written manifest.

#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "common/toolsupport.h"
#include "itemcontent.h"
#include "spritegen/spritegen.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: velmora_items <items folder> <package folder> <sprite manifest> <stamp file>"
                 " [authored sprite manifests...]\n";
    return 2;
  }
  std::string error;
  std::set<std::string> authored;
  for (int i = 5; i < argc; ++i) {
    std::string text;
    std::vector<tq::tools::SpriteSpec> specs;
    if (!tq::tools::ReadWholeFile(argv[i], text)) {
      std::cerr << "velmora_items: cannot read " << argv[i] << "\n";
      return 1;
    }
    if (!tq::tools::ParseSpriteManifest(text, argv[i], specs, error)) {
      std::cerr << "velmora_items: " << error << "\n";
      return 1;
    }
    for (const tq::tools::SpriteSpec& spec : specs) authored.insert(spec.name);
  }

  velmora::items::ItemTables tables;
  Json::Value manifest;
  if (!velmora::items::ReadItemTables(argv[1], tables, error) ||
      !velmora::items::BuildSpriteManifest(tables, authored, manifest, error) ||
      !velmora::items::WriteItemContent(tables, argv[2], error)) {
    std::cerr << "velmora_items: " << error << "\n";
    return 1;
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  if (!tq::tools::WriteWholeFile(argv[3], Json::writeString(writer, manifest) + "\n")) return 1;
  std::ofstream(argv[4]) << tables.items.size() << " item resources, " << tables.weapons.size() << " weapons, "
                         << tables.hats.size() << " hats, " << tables.recipes.size() << " recipes\n";
  return 0;
}
