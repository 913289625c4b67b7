#include "imagefile.h"

#include <filesystem>
#include <iostream>

#include <SFML/Graphics/Image.hpp>

namespace tq::tools {

namespace fs = std::filesystem;

bool SavePng(const sf::Image& image, const std::string& path) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The image writer picks the format from the extension, so the temporary
  // name keeps ".png" at its end.
  const fs::path temporary = target.parent_path() / ("." + target.stem().string() + ".tmp.png");
  if (!image.saveToFile(temporary.string())) {
    std::cerr << "error: couldn't write " << temporary.string() << "\n";
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    std::cerr << "error: couldn't rename " << temporary.string() << " to " << path << ": " << ec.message() << "\n";
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace tq::tools
