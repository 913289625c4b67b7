#include "tq/renderer/gl/imageresourceloader.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/common/log.h"
#include "tq/renderer/renderhost.h"

namespace tq {

ImageResource::ImageResource() = default;
ImageResource::~ImageResource() = default;

void* ImageResourceLoader::load(const std::string& path, const std::string& /*name*/, ResourceID /*id*/) {
  if (!gRenderHost.readPackageFile) {
    TQ_LOG(FATAL) << "Check failed: (gCore->resourcePackage != nullptr): ";
    return nullptr;
  }
  // One buffer for every image: images load one after another on the
  // loading thread.
  static std::string buffer = [] {
    std::string b;
    b.reserve(700000);
    return b;
  }();
  buffer.clear();

  auto record = std::make_unique<ImageResource>();
  record->path = path;
  record->image = std::make_unique<sf::Image>();
  const bool success = gRenderHost.readPackageFile(path, buffer) && !buffer.empty() &&
                       record->image->loadFromMemory(buffer.data(), buffer.size());
  if (!success) {
    TQ_LOG(FATAL) << "Check failed: (success): " << "Error loading " << path;
    return record.release();
  }
  record->image->createMaskFromColor(sf::Color(255, 0, 255, 255), 0);
  return record.release();
}

}  // namespace tq
