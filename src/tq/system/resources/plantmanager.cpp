#include "tq/system/resources/plantmanager.h"

#include <json/json.h>

#include "tq/common/data/dictionary.h"
#include "tq/common/hexcolour.h"
#include "tq/common/log.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq {

namespace {

PlantType PlantTypeFromText(const std::string& text) {
  if (text == "flower") return PlantType::Flower;
  if (text == "mushroom") return PlantType::Mushroom;
  if (text == "fruit") return PlantType::Fruit;
  if (text == "grass") return PlantType::Grass;
  if (text == "hanging_plant") return PlantType::HangingPlant;
  return PlantType::Plant;  // "plant" and anything else, silently
}

PlantInfo ReadPlant(const Dictionary& d, int id) {
  PlantInfo p;
  p.id = id;
  p.type = PlantTypeFromText(d.get<std::string>("type", "plant"));
  p.desc = d.get<std::string>("desc", "");
  p.species = d.get<std::string>("species", "unknown");
  p.sprite = ReadResourceID(d, "sprite");
  p.spriteName = d.get<std::string>("sprite", "");
  p.health = static_cast<float>(d.get<double>("health", 1.0));
  p.blood = ColorFromHex(d.get<std::string>("blood", "#00000000"));
  p.windAnim = d.get<bool>("wind_anim", false);
  p.pulseAnim = d.get<bool>("pulse_anim", false);
  p.tuburAnim = d.get<bool>("tubur_anim", false);
  p.illuminates = d.get<bool>("illuminates", false);
  p.illuminationColour = ColorFromHex(d.get<std::string>("illumination_colour", "#ffffffff"));
  p.illuminationRadius = d.get<double>("illumination_radius", 1.0);
  p.inheritGlow = d.get<bool>("inherit_glow", false);
  p.luminanceGlow = d.get<bool>("luminance_glow", false);
  p.glow = d.get<double>("glow", 0.5);
  p.hasGlow = d.has("glow");
  p.isEmberPotakinBig = p.species == "ember_potakin_big";
  p.explodes = d.get<bool>("explodes", false);
  return p;
}

}  // namespace

void PlantManager::load() {
  static const ResourceID tableId = GetResourceID("plants-yaml");
  const Dictionary* table = nullptr;
  if (gCore != nullptr && gCore->resources != nullptr) table = gCore->resources->get<Dictionary>(tableId);
  if (table == nullptr) {
    TQ_LOG(FATAL) << "Can't find plants-yaml.json";
    return;
  }

  const Json::Value* root = table->view();
  if (root == nullptr || !root->isObject()) return;
  const Json::Value& data = (*root)["data"];
  if (!data.isArray() && !data.isObject()) return;

  for (const Json::Value& entry : data) {
    const Dictionary d(&entry);
    plants.push_back(ReadPlant(d, static_cast<int>(plants.size()) + 1));
    const PlantInfo& plant = plants.back();
    auto [it, added] = plantsBySpecies.try_emplace(plant.species);
    if (added) speciesNames.push_back(plant.species);
    it->second.push_back(plant.id);
  }
}

const PlantInfo* PlantManager::getInfo(int id) const {
  if (id <= 0 || static_cast<std::size_t>(id) > plants.size()) return nullptr;
  return &plants[static_cast<std::size_t>(id) - 1];
}

const PlantInfo* PlantManager::findBySprite(ResourceID sprite) const {
  for (const PlantInfo& plant : plants) {
    if (plant.sprite == sprite) return &plant;
  }
  return nullptr;
}

std::vector<int>& PlantManager::plantsOfSpecies(const std::string& species) { return plantsBySpecies[species]; }

const std::vector<int>& PlantManager::findPlantsOfSpecies(const std::string& species) const {
  static const std::vector<int> none;
  const auto it = plantsBySpecies.find(species);
  return it == plantsBySpecies.end() ? none : it->second;
}

const PlantInfo* GetPlantInfo(int id) {
  if (gCore == nullptr || gCore->plantManager == nullptr) return nullptr;
  return gCore->plantManager->getInfo(id);
}

}  // namespace tq
