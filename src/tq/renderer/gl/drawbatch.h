#pragma once
// tq::DrawBatch: the pieces of a GUI screen (sprites, plain texts, filled
// shapes and vertex lists) gathered as triangles placed in view coordinates,
// in runs of consecutive pieces that share a texture, a program and a blend
// mode, so that a screen made of hundreds of small pieces goes out in a few
// draw calls. A piece joins the last run of its states unless something
// drawn after that run overlaps it, which keeps the picture of the pieces
// drawn in order; otherwise it starts a new run. Each piece's triangles are
// those SFML would draw for
// it, placed in clip space through the same float steps as its own draw
// call would be (the view's matrix comes with setProjection; a run is drawn
// under an identity view), so a run draws the same pixels as the pieces one
// by one.
//
// A glyph's quad reaches a pixel past its box on every side, into the
// transparent border SFML leaves round every glyph on its page. Drawn with
// alpha blending those pixels change nothing, so a glyph placed where no
// pixel centre lies on one of its texel edges goes out without the border:
// the same pixels, a quarter fewer of them shaded.
//
// On a target just cleared to transparent black, a flat-coloured piece that
// covers no pixel drawn since the clear is drawn without blending, in its
// colour already multiplied by its alpha: alpha blending over transparent
// black gives exactly that, and a software renderer writes such pixels at
// about two thirds of the cost of blending them.
//
// Small untextured pieces share a run with a font's glyph page: SFML keeps
// a white square at the top-left corner of every page (it draws underlines
// through it), and an untextured piece sampled there comes out in its own
// colour. So the boxes behind words and the words go out in one call;
// large panels, whose every pixel would then be sampled, keep runs of their
// own.
//
// The render context owns one batch and flushes it before anything else
// it does (see RenderContext::batch).

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>

namespace sf {
class Drawable;
class Shape;
class Sprite;
class Text;
class Texture;
class VertexArray;
}  // namespace sf

namespace tq {

// The program a batched piece is drawn with: none (SFML's own pipeline),
// the default textured program (as RenderContext::drawWithShader binds it),
// or whichever the context has bound.
enum class BatchProgram : std::uint8_t { None, DefaultTextured, Bound };

class DrawBatch {
 public:
  struct Run {
    const sf::Texture* texture = nullptr;
    BatchProgram program = BatchProgram::None;
    sf::BlendMode blend;
    // The texture is a glyph page: untextured pieces may join.
    bool glyphPage = false;
    // Triangles (sf::Triangles) in clip space, and the box about them.
    std::vector<sf::Vertex> vertices;
    sf::Vector2f low;
    sf::Vector2f high;
    // The area of the untextured pieces in it, in square view units.
    float untexturedArea = 0.0f;
    // Every triangle has one colour at its three corners (plain panels,
    // sprites and texts), so that drawing it flat-shaded gives the same
    // pixels as interpolating the colour (see flatShaded).
    bool eachTriangleOneColour = true;
  };

  // Whether the run may be drawn with flat shading: each of its triangles
  // one colour. Interpolating three equal colours gives that colour again,
  // so every fragment sees the colour it would have seen interpolated: in
  // SFML's pipeline, and in the game's programs, whose vertex stages all
  // pass on the vertex colour times a uniform (the shared vertex text and
  // the untextured default). A software renderer shades such pixels a
  // fifth faster without the per-pixel colour interpolation.
  static bool flatShaded(const Run& run) { return run.eachTriangleOneColour; }

  // Each adds the piece as drawn with the transform, texture (for vertex
  // lists) and blend mode; false when it cannot be batched (an outlined or
  // styled text, an outlined or textured shape, lines or points), which
  // the caller then draws itself. A piece that draws nothing is taken.
  bool add(const sf::Drawable& drawable, const sf::Transform& transform, const sf::Texture* texture,
           const sf::BlendMode& blend, BatchProgram program);
  bool addSprite(const sf::Sprite& sprite, const sf::Transform& transform, const sf::BlendMode& blend,
                 BatchProgram program);
  bool addText(const sf::Text& text, const sf::Transform& transform, const sf::BlendMode& blend,
               BatchProgram program);
  bool addShape(const sf::Shape& shape, const sf::Transform& transform, const sf::BlendMode& blend,
                BatchProgram program);
  bool addVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                   const sf::Transform& transform, const sf::Texture* texture, const sf::BlendMode& blend,
                   BatchProgram program);

  // The view's matrix (sf::View::getTransform) the next pieces are drawn
  // under, and the size in pixels of the viewport it maps onto (zero when
  // unknown).
  void setProjection(const sf::Transform& projection, sf::Vector2f viewportPixels = {}) {
    mProjection = projection;
    mViewportPixels = viewportPixels;
  }

  // Everything under the next pieces is transparent black (the target was
  // just cleared so); forgotten with clear().
  void markClearedTransparent();

  bool empty() const { return mUsed == 0; }
  // The runs in the order they are to be drawn.
  std::size_t runCount() const { return mUsed; }
  const Run& run(std::size_t index) const { return mRuns[index]; }
  // Forgets the runs, and that the target was cleared, keeping their
  // storage for the next frame.
  void clear();

 private:
  // area: an untextured piece's box in square view units.
  static bool accepts(const Run& run, const sf::Texture* texture, bool glyphPage, BatchProgram program,
                      const sf::BlendMode& blend, float area);
  // Puts the staged piece into the last run of its states that it can be
  // drawn in without passing over anything it overlaps, or into a new run.
  void commit(const sf::Texture* texture, bool glyphPage, BatchProgram program, const sf::BlendMode& blend);
  // Whether the staged piece (its box low..high; singleLayer: it covers no
  // pixel twice) goes out unblended over the cleared target; if so its
  // colour is multiplied by its alpha. Records the box either way.
  bool drawsOverClearedTarget(const sf::Texture* texture, BatchProgram program, const sf::BlendMode& blend,
                              bool singleLayer, sf::Vector2f low, sf::Vector2f high);

  struct Box {
    sf::Vector2f low;
    sf::Vector2f high;
  };

  sf::Transform mProjection;
  sf::Vector2f mViewportPixels;
  std::vector<Run> mRuns;  // the first mUsed are in use
  std::size_t mUsed = 0;
  std::vector<sf::Vertex> mPiece;
  // The staged piece's triangles cover no pixel twice (a convex shape, or
  // rectangles apart from one another).
  bool mPieceSingleLayer = false;
  // Since the target was cleared to transparent black: the boxes of the
  // pieces drawn.
  bool mOverClear = false;
  std::vector<Box> mDrawnSinceClear;
};

}  // namespace tq
