#include "tq/renderer/camera.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

#include "tq/renderer/renderhost.h"

namespace tq {

namespace {

constexpr int kChunkBlocks = 256;

// The coordinate relative to its chunk: (floor mod 256) + fraction.
float ChunkRelative(double v) {
  const double cell = std::floor(v);
  double mod = std::fmod(cell, kChunkBlocks);
  if (mod < 0) mod += kChunkBlocks;
  return static_cast<float>(mod) + static_cast<float>(v - cell);
}

unsigned ChunkOf(double v) { return static_cast<unsigned>(std::max(0.0, std::floor(v))) / kChunkBlocks; }

sf::View MakeView(sf::Vector2f centre, float w, float h, float zoom) {
  return sf::View(centre, sf::Vector2f(w * 0.125f / zoom, h * 0.125f / zoom));
}

// As sf::RenderTarget::mapCoordsToPixel with a viewport covering the target.
sf::Vector2i MapToPixel(const sf::View& view, sf::Vector2f point, sf::Vector2f size) {
  const sf::Vector2f n = view.getTransform().transformPoint(point);
  return sf::Vector2i(static_cast<int>((n.x + 1.f) / 2.f * size.x), static_cast<int>((-n.y + 1.f) / 2.f * size.y));
}

// As sf::RenderTarget::mapPixelToCoords with a viewport covering the target.
sf::Vector2f MapToCoords(const sf::View& view, sf::Vector2i pixel, sf::Vector2f size) {
  const sf::Vector2f n(-1.f + 2.f * static_cast<float>(pixel.x) / size.x,
                       1.f - 2.f * static_cast<float>(pixel.y) / size.y);
  return view.getInverseTransform().transformPoint(n);
}

sf::Vector2f WindowSize() {
  return sf::Vector2f(static_cast<float>(gRenderHost.windowSize.x), static_cast<float>(gRenderHost.windowSize.y));
}

}  // namespace

void Camera::setCentre(double x, double y) {
  mCentre = {x, y};
  mViewCentre = {ChunkRelative(x), ChunkRelative(y)};
  setSnappedCentre(x, y);
}

void Camera::setSnappedCentre(double x, double y) {
  mSnappedCentre = {x, y};
  mSnappedViewCentre = {ChunkRelative(x), ChunkRelative(y)};
  mOriginChunk = {ChunkOf(x), ChunkOf(y)};
}

sf::View Camera::getCameraView(float w, float h) const { return MakeView(mSnappedViewCentre, w, h, mZoom); }

sf::View Camera::getWorldView(float w, float h) const {
  return sf::View(sf::Vector2f(static_cast<float>(mSnappedCentre.x), static_cast<float>(mSnappedCentre.y)),
                  sf::Vector2f(w * 0.125f / mZoom, -h * 0.125f / mZoom));
}

sf::Vector2f Camera::toView(const sf::Vector2<double>& world, float mirrorY) const {
  auto axis = [](double v, unsigned origin) {
    const double cellD = std::floor(v);
    const long long cell = static_cast<long long>(cellD);
    const long long chunkPart = (cell / kChunkBlocks - static_cast<long long>(origin)) * kChunkBlocks;
    return static_cast<float>(chunkPart + cell % kChunkBlocks) + static_cast<float>(v - cellD);
  };
  return {axis(world.x, mOriginChunk.x), 2.f * mirrorY - axis(world.y, mOriginChunk.y) - 0.125f};
}

sf::Vector2f Camera::worldToView(const sf::Vector2<double>& world) const {
  return toView(world, mSnappedViewCentre.y);
}

sf::Vector2<double> Camera::viewToWorld(const sf::Vector2f& view) const {
  const double x = static_cast<double>(view.x) + static_cast<double>(mOriginChunk.x) * kChunkBlocks;
  const double y = static_cast<double>(view.y) + static_cast<double>(mOriginChunk.y) * kChunkBlocks;
  return {std::clamp(x, 0.0, 767.0), std::clamp(y, 0.0, 767.0)};
}

sf::Vector2i Camera::worldToScreen(const sf::Vector2<double>& world) const {
  const sf::Vector2f size = WindowSize();
  return MapToPixel(MakeView(mViewCentre, size.x, size.y, mZoom), worldToView(world), size);
}

sf::Vector2i Camera::worldToScreen(const sf::Vector2<double>& world, const sf::RenderTarget& target, int k) const {
  return worldToScreen(world, target.getSize(), k);
}

sf::Vector2i Camera::worldToScreen(const sf::Vector2<double>& world, sf::Vector2u targetSize, int k) const {
  const sf::Vector2f size(static_cast<float>(targetSize.x), static_cast<float>(targetSize.y));
  const float kf = static_cast<float>(k);
  return MapToPixel(MakeView(mViewCentre, size.x * kf, size.y * kf, mZoom), worldToView(world), size);
}

sf::Vector2<double> Camera::fromPixel(const sf::Vector2i& pixel, sf::Vector2f centre) const {
  const sf::Vector2f size = WindowSize();
  const sf::Vector2f p = MapToCoords(MakeView(centre, size.x, size.y, mZoom), pixel, size);
  return {static_cast<double>(p.x) + static_cast<double>(mOriginChunk.x) * kChunkBlocks,
          static_cast<double>(p.y) + static_cast<double>(mOriginChunk.y) * kChunkBlocks};
}

sf::Vector2<double> Camera::screenToWorld(const sf::Vector2i& pixel) const {
  return fromPixel(pixel, mSnappedViewCentre);
}

sf::Vector2i Camera::worldToScreenExact(const sf::Vector2<double>& world) const {
  const sf::Vector2f size = WindowSize();
  return MapToPixel(MakeView(mViewCentre, size.x, size.y, mZoom), toView(world, mViewCentre.y), size);
}

sf::Vector2<double> Camera::screenToWorldExact(const sf::Vector2i& pixel) const {
  return fromPixel(pixel, mViewCentre);
}

}  // namespace tq
