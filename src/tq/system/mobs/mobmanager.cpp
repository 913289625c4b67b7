#include "tq/system/mobs/mobmanager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/data/resourceref.h"
#include "tq/component/mob.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/mobspawnrequest.h"

namespace tq {

namespace {

MobInfoLookup& MobInfoSeam() {
  static MobInfoLookup lookup;
  return lookup;
}

const MobInfo* TableInfo(ResourceID id) {
  const ResourceTable* table = gCore ? gCore->resources : nullptr;
  return table ? table->get<MobInfo>(id) : nullptr;
}

// A reference "(path, key)": the id of its path. A missing key, or one that
// holds no text (the Dictionary warns), keeps the invalid id.
ResourceID ReadResourceRef(const Dictionary& o, const char* key) {
  const char* text = o.get<const char*>(key, nullptr);
  if (text == nullptr) return ResourceID();
  std::string path;
  std::string part;
  SplitResourceRef(text, path, part);
  return GetResourceID(path);
}

// A size or amount no mob can have at 0 or below: another value warns and
// gives the default.
double ReadAboveZero(const Dictionary& o, const char* key, double fallback, const MobInfo& info) {
  const double value = o.get<double>(key, fallback);
  if (std::isfinite(value) && value > 0.0) return value;
  TQ_LOG(WARN) << "Mob " << info.resourceName << ": \"" << key << "\" gives " << value << ", not above 0; using "
               << fallback;
  return fallback;
}

// A cost or an age, kept as a float: one below 0 or beyond a float's range
// warns and gives the default.
float ReadFloatNotBelowZero(const Dictionary& o, const char* key, float fallback, const MobInfo& info) {
  const double value = o.get<double>(key, fallback);
  if (value >= 0.0 && value <= std::numeric_limits<float>::max()) return static_cast<float>(value);
  TQ_LOG(WARN) << "Mob " << info.resourceName << ": \"" << key << "\" gives " << value
               << ", below 0 or too large; using " << fallback;
  return fallback;
}

DamageTriple ReadTriple(const Dictionary& o, const char* key) {
  DamageTriple triple;
  if (!o.has(key)) return triple;
  const Dictionary values = o.getDictionary(key);
  triple.sla = values.get<double>("SLA", 0.0);
  triple.bsh = values.get<double>("BSH", 0.0);
  triple.pok = values.get<double>("POK", 0.0);
  return triple;
}

float CostOfSize(MobSize size) {
  switch (size) {
    case MobSize::Tiny: return 0.1f;
    case MobSize::Small: return 0.3f;
    case MobSize::Medium: return 0.8f;
    case MobSize::Large: return 1.2f;
    default: return 2.0f;
  }
}

SpawnCategory BankOf(MobSize size, MobDropKind drop) {
  switch (size) {
    case MobSize::Tiny: return drop != MobDropKind::None ? SpawnCategory::Animal : SpawnCategory::Ambient;
    case MobSize::Massive: return SpawnCategory::Enemy;
    default: return SpawnCategory::Animal;
  }
}

// The index of text in texts, or -1.
template <std::size_t N>
int TextIndex(const char* const (&texts)[N], const std::string& text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (text == texts[i]) return static_cast<int>(i);
  }
  return -1;
}

constexpr const char* kSizeTexts[] = {"tiny", "small", "medium", "large", "massive"};
constexpr const char* kSizeModifierTexts[] = {"normal", "small", "big"};
constexpr const char* kMobilityTexts[] = {"walk", "jump", "fly", "dart", "hover", "slug", "swim", "immobile"};
constexpr const char* kWalkStyleTexts[] = {"normal", "slug", "two_step"};
constexpr const char* kEmoteSoundTexts[] = {"none",  "tiny",  "small", "medium", "large",
                                            "brute", "horse", "hound", "komodo"};
constexpr const char* kEmoteBehaviourTexts[] = {"none", "custom", "random"};

// The drop keys; "drop_custom" is read only without an item.
void ReadDrop(const Dictionary& o, MobInfo& info) {
  if (o.has("drop_item")) {
    info.dropKind = MobDropKind::Item;
    info.dropItem = ReadResourceID(o, "drop_item");
    info.dropItemCount = o.get<int>("drop_item_count", 1);
    info.dropItemChance = o.get<double>("drop_item_chance", 1.0);
    info.dropItemMiningType = StringToMiningType(o.get<std::string>("drop_item_mining_type", "NON"));
  } else if (o.get<bool>("drop_custom", false)) {
    info.dropKind = MobDropKind::Custom;
  }
}

void ReadColours(const Dictionary& o, MobInfo& info) {
  for (int i = 0; i < kMobColourSlots; ++i) {
    const std::string key = "colour_" + std::to_string(i + 1);
    if (!o.has(key)) continue;
    // A value that is not text has no colour to give: the slot stays empty.
    const char* text = o.get<const char*>(key.c_str(), nullptr);
    if (text == nullptr) continue;
    info.hasColour[i] = true;
    info.colours[i] = ColorFromHex(text).toInteger();
  }
}

void ReadEmotes(const Dictionary& o, const std::string& path, MobInfo& info) {
  if (o.has("emote_sound")) {
    const std::string text = o.get<std::string>("emote_sound", "");
    const int index = TextIndex(kEmoteSoundTexts, text);
    if (index < 0) {
      TQ_LOG(WARN) << info.name << " has unknown emote_sound: " << text;
    } else {
      info.emoteSound = static_cast<EmoteSound>(index);
      if (info.emoteSound == EmoteSound::Medium) TQ_LOG(WARN) << "Medium emote not implemented! Found in: " << path;
    }
  }
  if (o.has("emote_behaviour")) {
    const std::string text = o.get<std::string>("emote_behaviour", "");
    const int index = TextIndex(kEmoteBehaviourTexts, text);
    if (index < 0) TQ_LOG(WARN) << info.name << " has unknown emote_behaviour: " << text;
    else info.emoteBehaviour = static_cast<EmoteBehaviour>(index);
  }
  if (o.has("emote_animation")) info.emoteAnimation = FourCC(o.get<std::string>("emote_animation", ""));
}

void ReadCreateEffects(const Dictionary& o, MobInfo& info) {
  for (const StatusEffect& effect : ParseStatusEffects(info.resourceName, o, "ON_CREATE")) {
    if (info.onCreate.size() >= kMobCreateEffects) {
      TQ_LOG(WARN) << "Too many effects for " << info.resourceName << ": " << "ON_CREATE";
      break;
    }
    info.onCreate.push_back(effect);
  }
}

// Every key in the order of the record, except that the drop comes before
// the bank, whose default depends on it.
void ReadMob(const Dictionary& o, const std::string& path, MobInfo& info) {
  if (!RequireField("mob", o, "name")) throw std::runtime_error("mob expected \"name\" field");
  info.name = o.get<std::string>("name", "");
  info.description = o.get<std::string>("description", info.name);
  info.sprite = ReadResourceRef(o, "sprite");
  info.ambientCreature = o.get<std::string>("type", "creature") == "ambient_creature";

  const std::string size = o.get<std::string>("size", "small");
  if (const int index = TextIndex(kSizeTexts, size); index >= 0) {
    info.size = static_cast<MobSize>(index);
  } else {
    TQ_LOG(WARN) << "Unknown size " << size << " in " << info.resourceName;
  }
  info.collisionWidth = ReadAboveZero(o, "collision_width", 1.0, info);
  info.collisionHeight = ReadAboveZero(o, "collision_height", 1.0, info);
  const std::string modifier = o.get<std::string>("size_modifier", "normal");
  if (const int index = TextIndex(kSizeModifierTexts, modifier); index >= 0) {
    info.sizeModifier = static_cast<MobSizeModifier>(index);
  } else {
    TQ_LOG(WARN) << "Unknown size_modifier " << modifier << " in " << info.resourceName;
  }
  info.cost = ReadFloatNotBelowZero(o, "cost", CostOfSize(info.size), info);

  ReadDrop(o, info);
  info.bank = BankOf(info.size, info.dropKind);
  if (o.has("bank")) {
    const std::string bank = o.get<std::string>("bank", "");
    if (bank == "ambient") info.bank = SpawnCategory::Ambient;
    else if (bank == "animal") info.bank = SpawnCategory::Animal;
    else if (bank == "enemy") info.bank = SpawnCategory::Enemy;
    else TQ_LOG(WARN) << "Unknown bank type " << bank << " for mob " << info.resourceName;
  }

  info.diesOfOldAge = o.get<bool>("dies_of_old_age", false);
  info.oldAge = ReadFloatNotBelowZero(o, "old_age", 0.0f, info);
  if (const int index = TextIndex(kMobilityTexts, o.get<std::string>("mobility", "walk")); index >= 0) {
    info.mobility = static_cast<Mobility>(index);
  }
  if (const int index = TextIndex(kWalkStyleTexts, o.get<std::string>("walk_style", "normal")); index >= 0) {
    info.walkStyle = static_cast<WalkStyle>(index);
  }
  info.walkSpeed = o.get<double>("walk_speed", 1.0);
  info.walkAnimMultiplier = o.get<double>("walk_anim_multiplier", 1.0);
  info.twoStepPause = o.get<double>("two_step_pause", 1.0);
  info.overcomeFrictionHack = o.get<double>("overcome_friction_hack", 1.0);
  info.jumpForce = o.get<double>("jump_force", 1.0);
  info.jumpFrequency = o.get<double>("jump_frequency", 1.0);
  info.swimSpeed = o.get<double>("swim_speed", 1.0);
  info.hoverSpeed = o.get<double>("hover_speed", 1.0);
  info.preferNoJumping = o.get<bool>("prefer_no_jumping", false);
  info.buoyant = o.get<bool>("buoyant", false);
  info.restOnWall = o.get<bool>("rest_on_wall", false);
  info.health = ReadAboveZero(o, "health", 1.0, info);
  info.bloodColour = ColorFromHex(o.get<std::string>("blood_colour", "#77212e"));
  info.hasBones = o.get<bool>("has_bones", info.size != MobSize::Tiny);
  info.res = ReadTriple(o, "RES");
  info.flammable = o.get<bool>("flammable", true);
  info.breath = o.get<double>("breath", 0.0);
  info.hasBreath = o.has("breath") && info.breath > 0.0;
  info.friendly = o.get<bool>("friendly", true);
  info.str = ReadTriple(o, "STR");
  info.sleeper = o.get<bool>("sleeper", false);
  info.luminanceGlow = o.get<bool>("luminance_glow", false);
  info.inheritGlow = o.get<bool>("inherit_glow", false);
  info.glow = o.get<double>("glow", 0.5);
  info.metalEffect = o.get<bool>("metal_effect", false);
  info.spriteDecorationPlume = ReadResourceRef(o, "sprite_decoration_plume");
  info.spriteDecorationPlumeStiff = o.get<bool>("sprite_decoration_plume_stiff", false);
  ReadColours(o, info);
  ReadEmotes(o, path, info);
  if (o.has("SFX_MATERIAL")) info.sfxMaterial = StringToTargetSoundMaterial(o.get<std::string>("SFX_MATERIAL", ""));
  ReadCreateEffects(o, info);
  info.weight = o.get<int>("weight", 0);
  info.landingStyle = o.get<int>("landing_style", 0);
  // A sound material's name ("FLESH", "BONE" ...): the kind of its death sound.
  if (o.has("destroy_sound"))
    info.destroySound = static_cast<int>(StringToTargetSoundMaterial(o.get<std::string>("destroy_sound", "")));
}

}  // namespace

void* MobManager::loadMob(const std::string& path, const std::string& name, ResourceID id) {
  Dictionary o;
  if (!JsonTools::LoadResource(&o, path.c_str())) {
    TQ_LOG(WARN) << "Mob doesn't exist: " << path << ", " << name;
    return nullptr;
  }

  auto info = std::make_unique<MobInfo>();
  info->id = id;
  info->resourceName = name;
  const bool fatalBefore = gFatalRaised.load();
  try {
    ReadMob(o, path, *info);
  } catch (const std::exception& e) {
    // The first failed check of the process has already stopped the load
    // with its own throw; let it go on up. Anything else is reported here.
    if (!fatalBefore && gFatalRaised.load()) throw;
    TQ_LOG(FATAL) << e.what() << "\n";
    return nullptr;
  }

  mInfos.emplace(id, *info);
  return info.release();
}

const MobInfo* MobManager::getMobInfo(ResourceID id) const {
  if (id == ResourceID()) {
    // Warned once per process; later asks answer nothing, silently.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) TQ_LOG(WARN) << "MOB_INFO() was passed InvalidID";
    return nullptr;
  }
  if (const auto it = mInfos.find(id); it != mInfos.end()) return &it->second;
  if (const MobInfo* info = TableInfo(id)) return info;
  TQ_LOG(WARN) << "No mob info for " << GetResourceName(id) << " (" << id << ")";
  return nullptr;
}

bool MobManager::hasMobInfo(ResourceID id) const { return mInfos.count(id) != 0 || TableInfo(id) != nullptr; }

std::vector<const MobInfo*> MobManager::getAllMobInfos() const {
  std::vector<const MobInfo*> infos;
  infos.reserve(mInfos.size());
  for (const auto& entry : mInfos) infos.push_back(&entry.second);
  std::sort(infos.begin(), infos.end(), [](const MobInfo* a, const MobInfo* b) { return a->id.value < b->id.value; });
  return infos;
}

void SetMobInfoLookupForTests(MobInfoLookup lookup) { MobInfoSeam() = std::move(lookup); }

const MobInfo* MOB_INFO(ResourceID id) {
  if (MobInfoSeam()) return MobInfoSeam()(id);
  if (gCore == nullptr || gCore->mobManager == nullptr) return nullptr;
  return gCore->mobManager->getMobInfo(id);
}

bool IsSmallCreature(Entity& entity) {
  if (!entity.has<Mob>()) return false;
  const Mob& mob = entity.get<Mob>();
  if (mob.type != static_cast<std::int32_t>(MobType::Mob) || mob.mobInfo == nullptr) return false;
  return mob.mobInfo->size == MobSize::Tiny || mob.mobInfo->size == MobSize::Small;
}

}  // namespace tq
