// The sound manager on one core, over real SFML voices (OpenAL's null
// output): one playSound with the next voice free, with it busy, and
// rejected by the repeat window; and one frame's update of a region with
// its emitters (fires, moon machines and moonstones around the listener)
// and the ambience beds and loops mixing.
//
// Targets: at most 20 us median per playSound; at most 0.5 ms median per
// update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/figure.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/random/crandom.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/audio/soundmanager.h"

namespace {

// No sound card is needed, nor heard.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

constexpr int kPlays = 4000;
constexpr int kFrames = 2000;
// The region's emitters: one every few blocks around the listener.
constexpr int kEmitters = 120;

// SFML voices with the benchmark's own buffers and no settings.
class BenchDevice final : public tq::SoundDevice {
 public:
  std::unique_ptr<tq::SoundVoice> makeVoice() override { return mSfml->makeVoice(); }
  const tq::SoundBuffer* findBuffer(tq::ResourceID sound) override {
    const auto it = mBuffers.find(sound.value);
    return it != mBuffers.end() ? it->second.get() : nullptr;
  }
  tq::Dictionary* settings() override { return nullptr; }
  bool musicPlaying() override { return true; }

  void add(const std::string& name, double seconds) {
    auto buffer = std::make_unique<tq::SoundBuffer>();
    buffer->name = name;
    const std::vector<sf::Int16> samples(static_cast<std::size_t>(22050 * seconds), 100);
    buffer->buffer.loadFromSamples(samples.data(), samples.size(), 1, 22050);
    mBuffers[tq::GetResourceID(name).value] = std::move(buffer);
  }

 private:
  std::unique_ptr<tq::SoundDevice> mSfml = tq::MakeDefaultSoundDevice();
  std::map<unsigned int, std::unique_ptr<tq::SoundBuffer>> mBuffers;
};

tq::SoundDataRow Row(int id, const char* name, const char* file, float volume) {
  tq::SoundDataRow row;
  row.id = id;
  row.name = name;
  row.effect.single = tq::GetResourceID(file);
  row.effect.volume = volume;
  return row;
}

struct SoundScene {
  SoundScene() {
    (void)kNullOutput;
    auto owned = std::make_unique<BenchDevice>();
    device = owned.get();
    const std::vector<tq::SoundDataRow> table = {
        Row(tq::SFX_MENU_SHOW, "SFX_MENU_SHOW", "wav/talk", 1.0f),
        Row(tq::SFX_EAT_FOOD, "SFX_EAT_FOOD", "wav/eat", 1.0f),
        Row(tq::SFX_AMBIENCE_MARSH, "SFX_AMBIENCE_MARSH", "wav/zombie2", 1.0f),
        Row(tq::SFX_AMBIENCE_CAVE, "SFX_AMBIENCE_CAVE", "wav/more/ambient_loop_cave_simpler", 0.4f),
        Row(tq::SFX_AMBIENCE_FOREST, "SFX_AMBIENCE_FOREST", "wav/more/ambient_loop_cave_simpler", 1.0f),
        Row(tq::SFX_AMBIENCE_WIND, "SFX_AMBIENCE_WIND", "wav/ambient_loop_wind", 1.0f),
        Row(tq::SFX_AMBIENCE_RAIN, "SFX_AMBIENCE_RAIN", "wav/ambient_loop_rain", 3.0f),
        Row(tq::SFX_FIRE_SMALL, "SFX_FIRE_SMALL", "wav/r3/Fire_Normal_04", 0.0625f),
        Row(tq::SFX_FIRE_NORMAL, "SFX_FIRE_NORMAL", "wav/r5/Environmental/Fire_Normal_01", 1.8f),
        Row(tq::SFX_WATER_FLOW, "SFX_WATER_FLOW", "wav/r6/Environmental/Water_Flow_00_mono", 0.5f),
        Row(tq::SFX_UNDERWATER, "SFX_UNDERWATER", "wav/r5/Environmental/Underwater_02", 1.0f),
        Row(tq::SFX_LAVA_NOISE, "SFX_LAVA_NOISE", "wav/r6/Environmental/Lava_01", 1.0f),
        Row(tq::SFX_MOON_MACHINE, "SFX_MOON_MACHINE", "wav/more/moon_machine", 1.0f),
        Row(tq::SFX_MOONSTONE, "SFX_MOONSTONE", "wav/more/twinkle_new", 0.9f),
    };
    for (const tq::SoundDataRow& row : table) device->add(tq::GetResourceName(row.effect.single), 4.0);
    manager.setDevice(std::move(owned));
    tq::CSrand(77);
    manager.startUpWith(table);
    manager.mListener = {384.0, 384.0};
  }

  BenchDevice* device = nullptr;
  tq::SoundManager manager;
};

enum class PlayCase { FreeVoice = 0, BusyVoice = 1, RejectedRepeat = 2 };

void BM_PlaySound(benchmark::State& state) {
  const auto which = static_cast<PlayCase>(state.range(0));
  SoundScene scene;
  tq::SoundManager& m = scene.manager;
  // Every voice busy with a long sound.
  if (which == PlayCase::BusyVoice) {
    for (int i = 0; i < tq::SoundManager::kVoiceCount; ++i) {
      m.playSound(tq::SFX_EAT_FOOD, 0.0, 0.0);
      m.mRecentPlays.clear();
    }
  }
  if (which == PlayCase::RejectedRepeat) m.playSound(tq::SFX_MENU_SHOW, 0.0, 0.0);
  std::vector<double> us;
  us.reserve(kPlays);
  for (auto _ : state) {
    double total = 0.0;
    for (int i = 0; i < kPlays; ++i) {
      const auto begin = std::chrono::steady_clock::now();
      m.playSound(tq::SFX_MENU_SHOW, 392.0, 386.0);
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
      total += took.count();
      us.push_back(took.count());
      // Untimed: the window forgets the play, and a played voice is free
      // again before its turn comes round.
      if (which != PlayCase::RejectedRepeat) m.mRecentPlays.clear();
      if (which == PlayCase::FreeVoice) m.mVoices[static_cast<std::size_t>((m.mNextVoice + 63) % 64)]->stop();
    }
    state.SetIterationTime(total / 1e6);
  }
  const char* what[] = {"playSound, next voice free, median", "playSound, next voice busy, median",
                        "playSound, rejected by the repeat window, median"};
  tq::bench::ReportFigure(state, what[state.range(0)], tq::bench::Median(us), {20.0, "us", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_PlaySound)->ArgName("case")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpdateWithEmitters(benchmark::State& state) {
  SoundScene scene;
  tq::SoundManager& m = scene.manager;
  for (int i = 0; i < kEmitters; ++i) {
    const int x = 384 - 60 + (i % 12) * 10;
    const int y = 384 - 50 + (i / 12) * 10;
    m.addAmbientEmitter(1000 + i, 1 + i % 3, x, y);
  }
  m.setAmbienceActive(true);
  for (const int bed : {tq::SFX_AMBIENCE_CAVE, tq::SFX_AMBIENCE_WIND, tq::SFX_AMBIENCE_RAIN}) m.setAmbienceLevel(0.7, bed);
  m.mLoops[tq::SFX_FIRE_NORMAL].target = 0.5;
  m.mLoops[tq::SFX_WATER_FLOW].target = 0.8;
  std::vector<double> ms;
  ms.reserve(kFrames);
  for (auto _ : state) {
    double total = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
      // The listener walks to and fro, so that cells come into and go out of range.
      m.mListener.x = 384.0 + 40.0 * ((frame / 200) % 2 == 0 ? 1 : -1) * (frame % 200) / 200.0;
      const auto begin = std::chrono::steady_clock::now();
      m.update(1.0 / 60.0);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
      total += took.count();
      ms.push_back(took.count());
    }
    state.SetIterationTime(total / 1000.0);
  }
  tq::bench::ReportFigure(state, "update, 120 emitters and the ambience, median", tq::bench::Median(ms),
                          {0.5, "ms", tq::bench::Bound::AtMost});
}
BENCHMARK(BM_UpdateWithEmitters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
