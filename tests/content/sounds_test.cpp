// The package's sounds: every file the effect table names is listed, in the
// archive under its whole name, and decodes as mono; the looped ones join
// end to start; music.json's tracks are packaged Ogg files that decode and
// cover the game's place tags.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SFML/Audio/InputSoundFile.hpp>
#include <json/json.h>

#include "content/support/package_files.h"
#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/sfxtable.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

using test::kPackage;
using test::kRuntime;

std::set<std::string> TableSoundNames() {
  std::set<std::string> names;
  for (const SoundDataRow& row : soundData()) {
    if (row.effect.single != ResourceID()) names.insert(GetResourceName(row.effect.single));
    for (ResourceID file : row.effect.files) names.insert(GetResourceName(file));
  }
  return names;
}

// The archive's resources of a type, by name.
std::set<std::string> ArchiveResources(const std::string& type) {
  ResourcePackage archive;
  EXPECT_TRUE(archive.open((kRuntime / "data.dat").string()));
  std::set<std::string> names;
  for (const auto& resource : archive.resources()) {
    if (resource.type == type) names.insert(resource.name);
  }
  return names;
}

// A sound file decoded without an audio device (a sound buffer needs one:
// without it its channel count is garbage).
struct DecodedSound {
  bool ok = false;
  unsigned channels = 0;
  std::vector<sf::Int16> samples;
  float seconds = 0.0f;
};

DecodedSound Decode(sf::InputSoundFile& file, bool opened) {
  DecodedSound sound;
  if (!opened) return sound;
  sound.channels = file.getChannelCount();
  sound.samples.resize(static_cast<std::size_t>(file.getSampleCount()));
  sound.samples.resize(static_cast<std::size_t>(file.read(sound.samples.data(), sound.samples.size())));
  sound.seconds = file.getDuration().asSeconds();
  sound.ok = true;
  return sound;
}

TEST(PackagedSounds, EveryTableSoundIsListedAndDecodesAsMono) {
  test::LogCapture log;
  const std::set<std::string> listed = ArchiveResources("wav");
  ResourcePackage archive;
  ASSERT_TRUE(archive.open((kRuntime / "data.dat").string()));
  const std::set<std::string> names = TableSoundNames();
  ASSERT_GT(names.size(), 150u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(listed.count(name));
    std::string bytes;
    ASSERT_TRUE(archive.readFile(name + ".wav", bytes));
    sf::InputSoundFile file;
    const DecodedSound sound = Decode(file, file.openFromMemory(bytes.data(), bytes.size()));
    ASSERT_TRUE(sound.ok);
    EXPECT_EQ(sound.channels, 1u);  // OpenAL pans only mono
    EXPECT_GT(sound.samples.size(), 0u);
  }
  // The probe of start-up is among them.
  EXPECT_TRUE(listed.count("wav/eat"));
  EXPECT_EQ(log.count("WARN"), 0);
}

TEST(PackagedSounds, LoopedSoundsJoinEndToStart) {
  for (int id : {SFX_AMBIENCE_MARSH, SFX_AMBIENCE_CAVE, SFX_AMBIENCE_FOREST, SFX_AMBIENCE_WIND, SFX_AMBIENCE_RAIN,
                 SFX_FIRE_SMALL, SFX_FIRE_NORMAL, SFX_WATER_FLOW, SFX_UNDERWATER, SFX_LAVA_NOISE, SFX_MOON_MACHINE,
                 SFX_MOONSTONE}) {
    const SoundDataRow* row = nullptr;
    for (const SoundDataRow& r : soundData()) {
      if (r.id == id) {
        row = &r;
        break;
      }
    }
    ASSERT_NE(row, nullptr);
    const std::string name = GetResourceName(row->effect.single);
    SCOPED_TRACE(name);
    sf::InputSoundFile file;
    const DecodedSound sound = Decode(file, file.openFromFile((kPackage / (name + ".wav")).string()));
    ASSERT_TRUE(sound.ok);
    const sf::Int16* s = sound.samples.data();
    const std::size_t n = sound.samples.size();
    ASSERT_GT(n, 1000u);
    // The step from the last sample to the first is no bigger than the
    // sound's own larger steps (a saw's own wraps among them).
    std::vector<int> steps;
    for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    const std::size_t rank = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(rank), steps.end());
    const int large = steps[rank];
    EXPECT_LE(std::abs(s[0] - s[n - 1]), large + 16);
    EXPECT_GE(sound.seconds, 1.0f);
  }
}

TEST(PackagedMusic, MusicJsonTracksArePackagedOggsThatDecodeAndCoverThePlaces) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string error;
  std::ifstream in(kPackage / "music.json");
  ASSERT_TRUE(Json::parseFromStream(builder, in, &root, &error)) << error;
  const std::set<std::string> listed = ArchiveResources("ogg");
  ASSERT_TRUE(root.isMember("Velmora"));  // the credits play it by name
  std::set<MusicTag> tags;
  bool shortTrack = false;
  for (const std::string& key : root.getMemberNames()) {
    SCOPED_TRACE(key);
    std::string path, kind;
    ASSERT_TRUE(TrySplitResourceRef(root[key]["filename"].asString(), path, kind));
    EXPECT_EQ(kind, "ogg");
    EXPECT_TRUE(listed.count(path));
    std::vector<MusicTag> trackTags;
    for (const Json::Value& tag : root[key]["tags"]) {
      EXPECT_NE(StringToMusicTag(tag.asString()), MusicTag::Unknown) << tag.asString();
      trackTags.push_back(StringToMusicTag(tag.asString()));
    }
    tags.insert(trackTags.begin(), trackTags.end());
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile((kPackage / (path + ".ogg")).string()));
    EXPECT_GT(file.getSampleCount(), 0u);
    const bool isShort = std::find(trackTags.begin(), trackTags.end(), MusicTag::Short) != trackTags.end();
    if (isShort) {
      shortTrack = true;
      EXPECT_LT(file.getDuration().asSeconds(), 10.0f);
    } else {
      EXPECT_GT(file.getDuration().asSeconds(), 20.0f);
    }
  }
  EXPECT_TRUE(shortTrack);
  using enum MusicTag;
  for (MusicTag tag : {Ambient, Melodic, Surface, Cave, Forest, Mountain, Hive, Tomb, Ruins, Town, Snowing, Elemental}) {
    EXPECT_TRUE(tags.count(tag)) << MusicTagToString(tag);
  }
}

// The game's stream over SFML plays a packaged track from memory (under the
// test run's null audio driver) and refuses bytes that are no Ogg.
TEST(PackagedMusic, TheSfmlStreamPlaysAPackagedTrackFromMemory) {
  std::unique_ptr<MusicStream> stream = MakeSfmlMusicStream();
  EXPECT_EQ(stream->status(), MusicStream::Status::Stopped);  // no music object yet
  std::string bytes;
  {
    std::ifstream in(kPackage / "ogg" / "music" / "little_theme.ogg", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(stream->openFromMemory(bytes.data(), bytes.size()));
  EXPECT_NEAR(stream->duration(), 8.0f, 0.1f);
  stream->setVolume(28.0f);
  stream->play();
  EXPECT_EQ(stream->status(), MusicStream::Status::Playing);
  stream->stop();
  EXPECT_EQ(stream->status(), MusicStream::Status::Stopped);
  const std::string garbage = "not an ogg at all";
  EXPECT_FALSE(stream->openFromMemory(garbage.data(), garbage.size()));
}

}  // namespace
}  // namespace tq
