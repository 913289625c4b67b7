// The debug spawner: one line of text ("name" or "name*count") makes world
// objects, creatures, humans, items, plants, traps, bridges, gibs or a
// template at the spawn cursor. The console, the editor's placement tools
// and the stress test all come through here.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/interactive.h"
#include "tq/component/item.h"
#include "tq/component/spritedriver.h"
#include "tq/game/objects/attachedplants.h"
#include "tq/game/gameservices.h"
#include "tq/game/items/itementities.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/game/objects/placedobjects.h"
#include "tq/game/objects/worldobjectentities.h"
#include "tq/generator/toolkit/epitaph.h"
#include "tq/generator/toolkit/weightedpick.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/mobs/spawnsets.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectinfo.h"

namespace tq {

namespace {

// More would queue a timer for every four of them.
constexpr int kMaxSpawnCount = 1000;
// Above this the spawns go out in batches of four on the scene's timers.
constexpr int kBatchThreshold = 20;
constexpr int kBatchSize = 4;
constexpr double kFirstBatchDelay = 0.1;
constexpr double kBatchInterval = 0.2;

constexpr int kLightSkin = 4;
constexpr int kMediumSkin = 5;
constexpr int kDarkSkin = 6;
// The request's second type word: plain talk, or a trader's set-up.
constexpr int kRoleTalk = 16;
constexpr int kRoleTrade = 32;

// The count after a "*": its digits, stopping at the first non-digit (none:
// 0). A count past the limit is read no further and capped.
struct SpawnCount {
  std::string name;
  int count = 1;
  bool capped = false;
};

SpawnCount ParseSpawnCount(const std::string& text) {
  SpawnCount result;
  const std::size_t star = text.find('*');
  if (star == std::string::npos) {
    result.name = text;
    return result;
  }
  result.name = text.substr(0, star);
  result.count = 0;
  for (std::size_t i = star + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    result.count = result.count * 10 + (text[i] - '0');
    if (result.count > kMaxSpawnCount) {
      result.count = kMaxSpawnCount;
      result.capped = true;
      break;
    }
  }
  return result;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

const std::map<std::string, HumanType>& HumanTypesByName() {
  static const std::map<std::string, HumanType> table = [] {
    std::map<std::string, HumanType> m;
    for (const HumanTypeName& entry : gHumanTypeNames) m.emplace(entry.name, entry.value);
    return m;
  }();
  return table;
}

const std::map<std::string, MobSpawnSet>& MobSetsByName() {
  static const std::map<std::string, MobSpawnSet> table = [] {
    std::map<std::string, MobSpawnSet> m;
    for (const auto& [value, name] : MobSpawnSetNames()) m.emplace(name, static_cast<MobSpawnSet>(value));
    return m;
  }();
  return table;
}

const std::map<std::string, RecipeListType>& RecipeListsByName() {
  static const std::map<std::string, RecipeListType> table = [] {
    std::map<std::string, RecipeListType> m;
    for (const RecipeListName& entry : gRecipeListNames) m.emplace(entry.name, entry.value);
    return m;
  }();
  return table;
}

// What the merchants and smiths among the human types sell when made as NPCs.
RecipeListType RecipeListOfHumanType(HumanType type) {
  using HT = HumanType;
  static const std::map<HT, RecipeListType> table = {
      {HT::MerchantNormal, RL_MERCHANT_BASIC},
      {HT::MerchantTool, RL_TOOL_MERCHANT},
      {HT::MerchantLooter, RL_LOOTER_1},
      {HT::MerchantFruit, RL_FOREST_WEAVER},
      {HT::MerchantPoison, RL_SINISTER_MERCHANT},
      {HT::MerchantLocksmith, RL_LOCKSMITH},
      {HT::MerchantCarpenter, RL_CARPENTER},
      {HT::MerchantStonemason, RL_STONEMASON},
      {HT::MerchantHatMaker, RL_HAT_MAKER},
      {HT::MerchantCloakMaker, RL_CLOAK_MAKER},
      {HT::MerchantLeatherMaker, RL_LEATHER_MAKER},
      {HT::MerchantForestWeaver, RL_FOREST_WEAVER},
      {HT::MerchantShieldMaker, RL_SHIELDSMITH},
      {HT::MerchantWizard, RL_WIZARD},
      {HT::MerchantFishWizard, RL_WIZARD_FISH},
      {HT::MerchantBoneSeller, RL_BONE_SELLER},
      {HT::MerchantCrystalSeller, RL_CRYSTAL_SELLER},
      {HT::MerchantCoalSeller, RL_COAL_SELLER},
      {HT::MerchantSaltSeller, RL_SALT_SELLER},
      {HT::MerchantSugarSeller, RL_SUGAR_SELLER},
      {HT::MerchantWoodSeller, RL_WOOD_SELLER},
      {HT::MerchantMaskMaker, RL_MASK_MAKER},
      {HT::BlacksmithNormal, RL_IRON_WEAPON_MASTER},
      {HT::BlacksmithIronWeaponMaster, RL_IRON_WEAPON_MASTER},
      {HT::BlacksmithIronArmoursmith, RL_IRON_ARMOURSMITH},
      {HT::BlacksmithSilverWeaponMaster, RL_SILVERSMITH},
      {HT::BlacksmithSilverArmoursmith, RL_ADVANCED_SILVERSMITH},
      {HT::BlacksmithGoldWeaponMaster, RL_GOLDSMITH},
      {HT::BlacksmithGoldArmoursmith, RL_ADVANCED_GOLDSMITH},
      {HT::BoneCarver, RL_BONE_CARVER},
      {HT::BoneMaster, RL_BONE_MASTER},
  };
  const auto it = table.find(type);
  return it == table.end() ? RL_UNKNOWN : it->second;
}

int RandomSkinTone() { return RandomElement({kLightSkin, kMediumSkin, kDarkSkin}); }

sf::Vector2<double> RandomOffset() { return {RandRange(-0.5, 0.5), RandRange(-0.5, 0.5)}; }

// A mob type is known to the resource table, with its record or without.
bool MobTypeExists(ResourceID id) {
  if (gCore == nullptr || gCore->mobManager == nullptr) return false;
  if (gCore->mobManager->hasMobInfo(id)) return true;
  return gCore->resources != nullptr && gCore->resources->find(id, typeid(MobInfo)) != nullptr;
}

MobSpawner* CoreMobSpawner() { return gCore != nullptr ? gCore->mobSpawner : nullptr; }

// A human request at the position; the remaining fields keep the spawner's
// defaults.
MobSpawnRequest HumanRequest(MobType type, sf::Vector2<double> position) {
  MobSpawnRequest request;
  request.type = type;
  request.autoPosition = false;
  request.x = position.x;
  request.y = position.y;
  return request;
}

void AppendIfMade(std::vector<EntityID>& made, EntityID id) {
  if (id != InvalidID) made.push_back(id);
}

// The outfit of a town folk of the clothed variants 33 to 37 in its style
// (0 to 2): the armour, then the hat; empty where it wears nothing.
struct Outfit {
  std::string armour;
  std::string hat;
};

std::string ItemName(const char* name) { return std::string("item/") + name; }

Outfit TownFolkOutfit(int variant, int style) {
  Outfit o;
  const auto pick = [](std::initializer_list<const char*> names) { return ItemName(RandomElement(names)); };
  switch (variant) {
    case 33:
      if (style == 0) {
        if (RandUnit() > 0.5) o.armour = ItemName("armour_light_sand");
        if (RandUnit() > 0.2) o.hat = pick({"leaf_hat", "fern_hat", "fern_hat_2"});
      } else if (style == 1) {
        o = {ItemName("armour_light_tunic_green"), ItemName("snail_hat")};
      } else {
        o.hat = ItemName("tree_spirit_mask");
      }
      break;
    case 34:
      if (style == 0) {
        o.armour = pick({"armour_light_sand", "armour_light_rags"});
        if (RandUnit() > 0.33) o.hat = pick({"wicker_hat", "sun_hat"});
      } else if (style == 1) {
        o.armour = ItemName("armour_leather_hard");
      } else {
        o.hat = ItemName("wicker_basket");
      }
      break;
    case 35:
      if (style == 0) {
        o.armour = ItemName("armour_light_rags_yellow");
        if (RandUnit() > 0.9) {
          o.hat = ItemName("bird_mask");
        } else if (RandUnit() > 0.25) {
          o.hat = pick({"white_turban", "red_turban"});
        }
      } else if (style == 1) {
        o = {ItemName("armour_light_sand"), pick({"pink_bazaar_hat", "blue_bazaar_hat"})};
      } else {
        o = {ItemName("armour_light_tunic_green"), ItemName("fez")};
      }
      break;
    case 36:
      if (style == 0) {
        o.armour = ItemName("armour_light_rags");
        if (RandUnit() > 0.33) o.hat = pick({"pilgrim_hat", "pilgrim_hat_2"});
      } else if (style == 1) {
        o.armour = ItemName("armour_leather_hard");
        if (RandUnit() > 0.5) o.hat = ItemName("captains_hat");
      } else {
        o = {ItemName("armour_blacksmith"), ItemName("bell_helmet")};
      }
      break;
    case 37:
      if (style == 0) {
        o.armour = pick({"armour_light_leather", "armour_light_leather_plain"});
        if (RandUnit() > 0.5) o.hat = pick({"stetson", "big_stetson"});
      } else if (style == 1) {
        o.armour = ItemName("armour_light_leather");
        if (RandUnit() > 0.25) o.hat = ItemName("cowboys_hat");
      } else {
        o = {ItemName("armour_leather_hard"), ItemName("feathered_hat")};
      }
      break;
    default:
      break;
  }
  return o;
}

// The skin tone weights (light, medium, dark) of a town folk's variant.
std::vector<std::pair<int, float>> TownFolkSkinWeights(int variant) {
  float w[3] = {1.0f, 1.0f, 1.0f};
  switch (variant) {
    case 33: w[0] = 1.0f, w[1] = 0.0f, w[2] = 0.0f; break;
    case 34: w[0] = 0.0f, w[1] = 1.0f, w[2] = 0.66f; break;
    case 35: w[0] = 0.66f, w[1] = 1.0f, w[2] = 1.33f; break;
    case 36: w[0] = 0.0f, w[1] = 1.0f, w[2] = 1.0f; break;
    case 37: w[0] = 0.5f, w[1] = 1.0f, w[2] = 0.3f; break;
    default: break;
  }
  return {{kLightSkin, w[0]}, {kMediumSkin, w[1]}, {kDarkSkin, w[2]}};
}

constexpr int kLastOutfitVariant = 37;
constexpr int kFirstClothedVariant = 33;

}  // namespace

std::vector<EntityID> RegionScene::spawnByName(const std::string& text, ResourceID item, bool flip) {
  std::vector<EntityID> made;
  const SpawnCount parsed = ParseSpawnCount(text);
  const std::string& name = parsed.name;
  const int count = parsed.count;
  if (parsed.capped) TQ_LOG(WARN) << "Spawn count capped at " << kMaxSpawnCount << ": " << text;

  if (count > kBatchThreshold) {
    int batch = 0;
    for (int left = count; left > 0; left -= kBatchSize, ++batch) {
      const std::string line = name + "*" + std::to_string(std::min(kBatchSize, left));
      addTimer([this, line, item, flip] { spawnByName(line, item, flip); },
               kFirstBatchDelay + kBatchInterval * batch);
    }
    return made;
  }

  const WorldPosition cursor(mCursorPosition);
  const int cx = cursor.x;
  const int cy = cursor.y;
  MobSpawner* spawner = CoreMobSpawner();

  // Block templates.
  if (StartsWith(name, "!")) {
    const std::string rest = name.substr(1);
    TemplateManager* templates = gCore != nullptr ? gCore->templateManager : nullptr;
    // The full resource name first, then the short form.
    const Template* found = nullptr;
    if (templates != nullptr) {
      found = templates->findByName(rest);
      if (found == nullptr) found = templates->findByName("template/" + rest);
    }
    if (found != nullptr) {
      stampTemplate(*found);
    } else {
      TQ_LOG(WARN) << "Couldn't find template " << "template/" << rest << " or " << name;
    }
    return made;
  }

  // World objects.
  if (StartsWith(name, "/") && gCore != nullptr && gCore->woManager != nullptr &&
      gCore->woManager->hasInfo(GetResourceID("wo" + name))) {
    const WOInfo* info = FindWOInfo(GetResourceID("wo" + name));
    if (info == nullptr) return made;
    WorldObjectInfo woi;
    woi.kind = WorldObjectType::WorldObject;
    woi.type = info->id;
    woi.x = woi.attachX = cx;
    woi.y = woi.attachY = cy;
    woi.flipped = flip ? 1 : 0;
    // Types drawn with one of several pictures take the chosen one.
    if (!info->sprites.empty()) woi.sprite = item != ResourceID() ? item : RandomElement(info->sprites.begin(), info->sprites.end());
    const sf::Vector2i side = mCursorSide;
    switch (info->attachment) {
      case AttachmentType::Normal: woi.attachY = cy - 1; break;
      case AttachmentType::Hanging: woi.attachY = cy + 1; break;
      case AttachmentType::Directional:
        woi.attachX = cx + side.x;
        woi.attachY = cy + side.y;
        break;
      case AttachmentType::Side: woi.attachX = cx + side.x; break;
      default: break;
    }
    int checkpointIndex = -1;
    if (info->type == WOType::Tombstone) {
      Random random(static_cast<std::uint32_t>(RandSeed()));
      woi.fixedText = GenerateEpitaph(random);
    } else if (info->type == WOType::IDoor) {
      woi.toRegion = RandomOtherRegion(mRegionIndex, mGame != nullptr ? mGame->regionCount() : 0);
    } else if (info->type == WOType::Checkpoint) {
      checkpointIndex = 0;
      if (gCore->entitySystem != nullptr) {
        for (Interactive& interactive : gCore->entitySystem->getComponentArray<Interactive>()) {
          if (interactive.id == InvalidComponentID || interactive.kind != static_cast<int>(WOType::Checkpoint)) continue;
          checkpointIndex = std::max(checkpointIndex, interactive.checkpointId + 1);
        }
      }
      woi.checkpointIndex = checkpointIndex;
      TQ_LOG(DEBUG) << "checkPoint index = " << checkpointIndex;
    }
    const EntityID id = CreateWorldObject(woi);
    if (id == InvalidID) {
      TQ_LOG(WARN) << "Couldn't create " << info->name;
      return made;
    }
    made.push_back(id);
    if (checkpointIndex >= 0 && mGame != nullptr) {
      static constexpr const char* kNames[] = {"Alpha", "Bravo", "Charlie", "Delta",  "Echo",
                                               "Foxtrot", "Golf", "Hotel", "India", "Juliet"};
      mGame->addGeneratorCheckpoint(checkpointIndex, RandomElement(std::begin(kNames), std::end(kNames)));
      mGame->saveNow();
    }
    return made;
  }

  // Mobs of a mob type; a type whose record did not load still spawns.
  const ResourceID mobId = GetResourceID("mob/" + name);
  if (MobTypeExists(mobId)) {
    const MobInfo* info = gCore->mobManager->hasMobInfo(mobId) ? gCore->mobManager->getMobInfo(mobId) : nullptr;
    double w = 1.0;
    if (info != nullptr) {
      TQ_LOG(INFO) << "Spawning " << info->name;
      w = info->collisionWidth;
    } else {
      TQ_LOG(WARN) << "No MOBINFO for " << "mob/" << name;
    }
    static constexpr double kSpeeds[] = {-3.0, -1.0, 1.0, 3.0};
    for (int i = 0; i < count; ++i) {
      const double dx = i * (i * w / count) - count * w / 2.0 + 0.4 * RandUnit() - 0.2;
      const double dy = RandUnit() - 0.5;
      const double vx = kSpeeds[CRand() % 4];
      const double vy = 6.0 + 14.0 * RandUnit();
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnMob(mobId, mCursorPosition + sf::Vector2<double>(dx, dy), {vx, vy}));
    }
    return made;
  }

  if (name == "animal" || name == "fish") {
    const bool fish = name == "fish";
    for (int i = 0; i < count; ++i) {
      std::string kind;
      if (fish) {
        static const char* const kFish[] = {"mob/fish_1", "mob/fish_2", "mob/fish_3", "mob/fish_4", "mob/fish_5"};
        kind = kFish[RandInt(0, 4)];
      } else {
        kind = RandomElement({"mob/hound", "mob/fish_1", "mob/fish_2", "mob/fish_3", "mob/frog", "mob/rabbit",
                              "mob/slug_white", "mob/slug_sun", "mob/snail", "mob/squirrel"});
      }
      const double jx = fish ? 0.5 * RandUnit() - 0.25 : RandUnit() - 0.5;
      const double jy = fish ? 0.5 * RandUnit() - 0.25 : RandUnit() - 0.5;
      const sf::Vector2<double> at = mCursorPosition + sf::Vector2<double>(i - count / 2 + jx, jy);
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnMob(GetResourceID(kind), at, {0.0, 0.0}));
    }
    return made;
  }

  // Playable characters by their console names (exactly as listed).
  if (ContainsIgnoringCase(name, "char_")) {
    if (mConsoleNames.empty()) buildConsoleNames();
    const auto it = mCharacterNames.find(name);
    if (it != mCharacterNames.end() && spawner != nullptr) {
      AppendIfMade(made, spawner->spawnCharacter(MobSpawnRequest(), mCursorPosition, it->second));
    }
    return made;
  }

  // Basic humans by skin and sex.
  if (ContainsIgnoringCase(name, "human_basic_")) {
    static constexpr const char* kBasic[] = {"human_basic_male_light",   "human_basic_male_medium",
                                             "human_basic_male_dark",    "human_basic_female_light",
                                             "human_basic_female_medium", "human_basic_female_dark"};
    for (int i = 0; i < count; ++i) {
      const std::string kind = name == "human_basic_any" ? RandomElement(std::begin(kBasic), std::end(kBasic)) : name;
      MobSpawnRequest request =
          HumanRequest(MobType::Human, mCursorPosition + sf::Vector2<double>((i - count / 2) * 2.0, 0.0));
      request.look = kLightSkin;
      if (kind.find("_medium") != std::string::npos) request.look = kMediumSkin;
      if (kind.find("_dark") != std::string::npos) request.look = kDarkSkin;
      request.male = kind.find("female") == std::string::npos;
      request.role = kRoleTalk;
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnHuman(request));
    }
    return made;
  }

  if (name == "human_town") {
    for (int i = 0; i < count; ++i) {
      const int previous = mTownFolkCount;
      ++mTownFolkCount;
      if (previous > 7) {
        mTownFolkCount = 0;
        mTownFolkVariant = mTownFolkVariant >= kLastOutfitVariant ? 0 : mTownFolkVariant + 1;
      }
      const int variant = mTownFolkVariant;
      const int style = RandUnit() > 0.33 ? 0 : RandInt(1, 2);
      MobSpawnRequest request =
          HumanRequest(MobType::Human, mCursorPosition + sf::Vector2<double>((i - count / 2) * 2.0, 0.0));
      request.look = PickWeighted(TownFolkSkinWeights(variant));
      request.male = RandUnit() > 0.35;
      const EntityID human = spawner != nullptr ? spawner->spawnHuman(request) : InvalidID;
      if (human == InvalidID) continue;
      made.push_back(human);
      if (variant < kFirstClothedVariant) continue;
      Random random(static_cast<std::uint32_t>(RandSeed()));
      const Outfit outfit = TownFolkOutfit(variant, style);
      if (!outfit.armour.empty()) {
        spawner->giveItem(random, human, GetResourceID(outfit.armour), -1, static_cast<int>(Wearable::Armour));
      }
      if (!outfit.hat.empty()) spawner->giveItem(random, human, GetResourceID(outfit.hat), -1, static_cast<int>(Wearable::Helm));
    }
    return made;
  }

  if (name == "skeleton") {
    static constexpr HumanType kSkeletons[] = {HumanType::CursedSkeletonWeak,   HumanType::CursedSkeletonWeak,
                                               HumanType::CursedSkeletonWeak,   HumanType::CursedSkeletonMedium,
                                               HumanType::CursedSkeletonMedium, HumanType::CursedSkeletonStrong};
    for (int i = 0; i < count; ++i) {
      MobSpawnRequest request =
          HumanRequest(MobType::Humanoid, mCursorPosition + sf::Vector2<double>(i - count / 2, 0.0));
      request.humanType = RandomElement(std::begin(kSkeletons), std::end(kSkeletons));
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnHuman(request));
    }
    return made;
  }

  if (name == "bridge" || name == "bridge2" || name == "bridge3" || name == "bridge4") {
    const int variant = name == "bridge" ? 0 : name.back() - '1';
    TryCreateBridge(30, 1, variant, cx, cy);
    return made;
  }

  if (name == "fruit") {
    for (const char* fruit : {"item/fruit_red*2", "item/fruit_green*2", "item/fruit_yellow*2", "item/fruit_purple*2"}) {
      spawnByName(fruit, ResourceID(), false);
    }
    return made;
  }

  if (name == "gems") {
    for (const char* gem : {"item/gem_green*8", "item/gem_pink*8", "item/gem_orange*8"}) {
      spawnByName(gem, ResourceID(), false);
    }
    return made;
  }

  if (name == "gibs" || name == "gib") {
    const int n = name == "gib" ? count : static_cast<int>(RandRange(3.0, 8.0));
    const std::uint32_t blood = sf::Color(255, 0, 0, 255).toInteger();
    for (int i = 0; i < n; ++i) {
      const double x = mCursorPosition.x + RandNormal(0.0, 0.25);
      const double y = mCursorPosition.y + RandNormal(0.0, 0.25);
      double vx = RandRange(0.0, 14.0);
      if (!(RandUnit() > 0.5)) vx = -vx;
      const double vy = RandRange(4.0, 18.0);
      const double r = RandUnit();
      const int type = r < 0.1 ? 1 : r < 0.3 ? 3 : 0;
      postSpawnGib(x, y, static_cast<float>(vx), static_cast<float>(vy), blood, type, true, 0);
    }
    return made;
  }

  if (StartsWith(name, "plant_")) {
    const std::string sprite = "sprite/wo/" + name;
    const PlantInfo* plant = gCore != nullptr && gCore->plantManager != nullptr
                                 ? gCore->plantManager->findBySprite(GetResourceID(sprite))
                                 : nullptr;
    if (plant == nullptr) {
      TQ_LOG(WARN) << "Couldn't find plant with sprite: " << sprite;
      return made;
    }
    ResourceID plantId;
    plantId.value = static_cast<unsigned>(plant->id);
    TryCreateAttachedPlant(plantId, cx, cy, 0.5f, false);
    return made;
  }

  if (name == "trap_grass" || name == "trap_sandstone") {
    EntityID trap = InvalidID;
    if (name == "trap_grass") {
      CreateGrassTrap(trap, cx, cy);
    } else {
      CreateSandstoneTrap(trap, cx, cy);
    }
    return made;
  }

  if (name == "turret") {
    TryCreateAttachedTurret();
    return made;
  }

  if (StartsWith(name, "item/") || StartsWith(name, "#")) {
    const std::string itemName = name[0] == '#' ? "item/" + name.substr(1) : name;
    const ResourceID itemId = GetResourceID(itemName);
    static const ResourceID bucket = GetResourceID("item/bucket");
    for (int i = 0; i < count; ++i) {
      if (FindItemInfo(itemId) == nullptr) {
        TQ_LOG(DEBUG) << "No item info for item: " << itemName;
        break;
      }
      EntityID id = InvalidID;
      CreateItem(id, itemId);
      if (id == InvalidID) {
        TQ_LOG(DEBUG) << "Unknown entity: " << text;
        break;
      }
      Entity& e = GetEntity(id);
      e.position = {cx + RandRange(-0.5, 0.5), cy + RandRange(-0.5, 0.5)};
      const float vx = static_cast<float>(RandRange(-5.0, 5.0));
      const float vy = static_cast<float>(RandRange(5.0, 10.0));
      if (e.has<Physics>()) e.get<Physics>().velocity = {vx, vy};
      if (e.has<SpriteDriver>()) SpriteSystem::setAnimation(e.get<SpriteDriver>(), FourCCOf("icon"), true);
      if (itemId == bucket) MakeEmptyBucket(e);
      EnableInWorld(id);
      made.push_back(id);
    }
    return made;
  }

  if (const auto type = HumanTypesByName().find(name); type != HumanTypesByName().end()) {
    const RecipeListType list = RecipeListOfHumanType(type->second);
    for (int i = 0; i < count; ++i) {
      MobSpawnRequest request = HumanRequest(mMakeNpc ? MobType::Human : MobType::Humanoid, mCursorPosition);
      if (mMakeNpc && list != RL_UNKNOWN) {
        request.recipeList = list;
        request.role = kRoleTrade;
      }
      request.humanType = type->second;
      request.look = RandomSkinTone();
      request.male = RandUnit() > 0.5;
      const sf::Vector2<double> at = mCursorPosition + RandomOffset();
      request.x = at.x;
      request.y = at.y;
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnHuman(request));
    }
    return made;
  }

  if (const auto set = MobSetsByName().find(name); set != MobSetsByName().end()) {
    Random random(static_cast<std::uint32_t>(RandSeed()));
    const Region* region = currentRegion();
    const int seed = region != nullptr ? static_cast<int>(region->seed) : 0;
    for (int i = 0; i < count && spawner != nullptr; ++i) {
      const MobSpawnRequestList requests = SpawnMobSet(random, seed, set->second);
      bool first = true;
      for (MobSpawnRequest request : requests) {
        const sf::Vector2<double> at = mCursorPosition + RandomOffset();
        request.x = at.x;
        request.y = at.y;
        request.autoPosition = false;
        spawner->processSpawnRequest(request, first);
        first = false;
      }
    }
    return made;
  }

  if (const auto list = RecipeListsByName().find(name); list != RecipeListsByName().end()) {
    static constexpr HumanType kSellers[] = {
        HumanType::MerchantNormal, HumanType::MerchantLooter,   HumanType::MerchantLocksmith,
        HumanType::MerchantTool,   HumanType::MerchantTrader,   HumanType::BlacksmithNormal,
        HumanType::BlacksmithGoldArmoursmith, HumanType::BlacksmithIronWeaponMaster};
    for (int i = 0; i < count; ++i) {
      MobSpawnRequest request = HumanRequest(MobType::Human, mCursorPosition);
      request.recipeList = list->second;
      request.role = kRoleTrade;
      request.humanType = RandomElement(std::begin(kSellers), std::end(kSellers));
      request.look = RandomSkinTone();
      request.male = RandUnit() < 0.5;
      const sf::Vector2<double> at = mCursorPosition + RandomOffset();
      request.x = at.x;
      request.y = at.y;
      if (spawner != nullptr) AppendIfMade(made, spawner->spawnHuman(request));
    }
    return made;
  }

  TQ_LOG(DEBUG) << "Unknown entity: " << text;
  return made;
}

}  // namespace tq
