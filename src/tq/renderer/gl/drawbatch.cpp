#include "tq/renderer/gl/drawbatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Shape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexArray.hpp>

namespace tq {

namespace {

// The largest untextured piece (in square view units) that joins a glyph
// page's run.
constexpr float kSmallPieceArea = 4096.0f;

// The middle of a glyph page's white square.
const sf::Vector2f kGlyphPageWhite(1.0f, 1.0f);

// The product of two column-major 4 x 4 matrices as the GL driver forms the
// model-view-projection matrix: each element summed left to right in float.
void DriverProduct(const float* a, const float* b, float* out) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = a[i] * b[4 * j];
      sum = sum + a[4 + i] * b[4 * j + 1];
      sum = sum + a[8 + i] * b[4 * j + 2];
      sum = sum + a[12 + i] * b[4 * j + 3];
      out[4 * j + i] = sum;
    }
  }
}

// Where a piece's points land in clip space when SFML draws it: a draw of
// up to four vertices is moved on the CPU (SFML's vertex cache) and then
// projected by the view alone; a larger one goes to the GPU with its
// transform, which the driver folds into the view's matrix before the
// vertex stage. The batch takes the same float steps (x, then y, then the
// translation column) and draws the clip-space points under an identity
// view, so every point lands exactly where its own draw call put it.
class Placement {
 public:
  Placement(const sf::Transform& projection, const sf::Transform& transform, std::size_t verticesOfItsDraw)
      : mMovedOnCpu(verticesOfItsDraw <= 4), mMove(transform) {
    if (mMovedOnCpu) {
      std::copy(projection.getMatrix(), projection.getMatrix() + 16, mClip);
    } else {
      DriverProduct(projection.getMatrix(), transform.getMatrix(), mClip);
    }
  }

  sf::Vector2f operator()(sf::Vector2f p) const {
    if (mMovedOnCpu) p = mMove.transformPoint(p);
    float x = p.x * mClip[0];
    x = x + p.y * mClip[4];
    x = x + mClip[12];
    float y = p.x * mClip[1];
    y = y + p.y * mClip[5];
    y = y + mClip[13];
    return {x, y};
  }
  sf::Vector2f operator()(float x, float y) const { return (*this)({x, y}); }

  // Whether the piece is placed on the GPU without rotation or shear, so
  // that a point's x in clip space depends on its own x alone (and y on y).
  bool axisAligned() const { return !mMovedOnCpu && mClip[4] == 0.0f && mClip[1] == 0.0f; }
  // Where a local x (or y) lands in the viewport, in pixels from its edge.
  double pixelX(double x, double width) const { return (x * mClip[0] + mClip[12] + 1.0) * 0.5 * width; }
  double pixelY(double y, double height) const { return (y * mClip[5] + mClip[13] + 1.0) * 0.5 * height; }

 private:
  bool mMovedOnCpu;
  sf::Transform mMove;
  float mClip[16];
};

// How far from a pixel centre every texel edge of a glyph must lie for the
// glyph to be drawn without its transparent border: well past the float
// error of placing and interpolating it, well short of any real offset.
constexpr double kEdgeMargin = 1.0 / 64.0;

// Whether none of the texel edges first, first + 1, ..., first + count
// (local units, one a texel) lands within the margin of a pixel centre.
template <class ToPixel>
bool EdgesMissPixelCentres(float first, int count, ToPixel toPixel) {
  for (int k = 0; k <= count; ++k) {
    const double p = toPixel(static_cast<double>(first) + k);
    if (std::abs(p - std::floor(p) - 0.5) < kEdgeMargin) return false;
  }
  return true;
}

// Whether the triangles (two a quad, as the quads of a vertex list are cut)
// make axis-aligned rectangles whose insides do not meet: then no pixel is
// covered twice. Rectangles that share an edge cover its pixels once.
bool RectanglesApart(const std::vector<sf::Vertex>& triangles) {
  constexpr std::size_t kMostRectangles = 16;  // the pairwise check stays cheap
  if (triangles.size() % 6 != 0 || triangles.size() / 6 > kMostRectangles) return false;
  struct Rect {
    float left, top, right, bottom;
  };
  Rect rects[kMostRectangles];
  std::size_t n = 0;
  for (std::size_t k = 0; k < triangles.size(); k += 6) {
    // Corners k, k+1, k+2 and k+5 (the quad's fourth point).
    const sf::Vector2f a = triangles[k].position;
    const sf::Vector2f b = triangles[k + 1].position;
    const sf::Vector2f c = triangles[k + 2].position;
    const sf::Vector2f d = triangles[k + 5].position;
    const bool alongX = a.y == b.y && c.y == d.y && b.x == c.x && d.x == a.x;
    const bool alongY = a.x == b.x && c.x == d.x && b.y == c.y && d.y == a.y;
    if (!alongX && !alongY) return false;
    rects[n++] = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const Rect& p = rects[i];
      const Rect& q = rects[j];
      if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) return false;
    }
  }
  return true;
}

// Whether each triangle of the list has one colour at its three corners.
bool EachTriangleOneColour(const std::vector<sf::Vertex>& triangles) {
  for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
    const sf::Color& c = triangles[k].color;
    if (triangles[k + 1].color != c || triangles[k + 2].color != c) return false;
  }
  return true;
}

}  // namespace

void DrawBatch::clear() {
  for (std::size_t k = 0; k < mUsed; ++k) mRuns[k].vertices.clear();
  mUsed = 0;
  mPiece.clear();
  mOverClear = false;
  mDrawnSinceClear.clear();
}

void DrawBatch::markClearedTransparent() {
  mOverClear = true;
  mDrawnSinceClear.clear();
}

bool DrawBatch::drawsOverClearedTarget(const sf::Texture* texture, BatchProgram program,
                                       const sf::BlendMode& blend, bool singleLayer, sf::Vector2f low,
                                       sf::Vector2f high) {
  if (!mOverClear) return false;
  bool clear = texture == nullptr && program == BatchProgram::None && blend == sf::BlendAlpha && singleLayer;
  const sf::Color colour = mPiece[0].color;
  for (const sf::Vertex& v : mPiece) clear = clear && v.color == colour;
  // Touching counts as overlapping.
  for (const Box& box : mDrawnSinceClear) {
    if (!clear) break;
    clear = high.x < box.low.x || box.high.x < low.x || high.y < box.low.y || box.high.y < low.y;
  }
  mDrawnSinceClear.push_back({low, high});
  if (!clear) return false;
  // Blending c over transparent black gives c x alpha in colour, rounded to
  // the nearest byte (a product never falls half-way), and alpha itself.
  const auto times = [&](sf::Uint8 c) { return static_cast<sf::Uint8>((c * colour.a + 127) / 255); };
  const sf::Color premultiplied(times(colour.r), times(colour.g), times(colour.b), colour.a);
  for (sf::Vertex& v : mPiece) v.color = premultiplied;
  return true;
}

bool DrawBatch::accepts(const Run& run, const sf::Texture* texture, bool glyphPage, BatchProgram program,
                        const sf::BlendMode& blend, float area) {
  if (run.program != program || run.blend != blend) return false;
  if (run.texture == texture) return true;
  // Untextured pieces and a glyph page share a run on SFML's own pipeline,
  // where the white square multiplies by exactly one. A sampled pixel costs
  // more than a plain one on a software renderer, so only small pieces
  // (bars, badges, boxes behind a word) are worth a run less; large panels
  // keep their own.
  if (program != BatchProgram::None) return false;
  if (texture == nullptr && run.glyphPage) return area <= kSmallPieceArea;
  return glyphPage && run.texture == nullptr && run.untexturedArea <= kSmallPieceArea;
}

void DrawBatch::commit(const sf::Texture* texture, bool glyphPage, BatchProgram program,
                       const sf::BlendMode& blendAsked) {
  const bool singleLayer = mPieceSingleLayer;
  mPieceSingleLayer = false;
  if (mPiece.empty()) return;
  sf::Vector2f low = mPiece[0].position;
  sf::Vector2f high = low;
  for (const sf::Vertex& v : mPiece) {
    low.x = std::min(low.x, v.position.x);
    low.y = std::min(low.y, v.position.y);
    high.x = std::max(high.x, v.position.x);
    high.y = std::max(high.y, v.position.y);
  }
  const sf::BlendMode blend =
      drawsOverClearedTarget(texture, program, blendAsked, singleLayer, low, high) ? sf::BlendNone : blendAsked;
  // The box's area in the view's units (pixels for the screen view).
  const float* projection = mProjection.getMatrix();
  const float area = texture != nullptr || projection[0] == 0.0f || projection[5] == 0.0f
                         ? 0.0f
                         : std::abs((high.x - low.x) / projection[0] * (high.y - low.y) / projection[5]);
  // The piece may join an earlier run of its states when nothing drawn
  // since overlaps it (touching counts as overlapping): drawn earlier, it
  // covers the same pixels the same way.
  Run* run = nullptr;
  for (std::size_t k = mUsed; k-- > 0;) {
    Run& candidate = mRuns[k];
    if (accepts(candidate, texture, glyphPage, program, blend, area)) {
      run = &candidate;
      break;
    }
    if (low.x <= candidate.high.x && candidate.low.x <= high.x && low.y <= candidate.high.y &&
        candidate.low.y <= high.y) {
      break;
    }
  }
  if (run == nullptr) {
    if (mUsed == mRuns.size()) mRuns.emplace_back();
    run = &mRuns[mUsed++];
    run->texture = texture;
    run->glyphPage = glyphPage;
    run->program = program;
    run->blend = blend;
    run->low = low;
    run->high = high;
    run->untexturedArea = 0.0f;
    run->eachTriangleOneColour = true;
  } else if (glyphPage && run->texture == nullptr) {
    // An untextured run takes the glyph page: its pieces sample the white square.
    for (sf::Vertex& v : run->vertices) v.texCoords = kGlyphPageWhite;
    run->texture = texture;
    run->glyphPage = true;
  }
  if (texture == nullptr && run->glyphPage) {
    for (sf::Vertex& v : mPiece) v.texCoords = kGlyphPageWhite;
  }
  run->eachTriangleOneColour = run->eachTriangleOneColour && EachTriangleOneColour(mPiece);
  run->vertices.insert(run->vertices.end(), mPiece.begin(), mPiece.end());
  run->untexturedArea += area;
  run->low = {std::min(run->low.x, low.x), std::min(run->low.y, low.y)};
  run->high = {std::max(run->high.x, high.x), std::max(run->high.y, high.y)};
  mPiece.clear();
}

bool DrawBatch::add(const sf::Drawable& drawable, const sf::Transform& transform, const sf::Texture* texture,
                    const sf::BlendMode& blend, BatchProgram program) {
  if (const auto* text = dynamic_cast<const sf::Text*>(&drawable)) return addText(*text, transform, blend, program);
  if (const auto* sprite = dynamic_cast<const sf::Sprite*>(&drawable)) {
    return addSprite(*sprite, transform, blend, program);
  }
  if (const auto* shape = dynamic_cast<const sf::Shape*>(&drawable)) {
    return addShape(*shape, transform, blend, program);
  }
  if (const auto* array = dynamic_cast<const sf::VertexArray*>(&drawable)) {
    if (array->getVertexCount() == 0) return true;
    return addVertices(&(*array)[0], array->getVertexCount(), array->getPrimitiveType(), transform, texture, blend,
                       program);
  }
  return false;
}

bool DrawBatch::addSprite(const sf::Sprite& sprite, const sf::Transform& transform, const sf::BlendMode& blend,
                          BatchProgram program) {
  const sf::Texture* texture = sprite.getTexture();
  if (texture == nullptr) return true;  // SFML draws nothing
  // The four corners as SFML places them, a strip of two triangles.
  const sf::IntRect r = sprite.getTextureRect();
  const float width = static_cast<float>(std::abs(r.width));
  const float height = static_cast<float>(std::abs(r.height));
  const float left = static_cast<float>(r.left);
  const float right = left + static_cast<float>(r.width);
  const float top = static_cast<float>(r.top);
  const float bottom = top + static_cast<float>(r.height);
  const Placement placed(mProjection, transform * sprite.getTransform(), 4);
  const sf::Color colour = sprite.getColor();
  const sf::Vertex corners[4] = {
      sf::Vertex(placed(0.0f, 0.0f), colour, {left, top}),
      sf::Vertex(placed(0.0f, height), colour, {left, bottom}),
      sf::Vertex(placed(width, 0.0f), colour, {right, top}),
      sf::Vertex(placed(width, height), colour, {right, bottom}),
  };
  for (const int k : {0, 1, 2, 2, 1, 3}) mPiece.push_back(corners[k]);
  commit(texture, false, program, blend);
  return true;
}

bool DrawBatch::addText(const sf::Text& text, const sf::Transform& transform, const sf::BlendMode& blend,
                        BatchProgram program) {
  const sf::Font* font = text.getFont();
  if (font == nullptr) return true;  // SFML draws nothing
  if (text.getStyle() != sf::Text::Regular || text.getOutlineThickness() != 0.0f) return false;
  const sf::String& string = text.getString();
  if (string.isEmpty()) return true;

  // The glyph layout of SFML's text, asking the font for its glyphs in the
  // same order so that the glyph page fills the same way.
  const unsigned size = text.getCharacterSize();
  font->getGlyph(L'x', size, false);
  float whitespace = font->getGlyph(L' ', size, false).advance;
  const float letterSpacing = (whitespace / 3.0f) * (text.getLetterSpacing() - 1.0f);
  whitespace += letterSpacing;
  const float lineSpacing = font->getLineSpacing(size) * text.getLineSpacing();
  // Six vertices a glyph: always the GPU's transform.
  const Placement placed(mProjection, transform * text.getTransform(), 6);
  const sf::Color colour = text.getFillColor();
  const sf::Texture* page = &font->getTexture(size);
  // The border pixels change nothing only when each takes one border texel
  // (no smoothing), under alpha blending, and through a program whose colour
  // is the texel's times the vertex colour's, keeping a see-through texel
  // see-through.
  const bool borderIsClear = !page->isSmooth() && blend == sf::BlendAlpha && program != BatchProgram::Bound &&
                             placed.axisAligned() && mViewportPixels.x > 0.0f && mViewportPixels.y > 0.0f;
  const double viewportWidth = mViewportPixels.x;
  const double viewportHeight = mViewportPixels.y;

  float x = 0.0f;
  float y = static_cast<float>(size);
  sf::Uint32 previous = 0;
  for (std::size_t i = 0; i < string.getSize(); ++i) {
    const sf::Uint32 current = string[i];
    if (current == L'\r') continue;
    x += font->getKerning(previous, current, size);
    previous = current;
    if (current == L' ' || current == L'\t' || current == L'\n') {
      if (current == L' ') x += whitespace;
      if (current == L'\t') x += whitespace * 4;
      if (current == L'\n') {
        y += lineSpacing;
        x = 0;
      }
      continue;
    }
    const sf::Glyph& glyph = font->getGlyph(current, size, false);
    // A glyph's quad reaches a pixel past its box on every side, as SFML's,
    // unless that border can be left out without changing a pixel: its box
    // one texel to a unit, and every texel edge of the bordered quad away
    // from the pixel centres, so that the same pixels take the same texels.
    const bool oneToOne = static_cast<float>(glyph.textureRect.width) == glyph.bounds.width &&
                          static_cast<float>(glyph.textureRect.height) == glyph.bounds.height;
    const bool trimmed =
        borderIsClear && oneToOne &&
        EdgesMissPixelCentres(x + glyph.bounds.left - 1.0f, glyph.textureRect.width + 2,
                              [&](double v) { return placed.pixelX(v, viewportWidth); }) &&
        EdgesMissPixelCentres(y + glyph.bounds.top - 1.0f, glyph.textureRect.height + 2,
                              [&](double v) { return placed.pixelY(v, viewportHeight); });
    const float padding = trimmed ? 0.0f : 1.0f;
    const float left = glyph.bounds.left - padding;
    const float top = glyph.bounds.top - padding;
    const float right = glyph.bounds.left + glyph.bounds.width + padding;
    const float bottom = glyph.bounds.top + glyph.bounds.height + padding;
    const float u1 = static_cast<float>(glyph.textureRect.left) - padding;
    const float v1 = static_cast<float>(glyph.textureRect.top) - padding;
    const float u2 = static_cast<float>(glyph.textureRect.left + glyph.textureRect.width) + padding;
    const float v2 = static_cast<float>(glyph.textureRect.top + glyph.textureRect.height) + padding;
    const sf::Vertex topLeft(placed(x + left, y + top), colour, {u1, v1});
    const sf::Vertex topRight(placed(x + right, y + top), colour, {u2, v1});
    const sf::Vertex bottomLeft(placed(x + left, y + bottom), colour, {u1, v2});
    const sf::Vertex bottomRight(placed(x + right, y + bottom), colour, {u2, v2});
    for (const sf::Vertex* v : {&topLeft, &topRight, &bottomLeft, &bottomLeft, &topRight, &bottomRight}) {
      mPiece.push_back(*v);
    }
    x += glyph.advance + letterSpacing;
  }
  commit(page, true, program, blend);
  return true;
}

bool DrawBatch::addShape(const sf::Shape& shape, const sf::Transform& transform, const sf::BlendMode& blend,
                         BatchProgram program) {
  if (shape.getOutlineThickness() != 0.0f || shape.getTexture() != nullptr) return false;
  const std::size_t count = shape.getPointCount();
  if (count < 3) return true;  // SFML draws nothing
  // SFML fans the shape out from the middle of its points' bounds.
  sf::Vector2f low = shape.getPoint(0);
  sf::Vector2f high = low;
  for (std::size_t i = 1; i < count; ++i) {
    const sf::Vector2f p = shape.getPoint(i);
    low.x = std::min(low.x, p.x);
    low.y = std::min(low.y, p.y);
    high.x = std::max(high.x, p.x);
    high.y = std::max(high.y, p.y);
  }
  // The fan has the points, its middle and the first point again.
  const Placement placed(mProjection, transform * shape.getTransform(), count + 2);
  // SFML's rectangles and circles are convex: their fans cover no pixel twice.
  const bool convex = dynamic_cast<const sf::RectangleShape*>(&shape) != nullptr ||
                      dynamic_cast<const sf::CircleShape*>(&shape) != nullptr;
  const sf::Color colour = shape.getFillColor();
  const sf::Vertex centre(placed(low.x + (high.x - low.x) / 2, low.y + (high.y - low.y) / 2), colour);
  sf::Vertex previous(placed(shape.getPoint(0)), colour);
  for (std::size_t i = 1; i <= count; ++i) {
    const sf::Vertex next(placed(shape.getPoint(i % count)), colour);
    for (const sf::Vertex& v : {centre, previous, next}) mPiece.push_back(v);
    previous = next;
  }
  mPieceSingleLayer = convex;
  commit(nullptr, false, program, blend);
  return true;
}

bool DrawBatch::addVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                            const sf::Transform& transform, const sf::Texture* texture, const sf::BlendMode& blend,
                            BatchProgram program) {
  if (type != sf::Triangles && type != sf::TriangleStrip && type != sf::TriangleFan && type != sf::Quads) {
    return false;
  }
  if (count == 0) return true;
  const Placement placed(mProjection, transform, count);
  const auto put = [&](std::size_t k) {
    sf::Vertex v = vertices[k];
    v.position = placed(v.position);
    mPiece.push_back(v);
  };
  switch (type) {
    case sf::Triangles:
      for (std::size_t k = 0; k + 2 < count; k += 3) {
        put(k);
        put(k + 1);
        put(k + 2);
      }
      break;
    case sf::Quads:
      for (std::size_t k = 0; k + 3 < count; k += 4) {
        for (const std::size_t q : {k, k + 1, k + 2, k, k + 2, k + 3}) put(q);
      }
      mPieceSingleLayer = RectanglesApart(mPiece);
      break;
    case sf::TriangleStrip:
      for (std::size_t k = 0; k + 2 < count; ++k) {
        if (k % 2 == 0) {
          for (const std::size_t q : {k, k + 1, k + 2}) put(q);
        } else {
          for (const std::size_t q : {k + 1, k, k + 2}) put(q);
        }
      }
      break;
    default:  // a fan
      for (std::size_t k = 1; k + 1 < count; ++k) {
        for (const std::size_t q : {std::size_t{0}, k, k + 1}) put(q);
      }
      break;
  }
  commit(texture, false, program, blend);
  return true;
}

}  // namespace tq
