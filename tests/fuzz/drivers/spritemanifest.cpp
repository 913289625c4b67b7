// Sprite manifests (the sprite tool's ParseSpriteManifest, also read by the
// item tool for the authored manifests): the manifests of content/sprites and
// the reproducers below. A manifest is taken whole or refused with a message
// naming the file; what is taken has names, kinds and modes the sprite
// database can hold.

#include <algorithm>
#include <filesystem>
#include <set>

#include "fuzz/harness/fuzz.h"
#include "spritegen/spritegen.h"

namespace tq::fuzz {

namespace {

constexpr const char* kFileName = "fuzz.json";

std::string ManifestOf(const std::string& members, const std::string& modes = R"([{"name": "wrld"}])") {
  return R"({"sprites": [{"kind": "item", "size": [8, 8], "modes": )" + modes + (members.empty() ? "" : ", ") +
         members + "}]}";
}

// Manifests that ended the tools by an exception: a text member of another
// type, JSON nested past the reader's limit, an entry that is no object.
std::vector<std::pair<std::string, std::string>> Reproducers() {
  const std::string deep = std::string(1200, '[') + std::string(1200, ']');
  return {
      {"name an object", ManifestOf(R"("name": {"a": 1})")},
      {"name an array", ManifestOf(R"("name": ["a"])")},
      {"kind an object", R"({"sprites": [{"name": "a", "kind": {}, "size": [8, 8], "modes": [{"name": "wrld"}]}]})"},
      {"kind an array", R"({"sprites": [{"name": "a", "kind": [1], "size": [8, 8], "modes": [{"name": "wrld"}]}]})"},
      {"shape an object", ManifestOf(R"("name": "a", "shape": {"x": 1})")},
      {"shape an array", ManifestOf(R"("name": "a", "shape": [])")},
      {"default an object", ManifestOf(R"("name": "a", "default": {})")},
      {"default an array", ManifestOf(R"("name": "a", "default": ["wrld"])")},
      {"mode name an object", ManifestOf(R"("name": "a")", R"([{"name": {}}])")},
      {"mode shape an array", ManifestOf(R"("name": "a")", R"([{"name": "wrld", "shape": [1]}])")},
      {"defaults name an array", R"({"defaults": {"name": [1]}, "sprites": [{"kind": "item", "size": [8, 8],
          "modes": [{"name": "wrld"}]}]})"},
      {"an entry that is an array", R"({"sprites": [[1, 2]]})"},
      {"an entry that is text", R"({"sprites": ["a"]})"},
      {"nested past the limit", R"({"sprites": )" + deep + "}"},
      {"a member nested past the limit", ManifestOf(R"("name": "a", "shape": )" + deep)},
  };
}

class SpriteManifestDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<std::filesystem::path> manifests;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(VELMORA_SPRITE_MANIFESTS, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().extension() == ".json") manifests.push_back(it->path());
    }
    std::sort(manifests.begin(), manifests.end());
    std::vector<Seed> seeds;
    for (const std::filesystem::path& path : manifests) {
      seeds.push_back({path.filename().string(), ReadFile(path.string()), 0, 0});
    }
    for (auto& [name, text] : Reproducers()) seeds.push_back({"reproducer: " + name, text, 0, kReproducerTag});
    return seeds;
  }

  std::string run(const Input& input) override {
    std::vector<tools::SpriteSpec> specs;
    std::string error;
    const bool taken = tools::ParseSpriteManifest(input.bytes, kFileName, specs, error);
    if (input.bytes == input.seed->bytes) {
      if (input.seed->tag == kReproducerTag && taken) return "the reproducer was taken";
      if (input.seed->tag != kReproducerTag && !taken) return "an undamaged manifest was refused: " + error;
    }
    if (!taken) {
      if (error.rfind(std::string(kFileName) + ": ", 0) != 0) return "the fault names no file: " + error;
      return {};
    }
    for (const tools::SpriteSpec& spec : specs) {
      if (spec.name.empty() || spec.name.size() > 63) return "a sprite map's name of " + std::to_string(spec.name.size()) + " bytes";
      if (spec.modes.empty()) return "a sprite map without modes";
      std::set<std::string> modes;
      for (const tools::SpriteModeSpec& mode : spec.modes) {
        if (mode.name.size() != 4 || !modes.insert(mode.name).second) return "a mode named \"" + mode.name + "\"";
      }
      if (!spec.defaultMode.empty() && modes.count(spec.defaultMode) == 0) return "a default that is no mode";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeSpriteManifestDriver() { return std::make_unique<SpriteManifestDriver>(); }

}  // namespace tq::fuzz
