// The music manager over a fake stream: music.json read into tracks, the
// state machine, the chooser on recorded draws, pauses, tag changes, on and
// off, volumes and the decode failure's log lines.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "support/capture_logger.h"
#include "support/test_resources.h"
#include "system/support/package_fixture.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {
namespace {

using enum MusicTag;
using State = MusicState;

// What the fake stream was asked; its data "bad" does not open, and data
// "len:<seconds>" gives the track that length.
struct MusicStreamLog {
  MusicStream::Status status = MusicStream::Status::Stopped;
  float offset = 0.0f;
  float duration = 0.0f;
  float volume = -1.0f;
  int opens = 0;
  int stops = 0;
  std::string data;
  // What the stream last read of the data it was opened with when it closed
  // it (a new open, a stop, its destruction), as SFML's seek to the start does.
  std::string readBack;
};

class RecordingMusicStream final : public MusicStream {
 public:
  explicit RecordingMusicStream(std::shared_ptr<MusicStreamLog> log) : mLog(std::move(log)) {}
  ~RecordingMusicStream() override { readBack(); }
  bool openFromMemory(const void* data, std::size_t size) override {
    readBack();
    ++mLog->opens;
    mLog->status = Status::Stopped;
    const std::string bytes(static_cast<const char*>(data), size);
    if (bytes == "bad") return false;
    mOpened = static_cast<const char*>(data);
    mOpenedSize = size;
    mLog->data = bytes;
    mLog->offset = 0.0f;
    mLog->duration = bytes.rfind("len:", 0) == 0 ? std::stof(bytes.substr(4)) : 100.0f;
    return true;
  }
  void play() override { mLog->status = Status::Playing; }
  void stop() override {
    readBack();
    ++mLog->stops;
    mLog->status = Status::Stopped;
  }
  Status status() const override { return mLog->status; }
  float playingOffset() const override { return mLog->offset; }
  float duration() const override { return mLog->duration; }
  void setVolume(float volume) override { mLog->volume = volume; }

 private:
  void readBack() {
    if (mOpened != nullptr) mLog->readBack.assign(mOpened, mOpenedSize);
  }

  std::shared_ptr<MusicStreamLog> mLog;
  const char* mOpened = nullptr;
  std::size_t mOpenedSize = 0;
};

const char* const kMusicJsonForTests = R"json({
  "b_forest": {"filename": "(ogg/b, ogg)", "tags": ["forest", "melodic"], "weight": 3},
  "a_cave": {"filename": "(ogg/a, ogg)", "tags": ["cave", "ambient"], "gain": 0.5},
  "c_ruins": {"filename": "(ogg/c, ogg)", "tags": ["ruins"]},
  "d_town": {"filename": "(ogg/d, ogg)", "tags": ["town"]}
})json";

class MusicManagerTest : public test::CoreTest {
 protected:
  MusicManagerTest() {
    start();
    delete gCore->resources;  // the core's own, replaced by a small one
    gCore->resources = new ResourceTable(16);  // the core's shutdown deletes it
    gCore->resourcesLoaded = true;
    for (const char* name : {"ogg/a", "ogg/b", "ogg/c", "ogg/d"}) {
      auto& ogg = oggs.emplace_back(std::make_unique<OggData>());
      ogg->bytes = std::string("len:100 ") + name;
      test::RegisterTestResource(GetResourceID(name), name, *ogg);
    }
    music = std::make_unique<MusicManager>(std::make_unique<RecordingMusicStream>(stream));
    music->setDrawSourceForTests([this] {
      ++drawsTaken;
      if (draws.empty()) {
        ADD_FAILURE() << "more draws than recorded";
        return 0.5;
      }
      const double u = draws.front();
      draws.pop_front();
      return u;
    });
  }

  // Registers music.json and loads it.
  void loadMusic(const std::string& json = kMusicJsonForTests) {
    ASSERT_TRUE(JsonTools::LoadString(&musicJson, json));
    test::RegisterTestResource(GetResourceID("music"), "music", musicJson);
    ASSERT_TRUE(music->load());
  }
  // The next draws, in order.
  void drawsAre(std::initializer_list<double> values) { draws.assign(values); }
  int index(const std::string& name) const { return music->findTrack(name).index; }
  // Plays the named track through the chooser-free path.
  void playing(const std::string& name) {
    ASSERT_TRUE(music->playTrackByName(name));
    ASSERT_EQ(music->mState, State::Playing);
  }
  std::vector<int> newestFirst() const {
    std::vector<int> out;
    const auto& h = music->mHistory;
    for (int k = 1; k <= h.count; ++k) out.push_back(h.entries[(h.start + h.count - k + 10) % 10]);
    return out;
  }

  std::shared_ptr<MusicStreamLog> stream = std::make_shared<MusicStreamLog>();
  std::vector<std::unique_ptr<OggData>> oggs;
  Dictionary musicJson;
  std::unique_ptr<MusicManager> music;
  std::deque<double> draws;
  int drawsTaken = 0;
};

TEST_F(MusicManagerTest, MusicJsonGivesTracksInKeyOrderWithTheirTagsGainsAndWeights) {
  gCore->settings->set("music.volume", 60);
  gCore->settings->set("music.regularity", 20);
  test::LogCapture log;
  loadMusic(R"json({
    "b": {"filename": "(ogg/b, ogg)", "tags": ["forest", "woods", "melodic"], "weight": 3},
    "A": {"filename": "(ogg/a, ogg)", "gain": 0.5},
    "c": {"filename": "(wav/c, wav)", "tags": ["cave"]},
    "d": {"filename": "(ogg/d, ogg)", "tags": ["town"]}
  })json");
  ASSERT_EQ(music->mTracks.size(), 3u);
  const MusicTrack& a = music->mTracks[0];
  EXPECT_EQ(a.name, "A");  // byte order: capitals first
  EXPECT_EQ(a.ogg, GetResourceID("ogg/a"));
  EXPECT_TRUE(a.tags.empty());
  EXPECT_FLOAT_EQ(a.gain, 0.5f);
  EXPECT_FLOAT_EQ(a.weight, 1.0f);
  const MusicTrack& b = music->mTracks[1];
  EXPECT_EQ(b.index, 1);
  EXPECT_EQ(b.tags, (std::vector<MusicTag>{Forest, Unknown, Melodic}));
  EXPECT_FLOAT_EQ(b.weight, 3.0f);
  // The entry that is no ogg takes no index.
  EXPECT_EQ(music->mTracks[2].name, "d");
  EXPECT_EQ(music->mTracks[2].index, 2);
  EXPECT_TRUE(log.contains("Found unknown tag \"woods\" in music.json:b"));
  EXPECT_TRUE(log.contains("Music trackwav/c.wav is not an ogg!"));

  EXPECT_EQ(music->mState, State::Stopped);
  EXPECT_EQ(music->mCurrent, -1);
  EXPECT_EQ(music->mVolume, 60);
  EXPECT_FLOAT_EQ(music->mRegularity, 0.2f);
  EXPECT_EQ(gCore->settings->get<int>("music.volume", 0), 60);
  EXPECT_EQ(music->mHistory.count, 10);
  EXPECT_EQ(newestFirst(), std::vector<int>(10, -2));
}

TEST_F(MusicManagerTest, WithoutMusicJsonLoadingIsFatal) {
  EXPECT_DEATH(test::DiesByFatal([&] { music->load(); }),
               R"(Check failed: \(musicJson != nullptr\): Can't find music.json\?)");
}

TEST_F(MusicManagerTest, TagNamesAndTimes) {
  EXPECT_EQ(StringToMusicTag("force_music"), ForceMusic);
  EXPECT_EQ(StringToMusicTag("Forest"), Unknown);  // case counts
  EXPECT_EQ(MusicTagToString(Snowing), "snowing");
  EXPECT_EQ(MusicTagToString(static_cast<MusicTag>(18)), "unknown");
  EXPECT_EQ(gMusicTagNames.size(), 18u);
  EXPECT_EQ(FormatMinutesSeconds(75.5f), "01:15");
  EXPECT_EQ(FormatMinutesSeconds(3725.0f), "62:05");
}

TEST_F(MusicManagerTest, NothingMovesBeforeTheCoresResourcesAreLoaded) {
  loadMusic();
  drawsAre({0.5, 0.5, 0.5});
  music->schedulePause();
  music->mPauseLeft = 1.0f;
  gCore->resourcesLoaded = false;
  music->update(5.0f);
  EXPECT_FLOAT_EQ(music->mTime, 0.0f);
  EXPECT_FLOAT_EQ(music->mPauseLeft, 1.0f);
}

// load runs on the loading thread while the frame loop already updates:
// update leaves the fields alone until the core's resources are loaded.
TEST_F(MusicManagerTest, UpdatesDuringTheLoadingThreadsPassWaitForIt) {
  ASSERT_TRUE(JsonTools::LoadString(&musicJson, kMusicJsonForTests));
  test::RegisterTestResource(GetResourceID("music"), "music", musicJson);
  gCore->resourcesLoaded = false;
  std::thread loading([this] {
    EXPECT_TRUE(music->load());
    gCore->resourcesLoaded.exchange(true);
  });
  while (!gCore->resourcesLoaded.load()) music->update(0.016f);
  loading.join();
  EXPECT_EQ(music->mTracks.size(), 4u);
  // At most the one update that saw the flag just raised counted.
  const float counted = music->mTime;
  EXPECT_LE(counted, 0.017f);
  music->update(0.5f);
  EXPECT_FLOAT_EQ(music->mTime, counted + 0.5f);
}

TEST_F(MusicManagerTest, PauseLengthsFollowTheRegularity) {
  loadMusic();
  struct Case {
    float regularity;
    std::initializer_list<double> draws;
    float pause;
  } cases[] = {
      {0.0f, {0.0, 0.0}, 150.0f}, {0.0f, {1.0, 1.0}, 270.0f},       {0.25f, {0.0, 0.0}, 105.0f},
      {0.5f, {0.0, 0.0, 1.0}, 60.0f}, {0.5f, {1.0, 0.0, 0.0}, 75.0f}, {1.0f, {1.0, 1.0, 0.0}, 0.0f},
      {1.0f, {0.0, 0.0, 1.0}, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regularity);
    music->mRegularity = c.regularity;
    draws.assign(c.draws);
    music->schedulePause();
    EXPECT_EQ(music->mState, State::Paused);
    EXPECT_NEAR(music->mPauseLeft, c.pause, 1e-3);
    EXPECT_TRUE(draws.empty());
  }
}

TEST_F(MusicManagerTest, TheChooserWeighsMatchingTracks) {
  loadMusic();
  music->setTags({Forest, Ruins, Town});
  // A' and M' draws, the silence draw (no silence), then the pick over
  // forest (weight 3 x M' = 3), ruins (1) and town (1): a total of 5.
  drawsAre({0.0, 10.0 / 11.0, 0.9, 0.5});
  EXPECT_EQ(music->chooseNextTrack(false), index("b_forest"));  // 2.5 < 3
  drawsAre({0.0, 10.0 / 11.0, 0.9, 0.7});
  EXPECT_EQ(music->chooseNextTrack(false), index("c_ruins"));  // 3.5 - 3 < 1
  drawsAre({0.0, 10.0 / 11.0, 0.9, 1.0});
  EXPECT_EQ(music->chooseNextTrack(false), index("d_town"));  // the walk's end: the last
  // "any" matches every track, the ambient one at A' = clamp(1 + 0 - 0.1) = 0.9.
  music->setTags({Any});
  drawsAre({0.0, 10.0 / 11.0, 0.9, 0.05});
  EXPECT_EQ(music->chooseNextTrack(false), index("a_cave"));  // 0.05 x 5.9 < 0.9
}

TEST_F(MusicManagerTest, TheChooserFallsSilentByChance) {
  loadMusic();
  music->setTags({Forest});
  struct Case {
    const char* what;
    std::vector<int> history;  // oldest first, over the empty ring
    float regularity;
    std::initializer_list<double> draws;
    bool silence;
  } cases[] = {
      {"half a chance", {}, 0.6f, {0.5, 0.5, 0.5}, true},
      {"just past it", {}, 0.6f, {0.5, 0.5, 0.51, 0.0}, false},
      {"after a silence a fifth", {-1}, 0.6f, {0.5, 0.5, 0.3, 0.0}, false},
      {"regular: more than three filled, a second draw", {2, 3, 2, 3}, 0.5f, {0.5, 0.5, 0.9, 0.7}, true},
      {"regular: the second draw fails", {2, 3, 2, 3}, 0.5f, {0.5, 0.5, 0.9, 0.75, 0.0}, false},
      {"regular: three filled, no second draw", {2, 3, 2}, 0.5f, {0.5, 0.5, 0.9, 0.0}, false},
      {"regular: six silences, no second draw", {-1, -1, -1, -1, -1, -1, 2, 3}, 0.5f, {0.5, 0.5, 0.9, 0.0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    music->clearHistory();
    for (int entry : c.history) music->pushHistory(entry);
    music->mRegularity = c.regularity;
    draws.assign(c.draws);
    EXPECT_EQ(music->chooseNextTrack(false), c.silence ? -1 : index("b_forest"));
    EXPECT_TRUE(draws.empty());
  }
  // A forced choice ignores the silence, and force_music leaves the list.
  music->setTags({Forest, ForceMusic});
  drawsAre({0.5, 0.5, 0.0, 0.0});
  EXPECT_EQ(music->chooseNextTrack(false), index("b_forest"));
  EXPECT_EQ(music->getTags(), std::vector<MusicTag>{Forest});
  drawsAre({0.5, 0.5, 0.0, 0.0});
  EXPECT_EQ(music->chooseNextTrack(true), index("b_forest"));
}

TEST_F(MusicManagerTest, TitlesEmptyListsAndForceMusicAloneChooseNothing) {
  loadMusic();
  music->setTags({});
  EXPECT_EQ(music->chooseNextTrack(true), -1);
  music->setTags({Titles, Any});
  EXPECT_EQ(music->chooseNextTrack(true), -1);
  EXPECT_EQ(drawsTaken, 0);
  music->setTags({ForceMusic});
  drawsAre({0.5, 0.5, 0.0});
  EXPECT_EQ(music->chooseNextTrack(false), -1);
  EXPECT_TRUE(music->getTags().empty());
}

TEST_F(MusicManagerTest, RecentTracksAndTheCurrentOneAreNoCandidates) {
  loadMusic();
  music->setTags({Forest, Town});
  playing("d_town");
  // Forest fills two of the three newest entries; town is current.
  for (int entry : {index("b_forest"), -1, index("b_forest")}) music->pushHistory(entry);
  // No candidate: the current track repeats with chance 0.5.
  drawsAre({0.5, 0.5, 0.9, 0.49});
  EXPECT_EQ(music->chooseNextTrack(false), index("d_town"));
  drawsAre({0.5, 0.5, 0.9, 0.5});
  EXPECT_EQ(music->chooseNextTrack(false), -1);
  // Without a shared tag it never repeats, and no last draw is made.
  music->mTags = {Cave};  // as the list, without a fade
  for (int entry : {index("a_cave"), index("a_cave")}) music->pushHistory(entry);
  drawsAre({0.5, 0.5, 0.9, 0.9});
  EXPECT_EQ(music->chooseNextTrack(false), -1);
  EXPECT_TRUE(draws.empty());
}

TEST_F(MusicManagerTest, AmbientAndMelodicHistoryLowersTheirChance) {
  loadMusic();
  music->setTags({Cave, Forest});
  for (int i = 0; i < 5; ++i) music->pushHistory(index("a_cave"));
  for (int i = 0; i < 2; ++i) music->pushHistory(index("b_forest"));
  for (int i = 0; i < 3; ++i) music->pushHistory(-2);
  // A = 0 and M = 0: both factors need a draw above 10/11.
  drawsAre({0.9, 0.9, 0.9, 0.9});
  EXPECT_EQ(music->chooseNextTrack(true), -1);  // no candidate, no current track
  drawsAre({1.0, 1.0, 0.9, 0.9, 0.6});
  // a_cave weighs 0.01 x 1, b_forest 0.01 x 3: 0.6 x 0.04 = 0.024 lands on forest.
  EXPECT_EQ(music->chooseNextTrack(true), index("b_forest"));
}

TEST_F(MusicManagerTest, StartWithoutATrackPausesAndThePauseEndsInATrack) {
  loadMusic();
  music->mRegularity = 1.0f;
  music->setTags({Forest});
  drawsAre({0.0, 0.0, 0.4});
  music->start();
  ASSERT_EQ(music->mState, State::Paused);
  EXPECT_FLOAT_EQ(music->mPauseLeft, 2.0f);
  music->update(1.0f);
  EXPECT_EQ(music->mState, State::Paused);
  drawsAre({0.5, 0.5, 0.9, 0.0});
  test::LogCapture log;
  music->update(1.0f);
  EXPECT_EQ(music->mState, State::Playing);
  EXPECT_EQ(music->mCurrent, index("b_forest"));
  EXPECT_EQ(newestFirst().front(), -1);  // the empty current track was pushed
  EXPECT_EQ(stream->status, MusicStream::Status::Playing);
  EXPECT_EQ(stream->data, "len:100 ogg/b");
  EXPECT_FLOAT_EQ(stream->volume, 28.0f);  // 80 x 0.35
  EXPECT_TRUE(log.contains("MusicManager 00:02: Playing b_forest"));
  // A silence instead: the pause starts again and a -1 is remembered.
  music->stop();
  drawsAre({0.0, 0.0, 0.0});
  music->schedulePause();
  music->mPauseLeft = 0.0f;
  drawsAre({0.5, 0.5, 0.2, 0.0, 0.0, 0.0});
  music->update(0.1f);
  EXPECT_EQ(music->mState, State::Paused);
  EXPECT_EQ(newestFirst().front(), -1);
}

TEST_F(MusicManagerTest, NearTheEndATrackCrossFadesIntoTheNext) {
  loadMusic();
  music->setTags({Forest, Town});
  playing("b_forest");
  stream->offset = 89.0f;
  music->update(0.1f);
  EXPECT_EQ(music->mState, State::Playing);
  stream->offset = 90.5f;
  drawsAre({0.5, 0.5, 0.9, 0.99});
  music->update(0.1f);
  ASSERT_EQ(music->mState, State::CrossFading);
  EXPECT_EQ(music->mPending, index("d_town"));
  EXPECT_FLOAT_EQ(music->mFadeLength, 8.0f);
  music->update(4.0f);
  EXPECT_FLOAT_EQ(stream->volume, 14.0f);  // half of 28
  EXPECT_EQ(music->mState, State::CrossFading);
  music->update(4.5f);
  EXPECT_EQ(music->mState, State::Playing);
  EXPECT_EQ(music->mCurrent, index("d_town"));
  EXPECT_EQ(newestFirst().front(), index("b_forest"));
  EXPECT_EQ(stream->data, "len:100 ogg/d");
}

TEST_F(MusicManagerTest, ATrackThatEndsOrChoosesSilenceFadesOutIntoAPause) {
  loadMusic();
  music->setTags({Forest});
  playing("b_forest");
  // The stream ends by itself: pushed, then a silence is chosen.
  stream->status = MusicStream::Status::Stopped;
  drawsAre({0.5, 0.5, 0.1});
  music->update(0.1f);
  ASSERT_EQ(music->mState, State::FadingOut);
  EXPECT_EQ(newestFirst().front(), index("b_forest"));
  // The fade finds the stream stopped and ends on the next update.
  drawsAre({0.5, 0.5, 0.5});
  music->update(0.1f);
  EXPECT_EQ(music->mState, State::Paused);
  EXPECT_EQ(newestFirst().front(), -1);
  EXPECT_FLOAT_EQ(stream->volume, 0.0f);

  // A short track (under 10 s) begins its switch on its first update.
  oggs[1]->bytes = "len:8";
  playing("b_forest");
  drawsAre({0.5, 0.5, 0.1});
  music->update(0.01f);
  EXPECT_EQ(music->mState, State::FadingOut);
  music->update(2.0f);
  EXPECT_FLOAT_EQ(stream->volume, 21.0f);  // 28 x 0.75
  EXPECT_EQ(stream->status, MusicStream::Status::Playing);
  drawsAre({0.5, 0.5, 0.5});
  music->update(6.5f);
  EXPECT_EQ(music->mState, State::Paused);
  EXPECT_EQ(stream->stops, 0);  // it runs on, silent
}

TEST_F(MusicManagerTest, StopAndTheHandSwitches) {
  loadMusic();
  music->setTags({Forest, Town});
  EXPECT_FALSE(music->playTrackByName("nothing"));
  EXPECT_EQ(music->mState, State::Stopped);
  playing("b_forest");
  EXPECT_EQ(newestFirst().front(), -2);  // by name: nothing pushed
  EXPECT_EQ(music->getCurrentTrackName(), "b_forest");
  EXPECT_EQ(music->getCurrentTrackTagsText(), "forest melodic ");
  drawsAre({0.5, 0.5, 0.0, 0.0});
  music->playNextTrack();
  EXPECT_EQ(music->mState, State::Playing);
  EXPECT_EQ(music->mCurrent, index("d_town"));
  EXPECT_EQ(newestFirst().front(), index("b_forest"));
  music->stop();
  EXPECT_EQ(music->mState, State::Stopped);
  EXPECT_EQ(stream->status, MusicStream::Status::Stopped);
  EXPECT_EQ(music->getCurrentTrackName(), "None");
  EXPECT_EQ(music->getCurrentTrackTagsText(), "None");
  // Nothing left to choose: a pause, with a silence remembered.
  music->setTags({Titles});
  drawsAre({0.5, 0.5, 0.5});
  music->playNextTrack();
  EXPECT_EQ(music->mState, State::Paused);
  EXPECT_EQ(newestFirst().front(), -1);
  music->stop();
  EXPECT_EQ(music->mState, State::Stopped);
}

TEST_F(MusicManagerTest, TagChangesFadeOutWhatNoLongerFits) {
  loadMusic();
  music->setTags({Forest});
  playing("b_forest");
  music->setTags({Town, DontInterrupt});
  EXPECT_EQ(music->mState, State::Playing);
  drawsAre({0.5, 0.5, 0.9, 0.0});
  music->setTags({Town, DontInterrupt, ForceMusic});
  ASSERT_EQ(music->mState, State::CrossFading);
  EXPECT_EQ(music->mPending, index("d_town"));
  // A pending track that stops fitting restarts the fade; dont_interrupt
  // plays no part here.
  music->update(3.0f);
  EXPECT_FLOAT_EQ(music->mFadeTime, 3.0f);
  drawsAre({0.5, 0.5, 0.9, 0.0});
  music->setTags({Ruins, DontInterrupt});
  EXPECT_EQ(music->mState, State::CrossFading);
  EXPECT_EQ(music->mPending, index("c_ruins"));
  EXPECT_FLOAT_EQ(music->mFadeTime, 0.0f);
  // A matching list changes nothing.
  music->setTags({Ruins});
  EXPECT_EQ(music->mPending, index("c_ruins"));
  // force_music ends a pause on the next update.
  music->stop();
  drawsAre({0.5, 0.5, 0.0});
  music->schedulePause();
  music->setTags({Cave});
  EXPECT_GT(music->mPauseLeft, 0.0f);
  music->setTags({Cave, ForceMusic});
  EXPECT_FLOAT_EQ(music->mPauseLeft, 0.0f);
}

TEST_F(MusicManagerTest, OffAndOnRestartTheTrackFromItsBeginning) {
  loadMusic();
  music->setTags({Forest});
  playing("b_forest");
  stream->offset = 40.0f;
  test::LogCapture log;
  music->setEnabled(false);
  EXPECT_EQ(music->mState, State::Stopped);
  EXPECT_EQ(music->mResumeState, State::Playing);
  EXPECT_EQ(stream->status, MusicStream::Status::Stopped);
  EXPECT_FALSE(gCore->settings->get<bool>("music.enabled", true));
  EXPECT_TRUE(log.contains("Music: Disabled"));
  // While off only the clock moves, and playing changes only the fields.
  music->update(1.0f);
  EXPECT_FLOAT_EQ(music->mTime, 1.0f);
  const int opens = stream->opens;
  EXPECT_TRUE(music->playTrackByName("b_forest"));
  EXPECT_EQ(music->mState, State::Playing);
  EXPECT_EQ(stream->opens, opens);
  music->setEnabled(false);  // already off: nothing at all
  EXPECT_EQ(log.count("Music: Disabled"), 1);

  music->mState = State::Stopped;
  music->setEnabled(true);
  EXPECT_EQ(music->mState, State::Playing);
  EXPECT_EQ(stream->opens, opens + 1);
  EXPECT_FLOAT_EQ(stream->offset, 0.0f);
  EXPECT_TRUE(gCore->settings->get<bool>("music.enabled", false));
  EXPECT_TRUE(log.contains("Music: Enabled"));

  // Off in a pause resumes with a new pause.
  music->stop();
  drawsAre({0.5, 0.5, 0.0});
  music->schedulePause();
  music->setEnabled(false);
  drawsAre({0.5, 0.5, 0.0});
  music->setEnabled(true);
  EXPECT_EQ(music->mState, State::Paused);
  EXPECT_TRUE(draws.empty());
}

TEST_F(MusicManagerTest, VolumesFollowTheTrackAndItsGain) {
  loadMusic();
  struct Case {
    const char* track;  // "" none
    int volume;
    float stream;
  } cases[] = {
      {"", 100, 35.0f}, {"", 80, 28.0f},  {"", 10, 3.0f},           {"", 1, 0.0f},
      {"d_town", 100, 35.0f}, {"a_cave", 100, 20.0f},  // ambient 40.25, gain 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.track) + " " + std::to_string(c.volume));
    music->mCurrent = std::string(c.track).empty() ? -1 : index(c.track);
    music->setVolume(c.volume);
    EXPECT_FLOAT_EQ(stream->volume, c.stream);
    EXPECT_EQ(gCore->settings->get<int>("music.volume", -1), c.volume);
  }
  music->mCurrent = -1;
  music->setVolume(100);
  music->applyFadeVolume(0.25f);
  EXPECT_FLOAT_EQ(stream->volume, 26.0f);  // 75 x 0.35 = 26.25
  music->applyFadeVolume(1.5f);
  EXPECT_FLOAT_EQ(stream->volume, 0.0f);
  for (const auto& [regularity, stored] : {std::pair{0.333f, 34}, {0.1f, 10}, {0.6f, 60}, {0.8f, 80}, {1.0f, 100}}) {
    music->setRegularity(regularity);
    EXPECT_EQ(gCore->settings->get<int>("music.regularity", -1), stored) << regularity;
  }
}

TEST_F(MusicManagerTest, ADecodeFailureWarnsAndStillLogsThePlayingLine) {
  loadMusic();
  oggs[2]->bytes = "bad";
  test::LogCapture log;
  music->mCurrent = index("c_ruins");
  music->mTime = 65.0f;
  music->playTrack();
  EXPECT_EQ(music->mState, State::Stopped);
  const std::vector<std::string>& lines = log.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("Can't decode track c_ruins"), std::string::npos);
  EXPECT_NE(lines[lines.size() - 2].find("WARN"), std::string::npos);
  EXPECT_EQ(lines.back(), "MusicManager 01:05: Playing c_ruins\n");
  // A resource that is not loaded, and no current track.
  music->mTracks[3].ogg = GetResourceID("ogg/missing");
  music->mCurrent = 3;
  music->playTrack();
  EXPECT_TRUE(log.contains("Couldn't find track d_town (bad filepath)"));
  music->mCurrent = -1;
  music->playTrack();
  EXPECT_TRUE(log.contains("Couldn't find track  (not in list)"));
}

// The stream reads the data it plays until it is destroyed, and again when it
// closes it (SFML's music seeks back to the start): the playing track's bytes
// live on through the next track's open and through the manager's own end.
// Long tracks, so that the bytes sit on the heap, where the sanitizer build
// sees a read of freed ones.
TEST_F(MusicManagerTest, TheStreamReadsItsTrackUntilTheStreamIsGone) {
  loadMusic();
  oggs[1]->bytes = "len:100 " + std::string(200, 'b');
  oggs[0]->bytes = "len:100 " + std::string(200, 'a');
  playing("b_forest");
  playing("a_cave");
  EXPECT_EQ(stream->readBack, oggs[1]->bytes);
  stream->readBack.clear();
  music.reset();
  EXPECT_EQ(stream->readBack, oggs[0]->bytes);
}

TEST_F(MusicManagerTest, ClearingTheHistoryEmptiesItsEntries) {
  loadMusic();
  for (int entry : {0, 1, -1}) music->pushHistory(entry);
  music->clearHistory();
  EXPECT_EQ(newestFirst(), std::vector<int>(10, -2));
  EXPECT_EQ(music->mHistory.count, 10);
  EXPECT_EQ(music->mHistory.start, 3);
}

}  // namespace
}  // namespace tq
