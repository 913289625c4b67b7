// Builds the mob content of the default package:
//   velmora_mobs <content/mobs/mobs.json> <package folder> <sprite manifest> [stamp file]

#include <fstream>
#include <iostream>
#include <string>

#include "common/toolsupport.h"
#include "mobs/mobcontent.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: velmora_mobs <mobs.json> <package folder> <sprite manifest> [stamp file]\n";
    return 2;
  }
  Json::Value table;
  tq::tools::MobContent content;
  std::string error;
  if (!tq::tools::ReadJsonFile(argv[1], table, error) ||
      !tq::tools::BuildMobContent(table, argv[1], content, error) ||
      !tq::tools::WriteMobContent(content, argv[2], argv[3], error)) {
    std::cerr << "velmora_mobs: " << error << "\n";
    return 1;
  }
  if (argc > 4) std::ofstream(argv[4]) << content.mobs.size() << " mob types\n";
  return 0;
}
