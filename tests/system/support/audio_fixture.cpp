#include "system/support/audio_fixture.h"

#include <set>

namespace tq::test {

namespace {
SoundDataRow Row(int id, const char* name, std::vector<const char*> files, float volume, float volumeVariation,
                 float pitch, float pitchVariation) {
  SoundDataRow row;
  row.id = id;
  row.name = name;
  if (files.size() == 1) {
    row.effect.single = GetResourceID(files[0]);
  } else {
    for (const char* f : files) row.effect.files.push_back(GetResourceID(f));
  }
  row.effect.volume = volume;
  row.effect.volumeVariation = volumeVariation;
  row.effect.pitch = pitch;
  row.effect.pitchVariation = pitchVariation;
  return row;
}
}  // namespace

std::vector<SoundDataRow> AudioTestRows() {
  return {
      Row(1, "SFX_GENERIC_DESTROY",
          {"wav/r5/Placement&Destroy/Generic_Destroy_03", "wav/r5/Placement&Destroy/Generic_Destroy_07",
           "wav/r5/Placement&Destroy/Generic_Destroy_08"},
          0.8f, 0.1f, 1.0f, 0.1f),
      Row(5, "SFX_SAND_DESTROY", {"wav/dirt_break"}, 0.75f, 0.1f, 1.2f, 0.05f),
      Row(26, "SFX_GENERIC_HIT_FAIL", {"wav/r5/Fails/Generic_Hit_Fail_04"}, 1.2f, 0.1f, 1.0f, 0.1f),
      Row(63, "SFX_MENU_SHOW", {"wav/talk"}, 1.0f, 0.1f, 1.0f, 0.2f),
      Row(66, "SFX_MENU_HOVER", {"wav/more/mouse_over"}, 0.25f, 0.0f, 1.0f, 0.0f),
      Row(74, "SFX_PICKUP_ITEM", {"wav/r5/MISC/Misc_pickup_item_01"}, 0.9f, 0.1f, 1.0f, 0.15f),
      Row(75, "SFX_EAT_FOOD", {"wav/eat"}, 1.0f, 0.1f, 1.0f, 0.04f),
      Row(83, "SFX_BLOCK_LANDED", {"wav/block_landed"}, 1.0f, 0.1f, 1.0f, 0.15f),
      Row(95, "SFX_LASER_FIRE", {"wav/more/laser_glass"}, 0.25f, 0.1f, 1.0f, 0.05f),
      Row(96, "SFX_LASER_FIRE", {"wav/more/laser_fire"}, 0.3f, 0.1f, 1.0f, 0.05f),
      Row(124, "SFX_GIBS_MEDIUM_CREATE", {"wav/r5/Squish and Gib/Squish_Medium_02"}, 0.5f, 0.1f, 1.2f, 0.1f),
      Row(150, "SFX_AMBIENCE_MARSH", {"wav/zombie2"}, 1.0f, 0.1f, 1.0f, 0.1f),
      Row(151, "SFX_AMBIENCE_CAVE", {"wav/more/ambient_loop_cave_simpler"}, 0.4f, 0.0f, 1.0f, 0.0f),
      Row(152, "SFX_AMBIENCE_FOREST", {"wav/more/ambient_loop_cave_simpler"}, 1.0f, 0.1f, 1.0f, 0.1f),
      Row(153, "SFX_AMBIENCE_WIND", {"wav/ambient_loop_wind"}, 1.0f, 0.0f, 1.0f, 0.0f),
      Row(154, "SFX_AMBIENCE_RAIN", {"wav/ambient_loop_rain"}, 3.0f, 0.0f, 1.0f, 0.0f),
      Row(155, "SFX_FIRE_SMALL", {"wav/r3/Fire_Normal_04"}, 0.0625f, 0.05f, 1.6f, 0.1f),
      Row(156, "SFX_FIRE_NORMAL", {"wav/r5/Environmental/Fire_Normal_01"}, 1.8f, 0.0f, 1.0f, 0.0f),
      Row(160, "SFX_WATER_FLOW", {"wav/r6/Environmental/Water_Flow_00_mono"}, 0.5f, 0.0f, 1.0f, 0.0f),
      Row(161, "SFX_UNDERWATER", {"wav/r5/Environmental/Underwater_02"}, 1.0f, 0.0f, 1.0f, 0.0f),
      Row(162, "SFX_LAVA_NOISE", {"wav/r6/Environmental/Lava_01"}, 1.0f, 0.0f, 1.0f, 0.0f),
      Row(163, "SFX_MOON_MACHINE", {"wav/more/moon_machine"}, 1.0f, 0.0f, 1.0f, 0.0f),
      Row(164, "SFX_MOONSTONE", {"wav/more/twinkle_new"}, 0.9f, 0.0f, 1.0f, 0.0f),
      Row(163, "SFX_MOON_MACHINE", {"wav/more/moon_machine"}, 1.0f, 0.0f, 1.0f, 0.0f),
  };
}

AudioTest::AudioTest() : rows(AudioTestRows()) {
  auto owned = std::make_unique<RecordingDevice>();
  device = owned.get();
  manager.setDevice(std::move(owned));
  CSrand(1234);
}

AudioTest::~AudioTest() = default;

void AudioTest::start(bool loadFiles) {
  if (loadFiles) {
    std::set<std::string> names;
    for (const SoundDataRow& row : rows) {
      if (row.effect.single != ResourceID()) names.insert(GetResourceName(row.effect.single));
      for (ResourceID f : row.effect.files) names.insert(GetResourceName(f));
    }
    for (const std::string& name : names) device->addBuffer(name);
  }
  manager.startUpWith(rows);
}

RecordingVoice& AudioTest::lastVoice() {
  const int i = (manager.mNextVoice + SoundManager::kVoiceCount - 1) % SoundManager::kVoiceCount;
  return static_cast<RecordingVoice&>(*manager.mVoices[static_cast<std::size_t>(i)]);
}

RecordingVoice* AudioTest::voice(int i) {
  return static_cast<RecordingVoice*>(manager.mVoices.at(static_cast<std::size_t>(i)).get());
}

RecordingVoice& AudioTest::loopVoice(int sfx) { return static_cast<RecordingVoice&>(*manager.mLoops.at(sfx).sound); }

}  // namespace tq::test
