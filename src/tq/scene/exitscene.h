#pragma once
// tq::ExitScene: the last scene of the program. It shows "Quitting..." for
// two seconds; then the frame loop shuts it down and ends.

#include "tq/scene/scene.h"

namespace tq {

class ExitScene : public Scene {
 public:
  static constexpr float kShownSeconds = 2.0f;

  bool start() override;
  bool isRunning() override { return mTime < kShownSeconds; }
  void update(float seconds) override;
  void draw(RenderContext& context, int layer) override;

  float time() const { return mTime; }

 private:
  float mTime = 0.0f;
  float mLastFrameTime = 0.0f;
};

}  // namespace tq
