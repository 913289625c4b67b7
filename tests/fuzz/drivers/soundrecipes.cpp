// Effect and track recipes (the sound tool's ReadSoundRecipe and
// ReadTrackRecipe over content/sounds/effects.json and tracks.json): the
// package's files and the reproducers below. Every recipe is taken or
// refused with a message, or ends the reading by a Json::Exception (a member
// of another type, which the tool reports naming the file); what is taken
// the synthesiser can draw: layers of known waves, a length and a tempo
// above 0, a track's root a MIDI note.

#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "common/toolsupport.h"
#include "fuzz/harness/fuzz.h"
#include "soundgen/soundgen.h"

namespace tq::fuzz {

namespace {

constexpr int kTracks = 0;
constexpr int kEffects = 1;

std::string TracksOf(const std::string& members) {
  return R"({"sample_rate": 22050, "tracks": [{"file": "music/a", "length": 20, )" + members + "}]}";
}

// Track tables whose root or seed the tool cast from beyond the range of
// its type.
std::vector<std::pair<std::string, std::string>> Reproducers() {
  return {
      {"a root of 2^64", TracksOf(R"("root": 18446744073709551616)")},
      {"a root of 2^31", TracksOf(R"("root": 2147483648)")},
      {"a root of -2^31 - 1", TracksOf(R"("root": -2147483649)")},
      {"a root of 1e300", TracksOf(R"("root": 1e300)")},
      {"a seed of -1", TracksOf(R"("seed": -1)")},
      {"a seed of 2^32", TracksOf(R"("seed": 4294967296)")},
  };
}

bool KnownWave(const std::string& wave) {
  for (const char* known : {"sine", "square", "saw", "triangle", "noise", "crackle"}) {
    if (wave == known) return true;
  }
  return false;
}

// What is wrong with the recipes read from the document (empty when sound),
// and whether every one was taken.
std::string ReadTracks(const Json::Value& document, bool& allTaken) {
  for (const Json::Value& value : document["tracks"]) {
    tools::TrackRecipe track;
    std::string error;
    if (!tools::ReadTrackRecipe(value, track, error)) {
      if (error.empty()) return "a track refused without a message";
      allTaken = false;
      continue;
    }
    if (track.root < 0 || track.root > 127) return "a root of " + std::to_string(track.root);
    if (!(track.length > 0.0) || !(track.tempo > 0.0)) return "a length or tempo not above 0";
    if (track.scale.empty() || track.chords.empty()) return "a track without a scale or chords";
  }
  return {};
}

std::string ReadEffects(const Json::Value& document, bool& allTaken) {
  const Json::Value& recipes = document["recipes"];
  if (!recipes.isObject()) return {};
  for (const std::string& name : recipes.getMemberNames()) {
    tools::SoundRecipe recipe;
    std::string error;
    if (!tools::ReadSoundRecipe(recipes[name], recipe, error)) {
      if (error.empty()) return "a recipe refused without a message";
      allTaken = false;
      continue;
    }
    if (recipe.layers.empty()) return "a recipe without layers";
    if (!(recipe.length > 0.0)) return "a length not above 0";
    for (const tools::SoundLayer& layer : recipe.layers) {
      if (!KnownWave(layer.wave)) return "a layer of wave \"" + layer.wave + "\"";
    }
  }
  return {};
}

class SoundRecipesDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds = {
        {"tracks.json", ReadFile(std::string(VELMORA_SOUND_RECIPES) + "/tracks.json"), 0, kTracks},
        {"effects.json", ReadFile(std::string(VELMORA_SOUND_RECIPES) + "/effects.json"), 0, kEffects},
        {"a track at the ends of its ranges", TracksOf(R"("root": 127.5, "seed": 4294967295)"), 0, kTracks}};
    for (auto& [name, text] : Reproducers()) seeds.push_back({"reproducer: " + name, text, 0, kReproducerTag});
    return seeds;
  }

  std::string run(const Input& input) override {
    Json::Value document;
    std::string error;
    const bool undamaged = input.bytes == input.seed->bytes;
    if (!tools::ParseJson(input.bytes, document, error)) {
      if (undamaged) return "an undamaged file is no JSON: " + error;
      return {};
    }
    bool allTaken = true;
    bool threw = false;
    std::string unsound;
    try {
      unsound = input.seed->tag == kEffects ? ReadEffects(document, allTaken) : ReadTracks(document, allTaken);
    } catch (const Json::Exception&) {
      // A member of another type: the tool ends with a message naming the file.
      threw = true;
    }
    if (!unsound.empty()) return unsound;
    if (undamaged) {
      const bool refused = threw || !allTaken;
      if (input.seed->tag == kReproducerTag && !refused) return "the reproducer was taken";
      if (input.seed->tag != kReproducerTag && refused) return "an undamaged file was refused";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeSoundRecipesDriver() { return std::make_unique<SoundRecipesDriver>(); }

}  // namespace tq::fuzz
