// The animal spawn sets: the fauna of places, as weighted choices of groups
// whose entries are mob types or nested sets. A seeded group picks its entry
// with the region seed, so that a region keeps one kind (one kind of horse
// per forest) while the counts vary from draw to draw.

#include <algorithm>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/mobs/spawnsets.h"

namespace tq {

namespace {

// Sets without a printed name.
constexpr int kForestUnder2 = 4129;
constexpr int kForestCave3 = 4146;

AnimalSetEntry Mob(const char* name, int minCount, int maxCount) {
  return AnimalSetEntry{0, minCount, std::max(minCount, maxCount), GetResourceID(name), MS_NONE};
}
AnimalSetEntry Mob(const char* name, int count) { return Mob(name, count, count); }

AnimalSetEntry Nested(MobSpawnSet set, int minCount, int maxCount) {
  return AnimalSetEntry{1, minCount, std::max(minCount, maxCount), ResourceID{}, set};
}
AnimalSetEntry Nested(MobSpawnSet set, int count) { return Nested(set, count, count); }

// The set's tables, built on first use; null for an id without them.
const AnimalSet* FindAnimalSet(MobSpawnSet set) {
  switch (static_cast<int>(set)) {
    case MS_FOREST_SURFACE_1: {
      static const AnimalSet table{
          {{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 1.0f}, {{4}, 1.0f}},
          {{1, {Mob("mob/rabbit", 2, 4)}},
           {2, {Mob("mob/moth_dust", 1, 3)}},
           {3, {Mob("mob/hound", 1, 2), Mob("mob/squirrel", 1, 2)}},
           {4, {Mob("mob/horse", 1), Mob("mob/horse_feathered", 1), Mob("mob/horse_oak", 1)}}},
          {4}};
      return &table;
    }
    case MS_FOREST_SURFACE_2: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 1.0f}, {{4}, 1.0f}},
                                   {{1, {Mob("mob/rabbit_hare", 2, 4)}},
                                    {2, {Mob("mob/hound", 1, 3), Mob("mob/vole", 1, 3)}},
                                    {3, {Mob("mob/horse_pine", 1)}},
                                    {4, {Mob("mob/frog_ash", 1, 3), Mob("mob/spider_tick", 1, 3)}}},
                                   {2, 4}};
      return &table;
    }
    case MS_FOREST_SURFACE_3: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 1.0f}, {{3}, 1.0f}, {{4}, 1.0f}},
                                   {{1, {Mob("mob/cricket", 5, 10)}},
                                    {2, {Mob("mob/hound", 1, 3), Mob("mob/vole", 1, 3)}},
                                    {3, {Mob("mob/horse_pine", 1)}},
                                    {4, {Nested(MS_GREEN_FROGS, 1)}}},
                                   {2}};
      return &table;
    }
    case MS_FOREST_SURFACE_SKUNKY: {
      static const AnimalSet table{
          {{{1, 1, 2}, 1.0f}, {{1, 1, 2, 2}, 1.0f}, {{3, 3, 3}, 1.0f}},
          {{1, {Mob("mob/rabbit", 1)}}, {2, {Mob("mob/squirrel_skunk", 1)}}, {3, {Mob("mob/squirrel", 1)}}},
          {}};
      return &table;
    }
    case MS_FOREST_POND_1: {
      static const AnimalSet table{
          {{{1}, 4.0f}, {{2}, 1.0f}}, {{1, {Nested(MS_FISH, 2, 5)}}, {2, {Mob("mob/lobster", 1, 3)}}}, {}};
      return &table;
    }
    case MS_FOREST_POND_2: {
      static const AnimalSet table{{{{1}, 4.0f}, {{2}, 1.0f}, {{3}, 2.0f}},
                                   {{1, {Nested(MS_FISH, 1, 3)}},
                                    {2, {Mob("mob/blowfish", 1)}},
                                    {3, {Nested(MS_GREEN_FROGS, 1), Nested(MS_BULL_FROGS, 1)}}},
                                   {3}};
      return &table;
    }
    case MS_FOREST_UNDER_1: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 2.0f}, {{4}, 1.0f}},
                                   {{1, {Nested(MS_BUTTERFLIES, 1)}},
                                    {2, {Mob("mob/moth_dust", 1, 3)}},
                                    {3, {Nested(MS_GREEN_FROGS, 1), Nested(MS_BULL_FROGS, 1)}},
                                    {4, {Nested(MS_SNAIL_PARTY, 1)}}},
                                   {3}};
      return &table;
    }
    case kForestUnder2: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 2.0f}, {{4, 5, 5}, 1.0f}, {{5, 5}, 2.0f}},
                                   {{1, {Nested(MS_BUTTERFLIES, 1)}},
                                    {2, {Mob("mob/moth_dust", 1, 3)}},
                                    {3, {Mob("mob/vole", 1, 3)}},
                                    {4, {Mob("mob/slug_fan", 1), Mob("mob/slug_fan_small", 1)}},
                                    {5, {Mob("mob/slug_fan_tiny", 1)}}},
                                   {3}};
      return &table;
    }
    case MS_FOREST_CAVE_1: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 2.0f}, {{3}, 1.0f}},
                                   {{1, {Nested(MS_GROT_PARTY_GREEN, 1)}},
                                    {2, {Nested(MS_CAVE_SPIDERS, 1), Mob("mob/lantern", 2, 3)}},
                                    {3, {Mob("mob/moth_dark", 1), Mob("mob/slug_pebble", 1)}}},
                                   {}};
      return &table;
    }
    case MS_FOREST_CAVE_2: {
      static const AnimalSet table{{{{1, 2}, 1.0f}, {{2, 3}, 4.0f}},
                                   {{1, {Mob("mob/hound_slugdog", 1), Nested(MS_CAVE_SPIDERS, 1)}},
                                    {2, {Mob("mob/moth_dark", 1), Mob("mob/lantern", 2, 3)}},
                                    {3, {Nested(MS_SNAIL_PARTY, 1)}}},
                                   {}};
      return &table;
    }
    case kForestCave3: {
      static const AnimalSet table{
          {{{1, 2}, 1.0f}, {{2, 3}, 4.0f}},
          {{1, {Mob("mob/bat", 1)}}, {2, {Mob("mob/bat", 3)}}, {3, {Mob("mob/bat", 5)}}},
          {}};
      return &table;
    }
    case MS_VOLCANO_CAVE_1: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/ig", 2), Mob("mob/butterfly_purple", 1, 3)}},
                                    {2, {Mob("mob/ig", 2), Mob("mob/butterfly_purple", 3, 6)}},
                                    {3, {Mob("mob/blep", 1), Mob("mob/ig", 1)}}},
                                   {}};
      return &table;
    }
    case MS_HIVE_1: {
      static const AnimalSet table{
          {{{1}, 4.0f}, {{2}, 1.0f}}, {{1, {Mob("mob/spider", 1, 2), Mob("mob/spider_baby", 2, 4)}}}, {}};
      return &table;
    }
    case MS_HIVE_2: {
      static const AnimalSet table{{{{1}, 4.0f}, {{2}, 1.0f}},
                                   {{1, {Mob("mob/spider_mudmite", 1, 2), Mob("mob/spider_baby_mudmite", 1)}},
                                    {2, {Mob("mob/bug_3", 1)}}},
                                   {}};
      return &table;
    }
    case MS_HIVE_TICKS: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}}, {{1, {Mob("mob/spider_tick", 1, 3)}}}, {}};
      return &table;
    }
    case MS_HIVE_GREEN: {
      static const AnimalSet table{{{{1}, 1.0f}}, {{1, {Mob("mob/spider_green", 1)}}}, {}};
      return &table;
    }
    case MS_TOMB_RUINS_1: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/butterfly_purple", 2, 4), Nested(MS_BUG_PARTY, 1)}},
                                    {2, {Mob("mob/slug_white", 1), Mob("mob/slug_sun", 1)}},
                                    {3, {Mob("mob/hound_marrow", 2), Mob("mob/spider_tick", 2, 5)}}},
                                   {2, 3}};
      return &table;
    }
    case MS_TOMB_RUINS_2: {
      static const AnimalSet table{{{{1}, 3.0f}, {{2}, 3.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/butterfly_purple", 2, 4), Nested(MS_BUG_PARTY, 1)}},
                                    {2, {Mob("mob/slug_white", 1)}},
                                    {3, {Mob("mob/singing_stone", 2, 4)}}},
                                   {2, 3}};
      return &table;
    }
    case MS_TOMB_RARE: {
      static const AnimalSet table{
          {{{1}, 13.0f}}, {{1, {Mob("mob/horse_royal", 1), Mob("mob/frog_gold", 1, 3)}}}, {1}};
      return &table;
    }
    case MS_CATHEDRAL_1: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/butterfly_purple", 2, 4), Nested(MS_BUG_PARTY, 1)}},
                                    {2, {Mob("mob/slug_white", 1), Mob("mob/slug_sun", 1)}},
                                    {3, {Mob("mob/ig", 1), Mob("mob/flying_eye", -3, 0)}}},
                                   {2, 3}};
      return &table;
    }
    case MS_CONNECTOR_TUNNEL_1: {
      static const AnimalSet table{
          {{{1}, 1.0f}, {{2}, 2.0f}},
          {{1, {Mob("mob/bee", 1)}}, {2, {Mob("mob/grot", 1), Mob("mob/grot_sewer", 1)}}},
          {2}};
      return &table;
    }
    case MS_CONNECTOR_TUNNEL_2: {
      static const AnimalSet table{
          {{{1}, 4.0f}, {{2}, 1.0f}},
          {{1, {Mob("mob/moth_dust", 1), Mob("mob/moth_dark", 1)}}, {2, {Mob("mob/stone_slug", 1)}}},
          {1}};
      return &table;
    }
    case MS_CONNECTOR_SURFACE_1: {
      static const AnimalSet table{
          {{{1}, 5.0f}, {{2}, 1.0f}},
          {{1, {Nested(MS_FOREST_SURFACE_1, 1)}}, {2, {Mob("mob/butterfly_purple", 3, 6)}}},
          {}};
      return &table;
    }
    case MS_CONNECTOR_SURFACE_2: {
      static const AnimalSet table{{{{1}, 5.0f}, {{2}, 1.0f}},
                                   {{1, {Mob("mob/rabbit_hare", 1, 2)}}, {2, {Mob("mob/horse_oak", 1)}}},
                                   {}};
      return &table;
    }
    case MS_CONNECTOR_SURFACE_RARE: {
      static const AnimalSet table{{{{1}, 1.0f}}, {{1, {Mob("mob/komodo", 1)}}}, {}};
      return &table;
    }
    case MS_TOWN_ANIMALS: {
      static const AnimalSet table{
          {{{1}, 1.0f}},
          {{1,
            {Mob("mob/frog", 1, 4), Mob("mob/squirrel", 1), Mob("mob/slug_white", 2, 4),
             Mob("mob/snail", 1, 2), Mob("mob/wyrm_mud", 1)}}},
          {1}};
      return &table;
    }
    case MS_MOUNTAIN_SURFACE_1: {
      static const AnimalSet table{{{{1}, 2.0f}, {{2}, 2.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/butterfly_green", 3, 5)}},
                                    {2, {Mob("mob/rabbit_hare", 1, 3), Mob("mob/vole", 1, 3)}},
                                    {3, {Mob("mob/hound_white_wolf", 1, 3)}}},
                                   {2}};
      return &table;
    }
    case MS_MOUNTAIN_SURFACE_2: {
      static const AnimalSet table{{{{1}, 3.0f}, {{2}, 1.0f}, {{3}, 2.0f}},
                                   {{1, {Mob("mob/slug_white", 1, 3)}},
                                    {2, {Mob("mob/horse_pine", 1, 2)}},
                                    {3, {Mob("mob/hound_fox", 1, 2)}}},
                                   {}};
      return &table;
    }
    case MS_MOUNTAIN_LOWER_1: {
      static const AnimalSet table{{{{1}, 3.0f}, {{2}, 1.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/butterfly_green", 3, 5)}},
                                    {2, {Nested(MS_BUG_PARTY, 1), Nested(MS_SLUG_FAN_PARTY, 1)}},
                                    {3, {Mob("mob/snail_spiky", 1), Nested(MS_NONE, 1)}}},
                                   {2, 3}};
      return &table;
    }
    case MS_MOUNTAIN_UPPER_1: {
      static const AnimalSet table{{{{1}, 1.0f}}, {{1, {Mob("mob/butterfly_ice", 1, 4)}}}, {}};
      return &table;
    }
    case MS_MOUNTAIN_CASTLE_1: {
      static const AnimalSet table{{{{1}, 1.0f}},
                                   {{1,
                                     {Mob("mob/horse_royal", 1, 3), Mob("mob/horse", 1, 2),
                                      Mob("mob/horse_feathered", 1, 2), Mob("mob/hound_white_wolf", 2, 3)}}},
                                   {1}};
      return &table;
    }
    case MS_GREEN_FROGS: {
      static const AnimalSet table{{{{1}, 1.0f}}, {{1, {Mob("mob/frog", 1, 3)}}}, {}};
      return &table;
    }
    case MS_BULL_FROGS: {
      static const AnimalSet table{{{{1}, 1.0f}}, {{1, {Mob("mob/frog_bull", 1, 2)}}}, {}};
      return &table;
    }
    case MS_FISH: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 2.0f}, {{4}, 2.0f}, {{5}, 1.0f}},
                                   {{1, {Mob("mob/fish_1", 1)}},
                                    {2, {Mob("mob/fish_2", 1)}},
                                    {3, {Mob("mob/fish_3", 1)}},
                                    {4, {Mob("mob/fish_4", 1)}},
                                    {5, {Mob("mob/fish_5", 1)}}},
                                   {}};
      return &table;
    }
    case MS_BUTTERFLIES: {
      static const AnimalSet table{{{{1}, 1.0f}},
                                   {{1,
                                     {Mob("mob/butterfly_pink", 2, 5), Mob("mob/butterfly_green", 2, 5),
                                      Mob("mob/butterfly_purple", 2, 5), Mob("mob/butterfly_yellow", 2, 5)}}},
                                   {1}};
      return &table;
    }
    case MS_BUG_PARTY: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 1.0f}, {{4}, 0.3f}},
                                   {{1, {Mob("mob/bug_1", 2, 4)}},
                                    {2, {Mob("mob/bug_2", 2, 4)}},
                                    {3, {Mob("mob/bug_3", 2, 4)}},
                                    {4, {Mob("mob/bug_4", 1, 2)}}},
                                   {}};
      return &table;
    }
    case MS_GROT_PARTY_GREEN: {
      static const AnimalSet table{
          {{{1, 2}, 1.0f}}, {{1, {Mob("mob/grot", 0, 3)}}, {2, {Mob("mob/frog", 0, 3)}}}, {}};
      return &table;
    }
    case MS_GROT_PARTY_SEWER: {
      static const AnimalSet table{
          {{{1, 2}, 1.0f}}, {{1, {Mob("mob/grot_sewer", 0, 3)}}, {2, {Mob("mob/slug_sewer", 0, 5)}}}, {}};
      return &table;
    }
    case MS_SNAIL_PARTY: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 2.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/snail", 2, 3)}},
                                    {2, {Mob("mob/snail", 2, 3), Mob("mob/snail_big", 1)}},
                                    {3, {Mob("mob/snail_giant", 1)}}},
                                   {}};
      return &table;
    }
    case MS_SLUG_FAN_PARTY: {
      static const AnimalSet table{{{{1}, 1.0f}, {{2}, 1.0f}, {{3}, 1.0f}},
                                   {{1, {Mob("mob/slug_fan", 1)}},
                                    {2, {Mob("mob/slug_fan_small", 1, 2)}},
                                    {3, {Mob("mob/slug_fan_tiny", 2, 4)}}},
                                   {}};
      return &table;
    }
    case MS_CAVE_SPIDERS: {
      static const AnimalSet table{{{{1, 2}, 3.0f}, {{1, 1, 2, 2}, 1.0f}},
                                   {{1, {Mob("mob/spider_baby", 1, 2)}}, {2, {Mob("mob/spider", 1)}}},
                                   {}};
      return &table;
    }
    case MS_CAVE_MITES: {
      static const AnimalSet table{
          {{{1, 2}, 3.0f}, {{1, 1, 2, 2}, 1.0f}},
          {{1, {Mob("mob/spider_baby_mudmite", 1, 2)}}, {2, {Mob("mob/spider_mudmite", 1)}}},
          {}};
      return &table;
    }

    default:
      return nullptr;
  }
}

// A group's entries; the last occurrence of the number counts.
const std::vector<AnimalSetEntry>* FindGroup(const AnimalSet& table, int group) {
  for (auto it = table.groups.rbegin(); it != table.groups.rend(); ++it) {
    if (it->first == group) return &it->second;
  }
  return nullptr;
}

bool IsSeeded(const AnimalSet& table, int group) {
  return std::find(table.seededGroups.begin(), table.seededGroups.end(), group) != table.seededGroups.end();
}

}  // namespace

MobSpawnRequestList SpawnAnimalSet(Random& random, int seed, MobSpawnSet set) {
  if (set < 0xfff) TQ_LOG(WARN) << "SpawnAnimalSet was passed an Enemy Set";
  const AnimalSet* table = set < 0xfff ? nullptr : FindAnimalSet(set);
  MobSpawnRequestList list;
  if (table == nullptr) return list;

  for (const int group : PickAnimalComposition(random, table->compositions)) {
    // A fresh source per group: a seeded group's pick is the first draw after
    // the region seed, the same in every draw for that region.
    Random regional(static_cast<std::uint32_t>(seed));
    const std::vector<AnimalSetEntry>* entries = FindGroup(*table, group);
    if (entries == nullptr || entries->empty()) continue;

    Random& chooser = IsSeeded(*table, group) ? regional : random;
    const int last = static_cast<int>(entries->size()) - 1;
    const AnimalSetEntry& entry = (*entries)[static_cast<std::size_t>(chooser.uniformInt(0, last))];

    int count = entry.minCount;
    if (entry.maxCount > entry.minCount) count = random.uniformInt(entry.minCount, entry.maxCount);
    for (int i = 0; i < count; ++i) {
      if (entry.kind == 0) {
        MobSpawnRequest request;
        request.mob = entry.mobId;
        list.push_back(request);
      } else {
        for (const MobSpawnRequest& request : SpawnMobSet(random, seed, entry.setId)) list.push_back(request);
      }
    }
  }
  return list;
}

}  // namespace tq
