#pragma once
// The uniforms of the shader classes: each keeps its location and the value
// last sent, and its setter sends only a changed value (every value while the
// legacy renderer is on). A setter works only while its program is bound.

#include <cstring>
#include <initializer_list>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/renderer/gl/shader.h"

namespace sf {
class Texture;
}

namespace tq::uniform {

// FATAL "Check failed: (isBound()): " when the shader is not bound.
bool CheckBound(const Shader& shader);
// The legacy renderer sends every value.
bool SendAlways();

class Base {
 public:
  explicit Base(const char* name) : mName(name) {}
  virtual ~Base() = default;
  Base(const Base&) = delete;
  Base& operator=(const Base&) = delete;

  void lookup(ShaderProgram& program) { mLocation = program.getUniformLocation(mName); }
  // Sends the cached value (samplers: the current-texture marker).
  virtual void sendInitial(ShaderProgram& program) = 0;
  const char* name() const { return mName; }
  int location() const { return mLocation; }

 protected:
  const char* mName;
  int mLocation = 0;
};

class Float final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setFloat(mLocation, mValue); }
  void set(Shader& s, float v) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && v == mValue) return;  // a NaN always differs
    mValue = v;
    s.program().setFloat(mLocation, mValue);
  }
  float value() const { return mValue; }

 private:
  float mValue = 0.f;
};

class Vec2 final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setVec2(mLocation, mX, mY); }
  void set(Shader& s, const sf::Vector2f& v) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && v.x == mX && v.y == mY) return;
    mX = v.x;
    mY = v.y;
    s.program().setVec2(mLocation, mX, mY);
  }
  sf::Vector2f value() const { return {mX, mY}; }

 private:
  float mX = 0.f;
  float mY = 0.f;
};

class Vec4 final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setVec4(mLocation, mValue); }
  void set(Shader& s, const sf::Glsl::Vec4& v) {
    const float xyzw[4] = {v.x, v.y, v.z, v.w};
    set(s, xyzw);
  }
  // Each 8-bit channel divided by 255.
  void set(Shader& s, const sf::Color& c) { set(s, sf::Glsl::Vec4(c)); }
  void set(Shader& s, const float* xyzw) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && std::memcmp(xyzw, mValue, sizeof mValue) == 0) return;  // bit for bit
    std::memcpy(mValue, xyzw, sizeof mValue);
    s.program().setVec4(mLocation, mValue);
  }
  sf::Glsl::Vec4 value() const { return {mValue[0], mValue[1], mValue[2], mValue[3]}; }

 private:
  float mValue[4] = {0.f, 0.f, 0.f, 0.f};
};

class Bool final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setInt(mLocation, mValue ? 1 : 0); }
  void set(Shader& s, bool v) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && v == mValue) return;
    mValue = v;
    s.program().setInt(mLocation, mValue ? 1 : 0);
  }
  bool value() const { return mValue; }

 private:
  bool mValue = false;
};

// A sampler given a texture by pointer; null in the cache stands for the
// current texture that load() sends.
class Texture final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setCurrentTexture(mLocation); }
  void set(Shader& s, const sf::Texture* t);
  const sf::Texture* value() const { return mValue; }

 private:
  const sf::Texture* mValue = nullptr;
  unsigned int mHandle = 0;  // the GL name mValue had when it was sent
};

// A sampler that reads the texture of the drawable being drawn. Nothing gives
// it a texture, so it sends again only for the legacy renderer.
class CurrentTexture final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setCurrentTexture(mLocation); }
  void set(Shader& s) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && mValue == nullptr) return;
    mValue = nullptr;
    s.program().setCurrentTexture(mLocation);
  }

 private:
  const sf::Texture* mValue = nullptr;
};

template <int N>
class IntArray final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setIntArray(mLocation, mValue, N); }
  void set(Shader& s, const int* v) {
    if (!CheckBound(s)) return;
    if (!SendAlways() && std::memcmp(v, mValue, sizeof mValue) == 0) return;
    std::memcpy(mValue, v, sizeof mValue);
    s.program().setIntArray(mLocation, mValue, N);
  }

 private:
  int mValue[N] = {};
};

template <int N>
class Vec4Array final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setVec4Array(mLocation, mValue, N); }
  void set(Shader& s, const sf::Glsl::Vec4* v) {
    if (!CheckBound(s)) return;
    float next[4 * N];
    for (int i = 0; i < N; ++i) {
      next[4 * i] = v[i].x;
      next[4 * i + 1] = v[i].y;
      next[4 * i + 2] = v[i].z;
      next[4 * i + 3] = v[i].w;
    }
    if (!SendAlways() && std::memcmp(next, mValue, sizeof mValue) == 0) return;  // bit for bit
    std::memcpy(mValue, next, sizeof mValue);
    s.program().setVec4Array(mLocation, mValue, N);
  }

 private:
  float mValue[4 * N] = {};
};

template <int N>
class Vec3Array final : public Base {
 public:
  using Base::Base;
  void sendInitial(ShaderProgram& p) override { p.setVec3Array(mLocation, mValue, N); }
  void set(Shader& s, const sf::Glsl::Vec3* v) {
    if (!CheckBound(s)) return;
    bool same = !SendAlways();
    for (int i = 0; same && i < N; ++i)
      same = v[i].x == mValue[3 * i] && v[i].y == mValue[3 * i + 1] && v[i].z == mValue[3 * i + 2];
    if (same) return;
    for (int i = 0; i < N; ++i) {
      mValue[3 * i] = v[i].x;
      mValue[3 * i + 1] = v[i].y;
      mValue[3 * i + 2] = v[i].z;
    }
    s.program().setVec3Array(mLocation, mValue, N);
  }

 private:
  float mValue[3 * N] = {};
};

// load() of a resource program: compile "shader/<name>", bind, look the
// uniforms up in order, send their cached values, unbind.
void LoadResourceProgram(Shader& shader, const char* resourceName, std::initializer_list<Base*> uniforms);

}  // namespace tq::uniform
