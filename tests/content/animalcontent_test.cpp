// The built animals: every mob that the animal controller treats by name is
// a mob type of the package with the mobility its behaviour lives in, and
// every animal sprite map offers the animations that its mobs' routines
// play, with the mouth, muzzle and front points where they are read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "content/support/package_files.h"
#include "support/temp_folder.h"
#include "tq/common/fourcc.h"
#include "tq/renderer/sprites/spritedb.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

using test::kPackage;
using test::ReadFileBytes;

// The package's mob types by resource name ("mob/bat").
const std::map<std::string, Json::Value>& Mobs() {
  static const std::map<std::string, Json::Value> mobs = [] {
    std::map<std::string, Json::Value> out;
    for (const auto& entry : fs::directory_iterator(kPackage / "mob")) {
      if (entry.path().extension() != ".mob") continue;
      Json::Value root;
      std::string error;
      Json::CharReaderBuilder builder;
      std::istringstream in(ReadFileBytes(entry.path()));
      EXPECT_TRUE(Json::parseFromStream(builder, in, &root, &error)) << entry.path() << ": " << error;
      out["mob/" + entry.path().stem().string()] = root;
    }
    return out;
  }();
  return mobs;
}

const std::map<std::string, SpriteDbFile::Map>& SpriteMaps() {
  static const std::map<std::string, SpriteDbFile::Map> maps = [] {
    SpriteDbFile db;
    EXPECT_TRUE(ReadSpriteDatabase(ReadFileBytes(kPackage / "all_sprites.bin"), db));
    std::map<std::string, SpriteDbFile::Map> out;
    for (const auto& map : db.maps) out.emplace(std::string(map.header.nameText()), map);
    return out;
  }();
  return maps;
}

// The sprite map a mob resource names ("(sprite/animal/bat, spritemap)").
const SpriteDbFile::Map* MapOf(const Json::Value& mob) {
  static const std::regex ref(R"(\((sprite/animal/[a-z0-9_]+), spritemap\))");
  std::smatch match;
  const std::string text = mob["sprite"].asString();
  if (!std::regex_match(text, match, ref)) return nullptr;
  const auto it = SpriteMaps().find(match[1].str());
  return it == SpriteMaps().end() ? nullptr : &it->second;
}

const SpriteDbFile::Mode* FindMode(const SpriteDbFile::Map& map, const std::string& name) {
  for (const auto& mode : map.modes) {
    if (mode.header.name == FourCC(name)) return &mode;
  }
  return nullptr;
}

TEST(AnimalContent, EveryMobTheControllerNamesExistsWithTheMobilityItsBehaviourNeeds) {
  // "" where the behaviour does not depend on the routine.
  const std::map<std::string, std::string> named = {
      // Species set-up.
      {"mob/komodo", "walk"}, {"mob/komodo_dragon", "walk"}, {"mob/snow_menace", "dart"},
      {"mob/spider", "jump"}, {"mob/spider_sentinel", "jump"}, {"mob/spider_queen", "jump"},
      {"mob/spider_baby", ""}, {"mob/spider_baby_mudmite", ""}, {"mob/spider_green", ""},
      {"mob/spider_mudmite", ""}, {"mob/spider_tick", ""},
      {"mob/brute", "walk"}, {"mob/charger", "walk"}, {"mob/brute_gloom", "walk"},
      {"mob/wyrm_bawl", ""}, {"mob/wyrm_bawl_mini", ""},
      {"mob/horse", ""}, {"mob/horse_feathered", ""}, {"mob/horse_oak", ""}, {"mob/horse_pine", ""},
      {"mob/pig", ""}, {"mob/ig", ""},
      // Events: hounds, brutes, the fragile, biters, lungers and death effects.
      {"mob/hound", ""}, {"mob/hound_fox", ""}, {"mob/hound_white_wolf", ""}, {"mob/hound_wolf", ""},
      {"mob/blep", ""}, {"mob/blowfish", "swim"},
      {"mob/camel_dog", ""}, {"mob/hound_marrow", ""}, {"mob/lamprey", "swim"},
      {"mob/squirrel_skunk", ""}, {"mob/vole_flare", ""}, {"mob/grot", ""}, {"mob/grot_sewer", ""},
      // The fliers that the flight routine tells apart.
      {"mob/moth_dark", "fly"}, {"mob/bat", "fly"}, {"mob/flying_skull", "fly"}, {"mob/flying_eye", "fly"},
      {"mob/sentry", "fly"},
  };
  for (const auto& [name, mobility] : named) {
    const auto it = Mobs().find(name);
    if (it == Mobs().end()) {
      ADD_FAILURE() << name << " is not a mob type of the package";
      continue;
    }
    if (!mobility.empty()) {
      EXPECT_EQ(it->second.get("mobility", "walk").asString(), mobility) << name;
    }
  }
}

TEST(AnimalContent, EverySpriteMapOffersWhatItsMobsRoutinesPlay) {
  // What each routine plays: standing, walking, hops and falls, flight,
  // swimming and a stranded fish's flop, the leaper's spit.
  const std::map<std::string, std::vector<std::string>> byMobility = {
      {"walk", {"side", "walk", "jump", "fall"}}, {"jump", {"side", "jump", "fall", "emot"}},
      {"fly", {"side", "fly_"}},                  {"dart", {"side", "fly_"}},
      {"hover", {"side", "fly_"}},                {"slug", {"side", "walk"}},
      {"swim", {"side", "swim", "jump", "fall"}}, {"immobile", {"side"}},
  };
  const std::set<std::string> komodos = {"mob/komodo", "mob/komodo_dragon"};
  const std::set<std::string> chargers = {"mob/brute", "mob/charger", "mob/brute_gloom"};
  ASSERT_FALSE(Mobs().empty());
  for (const auto& [name, mob] : Mobs()) {
    const SpriteDbFile::Map* map = MapOf(mob);
    if (map == nullptr) {
      ADD_FAILURE() << name << " names no animal sprite map of the package: " << mob["sprite"].asString();
      continue;
    }
    std::vector<std::string> needed = byMobility.at(mob.get("mobility", "walk").asString());
    if (mob.get("sleeper", false).asBool()) needed.insert(needed.end(), {"slep", "wake"});
    if (mob.isMember("emote_animation")) needed.push_back(mob["emote_animation"].asString());
    if (komodos.count(name)) needed.push_back("chrg");
    if (chargers.count(name)) needed.insert(needed.end(), {"chrg", "bump"});
    for (const std::string& animation : needed) {
      const SpriteDbFile::Mode* mode = FindMode(*map, animation);
      EXPECT_TRUE(mode != nullptr && !mode->frames.empty()) << name << " lacks \"" << animation << "\"";
    }
    EXPECT_EQ(map->header.defaultAnimation, FourCC(std::string("side"))) << name;
  }
}

// The komodos' mouth (drool), the snow menace's muzzle (laser) and the
// chargers' front (charge hits).
TEST(AnimalContent, MouthMuzzleAndFrontAreAttachPointsOfEveryFrameInsideThePicture) {
  for (const char* name : {"mob/komodo", "mob/komodo_dragon", "mob/snow_menace", "mob/brute", "mob/charger",
                           "mob/brute_gloom"}) {
    const auto mob = Mobs().find(name);
    ASSERT_NE(mob, Mobs().end()) << name;
    const SpriteDbFile::Map* map = MapOf(mob->second);
    ASSERT_NE(map, nullptr) << name;
    for (const auto& mode : map->modes) {
      ASSERT_GE(mode.header.pivotCount, 1) << name;
      for (const auto& frame : mode.frames) {
        const SpriteDbFrameHeader& f = frame.header;
        EXPECT_GE(f.pivots[0], 0) << name;
        EXPECT_LT(f.pivots[0], f.width) << name;
        EXPECT_GE(f.pivots[1], 0) << name;
        EXPECT_LT(f.pivots[1], f.height) << name;
        // In front of the middle (the sprite faces right) and above the feet.
        EXPECT_GT(f.pivots[0], f.originX) << name;
        EXPECT_LT(f.pivots[1], f.originY) << name;
      }
    }
  }
}

}  // namespace
}  // namespace tq
