// The ambience beds, environmental loops and object emitters through
// recording voices.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "system/support/audio_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/generator/framework/worldgenrecords.h"

namespace tq::test {
namespace {

using Status = SoundVoice::Status;

class AmbienceTest : public AudioTest {
 protected:
  void SetUp() override {
    start();
    manager.setAmbienceActive(true);
  }
  // One ambience step (they come at most every 0.1 s).
  void step() { manager.update(0.101); }
  void hold(int sfx, double level) {
    manager.mLoops.at(sfx).level = level;
    manager.mLoops.at(sfx).target = level;
  }
  double bedGain() const {
    return manager.mAmbientVolume * 3.0 * 100.0 * 0.25 * manager.mMasterVolume;
  }
  double loopGain() const { return manager.mEffectsVolume * 1.2 * manager.mMasterVolume * 100.0; }
};

TEST_F(AmbienceTest, LevelsStepTowardsTheirTargets) {
  manager.setAmbienceLevel(1.0, SFX_AMBIENCE_CAVE);
  manager.setUnderwater(true);
  step();
  EXPECT_NEAR(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 0.01, 1e-12);
  EXPECT_EQ(loopVoice(SFX_AMBIENCE_CAVE).state, Status::Playing);
  EXPECT_DOUBLE_EQ(manager.mUnderwater, 0.5);
  step();
  EXPECT_DOUBLE_EQ(manager.mUnderwater, 1.0);
  // Frames shorter than the step add up to one.
  manager.update(0.05);
  manager.update(0.05);
  EXPECT_NEAR(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 0.02, 1e-12);
  for (int i = 0; i < 97; ++i) step();
  EXPECT_LT(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 1.0);
  step();
  EXPECT_EQ(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 1.0);

  manager.setUnderwater(false);
  step();
  step();
  EXPECT_EQ(manager.mLoops.at(SFX_UNDERWATER).level, 0.0);
  EXPECT_EQ(loopVoice(SFX_UNDERWATER).state, Status::Paused);

  // Off: muted at once, levels kept and frozen.
  manager.setAmbienceLevel(0.0, SFX_AMBIENCE_CAVE);
  manager.setAmbienceActive(false);
  EXPECT_EQ(loopVoice(SFX_AMBIENCE_CAVE).volume, 0.0f);
  step();
  EXPECT_EQ(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 1.0);

  // On again: everything but the marsh fades in from nothing.
  hold(SFX_AMBIENCE_MARSH, 0.4);
  manager.setAmbienceActive(true);
  EXPECT_EQ(manager.mLoops.at(SFX_AMBIENCE_CAVE).level, 0.0);
  EXPECT_DOUBLE_EQ(manager.mLoops.at(SFX_AMBIENCE_MARSH).level, 0.4);
}

TEST_F(AmbienceTest, MixSharesBedsDucksUnderMusicAndMuffles) {
  manager.mMasterVolume = 0.9f;
  manager.mAmbientVolume = 0.8f;
  manager.mEffectsVolume = 0.5f;
  struct Case {
    const char* what;
    double beds[5];
    double underwater;
    bool music;
    double bedFactor;   // of level x base x bed gain
    double loopFactor;  // of level x base x loop gain x the loop's own factor
    double underwaterFactor;
  };
  const Case cases[] = {
      {"all five beds share", {1, 1, 1, 1, 1}, 0, false, 0.2, 1, 1},
      {"one bed plays its level", {0, 0.6, 0, 0, 0}, 0, false, 1, 1, 1},
      {"underwater muffles", {0, 0.6, 0, 0, 0}, 1, false, 0.2, 0.2, 1},
      {"music ducks", {0, 0.6, 0, 0, 0}, 0, true, 0.5, 0.75, 0.75},
  };
  const int beds[] = {SFX_AMBIENCE_MARSH, SFX_AMBIENCE_CAVE, SFX_AMBIENCE_FOREST, SFX_AMBIENCE_WIND,
                      SFX_AMBIENCE_RAIN};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 5; ++i) hold(beds[i], c.beds[i]);
    hold(SFX_UNDERWATER, c.underwater);
    hold(SFX_FIRE_NORMAL, 0.5);
    hold(SFX_WATER_FLOW, 1.0);
    hold(SFX_LAVA_NOISE, 2.0);  // past 1: mixed as 1
    device->music = c.music;
    step();
    for (int i = 0; i < 5; ++i) {
      const double base = manager.mLoops.at(beds[i]).baseVolume;
      EXPECT_NEAR(loopVoice(beds[i]).volume, base * c.beds[i] * c.bedFactor * bedGain(), 1e-3) << beds[i];
    }
    EXPECT_NEAR(loopVoice(SFX_FIRE_NORMAL).volume, 1.8 * loopGain() * 0.5 * 3 * c.loopFactor, 1e-3);
    EXPECT_NEAR(loopVoice(SFX_WATER_FLOW).volume, 0.5 * loopGain() * 0.8 * c.loopFactor, 1e-3);
    EXPECT_NEAR(loopVoice(SFX_LAVA_NOISE).volume, loopGain() * 2 * c.loopFactor, 1e-3);
    EXPECT_NEAR(loopVoice(SFX_UNDERWATER).volume, loopGain() * c.underwater * 1.5 * c.underwaterFactor, 1e-3);
  }
}

TEST_F(AmbienceTest, UnsupportedAmbienceWarnsOnceWithTheName) {
  LogCapture log;
  manager.setAmbienceLevel(1.0, SFX_FIRE_NORMAL);
  manager.setAmbienceLevel(1.0, SFX_LAVA_NOISE);
  EXPECT_EQ(log.count("Unsupported ambience: SFX_FIRE_NORMAL"), 1);
  EXPECT_EQ(log.count("Unsupported ambience: "), 1);
  EXPECT_EQ(manager.mLoops.at(SFX_FIRE_NORMAL).target, 0.0);
}

TEST_F(AmbienceTest, ResetUnderwaterClearsLevelAndTarget) {
  manager.setUnderwater(true);
  step();
  manager.resetUnderwater();
  EXPECT_EQ(manager.mUnderwater, 0.0);
  EXPECT_EQ(manager.mLoops.at(SFX_UNDERWATER).level, 0.0);
  EXPECT_EQ(manager.mLoops.at(SFX_UNDERWATER).target, 0.0);
}

TEST_F(AmbienceTest, EmittersFindTheirCells) {
  struct Case {
    int x, y;
    bool cell;
  };
  for (const Case c : {Case{300, 300, true}, Case{255, 300, true}, Case{252, 300, false}, Case{511, 511, true},
                       Case{512, 300, false}, Case{300, 250, false}}) {
    EXPECT_EQ(manager.cellAt(c.x, c.y) != nullptr, c.cell) << c.x << "," << c.y;
  }
  EXPECT_EQ(manager.cellAt(255, 300), manager.cellAt(259, 300));
  EXPECT_EQ(manager.cellAt(255, 300), &manager.mCells[(300 - 256) / 4]);

  manager.addAmbientEmitter(1, 4, 300, 300);  // a crystal: nothing
  manager.addAmbientEmitter(2, 1, 252, 300);  // no cell
  for (const AmbientCell& cell : manager.mCells) EXPECT_TRUE(cell.emitters.empty());
}

TEST_F(AmbienceTest, EmittersOfOneKindShareALoopUntilTheLastGoes) {
  manager.addAmbientEmitter(10, 1, 300, 300);
  manager.addAmbientEmitter(11, 1, 301, 302);
  manager.addAmbientEmitter(12, 3, 300, 300);
  AmbientCell& cell = *manager.cellAt(300, 300);
  ASSERT_EQ(cell.emitters.size(), 3u);
  ASSERT_EQ(cell.loops.size(), 2u);
  auto& fire = static_cast<RecordingVoice&>(*cell.loops[0].sound);
  EXPECT_TRUE(fire.loop);
  EXPECT_EQ(fire.volume, 0.0f);
  EXPECT_FLOAT_EQ(cell.loops[0].pitch, 1.6f);
  const std::shared_ptr<bool> fireAlive = fire.alive;

  cell.removeEmitter(10);
  EXPECT_EQ(cell.loops.size(), 2u);
  cell.removeEmitter(11);
  ASSERT_EQ(cell.loops.size(), 1u);
  EXPECT_EQ(cell.loops[0].kind, 3);
  EXPECT_FALSE(*fireAlive);  // the voice went with its loop
}

TEST_F(AmbienceTest, EmitterLoopsFollowTheListener) {
  manager.mMasterVolume = 0.8f;
  manager.mEffectsVolume = 0.5f;
  manager.addAmbientEmitter(10, 1, 300, 300);
  manager.addAmbientEmitter(11, 2, 300, 300);
  AmbientCell& cell = *manager.cellAt(300, 300);
  auto& fire = static_cast<RecordingVoice&>(*cell.loops[0].sound);
  auto& machine = static_cast<RecordingVoice&>(*cell.loops[1].sound);
  const sf::Vector2<double> centre{258.0 + 4 * 11, 258.0 + 4 * 11};

  manager.mListener = {centre.x - 30, centre.y};
  manager.mUnderwater = 0.5;
  manager.mAmbienceActive = false;  // keep the step from moving the underwater level
  manager.update(0.016);
  const double g = DistanceGain(48, centre, manager.mListener);
  EXPECT_EQ(fire.state, Status::Playing);
  EXPECT_NEAR(fire.volume, 0.0625 * 3 * 0.5 * 0.125 * 0.9 * g * 100 * 0.8, 1e-4);
  EXPECT_NEAR(fire.pitch, 1.6 * 0.8, 1e-5);
  EXPECT_NEAR(machine.volume, 1.0 * 3 * 0.12 * 0.9 * g * 100 * 0.8, 1e-4);
  const double a = StereoPan(30) * 3.14159265358979 / 2;
  EXPECT_NEAR(fire.x, std::sin(a), 1e-5);

  // Out of range: paused where it was; back in range: resumed from there.
  fire.at = 0.3f;
  manager.mListener = {centre.x + 60, centre.y};
  manager.update(0.016);
  EXPECT_EQ(fire.state, Status::Paused);
  EXPECT_EQ(machine.state, Status::Paused);
  manager.mListener = centre;
  manager.update(0.016);
  EXPECT_EQ(fire.state, Status::Playing);
  EXPECT_EQ(fire.plays, 2);
  EXPECT_FLOAT_EQ(fire.at, 0.3f);
}

TEST_F(AmbienceTest, StopAllSilencesLoopsAndEmptiesTheGrid) {
  manager.mListener = {300.0, 300.0};
  manager.addAmbientEmitter(10, 1, 300, 300);
  manager.setAmbienceLevel(1.0, SFX_AMBIENCE_WIND);
  step();
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  auto* fire = static_cast<RecordingVoice*>(manager.cellAt(300, 300)->loops[0].sound.get());
  manager.update(0.016);
  ASSERT_EQ(fire->state, Status::Playing);
  manager.stopAll();
  EXPECT_EQ(loopVoice(SFX_AMBIENCE_WIND).state, Status::Stopped);
  EXPECT_EQ(manager.mLoops.at(SFX_AMBIENCE_WIND).level, 0.0);
  EXPECT_EQ(manager.mLoops.at(SFX_AMBIENCE_WIND).target, 0.0);
  EXPECT_EQ(voice(0)->state, Status::Stopped);
  for (const AmbientCell& cell : manager.mCells) {
    EXPECT_TRUE(cell.emitters.empty());
    EXPECT_TRUE(cell.loops.empty());
  }
}

TEST_F(AmbienceTest, EmitterWithoutItsFileWarnsAndARefusedSourceStaysSilent) {
  device->buffers.erase(GetResourceID("wav/more/twinkle_new").value);
  LogCapture log;
  manager.addAmbientEmitter(10, 3, 300, 300);
  EXPECT_TRUE(log.contains("Invalid sound id: RES("));
  EXPECT_TRUE(manager.cellAt(300, 300)->emitters.empty());

  device->sourceLimit = static_cast<int>(device->voices.size());
  manager.addAmbientEmitter(11, 1, 300, 300);
  manager.addAmbientEmitter(12, 2, 320, 300);
  EXPECT_EQ(log.count("no sound source left"), 1);
  AmbientCell& cell = *manager.cellAt(300, 300);
  ASSERT_EQ(cell.loops.size(), 1u);
  EXPECT_EQ(cell.loops[0].sound, nullptr);
  manager.update(0.016);  // the mix passes over it
  cell.removeEmitter(11);
  EXPECT_TRUE(cell.loops.empty());
}

TEST(AmbientSoundSubChunkArchive, BothVersions) {
  AmbientSoundSubChunk written;
  written.treeShare = 0.25;
  written.wallShare = 0.5;
  written.openShare = 0.125;
  for (const std::uint32_t version : {1u, 2u}) {
    SCOPED_TRACE(version);
    std::ostringstream out;
    {
      Archive archive(&out, "ambient");
      written.serialise(archive, version);
    }
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), version >= 2 ? 32u : 16u);
    double second = 0.0;
    std::memcpy(&second, bytes.data() + 8, 8);
    EXPECT_EQ(second, 0.25);  // little-endian doubles, in order
    std::istringstream in(bytes);
    AmbientSoundSubChunk read;
    read.wallShare = 9.0;
    read.openShare = 9.0;
    Archive archive(&in, "ambient");
    read.serialise(archive, version);
    EXPECT_EQ(read.treeShare, 0.25);
    EXPECT_EQ(read.wallShare, version >= 2 ? 0.5 : 9.0);
    EXPECT_EQ(read.openShare, version >= 2 ? 0.125 : 9.0);
  }
}

}  // namespace
}  // namespace tq::test
