// ---- test and free-play levels ----
// Hand-made regions for the editing game (one per layout character) and the
// free-play game. The records written here are settings of the region
// generators; the draws are made in the order written, so that a seed keeps
// giving the same regions.

#include "tq/game/game_test_levels.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/game/planner/gameplanner.h"
#include "tq/common/random/random_names.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/game.h"
#include "tq/game/gameseed.h"
#include "tq/game/names/regionname.h"
#include "tq/world/region.h"

namespace tq {

namespace {

using P = RegionPosition;

// Builds the records of one region, in the order its rows append them.
class LevelBuilder {
 public:
  LevelBuilder(Region& region, Random& random, std::uint32_t seedNumber)
      : r(region), random(random), seedNumber(seedNumber) {}

  // A door at p; no sprite lets the object pick one.
  RegionDoor& door(P p, const char* wo, const char* sprite = nullptr) {
    RegionDoor& d = r.doors.emplace_back();
    d.position = p;
    d.wo = GetResourceID(wo);
    if (sprite != nullptr) d.woSprite = GetResourceID(sprite);
    return d;
  }
  // A door beside the region's last feature.
  void doorNearFeature(const char* wo, const char* sprite = nullptr) {
    door(P::NearFeatureDoor, wo, sprite).positionIndex = lastFeature();
  }
  void sign(P p, const char* sprite) { door(p, "wo/signpost", sprite); }
  void signs(const char* sprite) {
    sign(P::SignLeft, sprite);
    sign(P::SignRight, sprite);
  }

  RegionFeature& feature(int type, P p) {
    RegionFeature& f = r.features.emplace_back();
    f.type = type;
    f.position = p;
    return f;
  }
  // A template the region is built around, flipped by a draw made after the
  // template was chosen.
  void templated(ResourceID templateId) {
    const bool flipped = random.uniform() < 0.5;
    AddTemplateFeature(r, flipped, templateId);
  }
  void templatedUnflipped(const char* name) { AddTemplateFeature(r, false, GetResourceID(name)); }
  void house(int houseType) { feature(1, P::House).houseType = houseType; }
  void ore(int frequency, int oreType, P p) {
    RegionFeature& f = feature(20, p);
    f.oreFrequency = frequency;
    f.oreType = oreType;
  }
  void entrance(const char* templateName, P p) { feature(256, p).templateId = GetResourceID(templateName); }
  RegionFeature& trees(P p, int subType) {
    RegionFeature& f = feature(16, p);
    f.subType = subType;
    return f;
  }

  RegionNPC& npc(int kind, P p) {
    RegionNPC& n = r.npcs.emplace_back();
    n.kind = kind;
    n.position = p;
    return n;
  }
  RegionNPC& creature(const char* mob, P p) {
    RegionNPC& n = npc(8, p);
    n.mob = GetResourceID(mob);
    return n;
  }
  RegionNPC& human(int kind, int humanType, P p) {
    RegionNPC& n = npc(kind, p);
    n.humanType = static_cast<HumanType>(humanType);
    return n;
  }
  RegionNPC& merchant(P p) {
    RegionNPC& n = human(16, 32, p);
    n.mobType = 32;
    n.category = 256;
    n.recipeList = RL_MERCHANT_BASIC;
    return n;
  }
  // A named townsperson who sells from the list.
  void person(RecipeListType list) {
    const int humanType = list == RL_IRON_WEAPON_MASTER ? 65 : list == RL_MASK_MAKER ? 36 : 32;
    RegionNPC& n = human(16, humanType, P::NearFeatureSpawn);
    n.mobType = 32;
    n.category = 0;
    n.recipeList = list;
    n.fromPlan = true;
    n.nameList = random.uniform() < 0.5;
    const int index = random.uniformInt(0, 9999);
    n.setName(PickPersonName(static_cast<int>(seedNumber), static_cast<unsigned>(index), n.nameList ? 1 : 2));
  }

  RegionWO& object(const char* wo, P p) {
    RegionWO& w = r.wos.emplace_back();
    w.attachment = 2;
    w.wo = GetResourceID(wo);
    w.position = p;
    w.positionIndex = 0;
    return w;
  }
  void toolbox() {
    RegionWO& w = object("wo/toolbox_upgraded", P::NearFeatureWo);
    w.setName("Miner's Toolbox");
    w.recipeList = RL_TOOLBOX_MINER;
    w.positionIndex = lastFeature();
  }
  // Objects strewn around the region's last NPC.
  void clutter(int count, std::initializer_list<const char*> names) {
    for (int k = 0; k < count; ++k) {
      const char* name = random.pick(names.begin(), names.end());
      object(name, P::NearNpc).positionIndex = lastNpc();
    }
  }

  int lastFeature() const { return static_cast<int>(r.features.size()) - 1; }
  int lastNpc() const { return static_cast<int>(r.npcs.size()) - 1; }

  Region& r;
  Random& random;
  std::uint32_t seedNumber;
};

// A tunnel end's entrance template with its door.
struct TunnelStyle {
  const char* entrance;
  const char* door;
  const char* sprite;  // null: the door picks one
};
constexpr TunnelStyle kTunnelStyles[] = {
    {"template/connectors/ruins_tunnel_entrance", "wo/door_internal", "sprite/wo/door_internal_wooden_bluestone"},
    {"template/connectors/forest_tunnel_entrance", "wo/door_internal_cave", nullptr},
    {"template/connectors/cave_tunnel_entrance", "wo/door_internal_cave", nullptr},
};
constexpr TunnelStyle kLavaTunnelStyle = {"template/connectors/lava_tunnel_entrance", "wo/door_internal_cave",
                                          "sprite/wo/door_internal_cave"};

void TunnelEnd(LevelBuilder& b, const TunnelStyle& style, P p) {
  b.entrance(style.entrance, p);
  b.door(p, style.door, style.sprite);
}

// The town's merchants, each with a house; the weapon master keeps the
// miner's toolbox.
void TownMerchants(LevelBuilder& b, std::initializer_list<RecipeListType> lists) {
  for (const RecipeListType list : lists) {
    b.house(list == RL_IRON_WEAPON_MASTER ? 3 : list == RL_MASK_MAKER ? 4 : 10);
    b.person(list);
    if (list == RL_IRON_WEAPON_MASTER) b.toolbox();
  }
}

void FreeplayTown(LevelBuilder& b) {
  b.r.type = RegionType::Town;
  b.r.attributes.snowing = b.random.uniform() < 0.15;
  b.r.attributes.variant = 35;
  TownMerchants(b, {RL_MERCHANT_BASIC, RL_IRON_WEAPON_MASTER, RL_MASK_MAKER});
}

void FreeplayForest(LevelBuilder& b) {
  Region& r = b.r;
  r.type = RegionType::ForestNew;
  b.trees(P::ForestSurface, 0).scale = 1.0;
  b.ore(2, 1, P::ForestUnderforest);
  b.ore(3, 3, P::ForestUnderforest);
  b.ore(3, 6, P::ForestUnderforest);
  b.ore(2, 2, P::ForestCave);
  b.ore(4, 4, P::ForestCave);
  b.ore(4, 3, P::ForestCave);
  r.attributes.forestSeamBlock = 35;
  r.attributes.blockA = 79;
  r.attributes.blockB = 214;
  r.attributes.blockC = 238;
  r.attributes.primaryMobSet = 1;
  r.attributes.secondaryMobSet = 1;
}

// The free-play mountain after its castle feature: ores, iron-oak trees and
// no seam.
void MountainOresAndTrees(LevelBuilder& b) {
  b.ore(1, 2, P::MountainUpper);
  b.ore(3, 4, P::MountainLower);
  b.trees(P::Standard, 8);
  b.r.attributes.mountainSeamBlock = 0;
}

void FreeplayMountain(LevelBuilder& b) {
  b.r.type = RegionType::Mountain;
  b.r.attributes.snowing = true;
  b.feature(140, P::Standard);
  MountainOresAndTrees(b);
}

void ConnectorTunnel(LevelBuilder& b, int n) {
  Region& r = b.r;
  RegionAttributes& a = r.attributes;
  for (const P end : {P::TunnelLeft, P::TunnelRight}) {
    if (n == 4) {
      TunnelEnd(b, kLavaTunnelStyle, end);
    } else {
      TunnelEnd(b, kTunnelStyles[b.random.uniformInt(0, 2)], end);
    }
  }
  switch (n % 6) {
    case 0:
      a.styleD = 1;
      a.sizeA = 8;
      a.flooded = true;
      a.floodLevel = 0.5;
      a.floodFluid = 0;
      break;
    case 1:
      a.styleD = 1;
      a.blockE = 214;
      a.sizeA = 6;
      break;
    case 2: {
      b.human(32, 561, P::NearDoor).positionIndex = 1;
      b.merchant(P::Center);
      b.clutter(b.random.uniformInt(4, 12), {"wo/crates", "wo/torch", "wo/chair_left", "wo/books"});
      b.ore(2, 2, P::Standard);
      b.feature(24, P::Standard);
      a.flooded = true;
      a.floodLevel = 0.05;
      a.floodFluid = 0;
      a.blockE = 214;
      a.styleD = 1;
      a.sizeA = 8;
      break;
    }
    case 3:
      b.ore(1, 6, P::Standard);
      b.feature(24, P::Standard).block = 214;
      a.styleD = 0;
      a.blockE = 147;
      a.sizeA = 4;
      break;
    case 4: {
      a.blockE = 214;
      a.styleD = 1;
      a.sizeA = 6;
      a.flooded = true;
      a.floodLevel = b.random.uniformReal(0.5, 0.8);
      a.floodFluid = static_cast<std::uint8_t>(b.random.pick({0, 1, 4}));
      break;
    }
    default:
      b.ore(1, 4, P::Standard);
      b.feature(24, P::Standard).block = 96;
      SetDeepLavaFlood(a);
      break;
  }
}

void Town(LevelBuilder& b, int n) {
  Region& r = b.r;
  r.attributes.snowing = b.random.uniform() < 0.15;
  switch (n % 3) {
    case 0: r.attributes.variant = 35; break;
    case 1: {
      r.attributes.variant = 35;
      RegionNPC& farmer = b.npc(16, P::TownCenter);
      farmer.mobType = 16;
      farmer.category = 32;
      farmer.fromPlan = true;
      farmer.nameList = true;
      farmer.setName("Farmer Bob");
      TownMerchants(b, {RL_MERCHANT_BASIC, RL_IRON_WEAPON_MASTER, RL_MASK_MAKER, RL_LOCKSMITH});
      break;
    }
    default: {
      r.name = "The Holy Ground";
      for (const char* temple : {"Moon Temple", "Sun Temple", "Star Temple", "Nova Temple"}) {
        b.house(4);
        // At least two, so the temple always has someone.
        int wanted = b.random.uniformInt(2, 4);
        for (int count = 0; count < wanted;) {
          const double u = b.random.uniform();
          RegionNPC& monk = b.npc(16, P::NearFeatureSpawn);
          monk.mobType = 16;
          monk.fromPlan = true;
          monk.nameList = u > 0.75;
          monk.setName(std::string(u > 0.75 ? "Brother Of " : "Sister Of ") + temple);
          ++count;
          wanted = b.random.uniformInt(2, 4);
        }
      }
      break;
    }
  }
  b.signs("sprite/wo/signpost");
  TunnelEnd(b, kTunnelStyles[0], P::TunnelCenter);
}

void Forest(LevelBuilder& b, int n) {
  switch (n % 5) {
    case 0:
      b.trees(P::Standard, 0);
      b.ore(1, 2, P::ForestUnderforest);
      break;
    case 1:
      b.feature(32, P::ForestSurface);
      b.ore(1, 2, P::ForestUnderforest);
      break;
    case 2:
      // Surface cave, cove, ruins and hive, each with its door.
      for (const int type : {64, 65, 66, 67}) {
        b.feature(type, b.random.pick({P::ForestUnderforest, P::ForestCave}));
        if (type == 66) {
          b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
        } else {
          b.doorNearFeature("wo/door_internal_cave", "sprite/wo/door_internal_cave");
        }
      }
      b.sign(P::SignLeft, "sprite/wo/signpost");
      b.sign(P::SignRight, "sprite/wo/signpost_mesa");
      break;
    case 3:
      for (const P p : {P::ForestUnderforest, P::ForestCave}) {
        for (int k = 0; k < 4; ++k) {
          b.feature(67, p);
          b.doorNearFeature("wo/door_internal_cave");
        }
      }
      break;
    default: {
      const int secondary = b.r.attributes.secondaryMobSet;
      FreeplayForest(b);
      b.r.attributes.primaryMobSet = 16;
      b.r.attributes.secondaryMobSet = secondary;
      break;
    }
  }
}

void Mountain(LevelBuilder& b, int n) {
  b.r.attributes.snowing = true;
  if (n % 2 == 1) {
    for (int k = 0; k < 2; ++k) {
      b.feature(142, P::MountainUpper);
      const bool gold = b.random.uniform() > 0.75;
      RegionNPC& smith = b.human(16, gold ? 69 : 65, P::NearFeature);
      smith.mobType = 32;
      smith.category = 257;
      smith.recipeList = gold ? RL_GOLDSMITH : RL_IRON_WEAPON_MASTER;
      smith.positionIndex = b.lastFeature();
      b.object(gold ? "wo/forge_gold" : "wo/forge_iron", P::NearFeature).positionIndex = b.lastFeature();
    }
    for (int k = 0; k < 2; ++k) {
      b.feature(141, P::MountainLower);
      b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
    }
    for (int k = 0; k <= 5; ++k) {
      b.feature(143, k <= 3 ? P::MountainLower : P::MountainUpper);
      b.doorNearFeature("wo/door_internal_cave");
    }
    b.feature(140, P::Standard);
    b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
    MountainOresAndTrees(b);
  } else {
    b.trees(P::MountainSurfaceLeft, 9);
    b.trees(P::MountainSurfaceRight, 9);
    for (int k = 0; k < 4; ++k) b.creature("mob/snow_menace", P::MountainSky);
    for (int k = 0; k < 4; ++k) b.creature("mob/snow_menace", P::MountainSurface);
  }
}

// The region type a layout character makes.
RegionType LayoutType(char c) {
  switch (c) {
    case '#':
    case '+': return RegionType::SubSurfaceCustom;
    case '%':
    case '_': return RegionType::ConnectorSurface;
    case '&':
    case 'C': return RegionType::SubPyreCathedral;
    case '-':
    case '?': return RegionType::ConnectorTunnel;
    case '.': return RegionType::SubCaveCustom;
    case '1': return RegionType::Town;
    case '=': return RegionType::ConnectorCorridor;
    case 'D':
    case 'e': return RegionType::SubTomb;
    case 'E': return RegionType::FreebuildEmpty;
    case 'S': return RegionType::SolomonsHouse;
    case '^': return RegionType::SubPyreArchive;
    case 'b': return RegionType::Beach;
    case 'c': return RegionType::SubStonecove;
    case 'd': return RegionType::SubRuins;
    case 'h': return RegionType::SubHive;
    case 'k': return RegionType::SubCastle;
    case 'l': return RegionType::SubVeilDungeon;
    case 'm': return RegionType::Mountain;
    case 'p': return RegionType::ForestNew;
    case 's': return RegionType::Seed;
    case 't': return RegionType::Test2;
    case 'v': return RegionType::Ember;
    case '|': return RegionType::ConnectorTunnelSurface;
    case '~': return RegionType::ConnectorHive;
    default: return RegionType::Test;
  }
}

// Fills the region of layout character c, the n-th of its type.
void FillLayoutRegion(LevelBuilder& b, char c, int n) {
  Region& r = b.r;
  RegionAttributes& a = r.attributes;
  Random& random = b.random;
  const auto custom = [&](int type) {
    a.customRegionType = static_cast<CustomRegionType>(type);
    return CustomRegionTemplate(a.customRegionType, random);
  };
  switch (c) {
    case '#': {
      b.templated(custom(16 + n % 4));
      bool left = random.uniform() < 0.5;
      bool right = !left;
      if (random.uniform() < 0.25) left = right = true;
      if (left) b.sign(P::SignLeft, "sprite/wo/signpost");
      if (right) b.sign(P::SignRight, "sprite/wo/signpost");
      b.door(P::TunnelCenter, "wo/door_internal_cave");
      if (random.uniform() < 0.25) b.object("wo/chest_iron", P::NearFeatureWo);
      break;
    }
    case '%': {
      a.styleD = random.pick({1, 2});
      a.blockE = 245;
      a.blockF = 64;
      b.signs("sprite/wo/signpost_pyre");
      RegionFeature& entrance = b.feature(1, P::House);
      entrance.templateId = GetResourceID("template/cathedral_entrance/cathedral_1");
      entrance.isCustom = true;
      entrance.flipped = random.uniform() < 0.5;
      b.toolbox();
      b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_cathedral");
      break;
    }
    case '&': {
      a.styleA = 24;
      const int step = (n + 1) % 3;
      a.styleB = step == 1 ? 2 : step == 2 ? 0 : 1;
      b.feature(320, P::Standard);
      b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_cathedral");
      b.feature(321, P::Standard);
      break;
    }
    case '+': {
      const int kind = 64 + n % 13;
      b.templated(custom(kind));
      const char* sprite = "sprite/wo/signpost";
      if (kind == 66) {
        a.snowing = random.uniform() < 0.5;
        sprite = "sprite/wo/signpost_mesa";
      } else if (kind == 68) {
        a.snowing = true;
        sprite = "sprite/wo/signpost_mesa";
      } else if (kind == 76) {
        a.snowing = true;
      }
      const P first = random.pick({P::SignLeft, P::SignRight});
      b.sign(first, sprite);
      b.sign(first == P::SignLeft ? P::SignRight : P::SignLeft, sprite);
      if (kind == 65 || kind == 67) {
        b.door(P::TunnelCenter, "wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
      }
      b.object("wo/chest_iron", P::NearFeatureWo);
      break;
    }
    case '-': ConnectorTunnel(b, n); break;
    case '.': {
      static constexpr int kRooms[] = {91, 90, 92, 93, 94, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
      b.feature(2, P::Standard).templateId = custom(kRooms[n % 16]);
      b.door(P::Entrance, "wo/door_internal_cave").positionIndex = 0;
      b.door(P::Entrance, "wo/door_internal_cave").positionIndex = 1;
      b.object("wo/chest_iron", P::NearFeatureWo);
      break;
    }
    case '1': Town(b, n); break;
    case '=': {
      for (const P end : {P::TunnelLeft, P::TunnelRight}) {
        b.door(end, "wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
      }
      switch (n % 3) {
        case 0: {
          a.styleD = 1;
          a.sizeA = 8;
          RegionNPC& knight = b.human(32, 562, P::NearDoor);
          knight.positionIndex = 0;
          knight.guard = 2;
          knight.nameList = random.uniform() < 0.75;
          break;
        }
        case 1:
          a.styleD = 0;
          a.sizeA = 7;
          break;
        default:
          a.styleD = 2;
          a.sizeA = 12;
          break;
      }
      break;
    }
    case '?':
      a.styleD = 1;
      a.sizeA = random.uniformInt(6, 8);
      a.flooded = true;
      a.floodLevel = random.uniformReal(0.2, 0.6);
      a.floodFluid = n % 2 == 0 ? 2 : 0;
      break;
    case 'C': break;
    case 'D':
      r.w = 2;
      r.h = 2;
      a.styleA = 17;
      a.styleB = 0;
      break;
    case 'E': break;
    case 'S': {
      b.templated(custom(1));
      RegionNPC& solomon = b.creature("mob/solomon", P::SolomonSpawn);
      solomon.setName("Sheldon");
      solomon.role = 8;
      RegionNPC& uncle = b.creature("mob/snail", P::NearNpc);
      uncle.setName("Solomon's Uncle");
      uncle.positionIndex = b.lastNpc() - 1;
      b.door(P::Entrance, "wo/door_internal_cave", "sprite/wo/door_internal_cave_2");
      b.object("wo/chest_iron", P::NearFeatureWo);
      if (random.uniform() < 0.5) b.merchant(P::NearFeatureSpawn);
      b.trees(P::Standard, 0);
      break;
    }
    case '^': {
      a.snowing = false;
      b.templated(GetResourceID(n % 2 == 0 ? "template/archive_test/archive_1" : "template/archive_test/archive_2"));
      b.creature("mob/sentry", P::NearFeatureSpawn);
      b.creature("mob/sentry", P::NearFeatureSpawn);
      b.door(P::Entrance, "wo/door_internal", "sprite/wo/door_internal_cathedral");
      b.object("wo/chest_iron", P::NearFeatureWo);
      b.object("wo/moonstone_pyre", P::Moonstone);
      break;
    }
    case '_': {
      a.styleD = random.pick({1, 0});
      b.signs("sprite/wo/signpost_pyre");
      switch (n % 4) {
        case 1:
          b.house(3);
          r.features.back().extraKind = 2;
          b.toolbox();
          break;
        case 2:
          b.merchant(P::NearDoor).positionIndex = random.uniformInt(0, 1);
          b.clutter(random.uniformInt(2, 8), {"wo/crates", "wo/chair_left", "wo/books"});
          break;
        case 3: b.feature(32, P::Standard); break;
        default: break;
      }
      break;
    }
    case 'b': break;
    case 'c': {
      b.door(P::Entrance, "wo/door_internal_cave");
      b.ore(1, 2, P::Standard);
      a.sizeScale = 1.2;
      a.floodFluid = 0;
      a.floodLevel = 0.25;
      a.flooded = random.uniform() < 0.5;
      for (int k = 0; k < 8; ++k) b.creature("mob/stone_slug", P::Standard);
      break;
    }
    case 'd': {
      a.styleA = 0;
      a.styleB = n % 3 == 0 ? 1 : n % 3 == 1 ? 2 : 0;
      b.feature(320, P::Standard);
      b.doorNearFeature("wo/door_internal", "sprite/wo/door_internal_wooden_bluestone");
      b.feature(321, P::Standard);
      b.object("wo/chest_wooden", P::NearFeatureWo).positionIndex = b.lastFeature();
      const RegionWOItem bucket(GetResourceID("item/bucket"), 1);
      for (int slot = 0; slot < 3; ++slot) r.addWOItem(r.wos.back(), bucket, slot);
      b.feature(322, P::Standard);
      RegionNPC& ranger = b.merchant(P::NearFeature);
      ranger.recipeList = RL_MERCHANT_RANGER;
      ranger.positionIndex = b.lastFeature();
      b.object("wo/workbench", P::NearFeature).positionIndex = b.lastFeature();
      break;
    }
    case 'e': {
      static constexpr int kStyles[3][2] = {{17, 1}, {17, 2}, {16, 0}};
      a.styleA = kStyles[n % 3][0];
      a.styleB = kStyles[n % 3][1];
      b.feature(320, P::Standard);
      b.doorNearFeature("wo/door_internal", a.styleA == 16 ? "sprite/wo/door_internal_wooden_bluestone"
                                                           : "sprite/wo/door_internal_golden_tomb");
      b.feature(321, P::Standard);
      break;
    }
    case 'h':
      b.door(P::Entrance, "wo/door_internal_cave", "sprite/wo/door_internal_cave");
      b.object("wo/moonstone_pale", P::Moonstone);
      b.object("wo/chest_iron", P::Standard);
      break;
    case 'k': {
      a.snowing = false;
      b.templatedUnflipped(random.pick({"template/castle_final/castle", "template/castle_final/castle2",
                                        "template/castle_final/castle3", "template/castle_final/castle4"}));
      RegionNPC& king = b.human(32, 563, P::CastleKing);
      king.fromPlan = true;
      king.nameList = true;
      for (int k = 0; k < 2; ++k) {
        RegionNPC& knight = b.human(32, 561, P::NearFeatureSpawn);
        knight.fromPlan = true;
        knight.nameList = true;
      }
      b.door(P::Entrance, "wo/door_internal", "sprite/wo/door_internal_royal");
      b.object("wo/chest_iron", P::NearFeatureWo);
      b.object("wo/moonstone_mesa", P::Moonstone);
      break;
    }
    case 'l': b.door(P::Entrance, "wo/door_internal"); break;
    case 'm': Mountain(b, n); break;
    case 'p': Forest(b, n); break;
    case 's': break;
    case 'v':
      r.moonType = 9;  // giant
      b.ore(1, 2, P::Standard);
      b.signs("sprite/wo/signpost_pyre");
      b.sign(P::SignCenter, "sprite/wo/signpost_pyre");
      break;
    case '|': {
      a.styleD = n % 2 == 0 ? 1 : 0;
      TunnelEnd(b, kTunnelStyles[random.uniformInt(0, 2)], P::TunnelCenter);
      const P p = random.pick({P::SignLeft, P::SignRight});
      b.sign(p, random.pick({"sprite/wo/signpost", "sprite/wo/signpost_mesa", "sprite/wo/signpost_pale"}));
      break;
    }
    case '~':
      b.templatedUnflipped(random.pick({"template/hiveconnectors/hive_big_1", "template/hiveconnectors/hive_big_2"}));
      for (const P end : {P::TunnelLeft, P::TunnelRight}) {
        b.door(end, "wo/door_internal_cave", "sprite/wo/door_internal_cave");
      }
      break;
    default: r.name = "Test"; break;  // 't' and every character without a row
  }
}

// Every region still without a name gets a generated one, in list order.
void NameRegions(std::vector<Region>& regions, Random& random) {
  for (Region& region : regions) {
    if (region.name.empty()) region.name = GenerateRegionName(region, random);
  }
}

}  // namespace

void BuildTestLevels(std::vector<Region>& regions, const GameSeed& seed, Random& random, const std::string& layout) {
  const std::size_t first = regions.size();
  regions.resize(first + layout.size());

  static std::atomic<bool> warned{false};
  for (std::size_t k = 0; k < regions.size(); ++k) {
    regions[k].i = static_cast<int>(k);
    regions[k].attributes.checkpointMode = 1;
    if (!warned.exchange(true)) TQ_LOG(WARN) << "Forcing checkpoints in all levels!";
  }

  // Occurrences by region type: characters of one type count together.
  std::map<RegionType, int> occurrences;
  for (std::size_t k = 0; k < layout.size(); ++k) {
    Region& region = regions[first + k];
    region.seed = static_cast<std::uint32_t>(random.uniformInt(1, 2147483647));
    random.uniformInt(0, 5);  // kept for the sequence; its value is unused
    region.moonType = 14;     // water
    const char c = layout[k];
    region.type = LayoutType(c);
    LevelBuilder builder(region, random, seed.number);
    FillLayoutRegion(builder, c, occurrences[region.type]++);
  }

  // Each door leads one way to a random door of a region that has doors,
  // possibly to itself.
  const int count = static_cast<int>(regions.size());
  for (Region& region : regions) {
    for (RegionDoor& door : region.doors) {
      for (const int j : random.shuffledRange(0, count - 1)) {
        const Region& target = regions[static_cast<std::size_t>(j)];
        if (target.doors.empty()) continue;
        door.toRegion = j;
        door.toRegionDoor = random.uniformInt(0, static_cast<int>(target.doors.size()) - 1);
        break;
      }
    }
  }

  NameRegions(regions, random);
}

void BuildTestLevels(Game& game, Random& random, const std::string& layout) {
  BuildTestLevels(game.mRegions, game.mGameProperties.seed, random, layout);
}

int BuildFreeplayLevels(std::vector<Region>& regions, const GameSeed& seed, Random& random) {
  Region& region = regions.emplace_back();
  region.i = static_cast<int>(regions.size()) - 1;
  region.attributes.checkpointMode = 0;
  region.seed = static_cast<std::uint32_t>(random.uniformInt(1, 2147483647));
  LevelBuilder builder(region, random, seed.number);
  switch (seed.freeplayRegionType) {
    case static_cast<int>(RegionType::Town): FreeplayTown(builder); break;
    case static_cast<int>(RegionType::ForestNew): FreeplayForest(builder); break;
    case static_cast<int>(RegionType::Mountain): FreeplayMountain(builder); break;
    case static_cast<int>(RegionType::FreebuildEmpty): region.type = RegionType::FreebuildEmpty; break;
    default:
      regions.pop_back();
      throw std::runtime_error("Unsupported type!");
  }
  NameRegions(regions, random);
  return static_cast<int>(regions.size());
}

int BuildFreeplayLevels(Game& game, Random& random) {
  return BuildFreeplayLevels(game.mRegions, game.mGameProperties.seed, random);
}

}  // namespace tq
