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

int Run(int argc, char** argv) {
  using namespace tq::tools;
  if (argc != 5) {
    std::cerr << "usage: velmora_soundgen <effects.json> <tracks.json> <package folder> <stamp file>\n";
    return 2;
  }
  const std::string package = argv[3];
  Json::Value effects, tracks;
  std::string error;
  if (!ReadJsonFile(argv[1], effects, error) || !ReadJsonFile(argv[2], tracks, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  const unsigned effectRate = effects.get("sample_rate", 22050).asUInt();
  const unsigned trackRate = tracks.get("sample_rate", 22050).asUInt();

  std::set<std::string> names;
  for (const tq::SoundDataRow& row : tq::soundData()) {
    if (row.effect.single != tq::ResourceID()) names.insert(tq::GetResourceName(row.effect.single));
    for (tq::ResourceID file : row.effect.files) names.insert(tq::GetResourceName(file));
  }

  std::string stamp;
  for (const std::string& name : names) {
    const Json::Value* rule = nullptr;
    for (const Json::Value& r : effects["rules"]) {
      if (name.find(r["match"].asString()) != std::string::npos) {
        rule = &r;
        break;
      }
    }
    if (rule == nullptr) {
      std::cerr << "no rule for " << name << "\n";
      return 1;
    }
    const std::string recipeName = (*rule)["recipe"].asString();
    SoundRecipe recipe;
    if (!ReadSoundRecipe(effects["recipes"][recipeName], recipe, error)) {
      std::cerr << recipeName << ": " << error << "\n";
      return 1;
    }
    const std::string path = package + "/" + name + ".wav";
    if (!WriteSoundFile(path, SynthesiseSound(recipe, name, effectRate), effectRate)) {
      std::cerr << "couldn't write " << path << "\n";
      return 1;
    }
    stamp += name + ".wav\n";
  }
  for (const Json::Value& t : tracks["tracks"]) {
    TrackRecipe recipe;
    if (!ReadTrackRecipe(t, recipe, error)) {
      std::cerr << error << "\n";
      return 1;
    }
    const std::string path = package + "/" + recipe.file + ".ogg";
    if (!WriteSoundFile(path, SynthesiseTrack(recipe, trackRate), trackRate)) {
      std::cerr << "couldn't write " << path << "\n";
      return 1;
    }
    stamp += recipe.file + ".ogg\n";
  }
  if (!WriteWholeFile(argv[4], stamp)) {
    std::cerr << "couldn't write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The recipe files are read member by member: one of another type (a
  // text where a number is expected, an object where a text is) ends the
  // run here with a message, not in an abort.
  try {
    return Run(argc, argv);
  } catch (const Json::Exception& e) {
    std::cerr << "velmora_soundgen: a recipe file holds a value of another type: " << e.what() << "\n";
    return 1;
  }
}
