#pragma once
// Images of the resource package ("png"): decoded into system memory with
// magenta made transparent; their GPU textures are made on first use by the
// texture manager.

#include <memory>
#include <string>

#include "tq/common/strongalias.h"

namespace sf {
class Image;
class Texture;
}  // namespace sf

namespace tq {

struct ImageResource {
  ImageResource();
  ~ImageResource();
  ImageResource(const ImageResource&) = delete;
  ImageResource& operator=(const ImageResource&) = delete;

  std::string path;
  std::unique_ptr<sf::Image> image;
  std::unique_ptr<sf::Texture> texture;  // null until first requested
};

class ImageResourceLoader {
 public:
  // Reads the file through the resource package and decodes it; the colour
  // (255, 0, 255, 255) becomes fully transparent. FATAL "Error loading <path>"
  // when it cannot be read or decoded. Returns a new ImageResource.
  static void* load(const std::string& path, const std::string& name, ResourceID id);
};

}  // namespace tq
