// Without a sound device: the sound and music managers ask once, one line
// says so, and from then on nothing reaches the output, however much the
// game plays, for as many frames as it runs.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "system/support/audio_fixture.h"
#include "system/support/core_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/audio/audiooutput.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {
namespace {

// Every call that would reach the audio library, counted.
struct AudioCallCount {
  int voicesMade = 0;
  int voiceCalls = 0;
  int streamCalls = 0;
};

class CountedVoice final : public SoundVoice {
 public:
  explicit CountedVoice(AudioCallCount& count) : mCount(count) {}
  void setBuffer(const SoundBuffer&) override { ++mCount.voiceCalls; }
  bool hasBuffer() const override { return ++mCount.voiceCalls, false; }
  void setPitch(float) override { ++mCount.voiceCalls; }
  void setVolume(float) override { ++mCount.voiceCalls; }
  void setLoop(bool) override { ++mCount.voiceCalls; }
  void setPlacement(bool, float, float, float) override { ++mCount.voiceCalls; }
  void play() override { ++mCount.voiceCalls; }
  void pause() override { ++mCount.voiceCalls; }
  void stop() override { ++mCount.voiceCalls; }
  Status status() const override { return ++mCount.voiceCalls, Status::Stopped; }
  float offset() const override { return ++mCount.voiceCalls, 0.0f; }
  void setOffset(float) override { ++mCount.voiceCalls; }

 private:
  AudioCallCount& mCount;
};

// Asks for the output as the game's device does; has every sound loaded, so
// that only the missing output keeps the manager from playing.
class CountedSoundDevice final : public SoundDevice {
 public:
  CountedSoundDevice(AudioCallCount& count, const std::map<unsigned, std::unique_ptr<SoundBuffer>>& buffers)
      : mCount(count), mBuffers(buffers) {}
  std::unique_ptr<SoundVoice> makeVoice() override {
    ++mCount.voicesMade;
    return std::make_unique<CountedVoice>(mCount);
  }
  const SoundBuffer* findBuffer(ResourceID sound) override {
    const auto it = mBuffers.find(sound.value);
    return it != mBuffers.end() ? it->second.get() : nullptr;
  }
  Dictionary* settings() override { return &mSettings; }
  bool musicPlaying() override { return false; }
  bool hasOutput() override { return AudioOutputAvailable(); }

 private:
  AudioCallCount& mCount;
  const std::map<unsigned, std::unique_ptr<SoundBuffer>>& mBuffers;
  Dictionary mSettings;
};

class CountedMusicStream final : public MusicStream {
 public:
  explicit CountedMusicStream(AudioCallCount& count) : mCount(count) {}
  bool openFromMemory(const void*, std::size_t) override { return ++mCount.streamCalls, true; }
  void play() override { ++mCount.streamCalls; }
  void stop() override { ++mCount.streamCalls; }
  Status status() const override { return ++mCount.streamCalls, Status::Playing; }
  float playingOffset() const override { return ++mCount.streamCalls, 0.0f; }
  float duration() const override { return ++mCount.streamCalls, 100.0f; }
  void setVolume(float) override { ++mCount.streamCalls; }
  bool hasOutput() override { return AudioOutputAvailable(); }

 private:
  AudioCallCount& mCount;
};

class NoSoundDeviceTest : public test::CoreTest {
 protected:
  NoSoundDeviceTest() {
    SetAudioOutputProbeForTests([this] {
      ++deviceOpens;
      return false;
    });
    start();
    delete gCore->resources;  // the core's own, replaced by a small one
    gCore->resources = new ResourceTable(16);  // the core's shutdown deletes it
    gCore->resourcesLoaded = true;
    for (const char* name : {"ogg/a", "ogg/b"}) {
      auto& ogg = oggs.emplace_back(std::make_unique<OggData>());
      ogg->bytes = name;
      test::RegisterTestResource(GetResourceID(name), name, *ogg);
    }
    EXPECT_TRUE(JsonTools::LoadString(&musicJson, R"json({
      "a": {"filename": "(ogg/a, ogg)", "tags": ["forest"]},
      "b": {"filename": "(ogg/b, ogg)", "tags": ["forest", "ambient"]}
    })json"));
    test::RegisterTestResource(GetResourceID("music"), "music", musicJson);
    for (const SoundDataRow& row : test::AudioTestRows()) {
      std::vector<ResourceID> files = row.effect.files;
      if (row.effect.single != ResourceID()) files.push_back(row.effect.single);
      for (const ResourceID id : files) buffers[id.value] = std::make_unique<SoundBuffer>();
    }
  }
  ~NoSoundDeviceTest() override { SetAudioOutputProbeForTests({}); }

  int deviceOpens = 0;
  AudioCallCount calls;
  std::map<unsigned, std::unique_ptr<SoundBuffer>> buffers;
  std::vector<std::unique_ptr<OggData>> oggs;
  Dictionary musicJson;
};

TEST_F(NoSoundDeviceTest, BothManagersFindOutOnceLogOneLineAndNeverCallTheOutput) {
  test::LogCapture log;
  SoundManager sounds;
  sounds.setDevice(std::make_unique<CountedSoundDevice>(calls, buffers));
  MusicManager music(std::make_unique<CountedMusicStream>(calls));

  EXPECT_FALSE(sounds.hasOutput());
  ASSERT_TRUE(music.load());
  sounds.startUpWith(test::AudioTestRows());
  EXPECT_TRUE(sounds.mLoops.empty() || !sounds.mLoops.begin()->second.valid);

  // The menus' and the regions' sounds, for ten seconds of frames.
  music.setTags({MusicTag::Forest});
  music.start();
  EXPECT_TRUE(music.playTrackByName("a"));
  music.setVolume(30);
  sounds.setAmbienceActive(true);
  sounds.addAmbientEmitter(7, 1, 300, 300);
  for (int frame = 0; frame < 600; ++frame) {
    sounds.playSound(SFX_EAT_FOOD, 0.0, 0.0);
    sounds.playSound(SFX_GENERIC_DESTROY, 301.0, 300.0);
    sounds.playSoundDelayed(SFX_MENU_SHOW, 0.0, 0.0, 1.0f, 1.0f, 0.05f);
    sounds.playUISound(SFX_MENU_HOVER, 1.0f);
    sounds.setAmbienceLevel(1.0, SFX_AMBIENCE_FOREST);
    sounds.update(1.0 / 60.0);
    music.update(1.0f / 60.0f);
  }
  music.playNextTrack();
  music.setEnabled(false);
  music.setEnabled(true);
  music.stop();
  sounds.stopAll();

  EXPECT_EQ(deviceOpens, 1);
  EXPECT_EQ(calls.voicesMade, 0);
  EXPECT_EQ(calls.voiceCalls, 0);
  EXPECT_EQ(calls.streamCalls, 0);
  EXPECT_EQ(log.count("No audio device"), 1);
  for (const char* complaint : {"Can't play sound", "Invalid sound id", "Couldn't find track", "Can't decode",
                                "voices", "no sound source"}) {
    EXPECT_EQ(log.count(complaint), 0) << complaint;
  }
  // The choices go on as if the music played: the menus show a track.
  EXPECT_NE(music.mCurrent, -1);
}

TEST_F(NoSoundDeviceTest, WithADeviceTheManagersPlayAsBefore) {
  SetAudioOutputProbeForTests([this] {
    ++deviceOpens;
    return true;
  });
  test::LogCapture log;
  SoundManager sounds;
  sounds.setDevice(std::make_unique<CountedSoundDevice>(calls, buffers));
  MusicManager music(std::make_unique<CountedMusicStream>(calls));
  ASSERT_TRUE(music.load());
  sounds.startUpWith(test::AudioTestRows());
  EXPECT_TRUE(music.playTrackByName("a"));
  sounds.playSound(SFX_EAT_FOOD, 0.0, 0.0);
  EXPECT_EQ(deviceOpens, 1);
  EXPECT_GT(calls.voicesMade, 0);
  EXPECT_GT(calls.voiceCalls, 0);
  EXPECT_GT(calls.streamCalls, 0);
  EXPECT_EQ(log.count("No audio device"), 0);
}

}  // namespace
}  // namespace tq
