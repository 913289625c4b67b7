#include "tq/renderer/gl/rendercontext.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/VertexBuffer.hpp>
#include <SFML/OpenGL.hpp>

#include "tq/common/log.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/drawbatch.h"
#include "tq/renderer/gl/rendercheck.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shader.h"

namespace tq {

bool RenderContext::sRenderContextExists = false;

namespace {

sf::View RectView(float w, float h) { return sf::View(sf::FloatRect(0.f, 0.f, w, h)); }

// A colour byte of a value in 0..1.
sf::Uint8 ColourByte(float v) {
  const float c = std::ceil(std::clamp(v, 0.f, 1.f) * 255.f);
  return static_cast<sf::Uint8>(std::min(255.f, std::max(0.f, c)));
}

// The pieces waiting to be drawn: one batch, as there is one context at a
// time, keeping its storage from frame to frame.
DrawBatch& PendingBatch() {
  static DrawBatch batch;
  return batch;
}

// A view over the same viewport whose matrix is the identity: the batch's
// points are in clip space already.
sf::View ClipSpaceView(const sf::View& view) {
  sf::View clip = view;
  clip.setRotation(0.0f);
  clip.setCenter(0.0f, 0.0f);
  clip.setSize(2.0f, -2.0f);
  return clip;
}

// Render states that draw with the program already bound.
sf::RenderStates WithBoundProgram(const sf::RenderStates& states) {
  sf::RenderStates copy(states);
  copy.shader = nullptr;
  return copy;
}

}  // namespace

RenderContext::RenderContext(RenderTextureFBO* fbo, const std::string& name)
    : mRenderTargetType(RenderTargetType::RenderTextureFBO), mTargetFBO(fbo), mName(name) {
  construct();
}

RenderContext::RenderContext(sf::RenderWindow& window, const std::string& name)
    : mRenderTargetType(RenderTargetType::Window), mWindow(&window), mName(name) {
  TQ_CHECK(mResetToScreenView);
  construct();
}

RenderContext::RenderContext(sf::RenderTexture* texture, const std::string& name)
    : mRenderTargetType(RenderTargetType::RenderTexture), mTargetTexture(texture), mName(name) {
  construct();
}

void RenderContext::construct() {
  TQ_CHECK(!sRenderContextExists) << "A Render Context already exists! Can only have one at a time!";
  mOwnsFlag = !sRenderContextExists;
  sRenderContextExists = true;
  try {
    sf::RenderTarget* own = ownTargetOrNull();
    mViewStack.emplace_back(ViewMode::Custom, own ? own->getView() : sf::View());
    bind();
    if (mResetToScreenView) pushView(ViewMode::Screen);
  } catch (...) {
    // A target without its render texture: no context was made.
    if (mOwnsFlag) sRenderContextExists = false;
    throw;
  }
}

RenderContext::~RenderContext() {
  flushBatch();
  const std::size_t expected = mResetToScreenView ? 2 : 1;
  if (mViewStack.size() != expected) TQ_LOG(WARN) << prefix() << "View stack is inconsistent!";
  sf::RenderTarget* own = ownTargetOrNull();
  while (!mViewStack.empty()) {
    if (own) own->setView(mViewStack.back().second);
    mViewStack.pop_back();
  }
  if (mOwnsFlag) sRenderContextExists = false;
}

sf::RenderTarget& RenderContext::ownTarget() {
  switch (mRenderTargetType) {
    case RenderTargetType::Window: return *mWindow;
    case RenderTargetType::RenderTextureFBO:
      if (mTargetFBO == nullptr) throw SystemError("Null render texture in RenderTextureFBO");
      return mTargetFBO->getRenderTexture();
    case RenderTargetType::RenderTexture: break;
  }
  return *mTargetTexture;
}

sf::RenderTarget* RenderContext::ownTargetOrNull() noexcept {
  switch (mRenderTargetType) {
    case RenderTargetType::Window: return mWindow;
    case RenderTargetType::RenderTextureFBO:
      return mTargetFBO && mTargetFBO->renderTexture ? mTargetFBO->renderTexture.get() : nullptr;
    case RenderTargetType::RenderTexture: break;
  }
  return mTargetTexture;
}

sf::RenderTarget& RenderContext::currentTarget() {
  if (mRenderTextureFBO) return mRenderTextureFBO->getRenderTexture();
  return ownTarget();
}

sf::RenderTarget& RenderContext::getTarget() {
  flushBatch();
  // What the caller draws on it directly is not seen here.
  if (mCoverageTracking) coverEverything();
  return currentTarget();
}

void RenderContext::startCoverage() {
  mCoverageTracking = true;
  mCoverageUnknown = false;
  mCoverageEmpty = true;
  mCoverage = sf::FloatRect();
}

bool RenderContext::coverage(sf::IntRect& area) {
  mCoverageTracking = false;
  area = sf::IntRect();
  if (mCoverageUnknown) return false;
  if (mCoverageEmpty) return true;
  // A pixel more on every side for filtering and rounding.
  const sf::Vector2u size = currentTarget().getSize();
  const int x0 = std::max(0, static_cast<int>(std::floor(mCoverage.left)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(mCoverage.top)) - 1);
  const int x1 = std::min(static_cast<int>(size.x), static_cast<int>(std::ceil(mCoverage.left + mCoverage.width)) + 1);
  const int y1 = std::min(static_cast<int>(size.y), static_cast<int>(std::ceil(mCoverage.top + mCoverage.height)) + 1);
  if (x1 > x0 && y1 > y0) area = sf::IntRect(x0, y0, x1 - x0, y1 - y0);
  return true;
}

void RenderContext::coverRect(const sf::FloatRect& local, const sf::Transform& transform) {
  if (local.width <= 0.f && local.height <= 0.f) return;
  const sf::RenderTarget& target = currentTarget();
  const sf::View& view = target.getView();
  const sf::Transform toClip = view.getTransform() * transform;
  const sf::IntRect viewport = target.getViewport(view);
  const sf::Vector2f corners[4] = {{local.left, local.top},
                                   {local.left + local.width, local.top},
                                   {local.left, local.top + local.height},
                                   {local.left + local.width, local.top + local.height}};
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
  for (int i = 0; i < 4; ++i) {
    const sf::Vector2f clip = toClip.transformPoint(corners[i]);
    const float x = (clip.x + 1.f) * 0.5f * static_cast<float>(viewport.width) + static_cast<float>(viewport.left);
    const float y = (1.f - clip.y) * 0.5f * static_cast<float>(viewport.height) + static_cast<float>(viewport.top);
    if (i == 0 || x < left) left = x;
    if (i == 0 || x > right) right = x;
    if (i == 0 || y < top) top = y;
    if (i == 0 || y > bottom) bottom = y;
  }
  const sf::FloatRect pixels(left, top, right - left, bottom - top);
  if (mCoverageEmpty) {
    mCoverage = pixels;
    mCoverageEmpty = false;
    return;
  }
  const float x0 = std::min(mCoverage.left, pixels.left);
  const float y0 = std::min(mCoverage.top, pixels.top);
  const float x1 = std::max(mCoverage.left + mCoverage.width, pixels.left + pixels.width);
  const float y1 = std::max(mCoverage.top + mCoverage.height, pixels.top + pixels.height);
  mCoverage = sf::FloatRect(x0, y0, x1 - x0, y1 - y0);
}

void RenderContext::coverVertices(const sf::Vertex* vertices, std::size_t count, const sf::RenderStates& states) {
  if (!mCoverageTracking || count == 0 || vertices == nullptr) return;
  float left = vertices[0].position.x, right = left;
  float top = vertices[0].position.y, bottom = top;
  for (std::size_t i = 1; i < count; ++i) {
    left = std::min(left, vertices[i].position.x);
    right = std::max(right, vertices[i].position.x);
    top = std::min(top, vertices[i].position.y);
    bottom = std::max(bottom, vertices[i].position.y);
  }
  coverRect(sf::FloatRect(left, top, right - left, bottom - top), states.transform);
}

void RenderContext::coverDrawable(const sf::Drawable& drawable, const sf::RenderStates& states) {
  if (!mCoverageTracking) return;
  if (const auto* sprite = dynamic_cast<const sf::Sprite*>(&drawable)) {
    if (sprite->getTexture() != nullptr) coverRect(sprite->getGlobalBounds(), states.transform);
  } else if (const auto* shape = dynamic_cast<const sf::Shape*>(&drawable)) {
    coverRect(shape->getGlobalBounds(), states.transform);
  } else if (const auto* text = dynamic_cast<const sf::Text*>(&drawable)) {
    coverRect(text->getGlobalBounds(), states.transform);
  } else if (const auto* array = dynamic_cast<const sf::VertexArray*>(&drawable)) {
    if (array->getVertexCount() > 0) coverRect(array->getBounds(), states.transform);
  } else {
    coverEverything();
  }
}

sf::Vector2u RenderContext::getTargetSize() { return currentTarget().getSize(); }

sf::Vector2f RenderContext::getViewSize() { return currentTarget().getView().getSize(); }

sf::IntRect RenderContext::getViewport(const sf::View& view) { return currentTarget().getViewport(view); }

sf::Vector2f RenderContext::getPixelSize() {
  const sf::Vector2u size = getTargetSize();
  const sf::FloatRect pixel(0.f, 0.f, 1.f / static_cast<float>(size.x), 1.f / static_cast<float>(size.y));
  const sf::FloatRect mapped = mViewStack.back().second.getInverseTransform().transformRect(pixel);
  return {mapped.width, mapped.height};
}

ViewMode RenderContext::getViewMode() const { return mViewStack.back().first; }

sf::Vector2u RenderContext::windowSize() {
  if (mRenderTargetType == RenderTargetType::Window) return mWindow->getSize();
  return gRenderHost.windowSize;
}

void RenderContext::resetStates(sf::RenderTarget& target) {
  target.resetGLStates();
  // Resetting SFML's states leaves no program current.
  if (mShader) mShader->program().bind();
}

void RenderContext::bind() {
  flushBatch();
  TQ_CHECK_OR_RETURN(mRenderTextureFBO == nullptr, "RenderContext::bind() requires that no additional FBO is bound.");
  if (mRenderTargetType == RenderTargetType::Window) {
    mWindow->setActive(true);
    resetStates(*mWindow);
  } else if (mRenderTargetType == RenderTargetType::RenderTextureFBO) {
    if (mTargetFBO) {
      sf::RenderTexture& rt = mTargetFBO->getRenderTexture();
      rt.setActive(true);
      resetStates(rt);
    }
  } else {
    mTargetTexture->setActive(true);
    resetStates(*mTargetTexture);
  }
  mBound = true;
  mTargetCurrent = true;
}

void RenderContext::flush() {
  flushBatch();
  TQ_CHECK_OR_RETURN(mRenderTextureFBO == nullptr, "RenderContext::flush() requires that no additional FBO is bound.");
  if (!mBound || mTargetCurrent) return;
  if (mRenderTargetType == RenderTargetType::RenderTexture) {
    mTargetTexture->setActive(true);
  } else {
    sf::RenderTarget& own = ownTarget();
    if (mRenderTargetType == RenderTargetType::Window)
      mWindow->setActive(true);
    else
      mTargetFBO->getRenderTexture().setActive(true);
    resetStates(own);
  }
  mTargetCurrent = true;
}

void RenderContext::pushView(ViewMode mode) {
  flushBatch();
  sf::View view;
  switch (mode) {
    case ViewMode::Screen: {
      const sf::Vector2u size =
          mRenderTargetType == RenderTargetType::Window ? getTargetSize() : gRenderHost.windowSize;
      view = RectView(static_cast<float>(size.x), static_cast<float>(size.y));
      break;
    }
    case ViewMode::Camera:
    case ViewMode::World: {
      const sf::Vector2u size = windowSize();
      if (Camera* camera = gRenderHost.camera) {
        const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
        view = mode == ViewMode::Camera ? camera->getCameraView(w, h) : camera->getWorldView(w, h);
      } else {
        TQ_LOG(WARN) << prefix()
                     << (mode == ViewMode::Camera ? "Camera view selected but no camera exists!"
                                                  : "World view selected but no camera exists!");
      }
      break;
    }
    case ViewMode::Default: view = currentTarget().getDefaultView(); break;
    case ViewMode::Custom: TQ_LOG(WARN) << prefix() << "Invalid view mode passed to pushView!"; return;
    default: return;  // not a mode
  }
  mViewStack.emplace_back(mode, view);
  currentTarget().setView(view);
}

void RenderContext::pushView(const sf::View& view) {
  flushBatch();
  mViewStack.emplace_back(ViewMode::Custom, view);
  currentTarget().setView(view);
}

void RenderContext::popView() {
  flushBatch();
  if (mViewStack.size() <= 1) {
    TQ_LOG(WARN) << prefix() << "View stack has no elements!";
    return;
  }
  mViewStack.pop_back();
  currentTarget().setView(mViewStack.back().second);
}

void RenderContext::activateFBO(RenderTextureFBO* fbo) {
  mRenderTextureFBO = fbo;
  mTargetCurrent = false;
  if (fbo) {
    sf::RenderTexture& rt = fbo->getRenderTexture();
    rt.setActive(true);
    resetStates(rt);
  }
  currentTarget().setView(mViewStack.back().second);
  ++mFBOBinds;
}

void RenderContext::bindFBO(RenderTextureFBO* fbo) {
  flushBatch();
  TQ_CHECK_OR_RETURN(mRenderTextureFBO == nullptr, " An FBO is already bound!");
  mFBOViewDepth = static_cast<int>(mViewStack.size());
  mViewStack.push_back(mViewStack.back());
  activateFBO(fbo);
}

void RenderContext::rebindFBO(RenderTextureFBO* fbo) {
  flushBatch();
  TQ_CHECK_OR_RETURN(mRenderTextureFBO != nullptr, " An FBO isn't bound!");
  if (mViewStack.size() > 1) mViewStack.pop_back();
  mFBOViewDepth = static_cast<int>(mViewStack.size());
  mViewStack.push_back(mViewStack.back());
  activateFBO(fbo);
}

void RenderContext::unbindFBO() {
  flushBatch();
  mLastFBO = mRenderTextureFBO;
  mRenderTextureFBO = nullptr;
  if (mViewStack.size() > 1) mViewStack.pop_back();
  ownTarget().setView(mViewStack.back().second);
}

void RenderContext::bindShader(Shader& shader) {
  flushBatch();
  TQ_CHECK_OR_RETURN(mShader == nullptr, "Shader " << shader.getName() << " is already globally bound!");
  TQ_CHECK_OR_RETURN(mSFShader == nullptr, "SFML Shader " << " is already globally bound!");
  TQ_CHECK_OR_RETURN(!shader.isBound(), "Shader " << shader.getName() << " is already locally bound!");
  mShader = &shader;
  shader.bindProgram();
  ++mShaderBinds;
}

void RenderContext::unbindShader() {
  flushBatch();
  TQ_CHECK_OR_RETURN(mShader != nullptr, "No shader is bound!");
  TQ_CHECK_OR_RETURN(mShader->isBound(), "Shader was unbound already?");
  mShader->unbindProgram();
  mShader = nullptr;
}

void RenderContext::display() {
  flushBatch();
  if (mRenderTextureFBO) {
    mRenderTextureFBO->getRenderTexture().display();
  } else if (mRenderTargetType == RenderTargetType::RenderTextureFBO) {
    if (mTargetFBO) mTargetFBO->getRenderTexture().display();
  } else if (mRenderTargetType == RenderTargetType::RenderTexture) {
    mTargetTexture->display();
  } else {
    TQ_LOG(FATAL) << prefix() << "Display called but no render texture is bound?";
  }
}

void RenderContext::clear(const sf::Color& colour) {
  flushBatch();
  currentTarget().clear(colour);
  if (colour == sf::Color::Transparent) PendingBatch().markClearedTransparent();
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::fillScreen(const sf::Color& colour, const sf::RenderStates& states) {
  flushBatch();
  if (mCoverageTracking) coverEverything();
  const bool pushed = getViewMode() != ViewMode::Screen;
  if (pushed) pushView(ViewMode::Screen);
  sf::RectangleShape rect(getViewSize());
  rect.setFillColor(colour);
  currentTarget().draw(rect, states);
  ++mDrawCalls;
  ++mPiecesDrawn;
  if (pushed) popView();
}

void RenderContext::drawFullScreenEffect() {
  flushBatch();
  if (mCoverageTracking) coverEverything();
  TQ_CHECK_OR_RETURN(mShader != nullptr, "RenderContext::drawFullScreenEffect requires a bound shader!");
  const bool pushed = getViewMode() != ViewMode::Screen;
  if (pushed) pushView(ViewMode::Screen);
  sf::RectangleShape rect(getViewSize());
  currentTarget().draw(rect, sf::RenderStates::Default);
  if (pushed) popView();
}

void RenderContext::drawEffectOver(const sf::IntRect& area) {
  flushBatch();
  TQ_CHECK_OR_RETURN(mShader != nullptr, "RenderContext::drawEffectOver requires a bound shader!");
  if (mCoverageTracking) coverEverything();
  if (area.width <= 0 || area.height <= 0) return;
  const bool pushed = getViewMode() != ViewMode::Screen;
  if (pushed) pushView(ViewMode::Screen);
  sf::RectangleShape rect(sf::Vector2f(static_cast<float>(area.width), static_cast<float>(area.height)));
  rect.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
  currentTarget().draw(rect, sf::RenderStates::Default);
  if (pushed) popView();
}

void RenderContext::draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
  flushBatch();
  coverDrawable(drawable, states);
  currentTarget().draw(drawable, states);
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::drawBound(const sf::Drawable& drawable, const sf::RenderStates& states) {
  currentTarget().draw(drawable, WithBoundProgram(states));
}

void RenderContext::drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  flushBatch();
  coverDrawable(drawable, states);
  if (states.shader) {
    // An SFML program: SFML binds it for the draw and unbinds it after.
    mSFShader = states.shader;
    currentTarget().draw(drawable, states);
    mSFShader = nullptr;
  } else {
    withDefaultTexturedProgram([&] { drawBound(drawable, states); });
  }
  ++mDrawCalls;
  ++mPiecesDrawn;
}

template <class Draw>
void RenderContext::withDefaultTexturedProgram(Draw&& draw) {
  if (Shader* fallback = gRenderHost.defaultTexturedShader) {
    mShader = fallback;
    fallback->bindProgram();
  }
  draw();
  if (mShader) {
    mShader->unbindProgram();
    mShader = nullptr;
  }
}

DrawBatch& RenderContext::batchUnderView() {
  DrawBatch& pending = PendingBatch();
  sf::RenderTarget& target = currentTarget();
  const sf::View& view = target.getView();
  const sf::IntRect viewport = target.getViewport(view);
  pending.setProjection(view.getTransform(),
                        {static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
  return pending;
}

void RenderContext::batch(const sf::Drawable& drawable, const sf::RenderStates& states) {
  coverDrawable(drawable, states);
  if (states.shader != nullptr ||
      !batchUnderView().add(drawable, states.transform, states.texture, states.blendMode, BatchProgram::None)) {
    draw(drawable, states);
    return;
  }
  ++mPiecesDrawn;
}

void RenderContext::batchWithShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  coverDrawable(drawable, states);
  if (states.shader != nullptr || !batchUnderView().add(drawable, states.transform, states.texture, states.blendMode,
                                                      BatchProgram::DefaultTextured)) {
    drawWithShader(drawable, states);
    return;
  }
  ++mPiecesDrawn;
}

void RenderContext::batchWithBoundShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  coverDrawable(drawable, states);
  if (!batchUnderView().add(drawable, states.transform, states.texture, states.blendMode, BatchProgram::Bound)) {
    drawWithBoundShader(drawable, states);
    return;
  }
  ++mPiecesDrawn;
}

void RenderContext::batchVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                                  const sf::RenderStates& states) {
  coverVertices(vertices, count, states);
  if (states.shader != nullptr || !batchUnderView().addVertices(vertices, count, type, states.transform, states.texture,
                                                              states.blendMode, BatchProgram::None)) {
    drawVertices(vertices, count, type, states);
    return;
  }
  ++mPiecesDrawn;
}

void RenderContext::batchVerticesWithShader(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                                            const sf::RenderStates& states) {
  coverVertices(vertices, count, states);
  if (states.shader != nullptr || !batchUnderView().addVertices(vertices, count, type, states.transform,
                                                              states.texture, states.blendMode,
                                                              BatchProgram::DefaultTextured)) {
    flushBatch();
    if (states.shader != nullptr) {
      mSFShader = states.shader;
      currentTarget().draw(vertices, count, type, states);
      mSFShader = nullptr;
    } else {
      withDefaultTexturedProgram([&] { currentTarget().draw(vertices, count, type, WithBoundProgram(states)); });
    }
    ++mDrawCalls;
  }
  ++mPiecesDrawn;
}

void RenderContext::batchVerticesWithBoundShader(const sf::Vertex* vertices, std::size_t count,
                                                 sf::PrimitiveType type, const sf::RenderStates& states) {
  coverVertices(vertices, count, states);
  if (!batchUnderView().addVertices(vertices, count, type, states.transform, states.texture, states.blendMode,
                                  BatchProgram::Bound)) {
    drawVerticesWithBoundShader(vertices, count, type, states);
    return;
  }
  ++mPiecesDrawn;
}

void RenderContext::flushBatch() {
  DrawBatch& pending = PendingBatch();
  if (pending.empty()) {
    // Whatever the caller draws next lands on the target unseen by the batch.
    pending.clear();
    return;
  }
  sf::RenderTarget& target = currentTarget();
  const sf::View view = target.getView();
  target.setView(ClipSpaceView(view));
  // The shade model is the context's: made current before it is set, and
  // left smooth, as everything else draws.
  target.setActive(true);
  bool flat = false;
  for (std::size_t k = 0; k < pending.runCount(); ++k) {
    const DrawBatch::Run& run = pending.run(k);
    if (DrawBatch::flatShaded(run) != flat) {
      flat = !flat;
      glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    }
    sf::RenderStates states(run.blend);
    states.texture = run.texture;
    const sf::Vertex* first = run.vertices.data();
    const std::size_t count = run.vertices.size();
    if (run.program == BatchProgram::DefaultTextured) {
      withDefaultTexturedProgram([&] { target.draw(first, count, sf::Triangles, states); });
    } else {
      // No program, or the one bound, which stays current.
      target.draw(first, count, sf::Triangles, states);
    }
    ++mDrawCalls;
  }
  if (flat) glShadeModel(GL_SMOOTH);
  target.setView(view);
  pending.clear();
}

void RenderContext::drawVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                                 const sf::RenderStates& states) {
  flushBatch();
  coverVertices(vertices, count, states);
  currentTarget().draw(vertices, count, type, states);
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::drawWithBoundShader(const sf::Drawable& drawable, const sf::RenderStates& states) {
  flushBatch();
  coverDrawable(drawable, states);
  drawBound(drawable, states);
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::drawVerticesWithBoundShader(const sf::Vertex* vertices, std::size_t count,
                                                sf::PrimitiveType type, const sf::RenderStates& states) {
  flushBatch();
  coverVertices(vertices, count, states);
  currentTarget().draw(vertices, count, type, WithBoundProgram(states));
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::drawVertexBuffer(const sf::VertexBuffer& buffer, std::size_t count,
                                     const sf::RenderStates& states) {
  flushBatch();
  if (mCoverageTracking && count > 0) coverEverything();
  currentTarget().draw(buffer, 0, count, states);
  ++mDrawCalls;
  ++mPiecesDrawn;
}

void RenderContext::drawRenderTexture(RenderTextureFBO* fbo, const sf::RenderStates& states, float brightness,
                                      float alpha) {
  const sf::Texture& texture = fbo->getRenderTexture().getTexture();
  const sf::Vector2u size = texture.getSize();
  pushView(RectView(static_cast<float>(size.x), static_cast<float>(size.y)));
  sf::Sprite sprite(texture);
  const sf::Uint8 b = ColourByte(brightness);
  sprite.setColor(sf::Color(b, b, b, ColourByte(alpha)));
  drawWithShader(sprite, states);
  popView();
}

void RenderContext::drawRenderTexture(RenderTextureFBO* fbo, const sf::IntRect& area, const sf::RenderStates& states,
                                      float brightness, float alpha) {
  if (area.width <= 0 || area.height <= 0) return;
  const sf::Texture& texture = fbo->getRenderTexture().getTexture();
  const sf::Vector2u size = texture.getSize();
  pushView(RectView(static_cast<float>(size.x), static_cast<float>(size.y)));
  sf::Sprite sprite(texture, area);
  sprite.setPosition(static_cast<float>(area.left), static_cast<float>(area.top));
  const sf::Uint8 b = ColourByte(brightness);
  sprite.setColor(sf::Color(b, b, b, ColourByte(alpha)));
  drawWithShader(sprite, states);
  popView();
}

void RenderContext::drawRenderTexture(RenderTextureFBO* fbo, const sf::BlendMode& blendMode) {
  drawRenderTexture(fbo, sf::RenderStates(blendMode), 1.f, 1.f);
}

void RenderContext::drawRenderTextureToWindow(const sf::RenderTexture& texture) {
  flushBatch();
  TQ_CHECK_OR_RETURN(mRenderTargetType == RenderTargetType::Window, "");
  const sf::Vector2u size = texture.getSize();
  pushView(RectView(static_cast<float>(size.x), static_cast<float>(size.y)));
  sf::Sprite sprite(texture.getTexture());
  drawWithShader(sprite, sf::RenderStates::Default);
  popView();
}

void RenderContext::saveToFile(const std::string& path) {
  flushBatch();
  sf::Image image;
  if (mRenderTextureFBO) {
    sf::RenderTexture& rt = mRenderTextureFBO->getRenderTexture();
    rt.display();
    image = rt.getTexture().copyToImage();
  } else if (mRenderTargetType == RenderTargetType::Window) {
    sf::Texture texture;
    const sf::Vector2u size = mWindow->getSize();
    if (texture.create(size.x, size.y)) {
      texture.update(*mWindow);
      image = texture.copyToImage();
    }
  } else {
    if (mRenderTargetType == RenderTargetType::RenderTextureFBO && mTargetFBO == nullptr)
      throw SystemError("Null render texture in RenderTextureFBO");
    sf::RenderTexture& rt =
        mRenderTargetType == RenderTargetType::RenderTexture ? *mTargetTexture : mTargetFBO->getRenderTexture();
    rt.display();
    image = rt.getTexture().copyToImage();
  }
  if (!image.saveToFile(path)) TQ_LOG(WARN) << "Couldn't save " << path;
}

}  // namespace tq
