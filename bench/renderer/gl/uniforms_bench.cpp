// What a frame's uniform setting costs when nothing changed (the cache
// comparison only) and when every value changes (comparison, cache write and
// upload), on a program that uploads nowhere.
#include <benchmark/benchmark.h>

#include <memory>

#include "tq/renderer/renderhost.h"
#include "tq/renderer/gl/shaders.h"

namespace {

class NullProgram final : public tq::ShaderProgram {
 public:
  bool loadFromMemory(const std::string&, const std::string&) override { return true; }
  int getUniformLocation(const char*) override { return mNext++; }
  void setFloat(int, float) override {}
  void setVec2(int, float, float) override {}
  void setVec4(int, const float*) override {}
  void setInt(int, int) override {}
  void setTexture(int, const sf::Texture&) override {}
  void setCurrentTexture(int) override {}
  void setIntArray(int, const int*, int) override {}
  void setVec3Array(int, const float*, int) override {}
  void setVec4Array(int, const float*, int) override {}
  void bind() override {}
  void unbind() override {}

 private:
  int mNext = 0;
};

std::unique_ptr<tq::Shaders::render_sprite> LoadedSprite() {
  tq::SetShaderProgramFactory([] { return std::make_unique<NullProgram>(); });
  static const tq::ShaderSource source{"void main() {}"};
  tq::gRenderHost.findShaderSource = [](tq::ResourceID) { return &source; };
  auto sprite = std::make_unique<tq::Shaders::render_sprite>();
  sprite->load();
  sprite->bindProgram();
  return sprite;
}

void SetAll(tq::Shaders::render_sprite& s, float v, const int* ints, const sf::Glsl::Vec4* vectors) {
  s.setGlowSettings(sf::Glsl::Vec4(v, 0.f, 0.f, 0.f));
  s.setSettings(sf::Glsl::Vec4(0.f, v, 0.f, 0.f));
  s.setTime(v);
  s.setWorldPosition({v, v});
  s.setTint(sf::Color(255, 255, 255, 255));
  s.setHasColourMap(true);
  s.setEnableColourMap(ints);
  s.setKeyColour(vectors);
  s.setTargetColour(vectors);
  s.setEmitKeyColour(vectors);
}

void BM_SpriteUniformsUnchanged(benchmark::State& state) {
  auto sprite = LoadedSprite();
  int ints[16] = {1};
  sf::Glsl::Vec4 vectors[16] = {};
  SetAll(*sprite, 1.f, ints, vectors);
  for (auto _ : state) SetAll(*sprite, 1.f, ints, vectors);
}
BENCHMARK(BM_SpriteUniformsUnchanged);

void BM_SpriteUniformsChanged(benchmark::State& state) {
  auto sprite = LoadedSprite();
  int ints[16] = {1};
  sf::Glsl::Vec4 vectors[16] = {};
  float v = 0.f;
  for (auto _ : state) {
    v += 1.f;
    ints[0] = static_cast<int>(v);
    vectors[0].x = v;
    SetAll(*sprite, v, ints, vectors);
  }
}
BENCHMARK(BM_SpriteUniformsChanged);

}  // namespace
