// Humanoids built from a request: body, look, head, components.

#include "tq/system/mobs/humanoidbuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "tq/common/random/crandom.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/random/random_names.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/statuseffect.h"
#include "tq/component/aicontrol.h"
#include "tq/component/breather.h"
#include "tq/component/compositedriver.h"
#include "tq/component/effectable.h"
#include "tq/component/health.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/mob.h"
#include "tq/component/renderable.h"
#include "tq/component/worldobject.h"
#include "tq/game/items/craftlisticon.h"
#include "tq/game/gamestate.h"
#include "tq/physics/physicscomponent.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/system/gameplay/compositebody.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/particlepresets.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

using Body = HumanoidBody;
using Deco = HumanoidDecoration;

constexpr int kVillager = static_cast<int>(MobType::Human);
constexpr int kHumanoid = static_cast<int>(MobType::Humanoid);
constexpr int kTalk = 16;
constexpr int kTrade = 32;
constexpr int kBlueMoon = 14;
constexpr int kBlueLook = 32;
constexpr std::uint32_t kUnset = 0xff00ffffu;

Body BodyOf(Random& random, HumanType type) {
  switch (type) {
    case HumanType::MerchantBoneSeller:
    case HumanType::BoneCarver:
    case HumanType::BoneMaster:
    case HumanType::Skeleton:
    case HumanType::SkeletonKing:
    case HumanType::CursedSkeletonWeak:
    case HumanType::CursedSkeletonMedium:
    case HumanType::CursedSkeletonStrong: return Body::Skeleton;
    case HumanType::Demon:
    case HumanType::FireDemonWeak: return Body::Unformed;
    case HumanType::FireDemonMedium:
    case HumanType::FireDemonStrong: {
      constexpr Body kChoice[] = {Body::Unformed, Body::Human};
      return kChoice[random.uniformInt(0, 1)];
    }
    case HumanType::Zombie: return Body::Zombie;
    case HumanType::Werewolf: return Body::Werewolf;
    default: return Body::Human;
  }
}

// Slots 0 to 7 of a look: skin 0, 1, 2, 3 and 5, hair 4 and 6, one more in 7.
using LookColours = std::array<std::uint32_t, 8>;

LookColours LookPalette(int look, bool male, std::uint32_t colourA, std::uint32_t colourB) {
  switch (look) {
    case 0: {
      // Each byte of the request's colours, lowest first, is one slot's word.
      LookColours c{};
      for (int i = 0; i < 4; ++i) {
        c[static_cast<std::size_t>(i)] = (colourA >> (8 * i)) & 0xffu;
        c[static_cast<std::size_t>(i + 4)] = (colourB >> (8 * i)) & 0xffu;
      }
      return c;
    }
    case 4:
      return {0xe2a77bff, 0xcb9367ff, 0xb78156ff, 0x95724cff, male ? 0x401d12ffu : 0x341b32ffu,
              0x95724cff, male ? 0x602c19ffu : 0x452a44ffu, 0x1a1929ff};
    case 6: return {0x9a614cff, 0x874f3bff, 0x7a4634ff, 0x693c35ff, 0x221929ff, 0x693c35ff, 0x362941ff, 0x211020ff};
    case 32: return {0x88abbdff, 0x5786a0ff, 0x4a7389ff, 0x3f6174ff, 0x775675ff, 0x355262ff, 0x8a6388ff, 0xb5d9ecff};
    case 33: return {0x536835ff, 0x3f4f28ff, 0x364322ff, 0x2d381dff, 0x221929ff, 0x262f18ff, 0x362941ff, 0xaba965ff};
    default:
      return {0xf6a481ff, 0xc97c5bff, 0xa76b51ff, 0x875b48ff, 0x172928ff, 0x834848ff, 0x26413fff, 0x471e19ff};
  }
}

constexpr LookColours kSkeletonColours = {0x947b67ff, 0x82636bff, 0x644a49ff, 0x453130ff,
                                          0x172928ff, 0x644a49ff, 0x26413fff, 0x334591ff};
constexpr LookColours kWerewolfColours = {0x69827fff, 0x576d71ff, 0x465a65ff, 0x384952ff,
                                          kUnset,     0x384952ff, kUnset,     kUnset};

// Slots 0 to 7 from the colours, 8 to 15 unset; a slot counts as set unless
// it holds the unset marker.
void SetPalette(Renderable& r, const LookColours& colours) {
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    const std::uint32_t c = i < 8 ? colours[static_cast<std::size_t>(i)] : kUnset;
    r.palette[i] = sf::Color(c);
    r.paletteOverride[i] = c != kUnset;
  }
  r.updatePaletteVectors();
}

struct BodyLooks {
  const char* sprite;
  float health;
  std::uint32_t blood;
  const char* name;
};

BodyLooks LooksOf(Body body) {
  switch (body) {
    case Body::Skeleton: return {"sprite/human/human", 8.5f, 0x453130ffu, "a skeleton"};
    case Body::Unformed: return {"sprite/human/human", 7.0f, 0xf99500ffu, "unformed"};
    case Body::Zombie: return {"sprite/human/human", 5.0f, 0x77212effu, "a zombie"};
    case Body::Werewolf: return {"sprite/human/human", 15.0f, 0x77212effu, "a werewolf"};
    case Body::Human: break;
  }
  return {"sprite/human/human", 15.0f, 0x77212effu, "a human"};
}

const char* const kMaleHeads[] = {"sprite/head/male_1",  "sprite/head/male_2",  "sprite/head/male_3",
                                  "sprite/head/male_4",  "sprite/head/male_5",  "sprite/head/male_6",
                                  "sprite/head/male_7",  "sprite/head/male_8",  "sprite/head/male_9",
                                  "sprite/head/male_10", "sprite/head/male_11", "sprite/head/male_12",
                                  "sprite/head/male_13", "sprite/head/male_14"};
const char* const kFemaleHeads[] = {"sprite/head/female_1", "sprite/head/female_2", "sprite/head/female_3",
                                    "sprite/head/female_4", "sprite/head/female_5", "sprite/head/female_6",
                                    "sprite/head/female_7", "sprite/head/female_8", "sprite/head/female_9"};
const char* const kSkeletonHeads[] = {"sprite/skel/head", "sprite/skel/head2", "sprite/skel/head3"};
const char* const kUnformedHeads[] = {"sprite/humanoid/demon_new/head_1", "sprite/humanoid/demon_new/head_2",
                                      "sprite/humanoid/demon_new/head_3"};
const char* const kZombieHeads[] = {"sprite/humanoid/zombie/head", "sprite/humanoid/zombie/head2",
                                    "sprite/humanoid/zombie/head3"};
const char* const kWerewolfHeads[] = {"sprite/humanoid/werewolf/head_1", "sprite/humanoid/werewolf/head_2",
                                      "sprite/humanoid/werewolf/head_3"};

template <std::size_t N>
const char* PickHead(Random& random, const char* const (&heads)[N]) {
  return heads[random.uniformInt(0, static_cast<int>(N) - 1)];
}

const char* HeadOf(Random& random, Body body, bool male) {
  switch (body) {
    case Body::Skeleton: return PickHead(random, kSkeletonHeads);
    case Body::Unformed: return PickHead(random, kUnformedHeads);
    case Body::Zombie: return PickHead(random, kZombieHeads);
    case Body::Werewolf: return PickHead(random, kWerewolfHeads);
    case Body::Human: break;
  }
  return male ? PickHead(random, kMaleHeads) : PickHead(random, kFemaleHeads);
}

// The recipe lists whose traders carry a pack on their back.
bool IsMerchantList(int recipeList) {
  static const std::unordered_set<int> kLists = {
      RL_MERCHANT_BASIC, RL_MERCHANT_RANGER, RL_LOOTER_1,     RL_LOOTER_2,     RL_SINISTER_MERCHANT, RL_FRUIT_SELLER,
      RL_BONE_SELLER,    RL_CRYSTAL_SELLER,  RL_COAL_SELLER, RL_SALT_SELLER, RL_SUGAR_SELLER,      RL_WOOD_SELLER};
  return kLists.count(recipeList) > 0;
}

int DecorationValue(Deco d) { return static_cast<int>(d); }

void SetPair(sf::Vector2f& pair, float x, float y) {
  pair.x = x;
  pair.y = y;
}

void SetResistance(Mob& mob, DamageType type, double value) { mob.effectResistance[static_cast<int>(type)] = value; }

}  // namespace

void ChooseHumanLook(Random& rng, int mobType, int humanType, int culture, bool& isMale, int& look) {
  if (mobType == kVillager && look == 1) {
    using Weights = std::initializer_list<std::pair<int, float>>;
    switch (culture) {
      case 32: look = rng.chooseWeighted(Weights{{4, 0.0f}, {5, 1.0f}, {6, 0.66f}}); break;
      case 64: look = rng.chooseWeighted(Weights{{4, 1.0f}, {32, 1.0f}}); break;
      case 256: look = rng.chooseWeighted(Weights{{4, 0.66f}, {5, 1.0f}, {6, 1.33f}}); break;
      case 257: look = rng.chooseWeighted(Weights{{5, 1.0f}, {6, 1.0f}}); break;
      case 258: look = rng.chooseWeighted(Weights{{33, 0.5f}, {5, 1.0f}, {6, 0.3f}}); break;
      case 316: look = rng.chooseWeighted(Weights{{4, 1.0f}, {5, 1.0f}, {6, 1.0f}}); break;
      default: look = rng.chooseWeighted(Weights{{4, 1.0f}, {5, 1.0f}, {6, 1.0f}, {32, 0.5f}, {33, 0.5f}}); break;
    }
  }
  if (mobType == kHumanoid) {
    const auto type = static_cast<HumanType>(humanType);
    if (type == HumanType::MossKnight) isMale = true;
    if (type == HumanType::Princess || type == HumanType::Werewolf) isMale = false;
  }
}

void SetHeadSprite(EntityID entity, ResourceID head) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(head) : nullptr;
  if (map == nullptr || map->modeList.empty()) {
    TQ_LOG(WARN) << "Couldn't find head: " << GetResourceName(head);
    return;
  }
  SetCompositePartSprite(entity, GetCompositePartIndex(entity, "head"), *map);
}

EntityID GiveSkinItem(MobSpawner& spawner, Random& random, EntityID entity, ResourceID skin) {
  constexpr int kSlot = 0;
  constexpr int kArmourPart = 1;
  return spawner.giveItem(random, entity, skin, kSlot, kArmourPart);
}

void ApplyMobLight(EventStreamer& stream, EntityID entity, sf::Color colour, double strength) {
  stream.stream(OwnStatusEvent(entity, PermanentLight(4.0 * strength, colour)));
}

EntityID MobSpawner::createHumanoid(MobSpawnRequest request) {
  // The humanoid's own source, then a guard that leaves the cosmetic source
  // as if this had not run.
  const int seed = request.seed != 0 ? request.seed : CRand() % 0x7fffffff + 1;
  Random random(static_cast<std::uint32_t>(seed));
  const auto cSeed = static_cast<std::uint32_t>(CRand() % 0x7fffffff + 1);
  CSrand(cSeed);
  const int sample = CRand();
  CSrand(cSeed);

  const int mobType = static_cast<int>(request.type);
  const int humanType = static_cast<int>(request.humanType);
  const bool villager = mobType == kVillager;

  const Body body = BodyOf(random, request.humanType);

  bool isMale = true;
  int look = 5;
  const char* bodySprite = "sprite/human/human";
  if (body == Body::Human) {
    if (mobType == kVillager || mobType == kHumanoid) {
      look = request.look;
      isMale = request.male;
      ChooseHumanLook(random, mobType, humanType, request.culture, isMale, look);
      bodySprite = isMale ? "sprite/human/human" : "sprite/human/human_female";
    } else {
      TQ_LOG(WARN) << "Unsupport mob type " << "MobType_" << mobType << " for human!";
    }
    if (mMoonType == kBlueMoon && mobType == kHumanoid) look = kBlueLook;
  }

  const ResourceID compositeId = GetResourceID(bodySprite);
  const CompositeSprite* cs = gCore->resources->get<CompositeSprite>(compositeId);
  TQ_GCHECK(cs != nullptr) << "Couldn't find " << bodySprite;

  const BodyLooks looks = LooksOf(body);
  const EntityID id = gCore->entitySystem->createEntity().id;
  // Building parts and items makes entities; the reference is fetched again
  // after each such step.
  const auto entity = [id]() -> Entity& { return GetEntity(id); };
  if (!request.name.empty()) {
    entity().name = request.name.c_str();
  } else if (villager) {
    const int index = request.nameSeed != 0 ? request.nameSeed : random.uniformInt(0, 9999);
    entity().name = PickPersonName(CurrentGameState().regionSeed, static_cast<unsigned>(index), isMale ? 1 : 2);
  } else {
    entity().name = looks.name;
  }
  entity().position = {request.x, request.y};

  entity().add(Health(looks.health + (villager ? 10.0f : 0.0f), looks.blood, true));
  entity().add(Effectable());
  if (body == Body::Human && look != kBlueLook) entity().add(Breather(5.0f));

  const int layer = 100 + random.uniformInt(-3, 3);
  {
    CompositeDriver driver;
    const bool glow = body == Body::Skeleton;
    BuildCompositeCreature(driver, layer, compositeId, id, glow, glow ? 0.5f : 0.0f);
    entity().add(driver);
  }
  SetHeadSprite(id, GetResourceID(HeadOf(random, body, isMale)));
  entity().add(WorldObject());

  Renderable renderable;
  renderable.cullMargin = {4.0f, 6.0f};
  renderable.depth = layer;
  renderable.bodySize = {1.5f, 4.0f};
  switch (body) {
    case Body::Human: SetPalette(renderable, LookPalette(look, isMale, request.colourA, request.colourB)); break;
    case Body::Skeleton:
      for (int i = 0; i < 8; ++i) {
        renderable.palette[i] = sf::Color(kSkeletonColours[static_cast<std::size_t>(i)]);
        renderable.paletteOverride[i] = true;
      }
      renderable.updatePaletteVectors();
      GiveSkinItem(*this, random, id, GetResourceID("item/skin_skeleton"));
      break;
    case Body::Unformed: GiveSkinItem(*this, random, id, GetResourceID("item/skin_demon")); break;
    case Body::Zombie: GiveSkinItem(*this, random, id, GetResourceID("item/skin_zombie")); break;
    case Body::Werewolf: SetPalette(renderable, kWerewolfColours); break;
  }
  entity().add(renderable);

  entity().add(Inventory(16, false));

  {
    Physics physics;
    physics.kind = PHYSICS_KIND_HUMANOID;
    physics.size = {kHumanoidBodyWidth, kHumanoidBodyHeight};
    const bool slow = body == Body::Skeleton || body == Body::Zombie;
    const double walk = slow ? 6.0 : 8.0;
    const double jump = slow ? 10.0 : 13.2;
    // Never slower or weaker than the kind.
    physics.walkSpeed = static_cast<float>(std::max(walk, random.normal(walk, walk / 16.0)));
    physics.jumpSpeed = static_cast<float>(std::max(jump, random.normal(jump, jump / 16.0)));
    physics.hitQuad = PhysicsQuad{-0.6f, 0.6f, 3.1f, -0.1f};
    entity().add(physics);
  }

  Mob mob(villager ? kVillager : kHumanoid);
  mob.npcKind = request.variant;
  AIControl ai;
  ai.talkSeed = random.uniformInt(1, 0x7fffffff);
  ai.talkCount = request.dialogueIndex;
  Humanoid humanoid;
  humanoid.hurtVoice = static_cast<int>(body);
  humanoid.humanType = humanType;
  humanoid.isMale = isMale;
  if (random.uniform() < 0.3) {
    constexpr float kScales[] = {0.9f, 1.06f};
    const float s = kScales[random.uniformInt(0, 1)];
    SetPair(humanoid.sizeFactors, s, s);
  }
  if (villager) {
    if (body == Body::Human && random.uniform() < 0.15) humanoid.large = true;
    humanoid.isVillager = true;
    ai.friendly = true;
    if (request.role == kTrade) {
      humanoid.trades = true;
      humanoid.recipeList = request.recipeList;
    }
  }
  humanoid.baseWindUp = 0.25f;
  humanoid.baseRecovery = 0.1f;

  switch (body) {
    case Body::Human: {
      mob.strength = 1.0;
      constexpr int kReactions[] = {1, 2, 3};
      ai.reactionLevel = kReactions[random.uniformInt(0, 2)];
      if (random.uniform() < 0.25) {
        constexpr float kHeads[] = {1.05f, 1.0f};
        const float s = kHeads[random.uniformInt(0, 1)];
        SetPair(humanoid.scale, s, s);
      }
      if (random.uniform() < 0.08) {
        constexpr Deco kPouches[] = {Deco::PouchAxe,     Deco::PouchDrum,      Deco::PouchBottle1, Deco::PouchBottle2,
                                     Deco::PouchPouch,   Deco::PouchWaterskin, Deco::PouchRope};
        humanoid.pouchAttachment = DecorationValue(kPouches[random.uniformInt(0, 6)]);
      }
      break;
    }
    case Body::Skeleton: {
      mob.strength = 1.0;
      mob.res[0] = 1.0;
      mob.res[2] = 2.0;
      SetResistance(mob, DamageType::Bleed, 1.0);
      SetResistance(mob, DamageType::Poison, 1.0);
      constexpr int kReactions[] = {1, 2};
      ai.reactionLevel = kReactions[random.uniformInt(0, 1)];
      humanoid.attackSpeed = 0.66f;
      if (random.uniform() < 0.33) {
        constexpr float kHeads[2][2] = {{1.05f, 1.1f}, {0.94f, 0.98f}};
        const float(&s)[2] = kHeads[random.uniformInt(0, 1)];
        SetPair(humanoid.scale, s[0], s[1]);
      }
      break;
    }
    case Body::Unformed: {
      mob.strength = 1.0;
      SetResistance(mob, DamageType::Fire, 1.0);
      SetResistance(mob, DamageType::Poison, 1.0);
      constexpr int kReactions[] = {2, 3};
      ai.reactionLevel = kReactions[random.uniformInt(0, 1)];
      humanoid.attackSpeed = 0.7f;
      ai.crowdAware = false;
      mob.moveSpeedBonus = -0.2;
      break;
    }
    case Body::Zombie: {
      mob.strength = 1.0;
      mob.res[0] = 2.0;
      mob.res[1] = 1.0;
      mob.res[2] = 1.0;
      SetResistance(mob, DamageType::Bleed, 1.0);
      SetResistance(mob, DamageType::Poison, 1.0);
      constexpr int kReactions[] = {0, 1, 1};
      ai.reactionLevel = kReactions[random.uniformInt(0, 2)];
      humanoid.attackSpeed = 0.45f;
      constexpr float kHeads[3][2] = {{1.1f, 1.1f}, {1.1f, 1.05f}, {1.0f, 1.0f}};
      const float(&s)[2] = kHeads[random.uniformInt(0, 2)];
      SetPair(humanoid.scale, s[0], s[1]);
      break;
    }
    case Body::Werewolf:
      SetResistance(mob, DamageType::Fire, -0.5);
      SetPair(humanoid.scale, 1.05f, 1.05f);
      mob.moveSpeedBonus = 0.05;
      break;
  }

  if (request.guard) {
    ai.aiAttitude = AIAttitude::Guard;
    ai.guardPost = entity().position;
    ai.quickReturn = request.guardStill;
    if (request.guardStill) {
      ai.watchRange = {6.0, 4.0};
      ai.reactionLevel = 3;
      ai.chaseRange = {8.0, 8.0};
    } else {
      ai.watchRange = {10.0, 8.0};
      ai.chaseRange = {24.0, 8.0};
    }
  }

  if (villager) {
    Interactive interactive;
    if (request.role == kTrade) {
      interactive.kind = static_cast<int>(InteractiveType::Crafter);
      if (IsMerchantList(request.recipeList)) {
        constexpr Deco kPacks[] = {Deco::BackPack1, Deco::BackPack2};
        humanoid.backAttachment = DecorationValue(kPacks[random.uniformInt(0, 1)]);
      }
      if (random.uniform() < 0.33) {
        constexpr Deco kPouches[] = {Deco::PouchBottle1, Deco::PouchBottle2, Deco::PouchDrum, Deco::PouchPouch};
        humanoid.pouchAttachment = DecorationValue(kPouches[random.uniformInt(0, 3)]);
      }
    } else {
      interactive.kind = static_cast<int>(InteractiveType::Talk);
      if (random.uniform() < 0.1) {
        constexpr Deco kPouches[] = {Deco::PouchBottle1, Deco::PouchBottle2, Deco::PouchPouch, Deco::PouchDrum,
                                     Deco::PouchRope};
        humanoid.pouchAttachment = DecorationValue(kPouches[random.uniformInt(0, 4)]);
      }
    }
    entity().add(interactive);
  }

  entity().add(humanoid);
  entity().add(mob);
  entity().add(ai);

  if ((mobType == kVillager || mobType == kHumanoid) && request.humanType != HumanType::Custom) {
    equipMob(random, id, mobType, humanType, request.culture, request.giveWeapon, request.giveClothes,
             request.name.empty());
  }

  if (body == Body::Skeleton) {
    ApplyMobLight(*this, id, sf::Color(79, 15, 79, 79), 0.75);
    if (gCore->graphicsSettings.graphicsLevel >= 2) CreateGreyCloudEmitters(id, 2.0f);
  } else {
    ApplyMobLight(*this, id, sf::Color(255, 255, 255, 96), 1.0);
  }

  if (villager && entity().has<Interactive>()) {
    Interactive& interactive = entity().get<Interactive>();
    if (request.role == kTrade) {
      interactive.hasIcon = true;
      static_cast<sf::Sprite&>(interactive.sprite) = GetCraftListIcon(request.recipeList);
      interactive.iconOffset = {0.0, 5.0};
      interactive.iconVisible = true;
    } else if (request.role == kTalk) {
      static_cast<sf::Sprite&>(interactive.sprite) = GetSpriteMapIcon(GetResourceID("sprite/gui/i_talk"));
      interactive.hasIcon = true;
      interactive.iconOffset = {0.0, 5.0};
    }
  }

  if (CRand() != sample) TQ_LOG(WARN) << "Randomness not reproducible! (rand() was used)";
  CSrand(cSeed);
  if (request.onSpawned) request.onSpawned(entity(), this);
  return id;
}

}  // namespace tq
