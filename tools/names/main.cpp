// Builds the package's names.bin from the readable name tables:
//   velmora_names <content/names folder> <package folder>

#include <iostream>
#include <string>

#include "namecontent.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora_names <names folder> <package folder>\n";
    return 2;
  }
  std::string error;
  if (!tq::tools::BuildNamesFile(argv[1], argv[2], error)) {
    std::cerr << "velmora_names: " << error << "\n";
    return 1;
  }
  return 0;
}
