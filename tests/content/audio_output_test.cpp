// What the speakers get: the sound manager's real voices and the game's music
// stream play packaged sounds into OpenAL's wave-file driver, each case in a
// child process of its own (the driver is chosen when the device opens), and
// the file it wrote is read back with SFML's reader.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Audio/InputSoundFile.hpp>

#include "content/support/package_files.h"
#include "support/temp_folder.h"  // ReadFileBytes, WriteFileBytes
#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/audio/soundmanager.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::kPackage;
using test::ReadFileBytes;

// SFML's voices with the package's sound files, loaded as they are asked for.
class PackageSoundDevice final : public SoundDevice {
 public:
  std::unique_ptr<SoundVoice> makeVoice() override { return mOutput->makeVoice(); }
  const SoundBuffer* findBuffer(ResourceID sound) override {
    auto it = mBuffers.find(sound.value);
    if (it == mBuffers.end()) {
      auto buffer = std::make_unique<SoundBuffer>();
      buffer->name = GetResourceName(sound);
      if (!buffer->buffer.loadFromFile((kPackage / (buffer->name + ".wav")).string())) buffer.reset();
      it = mBuffers.emplace(sound.value, std::move(buffer)).first;
    }
    return it->second.get();
  }
  Dictionary* settings() override { return nullptr; }
  bool musicPlaying() override { return false; }

 private:
  std::unique_ptr<SoundDevice> mOutput = MakeDefaultSoundDevice();
  std::map<unsigned, std::unique_ptr<SoundBuffer>> mBuffers;
};

enum class Case { CentredEffect, EffectToTheRight, LoopsThenStopAll, Track };

// Plays the case for about a second; every audio object is gone on return,
// so the device has closed and the driver has finished its file.
void PlayCase(Case c) {
  if (c == Case::Track) {
    const std::string bytes = ReadFileBytes(kPackage / "ogg" / "music" / "little_theme.ogg");
    std::unique_ptr<MusicStream> stream = MakeSfmlMusicStream();
    if (!stream->openFromMemory(bytes.data(), bytes.size())) std::exit(3);
    stream->setVolume(100.0f);
    stream->play();
    std::this_thread::sleep_for(1200ms);
    stream->stop();
    return;
  }
  SoundManager sounds;
  sounds.setDevice(std::make_unique<PackageSoundDevice>());
  sounds.startUp();
  sounds.mListener = {300.0, 300.0};
  switch (c) {
    case Case::CentredEffect:
      sounds.playSound(SFX_EAT_FOOD, 0.0, 0.0);
      std::this_thread::sleep_for(800ms);
      break;
    case Case::EffectToTheRight:
      sounds.playSound(SFX_EAT_FOOD, 330.0, 300.0);  // within range, well right
      std::this_thread::sleep_for(800ms);
      break;
    case Case::LoopsThenStopAll:
      // A moonstone beside the listener and the forest bed: loops that only
      // stopAll ends.
      sounds.addAmbientEmitter(1, 3, 300, 300);
      sounds.setAmbienceActive(true);
      sounds.setAmbienceLevel(1.0, SFX_AMBIENCE_FOREST);
      for (int frame = 0; frame < 30; ++frame) {
        sounds.update(1.0 / 30.0);
        std::this_thread::sleep_for(1000ms / 30);
      }
      sounds.stopAll();
      std::this_thread::sleep_for(600ms);
      break;
    case Case::Track:
      break;
  }
}

struct Recording {
  unsigned channels = 0;
  unsigned rate = 0;
  std::vector<sf::Int16> samples;  // interleaved

  std::size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
  // Root mean square of one channel over frames [from, to).
  double rms(unsigned channel, std::size_t from, std::size_t to) const {
    double sum = 0.0;
    for (std::size_t f = from; f < to; ++f) {
      const double s = samples[f * channels + channel];
      sum += s * s;
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
  }
  int peak(std::size_t from, std::size_t to) const {
    int p = 0;
    for (std::size_t i = from * channels; i < to * channels; ++i) p = std::max(p, std::abs(int(samples[i])));
    return p;
  }
};

// Runs the case in a child under the wave driver and reads its file. The
// child runs this function again up to the EXPECT_EXIT, so the folder is one
// both find: under the data home the test run shares with its children.
Recording Record(Case c, const std::string& name) {
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home == nullptr) {
    ADD_FAILURE() << "no data home";
    return {};
  }
  const fs::path folder = fs::path(home) / ("audio_output_" + name);
  const fs::path wave = folder / "out.wav";
  const fs::path conf = folder / "alsoft.conf";
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  // 16-bit stereo without dither or HRTF, so that silence is exact zeros and
  // SFML's reader takes the file.
  test::WriteFileBytes(conf, "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
                             "dither = false\nhrtf = false\n[wave]\nfile = " +
                                 wave.string() + "\n");
  // The driver is chosen when the child's device opens.
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        PlayCase(c);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  Recording recording;
  sf::InputSoundFile file;
  if (!file.openFromFile(wave.string())) {
    ADD_FAILURE() << "the driver wrote no readable file at " << wave;
    return recording;
  }
  recording.channels = file.getChannelCount();
  recording.rate = file.getSampleRate();
  recording.samples.resize(static_cast<std::size_t>(file.getSampleCount()));
  recording.samples.resize(static_cast<std::size_t>(file.read(recording.samples.data(), recording.samples.size())));
  return recording;
}

// Each test records once: a death test's child runs its test body again up
// to its own EXPECT_EXIT, so a second recording in one body would run twice.
TEST(AudioOutput, APackagedEffectReachesTheSpeakersCentred) {
  const Recording r = Record(Case::CentredEffect, "effect");
  ASSERT_EQ(r.channels, 2u);
  EXPECT_EQ(r.rate, 22050u);
  ASSERT_GT(r.frames(), r.rate / 2);
  EXPECT_GT(r.peak(0, r.frames()), 1000);
  const double left = r.rms(0, 0, r.frames());
  const double right = r.rms(1, 0, r.frames());
  EXPECT_NEAR(left / right, 1.0, 0.15);
}

TEST(AudioOutput, APackagedTrackReachesTheSpeakers) {
  const Recording r = Record(Case::Track, "track");
  ASSERT_EQ(r.channels, 2u);
  ASSERT_GT(r.frames(), r.rate);
  EXPECT_GT(r.peak(0, r.frames()), 1000);
}

TEST(AudioOutput, AnEffectToTheRightIsLouderOnTheRight) {
  const Recording r = Record(Case::EffectToTheRight, "right");
  ASSERT_EQ(r.channels, 2u);
  const double left = r.rms(0, 0, r.frames());
  const double right = r.rms(1, 0, r.frames());
  EXPECT_GT(right, 100.0);
  EXPECT_GT(right, 1.5 * left) << "left " << left << ", right " << right;
}

TEST(AudioOutput, StopAllLeavesSilence) {
  const Recording r = Record(Case::LoopsThenStopAll, "stop");
  ASSERT_EQ(r.channels, 2u);
  const std::size_t n = r.frames();
  ASSERT_GT(n, r.rate);
  // The loops sound for a second, then stopAll: the last quarter second
  // (well after the stop, however the child was scheduled) is silent.
  EXPECT_GT(r.peak(0, n - r.rate / 2), 1000);
  EXPECT_EQ(r.peak(n - r.rate / 4, n), 0);
}

}  // namespace
}  // namespace tq
