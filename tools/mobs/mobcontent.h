#pragma once
// The mob content builder: reads the readable mob table
// (content/mobs/mobs.json) and writes what the game loads of it: one
// "mob/<key>.mob" resource per mob type, and a sprite manifest of the
// placeholder sprite maps the mobs name, for the sprite generator. A map
// offers the animations the routine of each of its mobs' "mobility" plays,
// "slep" and "wake" for sleepers, the mob's "emote_animation" and the extra
// animations its "look" lists; a "look" "point" becomes attach point 0.

#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

namespace tq::tools {

struct MobContent {
  // (key, the resource's JSON object), in table order.
  std::vector<std::pair<std::string, Json::Value>> mobs;
  // A sprite manifest (see spritegen.h): one "sprite/animal/<name>" map per
  // sprite the mobs name.
  Json::Value spriteManifest;
};

// Turns the table into resources and the manifest; false with a message
// naming the source and the entry for anything malformed.
bool BuildMobContent(const Json::Value& table, const std::string& source, MobContent& out, std::string& error);

// Writes mob/<key>.mob under the package folder and the manifest file.
bool WriteMobContent(const MobContent& content, const std::string& packageDir, const std::string& manifestPath,
                     std::string& error);

}  // namespace tq::tools
