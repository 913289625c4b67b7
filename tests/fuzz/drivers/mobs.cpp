// Mob files (MobManager::loadMob) read through a headless core's folder
// package: every "mob" file of the built package damaged in turn. A mob that
// loads carries its own id and name, a health and a body size above 0, a
// cost and an old age that are numbers not below 0, at most its four
// creation effects, each of a kind the game knows.

#include <cmath>
#include <filesystem>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/mobmanager.h"

namespace tq::fuzz {

namespace {

bool AboveZero(double value) { return std::isfinite(value) && value > 0.0; }

// The package's mobs leave many keys out; this one carries every key the
// reader takes.
constexpr const char* kEveryKey = R"j({"name": "Fuzz moth", "description": "Dusty", "type": "ambient_creature",
    "sprite": "(sprite/animal/bat, spritemap)", "sprite_decoration_plume": "(sprite/animal/bat, spritemap)",
    "sprite_decoration_plume_stiff": true, "size": "medium", "size_modifier": "big", "collision_width": 1.5,
    "collision_height": 0.75, "cost": 0.5, "bank": "enemy", "dies_of_old_age": true, "old_age": 120.0,
    "mobility": "fly", "walk_style": "two_step", "walk_speed": 2.0, "walk_anim_multiplier": 1.5,
    "two_step_pause": 0.25, "overcome_friction_hack": 1.1, "jump_force": 3.0, "jump_frequency": 0.5,
    "swim_speed": 0.8, "hover_speed": 1.2, "prefer_no_jumping": true, "buoyant": true, "rest_on_wall": true,
    "health": 12, "blood_colour": "#205010", "has_bones": false, "RES": {"SLA": 0.5, "BSH": 0.25, "POK": 0.1},
    "flammable": false, "breath": 3, "friendly": false, "STR": {"SLA": 1, "BSH": 2, "POK": 3}, "sleeper": true,
    "luminance_glow": true, "inherit_glow": true, "glow": 0.8, "metal_effect": true,
    "drop_item": "item/arc", "drop_item_count": 2, "drop_item_chance": 0.5, "drop_item_mining_type": "NET",
    "colour_1": "#ff0000", "colour_16": "#00ff0080", "emote_sound": "horse", "emote_behaviour": "random",
    "emote_animation": "emot", "SFX_MATERIAL": "FLESH", "weight": 2, "landing_style": 1, "destroy_sound": "BONE",
    "ON_CREATE": [{"effect": "illuminate", "value": 0.5}, {"effect": "poison", "value": 1}]})j";

class MobsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    // A fifth of the inputs or so start from the fixture.
    std::vector<Seed> seeds(24, {"every key", kEveryKey, 0, 0});
    for (const std::string& path : PackageFiles("mob", ".mob")) {
      seeds.push_back({std::filesystem::path(path).filename().string(), ReadFile(path), 0, 0});
    }
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    const std::string folder = ScratchFolder() + "/data/";
    std::filesystem::create_directories(folder + "mob");
    WriteFile(folder + "package.json", R"({"mob": ["mob/fuzz"]})");
    WriteFile(folder + "mob/fuzz.mob", "{}");
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = folder;
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
  }

  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/data/mob/fuzz.mob", input.bytes);
    static const ResourceID id = GetResourceID("mob/fuzz");
    MobManager manager;
    // The manager keeps a copy; the record given back is the caller's.
    const std::unique_ptr<MobInfo> info(static_cast<MobInfo*>(manager.loadMob("mob/fuzz.mob", "mob/fuzz", id)));
    if (info == nullptr) {
      if (input.bytes == input.seed->bytes) return "an undamaged mob did not load";
      return {};
    }
    if (info->id != id || info->resourceName != "mob/fuzz") return "the mob does not carry its id and name";
    if (!manager.hasMobInfo(id)) return "the mob is not in the manager's map";
    if (!AboveZero(info->health)) return "a mob of health " + std::to_string(info->health);
    if (!AboveZero(info->collisionWidth) || !AboveZero(info->collisionHeight)) return "a mob without a body size";
    if (!(std::isfinite(info->cost) && info->cost >= 0.0f && std::isfinite(info->oldAge) && info->oldAge >= 0.0f)) {
      return "a cost or an old age below 0 or no number";
    }
    if (info->onCreate.size() > kMobCreateEffects) return "more creation effects than a mob holds";
    for (const StatusEffect& effect : info->onCreate) {
      if (StatusEffectTypeName(effect.type, 1.0) == "unknown effect") return "a creation effect of an unknown kind";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeMobsDriver() { return std::make_unique<MobsDriver>(); }

}  // namespace tq::fuzz
