// The item grid's draw: backgrounds, paths, silhouettes, shadows, frames,
// items, cursors, then bars, overlays, counts and labels. Backgrounds go out
// as one vertex list, item images, silhouettes and shadows as one per
// texture, and everything goes through the context's batch, so that a full
// grid costs a few draw calls rather than a few per cell.

#include <algorithm>
#include <cmath>
#include <string>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Text.hpp>

#include "tq/common/angles.h"
#include "tq/gui/gui.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/itemgrid.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/gl/shaders.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/textcreation.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

constexpr float kPi = 3.14159265358979f;

const sf::Color kSilhouetteMaskColour(2, 43, 63, 255);
const sf::Color kSilhouetteTint(64, 128, 255, 128);
const sf::Color kBarBackground(75, 20, 71, 160);
const sf::Color kCountCircle(0, 0, 0, 196);

float FlashFactor(const ItemGrid::Cell& cell) { return 1.0f + 0.2f * std::sin(cell.flashTime * kPi / 0.2f); }

sf::Uint8 Brighten(sf::Uint8 channel) { return static_cast<sf::Uint8>(std::min(255.0f, channel * 1.3f)); }

// The four corners of the sprite as placed (top-left, top-right,
// bottom-right, bottom-left), with its texture rectangle's corners, appended
// as one quad.
void AppendQuad(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite, sf::Color colour) {
  const sf::IntRect r = sprite.getTextureRect();
  const float l = static_cast<float>(r.left);
  const float t = static_cast<float>(r.top);
  const float w = static_cast<float>(r.width);
  const float h = static_cast<float>(r.height);
  const float aw = std::abs(w);
  const float ah = std::abs(h);
  const sf::Transform& place = sprite.getTransform();
  vertices.emplace_back(place.transformPoint(0.0f, 0.0f), colour, sf::Vector2f(l, t));
  vertices.emplace_back(place.transformPoint(aw, 0.0f), colour, sf::Vector2f(l + w, t));
  vertices.emplace_back(place.transformPoint(aw, ah), colour, sf::Vector2f(l + w, t + h));
  vertices.emplace_back(place.transformPoint(0.0f, ah), colour, sf::Vector2f(l, t + h));
}

// Binds a program for one pass when there is one; the pieces are then
// batched under it, or batched for SFML's own pipeline without. The default
// textured program needs no binding of its own: its pieces join the
// context's default-program runs, which the other widgets' sprites share.
class PassShader {
 public:
  PassShader(RenderContext& context, Shader* shader) : mContext(context) {
    if (shader != nullptr && shader == gRenderHost.defaultTexturedShader) {
      mDefault = true;
    } else if (shader != nullptr && context.getBoundShader() == nullptr) {
      context.bindShader(*shader);
      mBound = true;
    }
  }
  ~PassShader() {
    if (mBound) mContext.unbindShader();
  }
  PassShader(const PassShader&) = delete;
  PassShader& operator=(const PassShader&) = delete;

  bool bound() const { return mBound; }
  void draw(const sf::Drawable& drawable, const sf::RenderStates& states) {
    if (mDefault) {
      mContext.batchWithShader(drawable, states);
    } else if (mBound) {
      mContext.batchWithBoundShader(drawable, states);
    } else {
      mContext.batch(drawable, states);
    }
  }
  void drawQuads(const std::vector<sf::Vertex>& vertices, const sf::RenderStates& states) {
    if (mDefault) {
      mContext.batchVerticesWithShader(vertices.data(), vertices.size(), sf::Quads, states);
    } else if (mBound) {
      mContext.batchVerticesWithBoundShader(vertices.data(), vertices.size(), sf::Quads, states);
    } else {
      mContext.batchVertices(vertices.data(), vertices.size(), sf::Quads, states);
    }
  }

 private:
  RenderContext& mContext;
  bool mBound = false;
  bool mDefault = false;
};

Shader* CoreShader(Shader* CoreSystem::*member) { return gCore != nullptr ? gCore->*member : nullptr; }

void SetTexturedCurrent(PassShader& pass, Shader* shader) {
  if (pass.bound()) static_cast<Shaders::default_textured*>(shader)->setTexture(sf::Shader::CurrentTexture);
}

void SetMask(Shaders::render_mask& mask, sf::Color colour) {
  mask.setMaskColour(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
  mask.setBlend(1.0f);
  mask.setTexture();
}

// Font size of counts and labels: ceil(max(g - 2, 2)) of the widget scale.
float CountTextSize() {
  const float g = gCore != nullptr && gCore->guiSettings != nullptr ? gCore->guiSettings->getScale() : 1.0f;
  return std::ceil(std::max(g - 2.0f, 2.0f));
}

}  // namespace

void ItemGrid::drawBarRect(RenderContext& context, const sf::Transform& transform, sf::FloatRect rect,
                           sf::Color colour, bool highlight) {
  sf::RectangleShape shape(sf::Vector2f(rect.width, rect.height));
  shape.setPosition(rect.left, rect.top);
  shape.setFillColor(colour);
  shape.setOutlineThickness(0.0f);
  context.batch(shape, sf::RenderStates(transform));
  if (highlight && rect.height / 2.0f > 0.0f) {
    shape.setSize(sf::Vector2f(rect.width, rect.height / 2.0f));
    shape.setFillColor(sf::Color(Brighten(colour.r), Brighten(colour.g), Brighten(colour.b), colour.a));
    context.batch(shape, sf::RenderStates(transform));
  }
}

void ItemGrid::draw(RenderContext& context, sf::Transform t) {
  ContextCanvas canvas(context);
  const bool savedFlags[2] = {canvas.getStateFlag(0), canvas.getStateFlag(1)};
  canvas.setStateFlag(0, true);
  canvas.setStateFlag(1, false);

  const float s = mScale;
  const float cell = getCellPixels();
  const float pitch = getPitch();
  const bool legacy = gCore != nullptr && gCore->graphicsSettings.legacyRenderer;
  Shader* untextured = CoreShader(&CoreSystem::defaultUntexturedShader);
  Shader* textured = CoreShader(&CoreSystem::defaultTexturedShader);
  const sf::RenderStates states(t);

  auto index = [this](int i, int j) { return i + j * mColumns; };
  auto at = [this](int i, int j) -> Cell& { return mCells[static_cast<std::size_t>(i + j * mColumns)]; };
  auto corner = [this](int i, int j) { return getCellWindowPosition(i, j); };
  auto centre = [&](int i, int j) { return corner(i, j) + sf::Vector2f(cell / 2.0f, cell / 2.0f); };
  auto highlighted = [&](int i, int j) {
    const Cell& c = at(i, j);
    const int n = index(i, j);
    return (n == mSelected || n == mMarked || c.highlighted) && c.highlightable;
  };
  auto forEachCell = [this](auto&& visit) {
    for (int i = 0; i < mColumns; ++i) {
      for (int j = 0; j < mRows; ++j) visit(i, j);
    }
  };
  auto drawBatches = [this](PassShader& pass, const sf::Transform& transform) {
    for (const TextureBatch& batch : mTextureBatches) {
      if (batch.vertices.empty()) continue;
      sf::RenderStates batchStates(transform);
      batchStates.texture = batch.texture;
      pass.drawQuads(batch.vertices, batchStates);
    }
  };
  auto emptyBatches = [this] {
    for (TextureBatch& batch : mTextureBatches) batch.vertices.clear();
  };
  auto anyBatched = [this] {
    return std::any_of(mTextureBatches.begin(), mTextureBatches.end(),
                       [](const TextureBatch& batch) { return !batch.vertices.empty(); });
  };

  // 1. Backgrounds: one quad list, drawn in cell order as separate
  // rectangles would be.
  {
    mBackgroundVertices.clear();
    forEachCell([&](int i, int j) {
      const Cell& c = at(i, j);
      const bool lit = !c.empty && c.flashing && highlighted(i, j);
      if (!lit && c.backgroundColour.a == 0) return;
      const float half = cell / 2.0f * (lit ? FlashFactor(c) : 1.0f);
      const sf::Vector2f m = centre(i, j);
      const sf::Color fill = c.flashing ? c.flashColour : c.backgroundColour;
      mBackgroundVertices.emplace_back(m + sf::Vector2f(-half, -half), fill);
      mBackgroundVertices.emplace_back(m + sf::Vector2f(half, -half), fill);
      mBackgroundVertices.emplace_back(m + sf::Vector2f(half, half), fill);
      mBackgroundVertices.emplace_back(m + sf::Vector2f(-half, half), fill);
    });
    if (!mBackgroundVertices.empty()) {
      PassShader pass(context, untextured);
      pass.drawQuads(mBackgroundVertices, states);
    }
  }

  // 2. Paths.
  if (!mPaths.empty()) {
    PassShader pass(context, untextured);
    if (mPathsDirty && !mCells.empty()) {
      mPathsDirty = false;
      mPathVertices.clear();
      mPathVertices.setPrimitiveType(sf::Quads);
      const sf::Vector2f origin = getCellOffsetPosition(0, 0) +
                                  sf::Vector2f(static_cast<float>(mX), static_cast<float>(mY)) +
                                  sf::Vector2f(cell / 2.0f, cell / 2.0f);
      for (const std::vector<sf::Vector2f>& line : mPaths) {
        for (std::size_t k = 1; k < line.size(); ++k) {
          const sf::Vector2f a = line[k - 1] * pitch;
          const sf::Vector2f b = line[k] * pitch;
          const sf::Vector2f m = (a + b) / 2.0f;
          const sf::Vector2f a2 = a + (m - a) * 0.25f + origin;
          const sf::Vector2f b2 = b + (m - b) * 0.25f + origin;
          const sf::Vector2f n = Rotate(b2 - a2, kPi / 2.0);
          const float length = std::hypot(n.x, n.y);
          const sf::Vector2f u = length < 0.01f ? sf::Vector2f(0.0f, 0.0f) : n / length;
          const sf::Vector2f w = u * (mPathWidth * s * 0.5f);
          mPathVertices.append(sf::Vertex(a2 + w, mPathColour));
          mPathVertices.append(sf::Vertex(b2 + w, mPathColour));
          mPathVertices.append(sf::Vertex(b2 - w, mPathColour));
          mPathVertices.append(sf::Vertex(a2 - w, mPathColour));
        }
      }
    }
    pass.draw(mPathVertices, states);
  }

  // 3. Silhouettes. A pass binds its program only when it has something to
  // draw, so that a grid without silhouettes or shadows leaves the batch of
  // the pieces around it whole.
  {
    const bool masked = !legacy && mMaskShader != nullptr;
    emptyBatches();
    forEachCell([&](int i, int j) {
      Cell& c = at(i, j);
      if (c.empty || !c.silhouette) return;
      c.sprite.setPosition(centre(i, j));
      if (TextureBatch* batch = findBatch(c.sprite.getTexture())) {
        AppendQuad(batch->vertices, c.sprite, masked ? c.sprite.getColor() : kSilhouetteTint);
      }
    });
    if (anyBatched()) {
      PassShader pass(context, masked ? mMaskShader : textured);
      if (masked && pass.bound()) SetMask(*mMaskShader, kSilhouetteMaskColour);
      if (!masked) SetTexturedCurrent(pass, textured);
      drawBatches(pass, t);
    }
  }

  // 4. Drop shadows.
  if (!legacy && mMaskShader != nullptr) {
    emptyBatches();
    forEachCell([&](int i, int j) {
      Cell& c = at(i, j);
      if (c.empty || c.silhouette || c.faded || !c.shadow) return;
      c.sprite.setPosition(centre(i, j) + sf::Vector2f(0.0f, mShadowOffset * s));
      if (TextureBatch* batch = findBatch(c.sprite.getTexture())) {
        AppendQuad(batch->vertices, c.sprite, c.sprite.getColor());
      }
    });
    if (anyBatched()) {
      PassShader pass(context, mMaskShader);
      if (pass.bound()) SetMask(*mMaskShader, mShadowColour);
      drawBatches(pass, t);
    }
  }

  // 5. Frames and 6. items, under one textured program.
  {
    PassShader pass(context, textured);
    SetTexturedCurrent(pass, textured);
    if (mFrameSprite.getTexture() != nullptr) {
      forEachCell([&](int i, int j) {
        const Cell& c = at(i, j);
        const int n = index(i, j);
        if (n == mSelected || n == mMarked || c.empty || c.frameColour.a == 0) return;
        mFrameSprite.setColor(c.frameColour);
        mFrameSprite.setPosition(centre(i, j));
        mFrameSprite.setScale(s, s);
        pass.draw(mFrameSprite, states);
      });
    }

    emptyBatches();
    forEachCell([&](int i, int j) {
      Cell& c = at(i, j);
      if (c.empty || c.silhouette) return;
      sf::Vector2f position = centre(i, j);
      if (!mCompact) {
        if (c.count > 9) {
          position += sf::Vector2f(-2.0f * s, -s);
        } else if (c.count >= 2) {
          position += sf::Vector2f(-s, -s);
        }
      }
      c.sprite.setPosition(position);
      if (highlighted(i, j) || c.flashing) {
        float k = c.growWhenSelected ? 1.25f : 1.0f;
        if (c.flashing) k *= FlashFactor(c);
        c.sprite.setScale(c.scale * k);
      } else {
        c.sprite.setScale(c.scale);
      }
      sf::Color colour = c.sprite.getColor();
      if (c.faded) {
        colour.r = static_cast<sf::Uint8>(colour.r / 2);
        colour.g = static_cast<sf::Uint8>(colour.g / 2);
      }
      if (TextureBatch* batch = findBatch(c.sprite.getTexture())) AppendQuad(batch->vertices, c.sprite, colour);
    });
    drawBatches(pass, t);
  }

  // 7. Cursors, marks and pulses.
  sf::Sprite& cursor = mLargeCursor ? mLargeCursorSprite : mCursorSprite;
  if (cursor.getTexture() != nullptr) {
    auto drawCursor = [&](sf::Color colour, sf::Vector2f position, float scale) {
      cursor.setColor(colour);
      cursor.setPosition(position);
      cursor.setScale(scale, scale);
      context.batchWithShader(cursor, states);
    };
    forEachCell([&](int i, int j) {
      const Cell& c = at(i, j);
      const int n = index(i, j);
      const float beat = std::sin(c.flashTime * kPi / 0.2f);
      const float flashScale = !c.empty && c.flashing ? 1.0f + 0.2f * beat * beat : 1.0f;
      if (n == mSelected || n == mMarked) {
        const float z = (n == mSelected && n == mMarked) ? 1.1f * s : s;
        drawCursor(c.cursorColour, centre(i, j), z * flashScale);
      } else if (c.marked) {
        drawCursor(c.markColour, centre(i, j), s * flashScale);
      }
      if (c.pulsing) {
        sf::Color colour = c.cursorColour;
        colour.a = static_cast<sf::Uint8>(colour.a / 3);
        drawCursor(colour, centre(i, j), s);
      }
    });
  }

  // 8. Bars, overlays, counts and labels.
  const float textSize = CountTextSize();
  const bool labelsAlways =
      mShowLabels || (gCore != nullptr && (gCore->showHotbarShortcuts || gCore->isControllerMode()));
  auto drawCount = [&](const std::string& text, sf::Vector2f p) {
    sf::Text number = CreateText(text, 2, textSize, false).text;
    number.setFillColor(sf::Color::White);
    number.setOutlineColor(sf::Color::White);
    const sf::FloatRect local = number.getLocalBounds();
    number.setOrigin(local.left + local.width, local.top + local.height);
    sf::Transform placed = t;
    placed.translate(p.x + cell, p.y + cell);
    if (mCompact) {
      placed.translate(0.0f, 2.0f * s);
      const sf::FloatRect box = placed.transformRect(number.getGlobalBounds());
      const float radius = std::max(box.width / 2.0f, box.height / 2.0f);
      sf::CircleShape circle(radius, 8);
      circle.setOrigin(radius, radius);
      circle.setPosition(box.left + box.width / 2.0f, box.top + box.height / 2.0f);
      circle.setFillColor(kCountCircle);
      circle.setOutlineThickness(0.0f);
      context.batch(circle, sf::RenderStates::Default);
    }
    context.batch(number, sf::RenderStates(placed));
  };
  forEachCell([&](int i, int j) {
    Cell& c = at(i, j);
    const sf::Vector2f p = corner(i, j);
    if (!c.empty && !c.silhouette) {
      const float h = static_cast<float>(mBarsInside ? static_cast<int>(s) : static_cast<int>(2.0f * s));
      const float inset = mBarsInside ? s : 0.0f;
      const float lift = mBarsInside ? -2.0f * s : 2.0f * s;
      const float length = static_cast<float>(static_cast<int>(std::ceil(cell - 2.0f * inset)));
      if (c.barShown) {
        const float y = p.y + lift + cell;
        drawBarRect(context, t, sf::FloatRect(p.x + inset, y, length, h), kBarBackground, false);
        drawBarRect(context, t, sf::FloatRect(p.x + inset, y, c.barFraction * length, h), c.barColour, true);
      }
      if (c.bar2Shown) {
        const float y = p.y + lift - (c.barShown ? h : 0.0f) + cell;
        drawBarRect(context, t, sf::FloatRect(p.x + inset, y, length, h), kBarBackground, false);
        drawBarRect(context, t, sf::FloatRect(p.x + inset, y, c.bar2Fraction * length, h), c.bar2Colour, true);
      }
      if (c.broken && mBrokenSprite.getTexture() != nullptr) {
        mBrokenSprite.setPosition(p.x, p.y + cell - 4.0f * s);
        mBrokenSprite.setScale(s, s);
        context.batch(mBrokenSprite, states);
      }
      if (c.locked && mLockedSprite.getTexture() != nullptr) {
        mLockedSprite.setPosition(p.x + cell - 4.0f * s, p.y + cell - 4.0f * s);
        mLockedSprite.setScale(s, s);
        context.batch(mLockedSprite, states);
      }
    }
    if (!c.empty && (c.count == 0 || c.count > 1)) drawCount(std::to_string(c.count), p);
    if (!c.empty && !c.countText.empty()) drawCount(c.countText, p);
    if (!c.text.empty() && labelsAlways) {
      if (textSize != c.label.mScale) {
        c.label.mScale = textSize;
        c.label.mPixelStep = textSize;
        c.label.mDirty = true;
      }
      const float lift = static_cast<float>(static_cast<int>(std::ceil(c.label.mSpacing * textSize + 2.0f * s)));
      c.label.draw(canvas, sf::Vector2f(p.x + cell / 2.0f, p.y - lift), sf::Vector2f(0.5f, 1.0f), 1.0f, t);
    }
  });

  canvas.setStateFlag(0, savedFlags[0]);
  canvas.setStateFlag(1, savedFlags[1]);
}

}  // namespace tq::gui
