// The renderer's debugging aids: shapes placed in the world for a while, and
// the frame dump that writes every pass of one frame to image files.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shape.hpp>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include <algorithm>

#include "tq/common/log.h"
#include "tq/main/folders.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/tiles/tilerenderer.h"

namespace tq {

namespace {

// A new folder of a random name under the user folder's debug folder, with a
// trailing separator.
std::string MakeDumpFolder() {
  namespace bfs = boost::filesystem;
  boost::system::error_code ec;
  const bfs::path folder = bfs::path(GetDebugPath()) / bfs::unique_path("%%%%-%%%%-%%%%-%%%%", ec);
  bfs::create_directories(folder, ec);
  return folder.string() + "/";
}

}  // namespace

void Renderer::ShapeDeleter::operator()(sf::Shape* shape) const { delete shape; }

int Renderer::spawnDebugShape(sf::Shape* shape, float duration, double x, double y) {
  if (shape == nullptr) {
    TQ_GCHECK(shape != nullptr);
    return kInvalidDebugShape;
  }
  const bool placed = std::any_of(mDebugShapes.begin(), mDebugShapes.end(),
                                  [shape](const DebugShape& entry) { return entry.shape.get() == shape; });
  if (placed) {
    TQ_LOG(WARN) << "spawnDebugShape: Trying to add same shape more than once";
    return kInvalidDebugShape;
  }
  DebugShape entry;
  entry.id = mNextDebugShapeId++;
  entry.shape.reset(shape);
  entry.duration = duration;
  entry.timeLeft = duration <= 0.0f ? 1.0 : static_cast<double>(duration);
  entry.position = {x, y};
  mDebugShapes.push_back(std::move(entry));
  return mDebugShapes.back().id;
}

void Renderer::updateDebugShapes(double dt) {
  for (std::size_t i = 0; i < mDebugShapes.size();) {
    DebugShape& entry = mDebugShapes[i];
    if (entry.duration > 0.0f) entry.timeLeft -= dt;
    if (entry.timeLeft <= 0.0) {
      // Order does not matter: the last entry takes the free place.
      entry = std::move(mDebugShapes.back());
      mDebugShapes.pop_back();
    } else {
      ++i;
    }
  }
}

void Renderer::drawDebugShapes(RenderContext& context) {
  if (mDebugShapes.empty()) return;
  const Camera* camera = gRenderHost.camera;
  if (camera == nullptr) return;  // no world on screen to place them in
  context.pushView(ViewMode::Camera);
  for (DebugShape& entry : mDebugShapes) {
    entry.shape->setPosition(camera->worldToView(entry.position));
    context.draw(*entry.shape, sf::RenderStates::Default);
  }
  context.popView();
}

void Renderer::requestFrameDump() {
  mDumpFrame = true;
  mFrameWritePath = MakeDumpFolder();
  TQ_LOG(INFO) << "Renderer: setting frame write path to " << mFrameWritePath;
}

void Renderer::dumpTexture(sf::RenderTexture& texture, const std::string& label) {
  texture.display();
  const std::string path = mFrameWritePath + label + ".png";
  if (!texture.getTexture().copyToImage().saveToFile(path)) TQ_LOG(WARN) << "Error saving file " << path;
}

void Renderer::dumpTextureIfRequested(sf::RenderTexture& texture, const std::string& label) {
  if (mDumpFrame) dumpTexture(texture, label);
}

void Renderer::dumpTarget(RenderContext& context, const std::string& label) {
  if (mDumpFrame) context.saveToFile(mFrameWritePath + label + ".png");
}

void Renderer::dumpWindowTarget(RenderContext& context) {
  if (!mDumpFrame) return;
  // The context saves its current target, which is its own only while no
  // FBO is bound.
  TQ_CHECK(context.getBoundFBO() == nullptr);
  if (context.getBoundFBO() != nullptr) return;
  context.saveToFile(mFrameWritePath + "target_renderworld_after.png");
}

void Renderer::dumpTiles() {
  if (mTileRenderer) mTileRenderer->dump(MakeDumpFolder());
}

}  // namespace tq
