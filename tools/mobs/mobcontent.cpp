#include "mobs/mobcontent.h"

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

Json::Value Mode(const char* name, int frames, int fps) {
  Json::Value mode(Json::objectValue);
  mode["name"] = name;
  mode["frames"] = frames;
  mode["fps"] = fps;
  return mode;
}

Json::Value SpriteEntry(const std::string& map, const Json::Value& look, int pixels) {
  Json::Value entry(Json::objectValue);
  entry["name"] = map;
  if (look.isMember("colour")) entry["colour"] = look["colour"];
  if (look.isMember("shape")) entry["shape"] = look["shape"];
  entry["size"].append(pixels);
  entry["size"].append(pixels);
  entry["modes"].append(Mode("idle", 2, 4));
  entry["modes"].append(Mode("walk", 4, 8));
  return entry;
}

}  // namespace

bool BuildMobContent(const Json::Value& table, const std::string& source, MobContent& out, std::string& error) {
  const Json::Value& mobs = table["mobs"];
  if (!table.isObject() || !mobs.isArray()) {
    error = source + ": expected an object with a \"mobs\" array";
    return false;
  }
  out = MobContent();
  out.spriteManifest["defaults"]["kind"] = "creature";
  out.spriteManifest["sprites"] = Json::Value(Json::arrayValue);
  std::set<std::string> keys;
  std::set<std::string> sprites;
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
    if (!look.isObject() || (look.isMember("colour") && !ParseColour(look["colour"].asString(), colour)) ||
        (look.isMember("sprite") && !(look["sprite"].isString() && ValidKey(look["sprite"].asString())))) {
      error = where + " (" + key + "): \"look\" takes a \"sprite\" name, a \"colour\" #rrggbb and a \"shape\"";
      return false;
    }

    // Mobs that share a sprite map (the butterflies) are drawn by the first
    // that names it and coloured by their palettes.
    const std::string map = "sprite/animal/" + (look.isMember("sprite") ? look["sprite"].asString() : key);
    if (sprites.insert(map).second) {
      out.spriteManifest["sprites"].append(SpriteEntry(map, look, PixelsOfSize(entry.get("size", "small").asString())));
    }

    Json::Value resource(Json::objectValue);
    for (const std::string& member : entry.getMemberNames()) {
      if (member != "key" && member != "look") resource[member] = entry[member];
    }
    resource["sprite"] = "(" + map + ", spritemap)";
    out.mobs.emplace_back(key, resource);
  }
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
