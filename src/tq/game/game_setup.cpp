// ---- new and resumed games ----
// What happens between the main menu and the game scene: a new game is
// planned (or built by hand) from its seed and saved for the first time, a
// resumed one reads its save header. The first time a new game's player
// enters a region, equipNewPlayer hands over the starting kit.

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/crandom.h"
#include "tq/common/random/random.h"
#include "tq/component/item.h"
#include "tq/game/game.h"
#include "tq/game/game_test_levels.h"
#include "tq/game/newgameplan.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemnames.h"
#include "tq/game/plans/plandiagram.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/main/folders.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/overworld/overworld.h"

namespace tq {

namespace {

bool Setting(const char* key) {
  return gCore != nullptr && gCore->settings != nullptr && gCore->settings->get<bool>(key, false);
}

// The plan page of a planned game, for the developer with "debug_mode" on.
void WriteDebugPlanPage(const PlannedGame& planned, const std::string& exclude) {
  const std::filesystem::path folder = GetDebugPath();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) TQ_LOG(WARN) << "Couldn't make the debug folder " << folder.string() << ": " << ec.message();
  WritePlanDiagram({(folder / "game.html").string(), "", exclude}, planned.regions);
}

// One row of the test game's extra kit.
struct KitRow {
  const char* item;
  int count;
  std::initializer_list<ItemAspect> aspects;
};

// Handed over before the starting items, named from the player's random.
const KitRow kTestKitFirst[] = {
    {"item/crossbow", 1, {ItemAspect::Durable}},
    {"item/crossbow", 1, {ItemAspect::Fast}},
    {"item/arrow", 64, {}},
    {"item/fire_wand", 1, {}},
    {"item/fire_wand", 1, {ItemAspect::Energised}},
    {"item/fire_wand", 1, {ItemAspect::Fast}},
    {"item/fire_wand", 1, {ItemAspect::Recharging}},
    {"item/shield_spider", 1, {}},
    {"item/shield_spider", 1, {ItemAspect::Ice}},
};

// Handed over after them, a sword and a plumed helmet for each list, named
// from a random of their own.
const std::initializer_list<ItemAspect> kTestKitAspectLists[] = {
    {ItemAspect::Poisonous},
    {ItemAspect::Giant, ItemAspect::Fast},
    {ItemAspect::Illuminating, ItemAspect::Slow},
    {ItemAspect::Cursed, ItemAspect::Miner, ItemAspect::Sharp},
};

// The new item's aspects and the name they give it; an energised item
// starts with twice the charge.
void AddAspects(Entity& entity, std::initializer_list<ItemAspect> aspects, Random& random) {
  Item& item = entity.get<Item>();
  for (const ItemAspect aspect : aspects) {
    item.aspects.push_back(aspect);  // past the eighth the container drops it with a message
  }
  entity.name = GenerateItemName(ItemNameRequest{std::vector<ItemAspect>(aspects), true, entity.name.str()}, random);
  for (const ItemAspect aspect : aspects) {
    if (aspect == ItemAspect::Energised) item.energy *= 2.0;
  }
}

void GiveItem(EventStreamer& streamer, EntityID player, EntityID item) {
  EvGiveItem give;
  give.entity = player;
  give.itemId = item;
  give.wield = false;
  give.wear = false;
  give.part = Wearable::Helm;  // part 0; nothing is worn
  streamer.stream(give);
}

// The entity of a starting item record; the invalid id when it makes none.
EntityID CreateStartingItem(const RegionWOItem& record, const BlockDatabase& blocks) {
  EntityID id = InvalidID;
  if (record.kind == 2) {
    CreateItem(id, record.item);
  } else if (record.kind == 1) {
    // A block from a loaded save is named by that save's table.
    const bool wall = record.layer == 1;
    const std::uint16_t block = blocks.map(record.block, wall);
    if (block != 0) id = CreateBlockItem(block, wall);
  }
  return id;
}

}  // namespace

const char* GameModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Beta: return "Beta";
    case GameMode::Freeplay: return "Freeplay";
    case GameMode::Test: return "Test";
    case GameMode::Edit: return "Edit";
  }
  return "Unknown";
}

void Game::prepareNewGame(GameSeed seed) {
  mLoadExistingSave = false;
  mGameProperties.seed = seed;
  if (gCore == nullptr) return;
  AppState& state = gCore->appState;
  ++state.gamesStarted;
  for (std::uint8_t& flag : state.featureUnlocks) {
    if (flag == 1) flag = 2;
  }
  if (seed.character < state.characterUnlocks.size() && state.characterUnlocks[seed.character] == 1) {
    state.characterUnlocks[seed.character] = 2;
  }
  gCore->saveAppState();
}

void Game::prepareLoadGame(const SaveFileEntry& entry) {
  TQ_LOG(INFO) << "Loading game: " << entry.label;
  mLoadExistingSave = true;
  mSavePath = entry.path;
}

void Game::setupGame() {
  // The save texts and the save file are this thread's from here on.
  finishPendingSave();
  if (gCore != nullptr && gCore->musicManager != nullptr) gCore->musicManager->clearHistory();
  if (Setting("debug_skip_menus") && Setting("debug_skip_to_test_levels")) {
    TQ_LOG(WARN) << "Delete save on exit is enabled! (debug_skip_to_test_levels exit)";
    mDeleteSaveOnExit = true;
  }
  if (mLoadExistingSave) {
    loadSaveHeader();
  } else {
    newGame();
    if (mSaveEnabled) {
      if (mSaveFileExists) backupSave(false);
      saveGame();
    }
  }
  mHasSetupGame = true;
}

bool Game::setupLoadedGame() {
  if (RunRefusableLoad([this] { setupGame(); })) return true;
  TQ_LOG(WARN) << "Couldn't load the saved game " << mSavePath;
  mOverworld.reset();
  if (gCore != nullptr) gCore->overworld = nullptr;
  reset();
  return false;
}

NewGamePlan PlanNewGame(const GameSeed& seed) {
  NewGamePlan plan;
  CSrand(seed.number);
  Random random(seed.number);
  char name[32];
  std::snprintf(name, sizeof name, "World %04u", static_cast<unsigned>(seed.number));
  plan.name = name;
  plan.game.planName = "None";
  plan.worldTime = static_cast<float>(random.uniformReal(6.0, 9.0) * 3600.0);

  if (IsPlannedMode(seed.mode)) {
    if (seed.mode != GameMode::Beta && seed.mode != GameMode::Test) {
      TQ_LOG(WARN) << "Unsupported game mode " << GameModeName(seed.mode);
    }
    plan.game = PlanGame(seed);
  } else if (seed.mode == GameMode::Edit) {
    BuildTestLevels(plan.game.regions, seed, random, "TTT");
  } else {
    BuildFreeplayLevels(plan.game.regions, seed, random);
    PlanFreeplay(plan.game.regions, seed);
  }
  return plan;
}

bool IsPlannedMode(GameMode mode) { return mode != GameMode::Edit && mode != GameMode::Freeplay; }

void Game::newGame() {
  const GameSeed& seed = mGameProperties.seed;
  TQ_LOG(INFO) << "Game: " << GameModeName(seed.mode);
  TQ_LOG(INFO) << "Seed: " << seed.toString();

  // A game of its own: nothing of an earlier one stays, also when planning
  // fails.
  mCurrentRegion = nullptr;
  mCurrentRegionIndex = 0;
  mStartRegionIndex = -1;
  mRegions.clear();
  mStartingItems.clear();
  mPlanName = "None";
  NewGamePlan plan = PlanNewGame(seed);
  mName = std::move(plan.name);
  mGameProperties.worldTime = plan.worldTime;
  mPlanName = plan.game.planName;
  mCurrentRegionIndex = plan.game.startRegionIndex;
  mStartRegionIndex = mCurrentRegionIndex;
  mStartingItems = std::move(plan.game.giveToPlayerItems);

  // Only planned games get a map, from a random source of its own.
  if (IsPlannedMode(seed.mode)) {
    const bool test = seed.mode == GameMode::Test;
    if (Setting("debug_mode")) WriteDebugPlanPage(plan.game, test ? ".*loot:.*" : "");
    Random overworldRandom(seed.number);
    generateOverworld(plan.game, overworldRandom);
    if (!test) TQ_LOG(INFO) << "Plan: " << mPlanName;
  }
  mRegions = std::move(plan.game.regions);

  // The list is final: each generator keeps its region's address.
  for (Region& region : mRegions) region.generator = CreateWorldGenerator(region);
}

namespace {

OverworldMaker& OverworldMakerSeam() {
  static OverworldMaker maker;
  return maker;
}

}  // namespace

void SetOverworldMakerForTests(OverworldMaker maker) { OverworldMakerSeam() = std::move(maker); }

void Game::generateOverworld(const PlannedGame& game, Random& random) {
  constexpr int kAttempts = 10;
  constexpr std::size_t kCandidates = 5;
  std::vector<std::pair<std::unique_ptr<Overworld>, float>> candidates;
  for (int attempt = 0; attempt < kAttempts && candidates.size() < kCandidates; ++attempt) {
    const int seed = random.uniformInt(1, 2147483647);
    try {
      std::unique_ptr<Overworld> map = OverworldMakerSeam() ? OverworldMakerSeam()(game.regions, seed)
                                                            : std::make_unique<Overworld>(game.regions, seed);
      if (map == nullptr) continue;
      const float score = map->pathScore();
      candidates.emplace_back(std::move(map), score);
    } catch (const OverworldError& error) {
      const std::string text = error.what();
      TQ_LOG(WARN) << "OverworldError: " << (text.empty() ? "Unknown exception" : text);
    }
  }

  mOverworld.reset();
  if (candidates.empty()) {
    TQ_LOG(WARN) << "Couldn't generate overworld!";
    TQ_LOG(WARN) << "Will use old checkpoint menu.";
  } else {
    // The fewest detours; on a tie the earlier candidate.
    std::size_t best = 0;
    for (std::size_t c = 1; c < candidates.size(); ++c) {
      if (candidates[c].second < candidates[best].second) best = c;
    }
    mOverworld = std::move(candidates[best].first);
  }
  if (gCore != nullptr) gCore->overworld = mOverworld.get();
}

void Game::setPlayerCharacter(int character) {
  mGameProperties.seed.character = static_cast<std::uint16_t>(character);
  if (gCore == nullptr || gCore->characterManager == nullptr || gCore->characterManager->characters.empty()) return;
  const PlayableCharacter& found =
      FindPlayableCharacter(gCore->characterManager->characters, static_cast<std::int16_t>(character));
  TQ_LOG(INFO) << "Changed player character to " << found.name;
}

std::vector<std::uint8_t> Game::getCharacterModifiers() const {
  std::vector<std::uint8_t> codes;
  for (const std::uint8_t code : mGameProperties.seed.characterModifiers) {
    if (code != 0) codes.push_back(code);
  }
  return codes;
}

void Game::equipNewPlayer(EntityID player) {
  const GameSeed& seed = mGameProperties.seed;
  Random random(seed.number);
  EventStreamer& streamer = *mRegionScene;
  SetUpCharacter(random, player, static_cast<std::int16_t>(seed.character), &streamer, getCharacterModifiers());

  EntitySystem& entities = *gCore->entitySystem;
  const bool test = seed.mode == GameMode::Test;
  if (test) {
    for (const KitRow& row : kTestKitFirst) {
      EntityID id = InvalidID;
      CreateItem(id, GetResourceID(row.item));
      if (!entities.has(id)) continue;
      Entity& entity = entities.getEntity(id);
      if (row.aspects.size() > 0) AddAspects(entity, row.aspects, random);
      if (row.count != 1) entity.get<Item>().count = row.count;
      GiveItem(streamer, player, id);
    }
  }

  static const ResourceID bucket = GetResourceID("item/bucket");
  for (const RegionWOItem& record : mStartingItems) {
    const EntityID id = CreateStartingItem(record, mBlockDatabase);
    if (id == InvalidID || !entities.has(id)) continue;
    Entity& entity = entities.getEntity(id);
    Item& item = entity.get<Item>();
    item.count = record.count;
    if (record.kind == 2 && record.item == bucket) {
      item.isBucket = true;
      item.bucketFull = record.extraByte == 1;
      item.bucketFluid = record.extraByte2;
      UpdateBucketSprite(entity);
    }
    GiveItem(streamer, player, id);
  }

  if (test) {
    Random names(0);
    for (const std::initializer_list<ItemAspect>& aspects : kTestKitAspectLists) {
      for (const char* kind : {"item/sword", "item/plumed_iron_helmet"}) {
        EntityID id = InvalidID;
        CreateItem(id, GetResourceID(kind));
        if (!entities.has(id)) continue;
        AddAspects(entities.getEntity(id), aspects, names);
        GiveItem(streamer, player, id);
      }
    }
  }

  EvInventoryChanged changed;
  changed.entity = player;
  changed.itemIndex = -2;
  streamer.stream(changed);
}

}  // namespace tq
