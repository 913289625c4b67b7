#include "tq/system/resources/womanager.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

const ResourceTable* Table() { return gCore ? gCore->resources : nullptr; }

const WOInfo* TableInfo(ResourceID id) {
  const ResourceTable* table = Table();
  return table ? table->get<WOInfo>(id) : nullptr;
}

// "type": the kind, whether it is interactive and, for some, the attachment
// and door fields.
void ReadType(const Dictionary& o, const std::string& name, WOInfo& info) {
  const std::string type = o.get<std::string>("type", "normal");
  auto interactiveAs = [&info](WOType kind) {
    info.type = kind;
    info.interactive = 1;
  };
  if (type == "normal") {
    info.type = WOType::Normal;
  } else if (type == "door" || type == "hdoor") {
    interactiveAs(type == "door" ? WOType::Door : WOType::HDoor);
    info.attachment = type == "door" ? AttachmentType::Door : AttachmentType::HDoor;
    info.doorSize = o.get<int>("door_size", 4);
    info.grounded = true;
    info.requiresWall = false;
  } else if (type == "idoor") {
    interactiveAs(WOType::IDoor);
    info.attachment = AttachmentType::Wall;
    info.doorSize = o.get<int>("door_size", 4);
    info.grounded = o.get<bool>("grounded", false);
    info.requiresWall = o.get<bool>("requires_wall", false);
  } else if (type == "chest") {
    interactiveAs(WOType::Chest);
  } else if (type == "crafter") {
    interactiveAs(WOType::Crafter);
    info.recipeList = StringToRecipeListType(o.get<std::string>("recipe_list", ""));
  } else if (type == "tombstone") {
    interactiveAs(WOType::Tombstone);
  } else if (type == "sign") {
    interactiveAs(WOType::Sign);
  } else if (type == "checkpoint") {
    interactiveAs(WOType::Checkpoint);
  } else if (type == "checkpoint_temporary") {
    interactiveAs(WOType::CheckpointTemporary);
  } else if (type == "moonstone") {
    info.type = WOType::Normal;
    info.attachment = AttachmentType::Floating;
    info.isMoonstone = true;
    TQ_CHECK(o.has("moonstone_type")) << name << " doesn't have a moonstone_type!";
    info.moonstoneType = StringToMoonstoneType(o.get<std::string>("moonstone_type", ""));
  } else if (type == "moon_machine") {
    interactiveAs(WOType::MoonMachine);
  } else if (type == "beacon") {
    interactiveAs(WOType::Beacon);
  } else if (type == "halcyon_heart") {
    interactiveAs(WOType::HalcyonHeart);
  } else {
    info.type = WOType::Normal;
    TQ_LOG(WARN) << "Unknown type " << type << " in " << name;
  }
}

void ReadAttachment(const Dictionary& o, const std::string& name, WOInfo& info) {
  const std::string att = o.get<std::string>("att", "normal");
  if (att == "normal") info.attachment = AttachmentType::Normal;
  else if (att == "hanging") info.attachment = AttachmentType::Hanging;
  else if (att == "directional") info.attachment = AttachmentType::Directional;
  else if (att == "side") info.attachment = AttachmentType::Side;
  else if (att == "wall") info.attachment = AttachmentType::Wall;
  else if (att == "floating") info.attachment = AttachmentType::Floating;
  else if (att == "internal") info.attachment = AttachmentType::Internal;
  else TQ_LOG(WARN) << "Unknown att " << att << " in " << name;
}

// "z": [layer, number]; the layer lifts the number by 200 (fg), 100 (mg) or 0.
void ReadZ(const Dictionary& o, const std::string& name, WOInfo& info) {
  info.z = 10;
  if (!o.has("z")) return;
  const Json::Value& z = o.getArray("z");
  if (z.size() < 2) return;
  const std::string layer = z[0].asString();
  const double number = z[1].asDouble();
  const int value = std::isfinite(number) ? static_cast<int>(std::clamp(number, -1.0e9, 1.0e9)) : 0;
  if (layer == "fg") info.z = value + 200;
  else if (layer == "mg") info.z = value + 100;
  else if (layer == "bg") info.z = value;
  else TQ_LOG(WARN) << name << " has unknown z-layer: " << layer;
}

void ReadInfo(const Dictionary& o, const std::string& name, WOInfo& info) {
  if (!o.has("name")) TQ_LOG(WARN) << name << " has no name field!";
  info.name = o.get<std::string>("name", "unknown");

  info.attachment = AttachmentType::Invalid;
  info.interactive = 0;
  ReadType(o, name, info);

  for (const Json::Value& key : o.getArray("key_list")) info.keyList.push_back(GetResourceID(key.asString()));

  if (info.attachment == AttachmentType::Invalid) ReadAttachment(o, name, info);

  for (const Json::Value& entry : o.getArray("extra_attached_fg")) {
    const Dictionary e(&entry);
    info.extraAttachedFg.push_back({e.get<int>("dx", 0), e.get<int>("dy", 0)});
  }

  if (o.has("flippableH")) info.flippableH = o.get<bool>("flippableH", false);
  info.health = o.get<double>("health", 5.0);
  info.indestructible = o.get<bool>("indestructible", false);
  info.flammable = o.get<bool>("flammable", false);
  info.flaming = o.get<bool>("flaming", false);
  const std::string flameSize = o.get<std::string>("flame_size", "medium");
  if (flameSize == "small") info.flameSize = 0;
  else if (flameSize == "medium") info.flameSize = 1;
  else TQ_LOG(WARN) << "Unknown flame size: " << flameSize;
  info.passivelyAttacked = o.get<bool>("passively_attacked", false);
  info.isWallButCanBeAttacked = o.get<bool>("is_wall_but_can_be_attacked", false);
  info.createPoisonCloudOnDeath = o.get<bool>("create_poison_cloud_on_death", false);
  info.detachesWhenSubmerged = o.get<bool>("detaches_when_submerged", false);
  if (o.has("item")) {
    info.item = ReadResourceID(o, "item");
    info.itemCount = o.get<int>("item_count", 1);
  } else {
    info.itemCount = 0;
  }
  info.illuminates = o.get<bool>("illuminates", false);
  info.illuminationColour = ColorFromHex(o.get<std::string>("illumination_colour", "#ffffffff"));
  info.illuminationRadius = o.get<double>("illumination_radius", 1.0);
  info.flare = o.get<bool>("flare", false);
  info.flareColour = ColorFromHex(o.get<std::string>("flare_colour", "#ffffffff"));
  info.flareRadius = o.get<double>("flare_radius", 1.0);
  info.locksBlock = o.get<bool>("locks_block", false);
  info.collideWidth = o.get<int>("collide_width", 0);
  info.collideHeight = o.get<int>("collide_height", 0);
  info.hasCollisionBox = info.collideWidth >= 1 && info.collideHeight >= 1;
  info.blocksFow = o.get<bool>("blocks_fow", false);
  info.blocksFluid = o.get<bool>("blocks_fluid", false);
  if (o.has("sprite")) {
    info.sprite = ReadResourceID(o, "sprite");
  } else {
    for (const Json::Value& sprite : o.getArray("sprites")) info.sprites.push_back(GetResourceID(sprite.asString()));
  }
  info.startOnRandomFrame = o.get<bool>("start_on_random_frame", false);
  info.inheritGlow = o.get<bool>("inherit_glow", false);
  info.luminanceGlow = o.get<bool>("luminance_glow", false);
  info.hasGlow = o.has("glow");
  info.glow = o.get<double>("glow", 0.5);
  if (o.get<bool>("glow_effect", false)) {
    info.luminanceGlow = true;
    info.glow = static_cast<double>(0.2f);
    if (!info.illuminates) {
      info.illuminates = true;
      info.illuminationColour = sf::Color(255, 255, 255, 255);
      info.illuminationRadius = 2.0;
    }
  }
  ReadZ(o, name, info);
  info.metalEffect = o.get<bool>("metal_effect", false);
  info.animatePulsing = o.get<bool>("animate_pulsing", false);
  info.animatePlant = o.get<bool>("animate_plant", false);
  info.animateSwinging = o.get<bool>("animate_swinging", false);
  info.sensorCausesDamage = o.get<bool>("sensor_causes_damage", false);
  info.sensorDamageDestroy = o.get<bool>("sensor_damage_destroy", false);
  info.sensorCausesDamageOnAnimation = o.get<bool>("sensor_causes_damage_on_animation", false);
  info.sensorDamageType =
      StringToDamageType(o.get<std::string>("sensor_damage_type", "NRM")).value_or(static_cast<DamageType>(0));
  info.sensorDamageStrength = o.get<double>("sensor_damage_strength", 1.0);
  info.sensorNotifiesEntity = o.get<bool>("sensor_notifies_entity", false);
  info.sfxMaterial = o.has("SFX_MATERIAL") ? StringToTargetSoundMaterial(o.get<std::string>("SFX_MATERIAL", ""))
                                           : static_cast<TargetSoundMaterial>(1);
}

}  // namespace

void* WOManager::loadInfo(const std::string& path, const std::string& name, ResourceID id) {
  Dictionary o;
  if (!JsonTools::LoadResource(&o, path.c_str())) {
    TQ_LOG(WARN) << "WO doesn't exist: " << path << ", " << name;
    return nullptr;
  }

  auto info = std::make_unique<WOInfo>();
  info->id = id;
  info->resourceName = name;
  const bool fatalBefore = gFatalRaised.load();
  try {
    ReadInfo(o, name, *info);
  } catch (const std::exception& e) {
    // A failed check of the reader itself goes on up; other errors (a list
    // entry of the wrong JSON type, say) are reported here.
    if (!fatalBefore && gFatalRaised.load()) throw;
    TQ_LOG(FATAL) << e.what() << "\n";
    return nullptr;
  }

  WOInfo* stored = info.release();
  mCache[id] = stored;
  return stored;
}

bool WOManager::hasInfo(ResourceID id) const {
  return mCache.count(id) != 0 || TableInfo(id) != nullptr;
}

const WOInfo* WOManager::getInfo(ResourceID id, bool warn) const {
  const auto it = mCache.find(id);
  if (it != mCache.end()) return it->second;
  if (const WOInfo* info = TableInfo(id)) return info;
  if (!warn) return nullptr;
  TQ_LOG(WARN) << "No world object info for " << GetResourceName(id) << " (" << id << ")";
  static const ResourceID egg = GetResourceID("wo/egg");
  return TableInfo(egg);
}

std::vector<ResourceID> WOManager::getSortedIds() const {
  std::vector<std::pair<ResourceID, WOInfo*>> entries(mCache.begin(), mCache.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first.value < b.first.value; });
  std::vector<ResourceID> ids;
  ids.reserve(entries.size());
  for (const auto& entry : entries) ids.push_back(entry.first);
  return ids;
}

const WOInfo* GetWOInfo(ResourceID id) {
  if (gCore == nullptr || gCore->woManager == nullptr) return nullptr;
  return gCore->woManager->getInfo(id, true);
}

const WOInfo* FindWOInfo(ResourceID id) {
  if (gCore == nullptr || gCore->woManager == nullptr) return nullptr;
  return gCore->woManager->getInfo(id, false);
}

}  // namespace tq
