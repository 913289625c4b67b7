// Item files (ItemManager::loadItem) read through a headless core's folder
// package: every "item" file of the built package damaged in turn. An item
// that loads carries its own id and name, a durability that is its full
// durability and above 0 when it has one, melee sizes and speed and a flare
// radius that are numbers above 0, and effects of kinds the game knows.

#include <cmath>
#include <filesystem>

#include <json/json.h>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"

namespace tq::fuzz {

namespace {

// The package's items leave most keys out; these carry every key the reader
// takes, one fixture per type with keys of its own.
constexpr const char* kFixtures[] = {
    R"j({"name": "Fuzz lantern", "type": "attachable", "wo": "wo/torch", "attach_points": {"north": true, "east": true},
        "DUR": 4, "ENERGY": 10.0, "ENERGY_PER_USE": 0.5, "sprite": "(sprite/item/arc, icon)", "useless": false,
        "special": true, "stackable": true, "DESCRIPTION": "Bright", "JOKE": "Light humour", "HINT": "BASIC",
        "attack_type": "jab", "melee_radius": 1.5, "jab_width": 0.25, "jab_length": 2.0, "attack_speed": 1.25,
        "ON_HIT": [{"effect": "ignite", "value": 2}], "ON_WIELD": [{"effect": "illuminate", "value": 0.5}],
        "ON_HIT_SUCCESS": [{"effect": "bleed"}], "ON_DEFEND": [{"effect": "heal", "value": 1}],
        "colour_1": "#ff0000", "colour_16": "#00ff0080", "SFX_MATERIAL": "METAL", "SFX_TYPE": "SLASH",
        "ASPECTS": ["sharp", "fire", "durable"], "TAGS": ["ITT_BONE", "ITT_SILVER"], "flaming": true,
        "lost_at_death": true, "illuminates": true, "illumination_colour": "#ffee88", "has_flare": true,
        "flare_colour": "#ffffff80", "flare_radius": 3.0, "metal_effect": true, "glow_effect": true,
        "moonstone_type": "pyre"})j",
    R"j({"name": "Fuzz mail", "type": "wearable_armour", "RES": {"SLA": 0.5, "BSH": 0.25, "FIRE": 0.1, "RUST": 0.5, "POIS": 0.2},
        "ARMOUR_STRENGTH": 2, "bulky": true, "wearable_overrides_upper_body": true, "wearable_overrides_hands": true,
        "wearable_disables_legs_sprite": true, "sprite_chest": "(sprite/armour/mail, spritemap)",
        "sprite_cape": "(sprite/armour/cape, spritemap)", "cape_colour_1": "#102030", "cape_colour_5": "#405060ff",
        "ON_WEAR": [{"effect": "protection", "value": 1}], "ON_UNWEAR": [{"effect": "cure"}], "SFX_MATERIAL": "METAL"})j",
    R"j({"name": "Fuzz shield", "type": "wearable_shield", "DUR": 7, "RES": {"POK": 0.75}, "ARMOUR_STRENGTH": 3,
        "KNOCKBACK": true})j",
    R"j({"name": "Fuzz stew", "type": "usable", "use_action": "eat", "consumable_type": "food", "consumable": true,
        "food_type": "meat", "ON_USE": [{"effect": "heal", "value": 3, "duration": 4, "duration_type": "temporary"}]})j",
};

std::string UnsoundItem(const ItemInfo& info) {
  if (info.hasDurability && !(info.durability > 0.0 && info.durability == info.maxDurability)) {
    return "a durability of " + std::to_string(info.durability) + " of " + std::to_string(info.maxDurability);
  }
  const MeleeInfo& m = info.melee;
  for (const float value : {m.meleeRadius, m.jabWidth, m.jabLength, m.attackSpeed, info.flareRadius}) {
    if (!std::isfinite(value) || value <= 0.0f) return "a melee size or speed or a flare radius not above 0";
  }
  for (const ItemEffectList* list : {&info.onHit, &info.onHitSuccess, &info.onWield, &info.onUnwield, &info.onWear,
                                     &info.onUnwear, &info.onUse, &info.onDefend}) {
    for (const StatusEffect& effect : *list) {
      if (StatusEffectTypeName(effect.type, 1.0) == "unknown effect") return "an effect of an unknown kind";
    }
  }
  return {};
}

class ItemsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Json; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds;
    // A quarter of the inputs or so start from the fixtures.
    for (int copy = 0; copy < 12; ++copy) {
      for (const char* fixture : kFixtures) seeds.push_back({"fixture", fixture, 0, 0});
    }
    for (const std::string& path : PackageFiles("item", ".item")) {
      seeds.push_back({std::filesystem::path(path).filename().string(), ReadFile(path), 0, 0});
    }
    return seeds;
  }

  void setUp() override {
    UseScratchFolders();
    const std::string folder = ScratchFolder() + "/data/";
    std::filesystem::create_directories(folder + "item");
    WriteFile(folder + "package.json", R"({"item": ["item/fuzz"]})");
    WriteFile(folder + "item/fuzz.item", "{}");
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = folder;
    StartCore(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
  }

  void tearDown() override { StopCore(); }

  std::string run(const Input& input) override {
    WriteFile(ScratchFolder() + "/data/item/fuzz.item", input.bytes);
    static const ResourceID id = GetResourceID("item/fuzz");
    ItemManager manager;
    // Records come from a pool that lives as long as the process.
    const auto* info = static_cast<const ItemInfo*>(manager.loadItem("item/fuzz.item", "item/fuzz", id));
    if (info == nullptr) {
      if (input.bytes == input.seed->bytes) return "an undamaged item did not load";
      return {};
    }
    if (info->id != id || info->resourceName != "item/fuzz") return "the item does not carry its id and name";
    if (!manager.hasItemInfo(id)) return "the item is not in the manager's map";
    return UnsoundItem(*info);
  }
};

}  // namespace

std::unique_ptr<Driver> MakeItemsDriver() { return std::make_unique<ItemsDriver>(); }

}  // namespace tq::fuzz
