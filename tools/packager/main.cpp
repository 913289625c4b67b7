// velmora_packager <package folder> <archive>
// Writes the folder's package.json and zips the folder into the archive.

#include <iostream>
#include <string>

#include "packager.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmora_packager <package folder> <archive>\n";
    return 2;
  }
  std::string error;
  if (!tq::tools::BuildPackage(argv[1], argv[2], error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  std::size_t count = 0;
  for (const auto& entry : tq::tools::ListPackageFolder(argv[1])) count += entry.second.size();
  std::cout << "packager: " << count << " resources in " << argv[2] << "\n";
  return 0;
}
