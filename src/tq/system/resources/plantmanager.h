#pragma once
// The plant table: every kind of plant the world grows, read once from the
// package's "plants-yaml.json" after the resource pass. Plant ids are
// positions in the file + 1; id 0 is no plant. Filled on the loading thread,
// read-only on the main thread afterwards.

#include <string>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Color.hpp>

#include "tq/common/strongalias.h"

namespace tq {

enum class PlantType : int { Plant = 0, Flower = 1, Mushroom = 2, Fruit = 3, Grass = 4, HangingPlant = 5 };

struct PlantInfo {
  int id = 0;
  PlantType type = PlantType::Plant;
  std::string desc;
  std::string species;
  std::string spriteName;
  ResourceID sprite;
  sf::Color blood{0, 0, 0, 0};
  float health = 1.0f;
  bool windAnim = false;
  bool pulseAnim = false;
  bool tuburAnim = false;
  bool illuminates = false;
  sf::Color illuminationColour{255, 255, 255, 255};
  double illuminationRadius = 0.0;
  bool inheritGlow = false;
  bool luminanceGlow = false;
  double glow = 0.0;
  bool hasGlow = false;
  bool isEmberPotakinBig = false;
  bool explodes = false;  // blows up when killed
};

class PlantManager {
 public:
  // Reads "plants-yaml" from the resource table; FATAL when it is missing.
  void load();

  // Null for 0 and for ids past the end.
  const PlantInfo* getInfo(int id) const;
  // The first plant in file order drawn with the sprite, or null.
  const PlantInfo* findBySprite(ResourceID sprite) const;
  // The ids of a species in file order; an unknown species gets an empty list.
  std::vector<int>& plantsOfSpecies(const std::string& species);
  // The same without adding an entry, so other threads may ask while the
  // table is read: an unknown species gets a shared empty list.
  const std::vector<int>& findPlantsOfSpecies(const std::string& species) const;

  std::vector<PlantInfo> plants;
  std::vector<std::string> speciesNames;  // each once, in the order first seen
  std::unordered_map<std::string, std::vector<int>> plantsBySpecies;
};

// The core's plant table's getInfo.
const PlantInfo* GetPlantInfo(int id);

}  // namespace tq
