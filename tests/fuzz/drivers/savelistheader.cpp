// Save headers as the main menu's lists read them (ReadSaveFileHeader): a
// damaged "save.json" put into a valid save zip, and a damaged save zip as a
// whole. Every read ends Loaded or Unreadable, never half-done; a loaded
// entry can be loaded exactly when its label carries no mark; an undamaged
// save reads back as it was written.

#include <filesystem>
#include <system_error>

#include "fuzz/harness/fuzz.h"
#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/game.h"
#include "tq/game/gameservices.h"
#include "tq/game/savefileentry.h"
#include "tq/scene/menuscene/savelist.h"

namespace tq::fuzz {

namespace {

const std::string kListHeaderName = "save.json";
constexpr std::uint16_t kListCharacter = 2;  // on the roster: the seed is read back
const char* const kListRegion = "the quiet fen";

// A header as the game writes it, two region specs long.
std::string ListSampleHeader(int variant) {
  Dictionary header;
  header.set("name", "Fen World");
  header.set("plan", "plan_b1_0");
  header.set("_littleEndian", !IsBigEndian());
  header.set("_version", MajorSerialisationVersion);
  header.set("lastSaved", variant == 0 ? std::string("1773136800") : std::string("17731368001234567"));
  GameProperties properties;
  properties.seed.number = 5150u + static_cast<std::uint32_t>(variant);
  properties.seed.mode = variant == 0 ? GameMode::Beta : GameMode::Freeplay;
  properties.seed.character = kListCharacter;
  properties.hasStarted = true;
  properties.gameOver = variant == 1;
  properties.stats.jumps = 77;
  properties.save(header);
  header.set("numRegions", 2.0);
  header.set("lastRegion", 1);
  header.set("lastRegionName", kListRegion);
  return JsonTools::SaveToString(&header);
}

SaveFileEntry ReadListEntry(const std::string& path) {
  SaveFileEntry entry;
  entry.path = path;
  ReadSaveFileHeader(entry);
  return entry;
}

// What any read must give; an undamaged one also the game as written.
std::string JudgeListEntry(const SaveFileEntry& entry, bool undamaged, int variant) {
  if (entry.state == SaveFileState::NotLoaded) return "the entry was left unread";
  if (entry.state == SaveFileState::Unreadable) {
    if (undamaged) return "an undamaged save was unreadable";
    if (entry.compatible) return "an unreadable save can be loaded";
    return {};
  }
  const bool plain = entry.label.rfind("input (", 0) == 0;
  if (entry.compatible != plain) return "the label's mark disagrees with whether it loads: " + entry.label;
  if (entry.label.empty() || entry.label.back() != ')') return "the label lacks its date: " + entry.label;
  if (undamaged) {
    if (!entry.compatible) return "an undamaged save cannot be loaded";
    if (entry.character != kListCharacter) return "the character was not read back";
    if (entry.regionName != kListRegion) return "the region was not read back";
    if (entry.gameOver != (variant == 1)) return "the game-over flag was not read back";
    if (entry.seed.number != 5150u + static_cast<std::uint32_t>(variant)) return "the seed was not read back";
  }
  return {};
}

// The damaged text as the header of an otherwise sound save.
class SaveListHeaderDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    return {{"save.json of a game in progress", ListSampleHeader(0), 0, 0},
            {"save.json of a finished free build", ListSampleHeader(1), 0, 1}};
  }

  std::string run(const Input& input) override {
    const std::string path = ScratchFolder() + "/input.sav";
    std::error_code ignored;
    std::filesystem::remove(path, ignored);  // a fresh zip, not the last input's
    if (!WriteSaveZip({{&input.bytes, &kListHeaderName}}, path)) return "the damaged header could not be written";
    const SaveFileEntry entry = ReadListEntry(path);
    if (std::string verdict = JudgeListEntry(entry, input.bytes == input.seed->bytes, input.seed->tag);
        !verdict.empty()) {
      return verdict;
    }
    if (entry.state != SaveFileState::Loaded) return {};

    // The properties the list read, written back by the game's writer into
    // the same header, read as the same game.
    Dictionary header;
    if (!JsonTools::LoadString(&header, input.bytes)) return "a header the list read does not parse";
    GameProperties properties;
    properties.load(header);
    properties.save(header);
    const std::string written = JsonTools::SaveToString(&header);
    std::filesystem::remove(path, ignored);
    if (!WriteSaveZip({{&written, &kListHeaderName}}, path)) return "the written-back header could not be written";
    const SaveFileEntry again = ReadListEntry(path);
    if (again.state != SaveFileState::Loaded) return "a header the list read was written back unreadable";
    if (again.compatible != entry.compatible || !(again.seed == entry.seed) || again.character != entry.character ||
        again.mode != entry.mode || again.gameOver != entry.gameOver) {
      return "a header the list read was written back as another game";
    }
    return {};
  }
};

// The damaged bytes as the whole save file.
class SaveListFileDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    for (int variant = 0; variant < 2; ++variant) {
      const std::string path = ScratchFolder() + "/sample" + std::to_string(variant) + ".sav";
      const std::string header = ListSampleHeader(variant);
      const std::string region = "region " + std::to_string(variant) + std::string(400, 'x');
      const std::string regionName = "r0.dat";
      WriteSaveZip({{&region, &regionName}, {&header, &kListHeaderName}}, path);
      seeds.push_back({"save zip " + std::to_string(variant), ReadFile(path), 0, variant});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    const std::string path = ScratchFolder() + "/input.sav";
    if (!WriteFile(path, input.bytes)) return "the damaged save could not be written";
    return JudgeListEntry(ReadListEntry(path), input.bytes == input.seed->bytes, input.seed->tag);
  }
};

}  // namespace

std::unique_ptr<Driver> MakeSaveListHeaderDriver() { return std::make_unique<SaveListHeaderDriver>(); }
std::unique_ptr<Driver> MakeSaveListFileDriver() { return std::make_unique<SaveListFileDriver>(); }

}  // namespace tq::fuzz
