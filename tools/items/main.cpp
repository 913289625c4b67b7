// Builds the item resources of the default package:
//   velmora_items <content/items/items.csv> <package folder> [stamp file]

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "itemcontent.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora_items <items.csv> <package folder> [stamp file]\n";
    return 2;
  }
  std::vector<velmora::items::ItemRow> rows;
  std::string error;
  if (!velmora::items::ReadItemTable(argv[1], rows, error) ||
      !velmora::items::WriteItemContent(rows, argv[2], error)) {
    std::cerr << "velmora_items: " << error << "\n";
    return 1;
  }
  if (argc > 3) std::ofstream(argv[3]) << rows.size() << " item resources\n";
  return 0;
}
