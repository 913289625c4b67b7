#pragma once
// The scoped object every drawing job draws through. It hides the kind of
// target (the window, a render-texture FBO or a plain render texture), keeps a
// stack of views so that callers can switch between pixel, camera and world
// coordinates and get back where they were, binds extra FBOs and GPU programs
// with strict pairing checks, and counts draw calls. One context at a time,
// main thread only.
//
// A program bound through bindShader stays current while SFML draws: the
// draws go through SFML with no shader in their render states.
//
// The batch* calls gather pieces (sprites, plain texts, filled shapes,
// vertex lists) into the context's one DrawBatch, which goes out as one
// draw call per run of pieces with the same texture, program and blend
// mode. Everything else the context does (any draw, a view, an FBO or a
// program bound or unbound, clear, display, flush, handing out the target,
// its end) draws the batch first, so the picture is the one the calls
// would give one by one. A bound program's uniforms reach every piece
// batched under it: set them right after bindShader.

#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class Drawable;
class RenderTarget;
class RenderTexture;
class RenderWindow;
class Shader;
class Vertex;
class VertexBuffer;
}  // namespace sf

namespace tq {

class DrawBatch;
class Shader;
struct RenderTextureFBO;

enum class RenderTargetType : int { Window = 0, RenderTextureFBO = 1, RenderTexture = 2 };

enum class ViewMode : int { Screen = 0, Camera = 1, World = 2, Default = 3, Custom = 4 };

// Darkens the target under a sprite's opaque pixels while keeping the alpha
// of normal blending: colour = (1 - src alpha) x dst, alpha = src + (1 - src
// alpha) x dst. Keeps glow and fire from shining through solid sprites.
inline const sf::BlendMode BlendOccluder(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add,
                                         sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

// Cuts what is drawn out of the target: colour and alpha = (1 - src alpha) x
// dst. Tile layers drawn with it erase their shapes.
inline const sf::BlendMode BlendErase(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

class RenderContext {
 public:
  RenderContext(RenderTextureFBO* fbo, const std::string& name);
  RenderContext(sf::RenderWindow& window, const std::string& name);
  RenderContext(sf::RenderTexture* texture, const std::string& name);
  // Gives the own target back the view it had before the context was made.
  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Activates the own target and resets its GL states.
  void bind();
  // Makes the own target active again after drawing into other targets.
  void flush();

  // The current target: the extra FBO while one is bound, else the own one.
  // Draws the batch first: the caller may draw on it.
  sf::RenderTarget& getTarget();
  sf::Vector2u getTargetSize();
  sf::Vector2f getViewSize();
  sf::IntRect getViewport(const sf::View& view);
  // One target pixel mapped through the inverse of the top view.
  sf::Vector2f getPixelSize();
  ViewMode getViewMode() const;
  Shader* getBoundShader() const { return mShader; }
  std::size_t getViewStackSize() const { return mViewStack.size(); }
  const sf::View& getTopView() const { return mViewStack.back().second; }
  RenderTextureFBO* getBoundFBO() const { return mRenderTextureFBO; }
  RenderTextureFBO* getLastFBO() const { return mLastFBO; }
  RenderTargetType getTargetType() const { return mRenderTargetType; }
  const std::string& getName() const { return mName; }

  void pushView(ViewMode mode);
  void pushView(const sf::View& view);
  void popView();

  void bindFBO(RenderTextureFBO* fbo);
  // Switches from one extra FBO to the next.
  void rebindFBO(RenderTextureFBO* fbo);
  void unbindFBO();

  void bindShader(Shader& shader);
  void unbindShader();

  void display();
  void clear(const sf::Color& colour);
  void fillScreen(const sf::Color& colour, const sf::RenderStates& states);

  void draw(const sf::Drawable& drawable, const sf::RenderStates& states);
  // Draws with the states' SFML shader, or with the default textured program.
  void drawWithShader(const sf::Drawable& drawable, const sf::RenderStates& states);
  void drawVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                    const sf::RenderStates& states);
  // Draw with the program bound through bindShader.
  void drawWithBoundShader(const sf::Drawable& drawable, const sf::RenderStates& states);
  void drawVerticesWithBoundShader(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                                   const sf::RenderStates& states);
  void drawVertexBuffer(const sf::VertexBuffer& buffer, std::size_t count, const sf::RenderStates& states);
  // The same, batched (see above); a piece the batch cannot take, or one
  // with an SFML program in its states, is drawn at once.
  void batch(const sf::Drawable& drawable, const sf::RenderStates& states);
  void batchWithShader(const sf::Drawable& drawable, const sf::RenderStates& states);
  void batchWithBoundShader(const sf::Drawable& drawable, const sf::RenderStates& states);
  void batchVertices(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                     const sf::RenderStates& states);
  // Vertices through the default textured program, as drawWithShader.
  void batchVerticesWithShader(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                               const sf::RenderStates& states);
  void batchVerticesWithBoundShader(const sf::Vertex* vertices, std::size_t count, sf::PrimitiveType type,
                                    const sf::RenderStates& states);
  // Draws what the batch holds, one draw call per run.
  void flushBatch();
  // A screen-sized rectangle through the bound program.
  void drawFullScreenEffect();
  // The same over the pixels of `area` (top-down target pixels) only: what
  // a program reads from gl_FragCoord comes out as in the whole-screen draw.
  void drawEffectOver(const sf::IntRect& area);
  // The FBO's texture over its own size, coloured (b, b, b, a) from
  // brightness and alpha in 0..1.
  void drawRenderTexture(RenderTextureFBO* fbo, const sf::RenderStates& states, float brightness, float alpha);
  // Only the pixels of `area` of it, each onto the same pixel.
  void drawRenderTexture(RenderTextureFBO* fbo, const sf::IntRect& area, const sf::RenderStates& states,
                         float brightness, float alpha);
  void drawRenderTexture(RenderTextureFBO* fbo, const sf::BlendMode& blendMode);
  void drawRenderTextureToWindow(const sf::RenderTexture& texture);

  void saveToFile(const std::string& path);

  // Where the draws put anything: from startCoverage on, each draw adds the
  // target pixels it may touch. coverage gives that rectangle (top-down
  // pixels, empty when nothing was drawn) and ends the tracking; false when
  // a draw could not tell where it drew, so that any pixel may have changed.
  void startCoverage();
  bool coverage(sf::IntRect& area);

  // The draw calls that reached the target (a batch's run counts once),
  // and everything drawn: each draw, clear and batched piece.
  int mDrawCalls = 0;
  int mPiecesDrawn = 0;
  int mFBOBinds = 0;
  int mShaderBinds = 0;

  static bool sRenderContextExists;

 private:
  void coverDrawable(const sf::Drawable& drawable, const sf::RenderStates& states);
  void coverVertices(const sf::Vertex* vertices, std::size_t count, const sf::RenderStates& states);
  void coverRect(const sf::FloatRect& local, const sf::Transform& transform);
  void coverEverything() { mCoverageUnknown = true; }
  bool mCoverageTracking = false;
  bool mCoverageUnknown = false;
  bool mCoverageEmpty = true;
  sf::FloatRect mCoverage;

  void construct();
  sf::RenderTarget& ownTarget();
  // The current target, the batch left as it is.
  sf::RenderTarget& currentTarget();
  sf::RenderTarget* ownTargetOrNull() noexcept;
  sf::Vector2u windowSize();
  // Resets the target's GL states and makes the bound program current again.
  void resetStates(sf::RenderTarget& target);
  void activateFBO(RenderTextureFBO* fbo);
  void drawBound(const sf::Drawable& drawable, const sf::RenderStates& states);
  // The batch, told the current view.
  DrawBatch& batchUnderView();
  // Binds the default textured program (when there is one) around a draw,
  // as drawWithShader does for states without a program.
  template <class Draw>
  void withDefaultTexturedProgram(Draw&& draw);
  std::string prefix() const { return "[RenderContext:" + mName + "] "; }

  RenderTargetType mRenderTargetType;
  sf::RenderWindow* mWindow = nullptr;
  RenderTextureFBO* mTargetFBO = nullptr;
  sf::RenderTexture* mTargetTexture = nullptr;
  bool mBound = false;
  bool mTargetCurrent = true;
  std::string mName;
  bool mResetToScreenView = true;
  RenderTextureFBO* mRenderTextureFBO = nullptr;
  RenderTextureFBO* mLastFBO = nullptr;
  int mFBOViewDepth = 0;
  Shader* mShader = nullptr;
  const sf::Shader* mSFShader = nullptr;
  std::deque<std::pair<ViewMode, sf::View>> mViewStack;
  // False for a context made while another lived (after the first fatal
  // check, which no longer throws): it leaves the one-context flag alone.
  bool mOwnsFlag = false;
};

}  // namespace tq
