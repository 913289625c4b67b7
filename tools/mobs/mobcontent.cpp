#include "mobs/mobcontent.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "common/toolsupport.h"

namespace tq::tools {

namespace {

// The placeholder picture's side in pixels by the mob's size.
int PixelsOfSize(const std::string& size) {
  static const std::map<std::string, int> pixels = {
      {"tiny", 8}, {"small", 12}, {"medium", 16}, {"large", 24}, {"massive", 32}};
  const auto it = pixels.find(size);
  return it == pixels.end() ? 12 : it->second;
}

bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Every animation an animal's routines play, with its placeholder frames.
struct Animation {
  const char* name;
  int frames;
  int fps;
};
constexpr Animation kAnimations[] = {
    {"side", 2, 4}, {"walk", 4, 8}, {"chrg", 4, 12}, {"jump", 2, 8}, {"fall", 2, 8},
    {"hide", 4, 8}, {"show", 4, 8}, {"slep", 4, 6},  {"wake", 4, 6}, {"fly_", 4, 12},
    {"swim", 4, 8}, {"emot", 3, 8}, {"bump", 3, 10},
};
// An emote animation of another name.
constexpr Animation kOtherEmote = {"", 3, 8};

const Animation* FindAnimation(const std::string& name) {
  for (const Animation& a : kAnimations) {
    if (name == a.name) return &a;
  }
  return nullptr;
}

// What the routine of each mobility plays; "side" first, as it is the
// sprite's default. Hops and falls are played where the routine leaves the
// ground, "emot" is the leaper's spit.
const std::map<std::string, std::vector<std::string>>& MobilityAnimations() {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"walk", {"side", "walk", "jump", "fall"}},
      {"jump", {"side", "jump", "fall", "emot"}},
      {"fly", {"side", "fly_"}},
      {"dart", {"side", "fly_"}},
      {"hover", {"side", "fly_"}},
      {"slug", {"side", "walk", "fall"}},
      {"swim", {"side", "swim", "jump", "fall"}},
      {"immobile", {"side", "fall"}},
  };
  return table;
}

std::string HexColour(sf::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// One placeholder sprite map and the animations its mobs need.
struct SpriteMapPlan {
  std::string name;
  Json::Value look;
  int pixels = 12;
  std::vector<std::string> animations;
  bool paletted = false;  // a mob drawn with it has a body colour of its own

  void need(const std::string& animation) {
    if (std::find(animations.begin(), animations.end(), animation) == animations.end()) animations.push_back(animation);
  }
};

Json::Value SpriteEntry(const SpriteMapPlan& plan) {
  Json::Value entry(Json::objectValue);
  entry["name"] = plan.name;
  if (plan.look.isMember("colour")) entry["colour"] = plan.look["colour"];
  if (plan.look.isMember("shape")) entry["shape"] = plan.look["shape"];
  entry["size"].append(plan.pixels);
  entry["size"].append(plan.pixels);
  // The mouth or muzzle: attach point 0 of every frame.
  if (plan.look.isMember("point")) entry["pivots"].append(plan.look["point"]);
  entry["default"] = "side";
  // A creature picture's body and its lighter belly are the key colours that
  // a mob's "colour_1" and "colour_2" take the place of: the colours the
  // sprite step paints them in.
  if (plan.paletted) {
    sf::Color base = Hsv(HashText(plan.name) % 360, 0.6, 0.75);
    if (plan.look.isMember("colour")) ParseColour(plan.look["colour"].asString(), base);
    entry["keys"].append(HexColour(AvoidKeyColour(base)));
    entry["keys"].append(HexColour(Shade(base, 1.4)));
  }
  for (const std::string& name : plan.animations) {
    const Animation* known = FindAnimation(name);
    const Animation& a = known != nullptr ? *known : kOtherEmote;
    Json::Value mode(Json::objectValue);
    mode["name"] = name;
    mode["frames"] = a.frames;
    mode["fps"] = a.fps;
    entry["modes"].append(mode);
  }
  return entry;
}

// A pixel [x, y] inside a picture of the given side.
bool ValidPoint(const Json::Value& point, int pixels) {
  return point.isArray() && point.size() == 2 && point[0].isInt() && point[1].isInt() && point[0].asInt() >= 0 &&
         point[0].asInt() < pixels && point[1].asInt() >= 0 && point[1].asInt() < pixels;
}

}  // namespace

bool BuildMobContent(const Json::Value& table, const std::string& source, MobContent& out, std::string& error) {
  if (!table.isObject() || !table["mobs"].isArray()) {
    error = source + ": expected an object with a \"mobs\" array";
    return false;
  }
  const Json::Value& mobs = table["mobs"];
  out = MobContent();
  out.spriteManifest["defaults"]["kind"] = "creature";
  out.spriteManifest["sprites"] = Json::Value(Json::arrayValue);
  std::set<std::string> keys;
  std::vector<SpriteMapPlan> plans;
  for (Json::ArrayIndex i = 0; i < mobs.size(); ++i) {
    const Json::Value& entry = mobs[i];
    const std::string where = source + ": entry " + std::to_string(i + 1);
    if (!entry.isObject() || !entry["key"].isString() || !ValidKey(entry["key"].asString())) {
      error = where + ": \"key\" must be lower-case letters, digits and underscores";
      return false;
    }
    const std::string key = entry["key"].asString();
    if (!keys.insert(key).second) {
      error = where + ": mob " + key + " is given twice";
      return false;
    }
    if (!entry["name"].isString()) {
      error = where + " (" + key + "): \"name\" must be text";
      return false;
    }
    if (entry.isMember("sprite")) {
      error = where + " (" + key + "): the sprite is named under \"look\"";
      return false;
    }
    const Json::Value look = entry.isMember("look") ? entry["look"] : Json::Value(Json::objectValue);
    sf::Color colour;
    if (!look.isObject() ||
        (look.isMember("colour") && !(look["colour"].isString() && ParseColour(look["colour"].asString(), colour))) ||
        (look.isMember("sprite") && !(look["sprite"].isString() && ValidKey(look["sprite"].asString()))) ||
        (look.isMember("shape") && !look["shape"].isString())) {
      error = where + " (" + key + "): \"look\" takes a \"sprite\" name, a \"colour\" #rrggbb and a \"shape\"";
      return false;
    }
    // The game reads these at 0 or below (below 0 for a cost or an age), or
    // beyond a float where it keeps a float, as its defaults.
    struct Bound {
      const char* member;
      bool zero;
      double most;
    };
    constexpr double kDouble = std::numeric_limits<double>::max();
    constexpr double kFloat = std::numeric_limits<float>::max();
    for (const Bound& b : {Bound{"health", false, kDouble}, Bound{"collision_width", false, kDouble},
                           Bound{"collision_height", false, kDouble}, Bound{"cost", true, kFloat},
                           Bound{"old_age", true, kFloat}}) {
      if (!entry.isMember(b.member)) continue;
      const Json::Value& value = entry[b.member];
      const double v = value.isNumeric() ? value.asDouble() : -1.0;
      if (!(v > 0.0 || (b.zero && v == 0.0)) || v > b.most) {
        error = where + " (" + key + "): \"" + b.member + "\" must be a number above 0" + (b.zero ? " or 0" : "");
        return false;
      }
    }
    const Json::Value& mobility = entry.isMember("mobility") ? entry["mobility"] : Json::Value("walk");
    const auto routine = MobilityAnimations().find(mobility.isString() ? mobility.asString() : "");
    if (routine == MobilityAnimations().end()) {
      error = where + " (" + key + "): unknown \"mobility\" " +
              (mobility.isString() ? mobility.asString() : std::string("(not text)"));
      return false;
    }
    const Json::Value extra = look.get("animations", Json::Value(Json::arrayValue));
    bool extraValid = extra.isArray();
    for (const Json::Value& name : extra) extraValid = extraValid && name.isString() && FindAnimation(name.asString());
    if (!extraValid) {
      error = where + " (" + key + "): \"look\" \"animations\" must name animations the animal routines play";
      return false;
    }
    const Json::Value& emoteValue = entry["emote_animation"];
    const std::string emote = emoteValue.isString() ? emoteValue.asString() : "";
    if (entry.isMember("emote_animation") && emote.size() != 4) {
      error = where + " (" + key + "): \"emote_animation\" must have four characters";
      return false;
    }
    if (entry.isMember("size") && !entry["size"].isString()) {
      error = where + " (" + key + "): \"size\" must be text";
      return false;
    }
    const int pixels = PixelsOfSize(entry.get("size", "small").asString());
    if (look.isMember("point") && !ValidPoint(look["point"], pixels)) {
      error = where + " (" + key + "): \"look\" \"point\" must be a pixel [x, y] of its " + std::to_string(pixels) +
              " pixel picture";
      return false;
    }

    // Mobs that share a sprite map (the butterflies) are drawn by the first
    // that names it and coloured by their palettes; the map offers what
    // every one of them plays.
    const std::string map = "sprite/animal/" + (look.isMember("sprite") ? look["sprite"].asString() : key);
    auto plan = std::find_if(plans.begin(), plans.end(), [&](const SpriteMapPlan& p) { return p.name == map; });
    if (plan == plans.end()) {
      plans.push_back({map, look, pixels, {}});
      plan = plans.end() - 1;
    }
    for (const std::string& name : routine->second) plan->need(name);
    // A body colour of its own (a colour_2 alone is the colour of its light).
    plan->paletted = plan->paletted || entry.isMember("colour_1");
    if (entry["sleeper"].isBool() && entry["sleeper"].asBool()) {
      plan->need("slep");
      plan->need("wake");
    }
    if (!emote.empty()) plan->need(emote);
    for (const Json::Value& name : extra) plan->need(name.asString());

    Json::Value resource(Json::objectValue);
    for (const std::string& member : entry.getMemberNames()) {
      if (member != "key" && member != "look") resource[member] = entry[member];
    }
    resource["sprite"] = "(" + map + ", spritemap)";
    out.mobs.emplace_back(key, resource);
  }
  for (const SpriteMapPlan& plan : plans) out.spriteManifest["sprites"].append(SpriteEntry(plan));
  return true;
}

bool WriteMobContent(const MobContent& content, const std::string& packageDir, const std::string& manifestPath,
                     std::string& error) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "\t";
  for (const auto& [key, resource] : content.mobs) {
    const std::string path = packageDir + "/mob/" + key + ".mob";
    if (!WriteWholeFile(path, Json::writeString(writer, resource) + "\n")) {
      error = "cannot write " + path;
      return false;
    }
  }
  if (!WriteWholeFile(manifestPath, Json::writeString(writer, content.spriteManifest) + "\n")) {
    error = "cannot write " + manifestPath;
    return false;
  }
  return true;
}

}  // namespace tq::tools
