// The first regions' fights, reckoned blow by blow from the game's own hit
// reckoning over the built package: every foe kind a first region can send,
// spawned as the spawner spawns it (its weapon, armour, shield and helmet
// drawn by its loadout), against the player as the game makes them and
// against the first weapons and armours a player holds. The numbers are our
// weapon and armour tables' (content/items); the rules they must keep are a
// fair first fight's:
// - no foe kills an unarmoured player in fewer than 6 blows;
// - the first sword fells a light foe in 3-4 blows and any of them in 5;
// - the starting tools fell a light foe in 5-6 blows;
// - the first armours take a tenth or so off every foe's blow.
// The table is printed for whoever tunes the numbers next.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "scene/support/package_game.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/item.h"
#include "tq/component/mob.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/world/mobspawnrequest.h"

namespace tq::test::firstfights {
namespace {

// The physical types in the order the blow reckoning takes them, with each
// one's slot in a mob's own strengths and resistances.
struct PhysicalType {
  DamageType type;
  int mobSlot;
};
constexpr PhysicalType kPhysical[3] = {{DamageType::Bash, 1}, {DamageType::Slash, 0}, {DamageType::Poke, 2}};

// A foe kind of the first regions: light ones wear cloth at most and carry no
// more than a wooden shield.
struct FoeKind {
  HumanType type;
  const char* label;
  bool light;
};
const FoeKind kFoes[] = {
    {HumanType::PrimalSavageWeak, "wild man", true},
    {HumanType::PrimalSavageMedium, "marauder", true},
    {HumanType::PrimalSavageStrong, "warchief", true},
    {HumanType::IronKnightWeak, "squire", true},
    {HumanType::IronKnightMedium, "knight", false},
    {HumanType::IronKnightStrong, "lord", false},
    {HumanType::CursedSkeletonWeak, "skeleton", false},
    {HumanType::CursedSkeletonMedium, "skull warrior", false},
    {HumanType::CursedSkeletonStrong, "bone lord", false},
    {HumanType::JadeKnightWeak, "loyal subject", false},
    {HumanType::MossKnight, "moss knight", false},
    {HumanType::Hunter, "hunter", false},
    {HumanType::Bandit, "bandit", true},
    {HumanType::Nameless, "nameless", false},
};
constexpr int kSeeds = 24;

const char* const kStartingTools[] = {"item/digstick", "item/broom", "item/rake", "item/shovel",
                                      "item/minipick", "item/simple_trident"};
const char* const kFirstArmours[] = {"item/armour_light_rags", "item/armour_light_tunic_green",
                                     "item/armour_leather_hard"};

int BlowsToKill(double health, double blow) { return blow <= 0.0 ? 999 : static_cast<int>(std::ceil(health / blow - 1e-9)); }

class FirstFights : public PackageGameTest {
 protected:
  void SetUp() override {
    PackageGameTest::SetUp();
    if (setUpStopped()) return;
    enterTheFlat(17, 1401u, {});
  }

  Entity& player() { return gCore->entitySystem->getEntity(game->scene().mEventState.mPlayerEntity); }

  EntityID item(const char* name) {
    EntityID id;
    CreateItem(id, GetResourceID(name));
    EXPECT_NE(id, InvalidID) << name;
    return id;
  }

  // The player's defence as the game makes them, in a worn armour or none.
  void playerDefence(const char* armour, double defence[3]) {
    const Mob& mob = player().get<Mob>();
    const ItemInfo* info = armour != nullptr ? GetItemInfo(GetResourceID(armour)) : nullptr;
    if (armour != nullptr) {
      EXPECT_NE(info, nullptr) << armour;
    }
    for (int k = 0; k < 3; ++k) {
      defence[k] = mob.res[kPhysical[k].mobSlot];
      if (info != nullptr) defence[k] += info->wearable.resistance[static_cast<int>(kPhysical[k].type)];
    }
  }

  // A foe's defence against a blow from the side it faces.
  static FighterDefence foeDefence(Entity& foe) {
    const double attackerX = foe.position.x + (foe.get<Humanoid>().facingRight != 0 ? 1.0 : -1.0);
    return DefenceAgainst(foe, attackerX);
  }

  static EntityID held(Entity& foe) {
    const Humanoid& humanoid = foe.get<Humanoid>();
    return humanoid.wieldedItem;
  }
  static std::string heldName(Entity& foe) {
    const EntityID id = held(foe);
    if (id == InvalidID) return "bare hands";
    const ItemInfo* info = GetItemInfo(gCore->entitySystem->getEntity(id).get<Item>().itemInfoId);
    return info != nullptr ? info->resourceName : "?";
  }
};

double Blow(const BlowAttack& attack, const double defence[3]) {
  DamageType best = DamageType::Bash;
  return BlowDamage(attack, defence, best);
}

TEST_F(FirstFights, TheFirstRegionsFoesAreBeatenByTheFirstToolsAndDoNotKillInFewerThanSixBlows) {
  if (setUpStopped()) return;
  double bare[3];
  playerDefence(nullptr, bare);
  std::map<std::string, double> armourDefence[3];
  const Mob& playerMob = player().get<Mob>();
  const double playerHealth = player().get<Health>().maxHealth;
  ASSERT_EQ(playerHealth, 20.0f);

  const EntityID sword = item("item/sword");
  std::vector<EntityID> tools;
  for (const char* name : kStartingTools) tools.push_back(item(name));

  std::printf("%-14s %-26s %5s %6s %6s %6s | %s\n", "foe", "weapon", "blow", "kills", "sword", "tools",
              "blow in rags / tunic / hard leather");
  for (const FoeKind& kind : kFoes) {
    SCOPED_TRACE(kind.label);
    std::map<std::string, bool> printed;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      MobSpawnRequest request;
      request.type = MobType::Humanoid;
      request.humanType = kind.type;
      request.autoPosition = false;
      request.seed = seed;
      request.x = player().position.x + 12.5;
      request.y = player().position.y + 0.5;
      const EntityID id = gCore->mobSpawner->spawnHuman(request);
      ASSERT_NE(id, InvalidID);
      game->runFrames(10);  // the loadout is put on by the frames' events
      Entity& foe = gCore->entitySystem->getEntity(id);
      const std::string weapon = heldName(foe);
      const double health = foe.get<Health>().maxHealth;

      // The foe's blow on the player.
      const BlowAttack attack = MeleeBlowAttack(foe.get<Mob>(), held(foe));
      const double blow = Blow(attack, bare);
      const int kills = BlowsToKill(playerHealth, blow);
      EXPECT_GE(kills, 6) << weapon << " deals " << blow << " a blow (seed " << seed << ")";

      // The player's first sword and starting tools on the foe.
      const FighterDefence guard = foeDefence(foe);
      const double* defence = guard.value;
      const int swordBlows = BlowsToKill(health, Blow(MeleeBlowAttack(playerMob, sword), defence));
      EXPECT_LE(swordBlows, kind.light ? 4 : 5) << "the sword on a " << kind.label << " with " << weapon
                                                << " (seed " << seed << ")";
      int fewest = 999;
      int most = 0;
      for (std::size_t t = 0; t < tools.size(); ++t) {
        const int n = BlowsToKill(health, Blow(MeleeBlowAttack(playerMob, tools[t]), defence));
        fewest = std::min(fewest, n);
        most = std::max(most, n);
        if (kind.light) {
          EXPECT_GE(n, 5) << kStartingTools[t] << " on a " << kind.label << " (seed " << seed << ")";
          EXPECT_LE(n, 6) << kStartingTools[t] << " on a " << kind.label << " (seed " << seed << ")";
        }
      }

      // The first armours take their share off the foe's blow.
      std::string worn;
      for (const char* armour : kFirstArmours) {
        double defended[3];
        playerDefence(armour, defended);
        const double less = Blow(attack, defended);
        // A bone or a torch strikes at the reckoning's floor, which no
        // armour lowers.
        if (blow > 1.0) {
          EXPECT_LE(less, blow * 0.92) << armour << " against " << weapon;
        }
        char cell[32];
        std::snprintf(cell, sizeof cell, " %.2f (%d)", less, BlowsToKill(playerHealth, less));
        worn += cell;
      }
      const std::string line = weapon + std::to_string(swordBlows) + std::to_string(fewest);
      if (!printed[line]) {
        printed[line] = true;
        std::printf("%-14s %-26s %5.2f %6d %6d %3d-%-2d |%s\n", kind.label, weapon.c_str(), blow, kills, swordBlows,
                    fewest, most, worn.c_str());
      }
      gCore->entitySystem->removeEntity(id, 0);
      game->runFrames(1);
    }
  }
}

// The creatures bite with their own strengths and no weapon, through the same
// reckoning: none of them, first region or last, kills an unarmoured player
// in fewer than 6 bites either.
TEST_F(FirstFights, NoCreatureKillsAnUnarmouredPlayerInFewerThanSixBites) {
  if (setUpStopped()) return;
  double bare[3];
  playerDefence(nullptr, bare);
  const Mob beast(static_cast<std::int32_t>(MobType::Mob));  // attack level as the mob factory leaves it
  int biters = 0;
  for (const MobInfo* info : gCore->mobManager->getAllMobInfos()) {
    BlowAttack bite;
    bite.level = beast.strength;
    bite.attack[0] = info->str.bsh;
    bite.attack[1] = info->str.sla;
    bite.attack[2] = info->str.pok;
    if (bite.attack[0] == 0.0 && bite.attack[1] == 0.0 && bite.attack[2] == 0.0) continue;
    ++biters;
    const double blow = Blow(bite, bare);
    EXPECT_GE(BlowsToKill(20.0, blow), 6) << info->resourceName << " bites for " << blow;
  }
  EXPECT_GT(biters, 10);
}

}  // namespace
}  // namespace tq::test::firstfights
