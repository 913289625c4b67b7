// The enemy spawn sets: bands of humanoid enemies, tier by tier, and the
// animals that follow them. Their compositions are picked with the cosmetic
// source; everything else draws from the caller's random.

#include <array>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {

namespace {

// Sets without a printed name: the smaller bands, and the blood hunters.
constexpr int kPrimalSavagesSmall = 17;
constexpr int kIronKnightsSmall = 33;
constexpr int kCursedSkeletonsSmall = 49;
constexpr int kFireDemonsSmall = 65;
constexpr int kBloodHunters = 261;

struct Tier {
  bool human = true;
  HumanType humanType = HumanType::Custom;
  const char* mob = nullptr;  // mob tiers
  float cost = 0.0f;
  bool alwaysMale = false;
};

enum class LookRule {
  Default,    // the request's own look
  Band,       // one look for the whole band, drawn before the first member
  PerMember,  // drawn before each member's sex
};

enum class Companions { None, Hound, MarrowHoundsAndSkulls, Skulls, IgsAndPigs, Bats };

struct EnemySet {
  SpawnCompositionList compositions;
  std::array<Tier, 3> tiers;  // tiers 1, 2, 3
  LookRule look = LookRule::Default;
  Companions companions = Companions::None;
};

constexpr Tier Human(HumanType type, float cost) { return Tier{true, type, nullptr, cost, false}; }

constexpr std::array<Tier, 3> kSavages{Human(HumanType::PrimalSavageWeak, 1.0f),
                                       Human(HumanType::PrimalSavageMedium, 2.0f),
                                       Human(HumanType::PrimalSavageStrong, 3.0f)};
constexpr std::array<Tier, 3> kKnights{Human(HumanType::IronKnightWeak, 1.0f),
                                       Human(HumanType::IronKnightMedium, 2.0f),
                                       Human(HumanType::IronKnightStrong, 3.0f)};
constexpr std::array<Tier, 3> kSkeletons{Human(HumanType::CursedSkeletonWeak, 0.3f),
                                         Human(HumanType::CursedSkeletonMedium, 0.6f),
                                         Human(HumanType::CursedSkeletonStrong, 1.0f)};
constexpr std::array<Tier, 3> kDemons{Human(HumanType::FireDemonWeak, 0.75f),
                                      Human(HumanType::FireDemonMedium, 1.25f),
                                      Human(HumanType::FireDemonStrong, 1.5f)};

constexpr std::array<Tier, 3> Single(HumanType type) { return {Human(type, 2.0f), Tier{}, Tier{}}; }

// The set's tables, or null for an id without an enemy set.
const EnemySet* FindEnemySet(MobSpawnSet set) {
  switch (static_cast<int>(set)) {
    case MS_PRIMAL_SAVAGES: {
      static const EnemySet table{{{{1, 2}, 2.0f}, {{1, 1, 2}, 2.0f}, {{1, 1, 3}, 2.0f}, {{2, 3}, 1.0f}},
                                  kSavages,
                                  LookRule::Band,
                                  Companions::Hound};
      return &table;
    }
    case kPrimalSavagesSmall: {
      static const EnemySet table{{{{1}, 1.0f}, {{1, 1}, 1.0f}, {{1, 2}, 1.0f}, {{1, 2}, 0.5f}},
                                  kSavages,
                                  LookRule::Band,
                                  Companions::Hound};
      return &table;
    }
    case MS_IRON_KNIGHTS: {
      static const EnemySet table{{{{1, 2}, 3.0f}, {{2, 3}, 1.0f}, {{1, 3}, 2.0f}, {{3}, 2.0f}},
                                  kKnights,
                                  LookRule::PerMember,
                                  Companions::None};
      return &table;
    }
    case kIronKnightsSmall: {
      static const EnemySet table{
          {{{1}, 3.0f}, {{1, 2}, 2.0f}, {{1, 2}, 1.0f}}, kKnights, LookRule::PerMember, Companions::None};
      return &table;
    }
    case MS_CURSED_SKELETONS: {
      static const EnemySet table{{{{1, 1, 1}, 5.0f}, {{1, 1, 2}, 5.0f}, {{1, 1, 2}, 1.0f}, {{2, 3}, 1.0f}},
                                  kSkeletons,
                                  LookRule::Default,
                                  Companions::MarrowHoundsAndSkulls};
      return &table;
    }
    case kCursedSkeletonsSmall: {
      static const EnemySet table{{{{1}, 1.0f}, {{1, 1}, 1.0f}, {{1, 2}, 0.75f}, {{2, 2}, 0.5f}},
                                  kSkeletons,
                                  LookRule::Default,
                                  Companions::Skulls};
      return &table;
    }
    case MS_FIRE_DEMONS: {
      static const EnemySet table{
          {{{1, 1, 2, 2}, 3.0f}, {{1, 2, 2, 3}, 2.0f}, {{1, 1, 2, 2}, 2.0f}, {{2, 3, 3}, 1.0f}},
          kDemons,
          LookRule::Default,
          Companions::IgsAndPigs};
      return &table;
    }
    case kFireDemonsSmall: {
      static const EnemySet table{{{{1}, 3.0f}, {{1, 1}, 2.0f}, {{1, 1, 1}, 2.0f}, {{1, 2}, 1.0f}},
                                  kDemons,
                                  LookRule::Default,
                                  Companions::IgsAndPigs};
      return &table;
    }
    case MS_WEREWOLVES: {
      static const EnemySet table{{{{1, 2}, 3.0f}, {{2, 2}, 1.0f}},
                                  {Tier{false, HumanType::Custom, "mob/bat", 0.1f, false},
                                   Tier{true, HumanType::Werewolf, nullptr, 1.0f, true}, Tier{}},
                                  LookRule::Default,
                                  Companions::Bats};
      return &table;
    }
    case MS_MOSS_KNIGHTS: {
      static const EnemySet table{{{{1}, 1.0f}}, Single(HumanType::MossKnight)};
      return &table;
    }
    case MS_HUNTERS: {
      static const EnemySet table{{{{1}, 1.0f}, {{1, 1}, 1.0f}}, Single(HumanType::Hunter)};
      return &table;
    }
    case MS_BANDITS: {
      static const EnemySet table{{{{1}, 3.0f}, {{1, 1}, 2.0f}, {{1, 1, 1}, 1.0f}},
                                  {Human(HumanType::Bandit, 1.0f), Tier{}, Tier{}}};
      return &table;
    }
    case MS_NAMELESS: {
      static const EnemySet table{{{{1}, 1.0f}, {{1, 1}, 0.5f}}, Single(HumanType::Nameless)};
      return &table;
    }
    case MS_PRINCESSES: {
      static const EnemySet table{{{{1}, 1.0f}}, Single(HumanType::Princess)};
      return &table;
    }
    case kBloodHunters: {
      static const EnemySet table{{{{1}, 1.0f}, {{1, 1}, 1.0f}}, Single(HumanType::BloodHunter)};
      return &table;
    }
    default:
      return nullptr;
  }
}

MobSpawnRequest MobRequest(const char* name, float cost) {
  MobSpawnRequest request;
  request.mob = GetResourceID(name);
  request.areaWeight = cost;
  return request;
}

void AppendCopies(MobSpawnRequestList& list, int count, const char* name, float cost) {
  for (int i = 0; i < count; ++i) list.push_back(MobRequest(name, cost));
}

void AppendCompanions(Random& random, Companions companions, MobSpawnRequestList& list) {
  switch (companions) {
    case Companions::None:
      break;
    case Companions::Hound:
      if (random.uniform() > 0.5) list.push_back(MobRequest("mob/hound", 0.5f));
      break;
    case Companions::MarrowHoundsAndSkulls:
      AppendCopies(list, random.uniformInt(0, 1), "mob/hound_marrow", 0.25f);
      [[fallthrough]];
    case Companions::Skulls:
      if (random.uniform() < 0.25) AppendCopies(list, random.uniformInt(0, 2), "mob/flying_skull", 0.1f);
      break;
    case Companions::IgsAndPigs: {
      static constexpr const char* kKinds[] = {"mob/ig", "mob/pig"};
      const int count = random.uniformInt(0, 2);
      for (int i = 0; i < count; ++i) list.push_back(MobRequest(kKinds[random.uniformInt(0, 1)], 0.1f));
      break;
    }
    case Companions::Bats:
      AppendCopies(list, random.uniformInt(0, 3), "mob/bat", 0.1f);
      break;
  }
}

}  // namespace

MobSpawnRequestList SpawnEnemySet(Random& random, MobSpawnSet set) {
  const EnemySet* table = FindEnemySet(set);
  if (table == nullptr) {
    if (set >= 0xfff) TQ_LOG(WARN) << "SpawnEnemySet was given an animal set!";
    return {};
  }

  const std::vector<int> tiers = PickEnemyComposition(table->compositions);

  static constexpr int kBandLooks[] = {4, 5, 6, 32, 33};
  static constexpr int kKnightLooks[] = {4, 5, 6};
  int bandLook = 5;
  if (table->look == LookRule::Band) bandLook = kBandLooks[random.uniformInt(0, 4)];

  MobSpawnRequestList list;
  for (const int number : tiers) {
    const Tier& tier = table->tiers.at(static_cast<std::size_t>(number - 1));
    if (!tier.human) {
      list.push_back(MobRequest(tier.mob, tier.cost));
      continue;
    }
    MobSpawnRequest request;
    request.type = MobType::Humanoid;
    request.areaWeight = tier.cost;
    request.giveWeapon = true;
    request.giveClothes = true;
    request.humanType = tier.humanType;
    if (table->look == LookRule::Band) request.look = bandLook;
    if (table->look == LookRule::PerMember) request.look = kKnightLooks[random.uniformInt(0, 2)];
    request.male = tier.alwaysMale || random.uniform() > 0.5;
    list.push_back(request);
  }
  AppendCompanions(random, table->companions, list);
  return list;
}

}  // namespace tq
