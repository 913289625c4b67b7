// Save headers (Game::loadSaveHeader): damaged copies of a written
// "save.json" put back into its save file, loaded as the game loads a save
// the menu hands over (Game::setupLoadedGame). A header is either read or
// refused through its checks, nothing thrown past that; the region list is
// never made from a region count beyond the bound, every region sits at its
// own index with its generator and is at most one chunk each way, the game
// starts in one of them, an undamaged header loads as it was written, and a
// header read saves as one that reads again to the same header.

#include <system_error>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/zipfile.h"
#include "tq/game/game.h"
#include "tq/generator/framework/worldgenerator.h"

namespace tq::fuzz {

namespace {

const std::string kHeaderName = "save.json";

struct SavedGame {
  std::string zip;     // the whole save file
  std::string header;  // its "save.json"
};

// A game of a few regions saved the way the game saves it.
SavedGame WriteSample(int variant) {
  const std::string path = ScratchFolder() + "/sample" + std::to_string(variant) + ".sav";
  Game game;
  game.mSavePath = path;
  game.mLoadExistingSave = true;
  game.mName = variant == 0 ? "Windy Reach" : "Old Copse";
  game.mPlanName = "plan_b2_03";
  GameProperties& p = game.mGameProperties;
  p.seed.number = 4242u + static_cast<std::uint32_t>(variant);
  p.seed.mode = GameMode::Beta;
  p.seed.character = 131;
  p.hasStarted = true;
  p.playerAlive = variant == 0;
  p.lastVisitedSafeRegion = 1;
  p.worldTime = 812.3f;
  p.stats.deaths = 2;
  p.stats.jumps = 901;
  const RegionType types[] = {RegionType::Test, RegionType::Test2, RegionType::FreebuildEmpty};
  for (int i = 0; i < 3 + variant; ++i) {
    Region& region = game.mRegions.emplace_back();
    region.i = i;
    region.type = types[i % 3];
    region.seed = 77u * static_cast<std::uint32_t>(i + 1);
    region.name = "Region " + std::to_string(i);
    region.discovered = i < 2;
    region.visited = i == 0;
    region.generator = CreateWorldGenerator(region);
  }
  game.mCurrentRegionIndex = 2;
  game.saveGame();
  SavedGame saved;
  saved.zip = ReadFile(path);
  ReadZipEntry(path, kHeaderName, saved.header);
  return saved;
}

class SaveHeaderDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    for (int variant = 0; variant < 2; ++variant) {
      mSaves.push_back(WriteSample(variant));
      seeds.push_back({"save.json of sample " + std::to_string(variant), mSaves.back().header, 0, variant});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    const SavedGame& saved = mSaves[static_cast<std::size_t>(input.seed->tag)];
    const std::string path = ScratchFolder() + "/input.sav";
    WriteFile(path, saved.zip);
    if (!WriteSaveZip({{&input.bytes, &kHeaderName}}, path)) return "the damaged header could not be written";

    Game game;
    bool accepted = false;
    try {
      accepted = LoadOnTheGamesRoad(game, path);
    } catch (const std::exception& e) {
      return std::string("an exception escaped the load: ") + e.what();
    }
    const bool refused = !accepted;
    if (accepted && FatalsLogged() > 0) return "a load that logged a FATAL was accepted";

    if (game.mRegions.size() > static_cast<std::size_t>(kMaxSavedRegions)) {
      return "made " + std::to_string(game.mRegions.size()) + " regions";
    }
    if (CountOutOfRange(input.bytes) && (!refused || !game.mRegions.empty())) {
      return "a region count out of range was not refused";
    }
    if (refused && (game.hasSetupGame() || !game.mRegions.empty())) return "a refused load left a game behind";
    for (std::size_t k = 0; k < game.mRegions.size(); ++k) {
      const Region& region = game.mRegions[k];
      if (region.i != static_cast<int>(k)) return "a region is not at its own index";
      if (region.w > 1 || region.h > 1) return "a region larger than one chunk was kept";
      if (!region.generator) return "a region without a world generator was kept";
    }
    if (!refused && game.mRegions.empty()) return "a header was read without regions";
    if (!refused && game.region(game.mCurrentRegionIndex) == nullptr) return "the game starts in a region it has not";
    if (input.bytes == input.seed->bytes) {
      if (refused) return "an undamaged header was refused";
      if (game.mName != (input.seed->tag == 0 ? "Windy Reach" : "Old Copse")) return "the name was not read back";
      if (game.mRegions.size() != static_cast<std::size_t>(3 + input.seed->tag)) return "the regions were not read back";
    }
    if (refused) return {};

    // What was read saves as a header that reads again, to the same header.
    game.saveGame();
    std::string written;
    if (!ReadZipEntry(path, kHeaderName, written)) return "the header read was not written back";
    Game again;
    if (!LoadOnTheGamesRoad(again, path)) return "a header read saved as one that is refused";
    if (again.mRegions.size() != game.mRegions.size()) return "a header read saved as another region count";
    if (again.mCurrentRegionIndex != game.mCurrentRegionIndex) return "a header read saved as another region";
    if ((again.mOverworld == nullptr) != (game.mOverworld == nullptr)) return "a header read lost or found its map";
    again.saveGame();
    std::string rewritten;
    if (!ReadZipEntry(path, kHeaderName, rewritten)) return "the header read again was not written back";
    if (WithoutTime(rewritten) != WithoutTime(written)) return "a header read saves as another each time";
    return {};
  }

 private:
  // The load of a save that the menu hands over (Game::setupLoadedGame).
  static bool LoadOnTheGamesRoad(Game& game, const std::string& path) {
    game.mSavePath = path;
    game.mLoadExistingSave = true;
    return game.setupLoadedGame();
  }

  // The header's text without its time of saving.
  static std::string WithoutTime(const std::string& text) {
    Dictionary header;
    if (!JsonTools::LoadString(&header, text)) return text;
    header.set("lastSaved", std::string());
    return JsonTools::SaveToString(&header);
  }

  // Whether the text reads (as the loader reads it) with a numeric
  // "numRegions" outside 1 .. kMaxSavedRegions.
  static bool CountOutOfRange(const std::string& text) {
    Dictionary header;
    if (!JsonTools::LoadString(&header, text) || !header.has("numRegions")) return false;
    const double n = header.get<double>("numRegions", 1.0);
    return !(n >= 1.0 && n < kMaxSavedRegions + 1.0);
  }

  std::vector<SavedGame> mSaves;
};

}  // namespace

std::unique_ptr<Driver> MakeSaveHeaderDriver() { return std::make_unique<SaveHeaderDriver>(); }

}  // namespace tq::fuzz
