// Builds the package's templates from their readable sources:
//   velmora_templates <source folder> <package folder> [stamp file]

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "templatesource.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora_templates <source folder> <package folder> [stamp file]\n";
    return 2;
  }
  std::vector<std::string> written;
  std::string error;
  if (!tq::tools::BuildTemplates(argv[1], argv[2], written, error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  if (argc > 3) {
    std::ofstream stamp(argv[3]);
    for (const std::string& name : written) stamp << name << "\n";
  }
  return 0;
}
