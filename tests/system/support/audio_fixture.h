#pragma once
// A sound manager over recording voices: no OpenAL source is ever opened,
// the buffers are empty sound files named as the table names them, and the
// settings are the fixture's own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/audio/soundmanager.h"

namespace tq::test {

class RecordingVoice final : public SoundVoice {
 public:
  ~RecordingVoice() override { *alive = false; }
  void setBuffer(const SoundBuffer& b) override { buffer = &b; }
  bool hasBuffer() const override { return buffer != nullptr; }
  void setPitch(float p) override { pitch = p; }
  void setVolume(float v) override { volume = v; }
  void setLoop(bool l) override { loop = l; }
  void setPlacement(bool r, float px, float py, float pz) override {
    relative = r;
    x = px;
    y = py;
    z = pz;
  }
  void play() override {
    state = Status::Playing;
    ++plays;
  }
  void pause() override { state = Status::Paused; }
  void stop() override {
    state = Status::Stopped;
    at = 0.0f;
  }
  Status status() const override { return state; }
  float offset() const override { return at; }
  void setOffset(float seconds) override { at = seconds; }

  const SoundBuffer* buffer = nullptr;
  float pitch = 1.0f;
  float volume = 100.0f;
  bool loop = false;
  bool relative = false;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float at = 0.0f;
  Status state = Status::Stopped;
  int plays = 0;
  // Outlives the voice: false once it is destroyed.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class RecordingDevice final : public SoundDevice {
 public:
  std::unique_ptr<SoundVoice> makeVoice() override {
    if (static_cast<int>(voices.size()) >= sourceLimit) return nullptr;
    auto voice = std::make_unique<RecordingVoice>();
    voices.push_back(voice.get());
    return voice;
  }
  const SoundBuffer* findBuffer(ResourceID sound) override {
    const auto it = buffers.find(sound.value);
    return it != buffers.end() ? it->second.get() : nullptr;
  }
  Dictionary* settings() override { return &settingsDict; }
  bool musicPlaying() override { return music; }

  // A loaded sound of the name with a second of silence.
  void addBuffer(const std::string& name) {
    auto buffer = std::make_unique<SoundBuffer>();
    buffer->name = name;
    const std::vector<sf::Int16> samples(22050, 0);
    buffer->buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050);
    buffers[GetResourceID(name).value] = std::move(buffer);
  }

  std::map<unsigned int, std::unique_ptr<SoundBuffer>> buffers;
  Dictionary settingsDict;
  bool music = false;
  int sourceLimit = 1 << 20;
  std::vector<RecordingVoice*> voices;  // in making order; the manager owns them
};

// A few rows of the effect table, as they stand in it, and the files they name.
std::vector<SoundDataRow> AudioTestRows();

class AudioTest : public ::testing::Test {
 protected:
  AudioTest();
  ~AudioTest() override;

  // Starts the manager over the rows (every file loaded unless told).
  void start(bool loadFiles = true);
  // The voice a play went to: the one before the next voice.
  RecordingVoice& lastVoice();
  RecordingVoice& loopVoice(int sfx);
  // Voice i of the manager's pool.
  RecordingVoice* voice(int i);

  RecordingDevice* device = nullptr;
  SoundManager manager;
  std::vector<SoundDataRow> rows;
};

}  // namespace tq::test
