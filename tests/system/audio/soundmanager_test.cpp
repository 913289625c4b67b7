// The sound manager's one-shot effects through recording voices, with the
// cosmetic source seeded so that every draw can be replayed.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "system/support/audio_fixture.h"
#include "support/capture_logger.h"
#include "tq/common/random/random.h"
#include "tq/system/audio/sfxtable.h"

namespace tq::test {
namespace {

using Status = SoundVoice::Status;

struct EffectDraws {
  double pitchU = 0.0;
  double volumeU = 0.0;
};

// Replays the two draws playSound makes for a single-file row.
EffectDraws ReplayEffectDraws(std::uint32_t state) {
  const std::uint32_t now = CRandState();
  SetCRandState(state);
  EffectDraws d;
  d.pitchU = RandUnit();
  d.volumeU = RandUnit();
  SetCRandState(now);
  return d;
}

// The placement a pan gives a voice.
void ExpectPan(const RecordingVoice& voice, double pan) {
  const double a = pan * std::numbers::pi / 2.0;
  EXPECT_TRUE(voice.relative);
  EXPECT_NEAR(voice.x, std::sin(a), 1e-6);
  EXPECT_NEAR(voice.y, 0.0, 1e-6);
  EXPECT_NEAR(voice.z, std::cos(a), 1e-6);
}

class SoundEffectsTest : public AudioTest {};

TEST(SoundMath, DistanceGainAndPan) {
  const sf::Vector2<double> o{300.0, 300.0};
  EXPECT_DOUBLE_EQ(DistanceGain(48, o, {303.9, 300.0}), 1.0);
  EXPECT_NEAR(DistanceGain(48, o, {326.0, 300.0}), std::pow(0.5, 1.5), 1e-12);
  EXPECT_DOUBLE_EQ(DistanceGain(48, o, {348.0, 300.0}), 0.0);
  EXPECT_DOUBLE_EQ(DistanceGain(48, o, {300.0, 400.0}), 0.0);
  struct Case {
    double dx;
    double pan;
  };
  for (const Case c : {Case{10, 0}, Case{-16, 0}, Case{33, 0.5}, Case{-33, -0.5}, Case{50, 1}, Case{60, 1}, Case{-60, -1}}) {
    EXPECT_NEAR(StereoPan(c.dx), c.pan, 1e-12) << c.dx;
  }
}

TEST_F(SoundEffectsTest, StartUpReadsSettingsBuildsTheMapsAndWarnsOfMissingIds) {
  device->settingsDict.set("sound.master_volume", 150);
  device->settingsDict.set("sound.ambient_volume", 250);
  device->settingsDict.set("sound.effects_volume", 50);
  device->settingsDict.set("sound.spatialised", false);
  device->settingsDict.set("debug_log_sfx", true);
  LogCapture log;
  start();
  EXPECT_FLOAT_EQ(manager.mMasterVolume, 1.5f);
  EXPECT_FLOAT_EQ(manager.mAmbientVolume, 1.0f);
  EXPECT_FLOAT_EQ(manager.mEffectsVolume, 0.5f);
  EXPECT_FALSE(manager.mSpatialised);
  EXPECT_TRUE(manager.mDebugLogSfx);
  EXPECT_TRUE(log.contains("SoundManager::startUp"));
  EXPECT_TRUE(log.contains("SoundEffect 2 not in soundData list!"));
  EXPECT_TRUE(log.contains("SoundEffect 165 not in soundData list!"));
  EXPECT_FALSE(log.contains("SoundEffect 1 not in soundData list!"));
  EXPECT_FALSE(log.contains("SoundEffect 163 not in soundData list!"));
  EXPECT_EQ(SfxIdToString(163), "SFX_MOON_MACHINE");
  EXPECT_EQ(SfxIdToString(96), "SFX_LASER_FIRE");
  EXPECT_EQ(SfxIdToString(200), "SFX_NONE");
  // An id without a row gets the default row.
  EXPECT_FLOAT_EQ(manager.getSoundEffect(200).pitchVariation, 0.1f);
  EXPECT_EQ(manager.getSfxVariantCount(1), 3);
  EXPECT_EQ(manager.getSfxVariantCount(75), 1);

  // The nine loops are ready, silent and paused at a point inside their file.
  ASSERT_EQ(manager.mLoops.size(), 9u);
  for (const auto& [id, loop] : manager.mLoops) {
    ASSERT_TRUE(loop.valid) << id;
    const auto& voice = static_cast<const RecordingVoice&>(*loop.sound);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.volume, 0.0f);
    EXPECT_EQ(voice.state, Status::Stopped);
    EXPECT_GE(voice.at, 0.0f);
    EXPECT_LE(voice.at, 1.0f);
  }
  EXPECT_FLOAT_EQ(manager.mLoops.at(SFX_AMBIENCE_RAIN).baseVolume, 3.0f);
}

TEST_F(SoundEffectsTest, WithoutTheProbeSoundStartUpLeavesTheLoopsUnprepared) {
  device->addBuffer("wav/talk");
  LogCapture log;
  start(false);
  EXPECT_TRUE(log.contains("No sounds available. Skipping startup"));
  EXPECT_TRUE(manager.mLoops.empty());
  // The rows are there all the same.
  manager.playSound(SFX_MENU_SHOW, 0.0, 0.0);
  EXPECT_EQ(device->voices.size(), 64u);
}

TEST_F(SoundEffectsTest, PlaySoundRules) {
  start();
  manager.mMasterVolume = 1.5f;
  struct Case {
    const char* what;
    sf::Vector2<double> listener;
    int sfx;
    double x, y;
    float volume;
    double underwater;
    double gain;  // the distance factor the row volume multiplies
    double pan;
  };
  const Case cases[] = {
      {"no position", {300, 300}, SFX_MENU_SHOW, 0, 0, 1.0f, 0, -1, 0},
      {"near, centred", {300, 300}, SFX_MENU_SHOW, 310, 300, 1.0f, 0, DistanceGain(48, {310, 300}, {300, 300}), 0},
      {"right", {300, 300}, SFX_MENU_SHOW, 333, 300, 1.0f, 0, DistanceGain(48, {333, 300}, {300, 300}), 0.5},
      {"left", {300, 300}, SFX_MENU_SHOW, 270, 300, 0.5f, 0, DistanceGain(48, {270, 300}, {300, 300}), StereoPan(-30)},
      {"x 0 has gain, no pan", {30, 300}, SFX_MENU_SHOW, 0, 310, 1.0f, 0, DistanceGain(48, {0, 310}, {30, 300}), 0},
      {"underwater", {300, 300}, SFX_EAT_FOOD, 0, 0, 1.0f, 1.0, -1, 0},
      {"half underwater", {300, 300}, SFX_EAT_FOOD, 0, 0, 1.0f, 0.5, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager.mListener = c.listener;
    manager.mUnderwater = c.underwater;
    const SoundEffect& row = manager.getSoundEffect(c.sfx);
    const std::uint32_t state = CRandState();
    manager.playSound(c.sfx, c.x, c.y, c.volume, 1.0f);
    const EffectDraws d = ReplayEffectDraws(state);
    const double g = c.gain < 0 ? 1.0 : row.volume * c.gain;
    double p = row.pitch + row.pitchVariation * (2 * d.pitchU - 1);
    double v = std::max(row.volume + row.volumeVariation * (2 * d.volumeU - 1), 0.1) * c.volume;
    p *= 1 - 0.4 * c.underwater;
    v *= (1 - 0.2 * c.underwater) * g;
    const RecordingVoice& voice = lastVoice();
    EXPECT_EQ(voice.state, Status::Playing);
    EXPECT_NEAR(voice.pitch, p, 1e-5);
    EXPECT_NEAR(voice.volume, std::clamp(v, 0.0, 2.0) * 300 * 1.5, 1e-3);
    ExpectPan(voice, c.pan);
    manager.update(0.05);  // past the repeat window
  }
}

TEST_F(SoundEffectsTest, OneEffectStartsOncePerWindowAndOutOfRangeIsNotRecorded) {
  start();
  manager.mListener = {300.0, 300.0};
  const auto plays = [this] {
    int n = 0;
    for (const RecordingVoice* v : device->voices) n += v->plays;
    return n;
  };
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  EXPECT_EQ(plays(), 1);
  manager.update(0.03);
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  EXPECT_EQ(plays(), 1);
  manager.update(0.02);
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  EXPECT_EQ(plays(), 2);

  // 48 blocks off: silent, and the next request of the id is not held back.
  manager.playSound(SFX_EAT_FOOD, 348, 300);
  EXPECT_EQ(plays(), 2);
  manager.playSound(SFX_EAT_FOOD, 320, 300);
  EXPECT_EQ(plays(), 3);

  // A zero volume plays nothing; an unknown id warns each time.
  manager.playSound(SFX_PICKUP_ITEM, 0, 0, 0.0f);
  EXPECT_EQ(plays(), 3);
  LogCapture log;
  manager.playSound(200, 0, 0);
  manager.update(0.05);
  manager.playSound(200, 0, 0);
  EXPECT_EQ(log.count("No sound effect for SFX_NONE"), 2);
}

TEST_F(SoundEffectsTest, VolumeFloorHoldsANegativeBaseVolume) {
  SoundDataRow quiet = rows[3];
  quiet.id = 2;
  quiet.name = "SFX_GENERIC_PLACE";
  quiet.effect.volume = -0.5f;
  rows.push_back(quiet);
  start();
  manager.playSound(2, 0, 0, 0.7f);
  EXPECT_NEAR(lastVoice().volume, 0.1 * 0.7 * 300, 1e-3);
}

TEST_F(SoundEffectsTest, PitchGroupsClimbAndWobble) {
  start();
  // Pickups and landings share one counter: 0.9 up to 1.28 in 0.02 steps.
  std::vector<double> steps;
  for (int i = 0; i < 21; ++i) {
    manager.playSound(i % 2 == 0 ? SFX_PICKUP_ITEM : SFX_BLOCK_LANDED, 0, 0);
    steps.push_back(lastVoice().pitch);
    manager.update(0.05);
  }
  std::set<int> seen;
  int wraps = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    seen.insert(static_cast<int>(std::lround((steps[i] - 0.9) / 0.02)));
    if (i > 0 && steps[i] < steps[i - 1]) {
      ++wraps;
      EXPECT_NEAR(steps[i], 0.9, 1e-6);
      EXPECT_NEAR(steps[i - 1], 1.28, 1e-6);
    } else if (i > 0) {
      EXPECT_NEAR(steps[i] - steps[i - 1], 0.02, 1e-6);
    }
  }
  EXPECT_EQ(wraps, 1);
  EXPECT_EQ(seen.size(), 20u);

  manager.mTime = 3.0;
  manager.playSound(95, 0, 0, 1.0f, 2.0f);
  EXPECT_NEAR(lastVoice().pitch, (1 + 0.05 * std::sin(1.5)) * 2.0, 1e-5);
  manager.playSound(96, 0, 0);
  EXPECT_NEAR(lastVoice().pitch, 1 + 0.1 * std::sin(0.6), 1e-5);
}

TEST_F(SoundEffectsTest, BusyNextVoiceDropsPlaySoundButNotTheBufferCall) {
  start();
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  voice(1)->state = Status::Playing;  // next in turn, still busy
  ASSERT_EQ(manager.mNextVoice, 1);
  manager.playSound(SFX_EAT_FOOD, 0, 0);
  EXPECT_EQ(voice(2)->plays, 0);
  // The dropped effect still counts for the repeat window.
  EXPECT_EQ(manager.mRecentPlays.back().first, SFX_EAT_FOOD);

  voice(2)->state = Status::Paused;  // not taken either
  const SoundBuffer* buffer = device->findBuffer(GetResourceID("wav/eat"));
  manager.playSoundBuffer(buffer, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(voice(3)->plays, 1);
  EXPECT_EQ(manager.mNextVoice, 4);

  for (RecordingVoice* v : device->voices) {
    if (v->state == Status::Stopped) v->state = Status::Playing;
  }
  manager.playSoundBuffer(buffer, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(manager.mNextVoice, 4);
}

TEST_F(SoundEffectsTest, MissingFileWarnsOncePerResource) {
  start();
  device->buffers.erase(GetResourceID("wav/r5/Squish and Gib/Squish_Medium_02").value);
  LogCapture log;
  manager.playSound(SFX_GIBS_MEDIUM_CREATE, 0, 0);
  manager.update(0.05);
  manager.playSound(SFX_GIBS_MEDIUM_CREATE, 0, 0);
  EXPECT_EQ(log.count("Can't play sound wav/r5/Squish and Gib/Squish_Medium_02 [RES("), 1);
}

TEST_F(SoundEffectsTest, UISoundsArePlainAndIgnoreTheWindow) {
  start();
  manager.mMasterVolume = 1.5f;
  manager.mUnderwater = 1.0;
  manager.playUISound(SFX_MENU_HOVER, 0.8f);
  manager.playUISound(SFX_MENU_HOVER, 0.8f);
  EXPECT_EQ(voice(0)->plays, 1);
  EXPECT_EQ(voice(1)->plays, 1);
  EXPECT_FLOAT_EQ(lastVoice().pitch, 1.0f);
  EXPECT_NEAR(lastVoice().volume, 0.25 * 0.8 * 100, 1e-4);
  EXPECT_EQ(lastVoice().x, 0.0f);
  EXPECT_EQ(lastVoice().z, 0.0f);

  // The next stopped voice is taken, busy or paused ones are passed over.
  voice(2)->state = Status::Paused;
  manager.playUISound(SFX_MENU_SHOW, 1.0f);
  EXPECT_EQ(voice(3)->plays, 1);

  device->buffers.erase(GetResourceID("wav/talk").value);
  LogCapture log;
  manager.playUISound(SFX_MENU_SHOW, 1.0f);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SoundEffectsTest, PlaySpatialSpreadsVolumeThenPitch) {
  start();
  manager.mListener = {300.0, 300.0};
  const ResourceID sound = GetResourceID("wav/talk");
  const std::uint32_t state = CRandState();
  manager.playSpatial(sound, 320.0, 300.0, 0.5f, 1.5f);
  SetCRandState(state);
  const double uv = RandUnit();
  const double up = RandUnit();
  const double v = 0.5 * DistanceGain(48, {320, 300}, {300, 300}) * (1 + (0.2 * uv - 0.1));
  EXPECT_NEAR(lastVoice().volume, v * 300, 1e-3);
  EXPECT_NEAR(lastVoice().pitch, 1.5 * (1 + (0.2 * up - 0.1)), 1e-5);
  ExpectPan(lastVoice(), 0.0);
  // No repeat window: the same file again at once plays again.
  manager.playSpatial(sound, 0.0, 0.0, 1.0f, 1.0f);
  EXPECT_EQ(voice(1)->plays, 1);
}

TEST_F(SoundEffectsTest, DelayedEffectsWaitTheirTimeInOrder) {
  start();
  manager.playSoundDelayed(SFX_MENU_SHOW, 0, 0, 1.0f, 1.0f, 0.04f);
  manager.playSoundDelayed(SFX_EAT_FOOD, 0, 0, 1.0f, 1.0f, 0.04f);
  manager.playSoundDelayed(SFX_PICKUP_ITEM, 0, 0, 1.0f, 1.0f, 0.1f);
  manager.playSoundDelayed(SFX_MENU_HOVER, 0, 0, 1.0f, 2.0f, 0.0f);
  EXPECT_EQ(voice(0)->plays, 1);  // at once
  EXPECT_NEAR(voice(0)->pitch, 2.0f, 1e-6);
  ASSERT_EQ(manager.mDelayed.size(), 3u);
  manager.update(0.02);
  EXPECT_EQ(manager.mDelayed.size(), 3u);
  manager.update(0.02);
  ASSERT_EQ(manager.mDelayed.size(), 1u);
  EXPECT_EQ(manager.mDelayed[0].id, SFX_PICKUP_ITEM);
  EXPECT_EQ(voice(1)->buffer->name, "wav/talk");
  EXPECT_EQ(voice(2)->buffer->name, "wav/eat");
}

// Rows of a fixed volume, each with a file named after its id, so that a
// voice tells which effect it plays and at which requested volume.
std::vector<SoundDataRow> PlainMaterialRows() {
  std::vector<SoundDataRow> plain;
  for (const int id : {SFX_EAT_FOOD, SFX_VS_ORE, SFX_VS_SNOW, SFX_GENERIC_HIT_FAIL, SFX_VS_SOIL_FAIL, SFX_VS_TRUNK_FAIL,
                       SFX_GENERIC_DESTROY, SFX_STONEBRICK_PLACE, SFX_GENERIC_PLACE, SFX_GIBS_MEDIUM_CREATE}) {
    SoundDataRow row;
    row.id = id;
    row.name = "SFX_TEST";
    row.effect.single = GetResourceID(id == SFX_EAT_FOOD ? std::string("wav/eat") : "wav/test/" + std::to_string(id));
    row.effect.volumeVariation = 0.0f;
    row.effect.pitchVariation = 0.0f;
    plain.push_back(row);
  }
  return plain;
}

TEST_F(SoundEffectsTest, MaterialSoundsPlayTheirColumns) {
  rows = PlainMaterialRows();
  start();
  std::vector<std::pair<std::string, float>> played;
  std::size_t seen = 0;
  using M = TargetSoundMaterial;
  const auto W = WeaponSoundMaterial::Metal;
  const auto T = WeaponSoundType::Mine;
  const auto file = [](int id) { return "wav/test/" + std::to_string(id); };
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::pair<std::string, float>> played;
  };
  const Case cases[] = {
      {"ore hit", [&] { manager.playMiningSound(W, T, M::Ore, 0, 0, 0.7f); }, {{file(SFX_VS_ORE), 0.7f}}},
      {"sand hit sounds as snow", [&] { manager.playMiningSound(W, T, M::Sand, 0, 0, 1.0f); }, {{file(SFX_VS_SNOW), 1.0f}}},
      {"no material, no hit", [&] { manager.playMiningSound(W, T, M::None, 0, 0, 1.0f); }, {}},
      {"sand fail", [&] { manager.playMiningFailSound(W, T, M::Sand, 0, 0); },
       {{file(SFX_GENERIC_HIT_FAIL), 0.8f}, {file(SFX_VS_SOIL_FAIL), 0.5f}}},
      {"bone fail", [&] { manager.playMiningFailSound(W, T, M::Bone, 0, 0); },
       {{file(SFX_GENERIC_HIT_FAIL), 0.8f}, {file(SFX_VS_TRUNK_FAIL), 0.5f}}},
      {"no material fail", [&] { manager.playMiningFailSound(W, T, M::None, 0, 0); }, {{file(SFX_GENERIC_HIT_FAIL), 1.0f}}},
      {"soil breaks generic", [&] { manager.playDestroySound(M::Soil, 0, 0); }, {{file(SFX_GENERIC_DESTROY), 1.0f}}},
      {"stone placed as brick", [&] { manager.playPlaceSound(M::SolidStone, 0, 0); }, {{file(SFX_STONEBRICK_PLACE), 1.0f}}},
      {"snow placed generic", [&] { manager.playPlaceSound(M::Snow, 0, 0); }, {{file(SFX_GENERIC_PLACE), 1.0f}}},
      {"outside the table", [&] { manager.playDestroySound(static_cast<M>(40), 0, 0); }, {{file(SFX_GENERIC_DESTROY), 1.0f}}},
      {"creature torn apart", [&] { manager.playMobDestroySound(M::Shell, 0, 0); }, {{file(SFX_GIBS_MEDIUM_CREATE), 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    played.clear();
    for (int i = static_cast<int>(seen); i < manager.mNextVoice; ++i) {
      played.emplace_back(voice(i)->buffer->name, voice(i)->volume / 300.0f);
    }
    seen = static_cast<std::size_t>(manager.mNextVoice);
    ASSERT_EQ(played.size(), c.played.size());
    for (std::size_t k = 0; k < played.size(); ++k) {
      EXPECT_EQ(played[k].first, c.played[k].first);
      EXPECT_NEAR(played[k].second, c.played[k].second, 1e-5);
    }
    manager.update(0.05);
  }
  EXPECT_EQ(HitSoundForMaterial(static_cast<M>(-1)), SFX_VS_GENERIC);
  EXPECT_EQ(FailSoundForMaterial(M::Shell), SFX_VS_GENERIC_FAIL);
  EXPECT_EQ(PlaceSoundForMaterial(static_cast<M>(34)), SFX_GENERIC_PLACE);
}

TEST_F(SoundEffectsTest, TheHookSeesRequestsOnlyDelayedOnesWhenAsked) {
  start();
  std::vector<int> asked;
  SetSoundHookForTests([&](int sfx, double, double, float) { asked.push_back(sfx); });
  manager.playSoundDelayed(SFX_MENU_SHOW, 0, 0, 1.0f, 1.0f, 0.04f);
  manager.playDestroySound(TargetSoundMaterial::Soil, 0, 0);
  manager.update(0.05);
  SetSoundHookForTests({});
  EXPECT_EQ(asked, std::vector<int>{SFX_MENU_SHOW});
  EXPECT_EQ(voice(1)->buffer->name, "wav/talk");
}

TEST_F(SoundEffectsTest, MaterialLogLinesOnlyWithTheDebugSwitch) {
  start();
  LogCapture log;
  manager.playMiningFailSound(WeaponSoundMaterial::Wood, WeaponSoundType::Chop, TargetSoundMaterial::Clay, 0, 0);
  EXPECT_FALSE(log.contains("SFX: MIN: "));
  manager.setDebugLogSfx(true);
  EXPECT_TRUE(device->settingsDict.get<bool>("debug_log_sfx", false));
  manager.update(0.05);
  manager.playMiningFailSound(WeaponSoundMaterial::Wood, WeaponSoundType::Chop, TargetSoundMaterial::Clay, 0, 0);
  manager.playPlaceSound(TargetSoundMaterial::Glass, 0, 0);
  EXPECT_TRUE(log.contains("SFX: MIN: " + WeaponSoundMaterialToString(WeaponSoundMaterial::Wood) + "_" +
                           WeaponSoundTypeToString(WeaponSoundType::Chop) + "_VS_" +
                           TargetSoundMaterialToString(TargetSoundMaterial::Clay) + "_FAIL"));
  EXPECT_TRUE(log.contains("SFX: PLC: " + TargetSoundMaterialToString(TargetSoundMaterial::Glass) + "_PLACE"));
  EXPECT_TRUE(log.contains("SFX: Playing wav/r5/Fails/Generic_Hit_Fail_04 ["));
}

TEST_F(SoundEffectsTest, VolumesAreWrittenTwoSecondsAfterTheLastChange) {
  start();
  manager.mMasterVolume = 0.555f;
  manager.mEffectsVolume = 0.3f;
  manager.mSaveCountdown = 2.0f;
  manager.update(1.5);
  EXPECT_FALSE(device->settingsDict.has("sound.master_volume"));
  manager.mMasterVolume = 0.75f;  // a second change
  manager.mSaveCountdown = 2.0f;
  manager.update(1.5);
  EXPECT_FALSE(device->settingsDict.has("sound.master_volume"));
  manager.update(0.6);
  EXPECT_EQ(device->settingsDict.get<int>("sound.master_volume", -1), 75);
  EXPECT_EQ(device->settingsDict.get<int>("sound.sfx_volume", -1), 100);
  EXPECT_EQ(device->settingsDict.get<int>("sound.effects_volume", -1), 30);
  EXPECT_EQ(device->settingsDict.get<int>("sound.ambient_volume", -1), 100);
  EXPECT_EQ(manager.mSaveCountdown, 0.0f);
}

TEST_F(SoundEffectsTest, SpatialSwitchWritesOnlyOnChange) {
  start();
  manager.setSpatialised(true);
  EXPECT_FALSE(device->settingsDict.has("sound.spatialised"));
  manager.setSpatialised(false);
  EXPECT_FALSE(device->settingsDict.get<bool>("sound.spatialised", true));
  manager.playSound(SFX_EAT_FOOD, 40, 0);
  EXPECT_EQ(lastVoice().x, 0.0f);
  EXPECT_EQ(lastVoice().z, 0.0f);
}

TEST_F(SoundEffectsTest, DisabledManagerPlaysNothing) {
  start();
  manager.mEnabled = false;
  LogCapture log;
  manager.playSound(200, 0, 0);
  manager.playSound(SFX_MENU_SHOW, 0, 0);
  manager.playUISound(SFX_MENU_SHOW, 1.0f);
  for (const RecordingVoice* v : device->voices) EXPECT_EQ(v->plays, 0);
  EXPECT_FALSE(log.contains("No sound effect for"));
}

TEST_F(SoundEffectsTest, NullBufferIsAFatalCheck) {
  start();
  EXPECT_DEATH(
      {
        try {
          manager.playSoundBuffer(nullptr, 0.0f, 1.0f, 1.0f);
        } catch (...) {
          std::abort();
        }
      },
      "");
}

}  // namespace
}  // namespace tq::test
