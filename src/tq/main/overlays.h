#pragma once
// What the frame loop draws over the scene's layers: the controller-button
// hint, the core's notification lines, the saving and loading indicator,
// the frame-rate lines and, last, the program's own mouse cursor (the
// system cursor is hidden over the window). Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace sf {
class Sprite;
class Texture;
}  // namespace sf

namespace tq {

class RenderContext;

// The thirteen cursor sprites cut from "png/cursors.png".
class CursorSprites {
 public:
  static constexpr int kCount = 13;

  // Loads the picture through the resource package; when it is missing or
  // does not decode, the sprites stay empty (and nothing is reported).
  CursorSprites();
  ~CursorSprites();
  CursorSprites(const CursorSprites&) = delete;
  CursorSprites& operator=(const CursorSprites&) = delete;

  bool loaded() const { return mLoaded; }
  sf::Sprite& sprite(int index) { return *mSprites[static_cast<std::size_t>(index)]; }

 private:
  std::unique_ptr<sf::Texture> mTexture;
  std::array<std::unique_ptr<sf::Sprite>, kCount> mSprites;
  bool mLoaded = false;
};

// The process's cursor sprites (made at start-up, deleted at shutdown).
extern CursorSprites* gCursorSprites;

// The sprite drawn for a cursor kind (-1: nothing, for kind 1) and its scale
// at a window height.
int CursorSpriteIndex(int kind, bool alternate);
float CursorScale(int kind, bool alternate, unsigned windowHeight);

// A notification line of a given age: its opacity (1 up to 7.2 s, 0 from
// 8 s) and the size factor of its first swell.
float NotificationFade(float age);
float NotificationSizeFactor(float age);

// The frame-rate lines: the mean of the last 30 frame times as frames per
// second, and the frame time in milliseconds averaged over 60 frames.
class FrameRateCounter {
 public:
  // Adds one frame time; returns the frames per second of the ring.
  int add(float seconds);
  // The last 60-frame mean, in milliseconds clamped to 0..999.
  float shownMilliseconds() const;

 private:
  float mRing[30] = {};
  int mStart = 0;
  int mCount = 0;
  float mSum = 0.0f;
  int mFrames = 0;
  float mShown = 0.0f;
};

// The two once-a-run hints: one asking for the controller's A button when a
// controller is used while none is active, one naming the menu key when a
// key was held back in controller mode. Each shows for half a second.
class ControllerHints {
 public:
  explicit ControllerHints(std::function<double()> now);

  // One frame's triggers (each already read and cleared by the caller).
  // Returns true when the controller hint has just come up (its sound plays).
  bool update(bool controllerTouched, bool keyIgnored);
  bool controllerHintShown() const { return mControllerShown; }
  bool keyHintShown() const { return mKeyShown; }
  bool keyHintUsed() const { return mKeyUsed; }
  // Seconds since the latest hint came up (the bounce).
  double bounceSeconds() const;

 private:
  std::function<double()> mNow;
  double mHintStart = 0.0;
  double mBounceStart = 0.0;
  bool mControllerShown = false;
  bool mControllerUsed = false;
  bool mKeyShown = false;
  bool mKeyUsed = false;
};

// The overlays, in the order the frame loop draws them.
void DrawControllerHint(RenderContext& context);
void DrawNotifications(RenderContext& context);
void DrawSavingIndicator(RenderContext& context);
void DrawFrameRate(RenderContext& context);
// The cursor at a window position in pixels.
void DrawCursor(RenderContext& context, int x, int y);

}  // namespace tq
