#pragma once
// The small vocabularies of item types and recipes: aspect and tag words, the
// eight triggers under which an item lists its status effects, and the
// display names that aspects give an item.

#include <string>
#include <vector>

#include "tq/common/gametypes.h"
#include "tq/common/statuseffect.h"
#include "tq/game/items/iteminfo.h"
#include "vek/inlined_vector.h"

namespace tq {

class Dictionary;
class Random;

// The effect lists of an item, in the order ItemInfo keeps them.
enum class EffectTrigger : int { OnHit, OnHitSuccess, OnWield, OnUnwield, OnWear, OnUnwear, OnUse, OnDefend };
constexpr int kNumEffectTriggers = 8;
// The table key of a trigger: "ON_HIT", "ON_HIT_SUCCESS" ...
const char* EffectTriggerKey(EffectTrigger trigger);

// Whole words, case-sensitive; an unknown word logs a warning and gives
// ItemAspect::None / ItemTag::None.
ItemAspect StringToItemAspect(const std::string& word);
ItemTag StringToItemTag(const std::string& word);

// Appends the effects listed under the trigger key to the list; effects past
// the eighth are dropped with a warning naming the item and the trigger.
void ReadTriggerEffects(const std::string& itemName, const Dictionary& d, const char* trigger,
                        vek::inlined_vector<StatusEffect, 8>& list);
// All eight triggers into their lists. Effects that act while the item is
// wielded or worn never notify.
void ReadItemEffects(const std::string& itemName, const Dictionary& d, ItemInfo& info);

struct ItemNameRequest {
  std::vector<ItemAspect> aspects;
  bool cursed = false;  // the cursed aspect only shows on a cursed item
  std::string baseName;
};

// The base name with one affix per aspect that has words: at most one
// suffix, later prefixes in front of earlier ones. Aspects without words
// draw nothing from random, so the same request and random state always give
// the same name.
std::string GenerateItemName(ItemNameRequest request, Random& random);

}  // namespace tq
