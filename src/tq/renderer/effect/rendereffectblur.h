#pragma once
// tq::RenderEffectBlur: a separable two-step blur of one render texture into
// another (vertical into a scratch texture, horizontal into the destination)
// for the renderer's frame composition. Main thread only.

#include <memory>

namespace tq {

class RenderContext;
struct RenderTextureFBO;

namespace Shaders {
class blur_h;
class blur_v;
class blur_h_alpha;
class blur_v_alpha;
}  // namespace Shaders

class RenderEffectBlur {
 public:
  // Makes and loads the four blur programs.
  RenderEffectBlur();
  ~RenderEffectBlur();
  RenderEffectBlur(const RenderEffectBlur&) = delete;
  RenderEffectBlur& operator=(const RenderEffectBlur&) = delete;

  // Blurs the rectangle of the source into the destination, `passes` times
  // (each pass blurs the previous pass's result), with taps `scale` pixels
  // apart. Source, destination and scratch must be three different textures
  // of one size, and no extra FBO may be bound on the context; the context
  // ends with none bound and its views as they were.
  void blur(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest, RenderTextureFBO* temp,
            int passes, float left, float top, float width, float height, float scaleX, float scaleY);
  // One pass through the alpha-weighted programs, taps one pixel apart.
  void blurAlpha(RenderContext& context, RenderTextureFBO* source, RenderTextureFBO* dest, RenderTextureFBO* temp,
                 float left, float top, float width, float height);

  // The alpha-weighted programs, for the renderer's own separable passes.
  Shaders::blur_h_alpha& alphaHorizontal() { return *mBlurHAlpha; }
  Shaders::blur_v_alpha& alphaVertical() { return *mBlurVAlpha; }

 private:
  std::unique_ptr<Shaders::blur_h> mBlurH;
  std::unique_ptr<Shaders::blur_v> mBlurV;
  std::unique_ptr<Shaders::blur_h_alpha> mBlurHAlpha;
  std::unique_ptr<Shaders::blur_v_alpha> mBlurVAlpha;
};

}  // namespace tq
