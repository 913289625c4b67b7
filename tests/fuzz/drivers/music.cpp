// music.json (MusicManager::load over the "music" resource). Tracks keep
// their list positions as indices and only Ogg files, and the chooser and
// the state machine run over any list without leaving it.

#include <memory>
#include <string>
#include <typeinfo>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/coreresources.h"

namespace tq::fuzz {

namespace {

// A stream that plays anything for a few seconds and makes no sound.
class SilentStream final : public MusicStream {
 public:
  bool openFromMemory(const void*, std::size_t size) override { return size > 0; }
  void play() override { mStatus = Status::Playing; }
  void stop() override { mStatus = Status::Stopped; }
  Status status() const override { return mStatus; }
  float playingOffset() const override { return 0.0f; }
  float duration() const override { return 4.0f; }
  void setVolume(float) override {}

 private:
  Status mStatus = Status::Stopped;
};

constexpr const char* kOddList = R"json({
  "a": {"filename": "(ogg/music/a, ogg)", "tags": ["cave", "nonsense", "force_music"], "weight": 0},
  "b": {"filename": "(wav/b, wav)", "tags": ["forest"]},
  "c": {"filename": "ogg/music/c", "tags": "town", "gain": -3, "weight": 1e300},
  "d": {"filename": "(ogg/music/a, ogg)", "tags": [["dont_interrupt"], 5, "titles"]}
})json";

class MusicDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 200; }

  std::vector<Seed> seeds() override {
    return {{"built music.json", ReadFile(PackageFolder() + "music.json"), 0, 0}, {"odd entries", kOddList, 0, 1}};
  }

  void setUp() override {
    UseScratchFolders();
    StartCore();
  }
  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    Dictionary json;
    JsonTools::LoadString(&json, input.bytes);
    // The manager plays only once the core's resources are loaded.
    ScopedCoreResources resources(true);
    resources.add("music", json);
    return exercise(input, resources);
  }

 private:
  static std::string exercise(const Input& input, ScopedCoreResources& resources) {
    MusicManager music(std::make_unique<SilentStream>());
    double u = 0.0;
    music.setDrawSourceForTests([&u] {
      u += 0.37;
      if (u > 1.0) u -= 1.0;
      return u;
    });
    if (!music.load()) return "load refused a present music.json";
    music.start();
    if (input.bytes == input.seed->bytes && input.seed->tag == 0 && music.mTracks.empty()) {
      return "the built music.json gave no tracks";
    }
    // Every listed file is there, so that tracks play through the silent stream.
    OggData ogg;
    ogg.bytes = "ogg";
    for (std::size_t i = 0; i < music.mTracks.size(); ++i) {
      if (music.mTracks[i].index != static_cast<int>(i)) return "a track's index is not its position";
      resources.add(music.mTracks[i].ogg, typeid(OggData), &ogg);
    }
    // Every tag list the regions set, with the track ends and pauses between.
    bool played = false;
    for (const MusicTag tag : {MusicTag::Cave, MusicTag::Forest, MusicTag::Town, MusicTag::Titles, MusicTag::Any}) {
      music.setTags({tag, MusicTag::ForceMusic});
      for (int frame = 0; frame < 200; ++frame) {
        music.update(0.25f);
        played = played || music.mState == MusicState::Playing;
        if (music.mCurrent < -1 || music.mCurrent >= static_cast<int>(music.mTracks.size())) {
          return "the current track left the list";
        }
      }
      const int next = music.chooseNextTrack(true);
      if (next < -1 || next >= static_cast<int>(music.mTracks.size())) return "the chooser left the list";
    }
    if (input.bytes == input.seed->bytes && input.seed->tag == 0 && !played) return "the built music.json never played";
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeMusicDriver() { return std::make_unique<MusicDriver>(); }

}  // namespace tq::fuzz
