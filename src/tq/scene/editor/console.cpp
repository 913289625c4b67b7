// The debug console: a one-line prompt with completion over everything the
// spawner knows by name. Return spawns the line at the cursor where the
// console was opened.

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/input/keynames.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"

namespace tq {

namespace {

// Names that complete although the spawner knows only some of them; the
// rest end in its "Unknown entity: " line.
constexpr const char* kBuiltInNames[] = {
    "anvil", "bed", "bones_skull", "book_stand_1", "bookshelves", "bridge", "bridge2", "bridge3", "bridge4",
    "cauldron", "chair", "chair_plush_right", "chair_plush_left", "cobweb", "crate_merchant", "crate_maskmaker",
    "crates", "door_wood", "door_iron", "egg_spawn", "fpv1", "fpv2", "fph1", "fpc1", "fpc2", "fruit",
    "furnace_chimney", "gems", "gib", "gibs", "graveyard", "golden_arch_short", "golden_arch_tall", "golden_jar",
    "golden_sarcophagus", "marble_column", "marble_swan_left", "marble_swan_right", "mine_support_1x4",
    "moss_wall_leaves", "moss_wall_leaves_2", "moss_wall_leaves_3", "moss_wall_vines", "moss_wall_vines_2",
    "ornament", "painting", "planter_1", "portcullis_round", "portcullis_small", "quartz", "shackles_empty",
    "shackles_skeleton", "shelf_medium_stone", "shelf_small_stone", "shelves", "shroom", "sandcastle",
    "statue_mountain_head", "statue_stone", "stone_wall_column_2x6", "stone_wall_arch", "table", "table_1",
    "table_2", "tapestry", "test_block", "trap_grass", "trap_sandstone", "tree_baobab", "turret", "vase",
    "wall_stone_curl_left", "wall_stone_curl_right", "wiggly_wall_polyp", "window", "window_small_stone",
    "window_medium_stone", "wine_barrel", "wooden_support", "workbench"};
static_assert(std::size(kBuiltInNames) == 80);

constexpr const char* kKindNames[] = {
    "animal",
    "fish",
    "human_basic_any",
    "human_basic_male_light",
    "human_basic_male_medium",
    "human_basic_male_dark",
    "human_basic_female_light",
    "human_basic_female_medium",
    "human_basic_female_dark",
    "human_town"};

// The completion list only offers names of this length for the default
// selection.
constexpr std::size_t kShortNameLimit = 32;

void PlayClick() {
  if (gCore != nullptr && gCore->soundManager != nullptr) gCore->soundManager->playSound(SFX_MENU_CLICK, 0.0, 0.0, 1.0f);
}

}  // namespace

void RegionScene::openConsole() {
  mDebugTextEntry = true;
  mConsoleText.clear();
  // The spawn point and the nearest edge of its cell.
  const sf::Vector2<double> point = GetMouseWorldPosition();
  writeSpawnCursor(point, EditorAttachSide(point));
  mConsoleMatches.clear();
  mConsoleSelection = -1;
}

void RegionScene::handleConsoleKey(const sf::Event& event) {
  if (event.type != sf::Event::KeyPressed) return;
  const bool hasSelection =
      mConsoleSelection >= 0 && mConsoleSelection < static_cast<int>(mConsoleMatches.size());

  // Match positions index mConsoleNames; recomputed after every change of
  // the line.
  const auto recompute = [this] {
    if (mConsoleNames.empty()) buildConsoleNames();
    std::string remembered;
    if (mConsoleSelection >= 0 && mConsoleSelection < static_cast<int>(mConsoleMatches.size())) {
      remembered = mConsoleNames[static_cast<std::size_t>(mConsoleMatches[static_cast<std::size_t>(mConsoleSelection)])];
    }
    mConsoleMatches.clear();
    mConsoleSelection = -1;
    if (mConsoleText.empty()) return;
    int shortest = 0;
    std::size_t shortestLength = kShortNameLimit;
    for (std::size_t i = 0; i < mConsoleNames.size(); ++i) {
      const std::string& name = mConsoleNames[i];
      if (name.compare(0, mConsoleText.size(), mConsoleText) != 0 || name.size() < mConsoleText.size()) continue;
      const int position = static_cast<int>(mConsoleMatches.size());
      mConsoleMatches.push_back(static_cast<int>(i));
      if (name.size() < shortestLength) {
        shortestLength = name.size();
        shortest = position;
      }
      if (!remembered.empty() && name == remembered) mConsoleSelection = position;
    }
    if (mConsoleSelection == -1 && !mConsoleMatches.empty()) mConsoleSelection = shortest;
  };

  switch (event.key.code) {
    case sf::Keyboard::Return:
      PlayClick();
      spawnByName(mConsoleText, ResourceID(), false);
      mDebugTextEntry = false;
      return;
    case sf::Keyboard::Escape:
      mDebugTextEntry = false;
      return;
    case sf::Keyboard::Backspace:
      if (mConsoleText.empty()) return;
      mConsoleText.pop_back();
      recompute();
      return;
    case sf::Keyboard::Tab:
      if (!hasSelection) return;
      PlayClick();
      mConsoleText = mConsoleNames[static_cast<std::size_t>(mConsoleMatches[static_cast<std::size_t>(mConsoleSelection)])];
      recompute();
      return;
    case sf::Keyboard::Up:
    case sf::Keyboard::Down: {
      const int count = static_cast<int>(mConsoleMatches.size());
      if (!hasSelection || count < 2) return;
      PlayClick();
      const int step = event.key.code == sf::Keyboard::Up ? 1 : -1;
      mConsoleSelection = (mConsoleSelection + step + count) % count;
      return;
    }
    default:
      break;
  }
  const char c = KeyToChar(event.key.code, event.key.shift);
  if (c == 0) return;
  mConsoleText.push_back(c);
  recompute();
}

void RegionScene::buildConsoleNames() {
  mKindNames.clear();
  mKindNames.reserve(1000);
  mKindNames.assign(std::begin(kKindNames), std::end(kKindNames));

  mCharacterNames.clear();
  if (gCore != nullptr && gCore->characterManager != nullptr) {
    for (const PlayableCharacter& character : gCore->characterManager->characters) {
      const std::string base = "char_" + character.name;
      std::string name = base;
      for (int n = 0; mCharacterNames.count(name) != 0; ++n) name = base + "_" + std::to_string(n);
      mCharacterNames[name] = static_cast<std::uint16_t>(character.id);
      mKindNames.push_back(name);
    }
  }
  std::sort(mKindNames.begin(), mKindNames.end());

  for (const HumanTypeName& type : gHumanTypeNames) mKindNames.emplace_back(type.name);
  for (const auto& [value, name] : MobSpawnSetNames()) mKindNames.push_back(name);
  for (const RecipeListName& list : gRecipeListNames) mKindNames.emplace_back(list.name);

  std::vector<std::string> objectNames;
  mSpawnerMobNames.clear();
  if (gCore != nullptr && gCore->woManager != nullptr) {
    for (const ResourceID id : gCore->woManager->getSortedIds()) {
      if (const WOInfo* info = FindWOInfo(id)) objectNames.push_back(NameFrom(info->resourceName, 2));
    }
  }
  if (gCore != nullptr && gCore->mobManager != nullptr) {
    for (const MobInfo* info : gCore->mobManager->getAllMobInfos()) {
      mSpawnerMobNames.push_back(NameFrom(info->resourceName, 4));
    }
  }
  std::sort(mSpawnerMobNames.begin(), mSpawnerMobNames.end());

  mConsoleNames.clear();
  mConsoleNames.reserve(1000);
  mConsoleNames.assign(std::begin(kBuiltInNames), std::end(kBuiltInNames));
  mConsoleNames.insert(mConsoleNames.end(), mKindNames.begin(), mKindNames.end());
  mConsoleNames.insert(mConsoleNames.end(), mSpawnerMobNames.begin(), mSpawnerMobNames.end());
  mConsoleNames.insert(mConsoleNames.end(), objectNames.begin(), objectNames.end());
  if (gCore != nullptr && gCore->plantManager != nullptr) {
    for (const PlantInfo& plant : gCore->plantManager->plants) mConsoleNames.push_back(NameFrom(plant.spriteName, 10));
  }
  std::sort(mConsoleNames.begin(), mConsoleNames.end());
}

}  // namespace tq
