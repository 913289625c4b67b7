#pragma once
// A music stream for tests: it opens anything, follows play and stop, and
// makes no sound.

#include <cstddef>

#include "tq/system/audio/musicmanager.h"

namespace tq::test {

class SilentMusicStream final : public MusicStream {
 public:
  explicit SilentMusicStream(float seconds = 100.0f) : mSeconds(seconds) {}

  bool openFromMemory(const void*, std::size_t) override { return true; }
  void play() override { mStatus = Status::Playing; }
  void stop() override { mStatus = Status::Stopped; }
  Status status() const override { return mStatus; }
  float playingOffset() const override { return 0.0f; }
  float duration() const override { return mSeconds; }
  void setVolume(float) override {}

 private:
  float mSeconds;
  Status mStatus = Status::Stopped;
};

}  // namespace tq::test
