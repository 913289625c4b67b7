// velmora_soundgen <effects.json> <tracks.json> <package folder> <stamp file>
// Writes every sound file the effect table names, as "<name>.wav", from the
// first rule of effects.json whose text occurs in the name, and every track
// of tracks.json as "<file>.ogg". The stamp lists the written files.

#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include <json/json.h>

#include "common/toolsupport.h"
#include "soundgen.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/audio/sfxtable.h"

namespace {

using namespace tq::tools;

// Every message about a recipe file names it.
bool Refuse(const std::string& file, const std::string& problem) {
  std::cerr << "velmora_soundgen: " << file << ": " << problem << "\n";
  return false;
}

bool WriteEffects(const std::string& file, const Json::Value& effects, const std::string& package,
                  std::string& stamp) {
  const unsigned effectRate = effects.get("sample_rate", 22050).asUInt();
  std::set<std::string> names;
  for (const tq::SoundDataRow& row : tq::soundData()) {
    if (row.effect.single != tq::ResourceID()) names.insert(tq::GetResourceName(row.effect.single));
    for (tq::ResourceID f : row.effect.files) names.insert(tq::GetResourceName(f));
  }
  for (const std::string& name : names) {
    const Json::Value* rule = nullptr;
    for (const Json::Value& r : effects["rules"]) {
      if (name.find(r["match"].asString()) != std::string::npos) {
        rule = &r;
        break;
      }
    }
    if (rule == nullptr) return Refuse(file, "no rule for " + name);
    const std::string recipeName = (*rule)["recipe"].asString();
    SoundRecipe recipe;
    std::string error;
    if (!ReadSoundRecipe(effects["recipes"][recipeName], recipe, error)) return Refuse(file, recipeName + ": " + error);
    const std::string path = package + "/" + name + ".wav";
    if (!WriteSoundFile(path, SynthesiseSound(recipe, name, effectRate), effectRate)) {
      std::cerr << "velmora_soundgen: couldn't write " << path << "\n";
      return false;
    }
    stamp += name + ".wav\n";
  }
  return true;
}

bool WriteTracks(const std::string& file, const Json::Value& tracks, const std::string& package, std::string& stamp) {
  const unsigned trackRate = tracks.get("sample_rate", 22050).asUInt();
  for (const Json::Value& t : tracks["tracks"]) {
    TrackRecipe recipe;
    std::string error;
    if (!ReadTrackRecipe(t, recipe, error)) return Refuse(file, error);
    const std::string path = package + "/" + recipe.file + ".ogg";
    if (!WriteSoundFile(path, SynthesiseTrack(recipe, trackRate), trackRate)) {
      std::cerr << "velmora_soundgen: couldn't write " << path << "\n";
      return false;
    }
    stamp += recipe.file + ".ogg\n";
  }
  return true;
}

// The recipe files are read member by member: one of another type (a text
// where a number is expected, an object where a text is) ends the run with a
// message naming its file, not in an abort.
template <typename Write>
bool WriteFrom(const std::string& file, const Json::Value& recipes, Write write) {
  try {
    return write(file, recipes);
  } catch (const Json::Exception& e) {
    return Refuse(file, std::string("a value of another type: ") + e.what());
  }
}

int Run(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: velmora_soundgen <effects.json> <tracks.json> <package folder> <stamp file>\n";
    return 2;
  }
  const std::string package = argv[3];
  Json::Value effects, tracks;
  std::string error;
  // The reader's message names the file.
  if (!ReadJsonFile(argv[1], effects, error) || !ReadJsonFile(argv[2], tracks, error)) {
    std::cerr << "velmora_soundgen: " << error << "\n";
    return 1;
  }
  std::string stamp;
  const auto effectsTo = [&](const std::string& file, const Json::Value& v) {
    return WriteEffects(file, v, package, stamp);
  };
  const auto tracksTo = [&](const std::string& file, const Json::Value& v) {
    return WriteTracks(file, v, package, stamp);
  };
  if (!WriteFrom(argv[1], effects, effectsTo) || !WriteFrom(argv[2], tracks, tracksTo)) return 1;
  if (!WriteWholeFile(argv[4], stamp)) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
