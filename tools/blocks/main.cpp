// Builds the block content of the default package:
//   velmora_blocks <content/blocks/blocks.csv> <package folder> [stamp file]

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "blockcontent.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora_blocks <blocks.csv> <package folder> [stamp file]\n";
    return 2;
  }
  std::vector<velmora::blocks::BlockRow> rows;
  std::string error;
  if (!velmora::blocks::ReadBlockTable(argv[1], rows, error) ||
      !velmora::blocks::WriteBlockContent(rows, argv[2], error)) {
    std::cerr << "velmora_blocks: " << error << "\n";
    return 1;
  }
  if (argc > 3) std::ofstream(argv[3]) << rows.size() << " block types\n";
  return 0;
}
