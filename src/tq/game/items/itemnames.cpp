#include "tq/game/items/itemnames.h"

#include <array>
#include <span>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/game/items/iteminfo.h"

namespace tq {

namespace {

struct AspectWord {
  const char* word;
  ItemAspect aspect;
};

constexpr std::array<AspectWord, 17> kAspectWords{{
    {"defective", ItemAspect::Defective},
    {"perfect", ItemAspect::Perfect},
    {"weak", ItemAspect::Weak},
    {"cursed", ItemAspect::Cursed},
    {"giant", ItemAspect::Giant},
    {"sharp", ItemAspect::Sharp},
    {"illuminating", ItemAspect::Illuminating},
    {"fast", ItemAspect::Fast},
    {"slow", ItemAspect::Slow},
    {"poisonous", ItemAspect::Poisonous},
    {"jumping", ItemAspect::Jumping},
    {"recharging", ItemAspect::Recharging},
    {"fire", ItemAspect::Fire},
    {"ice", ItemAspect::Ice},
    {"durable", ItemAspect::Durable},
    {"energised", ItemAspect::Energised},
    {"miner", ItemAspect::Miner},
}};

struct TagWord {
  const char* word;
  ItemTag tag;
};

constexpr std::array<TagWord, 7> kTagWords{{
    {"ITT_MANIC", ItemTag::Manic},
    {"ITT_CRUMBLE", ItemTag::Crumble},
    {"ITT_BONE", ItemTag::Bone},
    {"ITT_SILVER", ItemTag::Silver},
    {"ITT_WATER_ATTUNED", ItemTag::WaterAttuned},
    {"ITT_CLUMSY", ItemTag::Clumsy},
    {"ITT_CRITICAL", ItemTag::Critical},
}};

constexpr std::array<const char*, kNumEffectTriggers> kTriggerKeys{
    "ON_HIT", "ON_HIT_SUCCESS", "ON_WIELD", "ON_UNWIELD", "ON_WEAR", "ON_UNWEAR", "ON_USE", "ON_DEFEND"};

struct Affixes {
  ItemAspect aspect;
  std::span<const char* const> prefixes;
  std::span<const char* const> suffixes;
};

constexpr const char* kDefectivePre[] = {"useless", "shonky"};
constexpr const char* kDefectiveSuf[] = {"of shonk"};
constexpr const char* kWeakPre[] = {"weak", "meek", "fragile"};
constexpr const char* kWeakSuf[] = {"of weakness", "of the meek"};
constexpr const char* kCursedPre[] = {"cursed"};
constexpr const char* kCursedSuf[] = {"of the cursed"};
constexpr const char* kGiantPre[] = {"giant", "big", "chonky"};
constexpr const char* kGiantSuf[] = {"of a size"};
constexpr const char* kSharpPre[] = {"sharp", "blood"};
constexpr const char* kSharpSuf[] = {"of blood"};
constexpr const char* kIlluminatingPre[] = {"glowing", "light"};
constexpr const char* kIlluminatingSuf[] = {"of light", "of moonlight"};
constexpr const char* kFastPre[] = {"quick", "fast"};
constexpr const char* kFastSuf[] = {"of haste"};
constexpr const char* kSlowPre[] = {"slow", "slug"};
constexpr const char* kSlowSuf[] = {"of the slug"};
constexpr const char* kPoisonousPre[] = {"dirty", "smelly", "rank"};
constexpr const char* kPoisonousSuf[] = {"of the swamp"};
constexpr const char* kJumpingPre[] = {"flea", "spider", "leaping"};
constexpr const char* kJumpingSuf[] = {"of jumping"};
constexpr const char* kRechargingPre[] = {"infinite", "never-ending"};
constexpr const char* kRechargingSuf[] = {"of infinity"};
constexpr const char* kFirePre[] = {"burning", "flaming", "volcanic"};
constexpr const char* kFireSuf[] = {"of flames"};
constexpr const char* kIcePre[] = {"freezing", "mountain", "ice"};
constexpr const char* kIceSuf[] = {"of snow"};
constexpr const char* kDurablePre[] = {"solid", "tough"};
constexpr const char* kDurableSuf[] = {"of heft"};
constexpr const char* kEnergisedPre[] = {"mage's", "wizard's"};
constexpr const char* kEnergisedSuf[] = {"of sorcery"};
constexpr const char* kMinerPre[] = {"miner's", "worker's"};
constexpr const char* kMinerSuf[] = {"of mining", "of the mine"};

// Perfect has no words; cursed is handled by the caller's flag.
constexpr Affixes kAffixes[] = {
    {ItemAspect::Defective, kDefectivePre, kDefectiveSuf},
    {ItemAspect::Weak, kWeakPre, kWeakSuf},
    {ItemAspect::Cursed, kCursedPre, kCursedSuf},
    {ItemAspect::Giant, kGiantPre, kGiantSuf},
    {ItemAspect::Sharp, kSharpPre, kSharpSuf},
    {ItemAspect::Illuminating, kIlluminatingPre, kIlluminatingSuf},
    {ItemAspect::Fast, kFastPre, kFastSuf},
    {ItemAspect::Slow, kSlowPre, kSlowSuf},
    {ItemAspect::Poisonous, kPoisonousPre, kPoisonousSuf},
    {ItemAspect::Jumping, kJumpingPre, kJumpingSuf},
    {ItemAspect::Recharging, kRechargingPre, kRechargingSuf},
    {ItemAspect::Fire, kFirePre, kFireSuf},
    {ItemAspect::Ice, kIcePre, kIceSuf},
    {ItemAspect::Durable, kDurablePre, kDurableSuf},
    {ItemAspect::Energised, kEnergisedPre, kEnergisedSuf},
    {ItemAspect::Miner, kMinerPre, kMinerSuf},
};

const Affixes* FindAffixes(ItemAspect aspect) {
  for (const Affixes& row : kAffixes) {
    if (row.aspect == aspect) return &row;
  }
  return nullptr;
}

ItemEffectList& EffectList(ItemInfo& info, EffectTrigger trigger) {
  switch (trigger) {
    case EffectTrigger::OnHit: return info.onHit;
    case EffectTrigger::OnHitSuccess: return info.onHitSuccess;
    case EffectTrigger::OnWield: return info.onWield;
    case EffectTrigger::OnUnwield: return info.onUnwield;
    case EffectTrigger::OnWear: return info.onWear;
    case EffectTrigger::OnUnwear: return info.onUnwear;
    case EffectTrigger::OnUse: return info.onUse;
    case EffectTrigger::OnDefend: break;
  }
  return info.onDefend;
}

}  // namespace

const char* EffectTriggerKey(EffectTrigger trigger) { return kTriggerKeys[static_cast<int>(trigger)]; }

ItemAspect StringToItemAspect(const std::string& word) {
  for (const AspectWord& entry : kAspectWords) {
    if (word == entry.word) return entry.aspect;
  }
  TQ_LOG(WARN) << "Unknown ItemAspect " << word;
  return ItemAspect::None;
}

ItemTag StringToItemTag(const std::string& word) {
  for (const TagWord& entry : kTagWords) {
    if (word == entry.word) return entry.tag;
  }
  TQ_LOG(WARN) << "Unknown ItemTag " << word;
  return ItemTag::None;
}

void ReadTriggerEffects(const std::string& itemName, const Dictionary& d, const char* trigger,
                        vek::inlined_vector<StatusEffect, 8>& list) {
  for (const StatusEffect& effect : ParseStatusEffects(itemName, d, trigger)) {
    if (list.size() >= 8) {
      TQ_LOG(WARN) << "Too many effects for " << itemName << ": " << trigger;
      return;
    }
    list.push_back(effect);
  }
}

void ReadItemEffects(const std::string& itemName, const Dictionary& d, ItemInfo& info) {
  for (int i = 0; i < kNumEffectTriggers; ++i) {
    const auto trigger = static_cast<EffectTrigger>(i);
    ReadTriggerEffects(itemName, d, EffectTriggerKey(trigger), EffectList(info, trigger));
  }
  for (ItemEffectList* list : {&info.onWield, &info.onUnwield, &info.onWear, &info.onUnwear}) {
    for (StatusEffect& effect : *list) effect.notify = false;
  }
}

std::string GenerateItemName(ItemNameRequest request, Random& random) {
  std::string name = std::move(request.baseName);
  bool prefixAdded = false;
  bool suffixAdded = false;
  for (const ItemAspect aspect : request.aspects) {
    if (aspect == ItemAspect::Cursed && !request.cursed) continue;
    const Affixes* affixes = FindAffixes(aspect);
    if (affixes == nullptr) continue;
    bool prefix = true;
    if (!suffixAdded) {
      const double u = random.uniform();
      const double prefixChance = prefixAdded ? 0.3 : 0.7;
      prefix = prefixChance > u;
    }
    const std::span<const char* const> words = prefix ? affixes->prefixes : affixes->suffixes;
    const char* word = words[static_cast<std::size_t>(random.uniformInt(0, static_cast<int>(words.size()) - 1))];
    if (prefix) {
      name = std::string(word) + " " + name;
      prefixAdded = true;
    } else {
      name = name + " " + word;
      suffixAdded = true;
    }
  }
  return name;
}

}  // namespace tq
