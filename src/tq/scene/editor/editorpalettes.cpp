#include "tq/scene/editor/editorpalettes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "tq/common/gametypes.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/stringtools.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"

namespace tq {

bool PaletteFilterKeeps(const std::string& filter, bool fuzzy, const std::string& name, const std::string& resource) {
  return FuzzyContains(name, filter, fuzzy) || FuzzyContains(resource, filter, fuzzy);
}

bool BlockFilterKeeps(const std::string& filter, bool fuzzy, const BlockInfo& info) {
  return PaletteFilterKeeps(filter, fuzzy, info.name, info.specName) ||
         FuzzyContains(MiningTypeToString(info.damageType), filter, fuzzy);
}

bool ItemTypeInGroup(ItemType type, int group) {
  switch (group) {
    case ITG_ALL: return true;
    case ITG_WEAPON:
      return type == ItemType::Melee || type == ItemType::Ranged || type == ItemType::Staff || type == ItemType::Wand;
    case ITG_ARMOUR:
      return type == ItemType::WearableHat || type == ItemType::WearableArmour || type == ItemType::WearableShield;
    case ITG_ATTACHABLE: return type == ItemType::Attachable;
    case ITG_OTHER: return type == ItemType::Misc || type == ItemType::Projectile || type == ItemType::Usable;
    default: return false;
  }
}

const char* ItemTypeName(ItemType type) {
  static constexpr const char* kNames[] = {"misc",       "melee",  "ranged", "staff",  "wand",  "projectile",
                                           "attachable", "usable", "hat",    "armour", "shield"};
  const auto index = static_cast<std::int32_t>(type);
  return index >= 0 && index < static_cast<std::int32_t>(std::size(kNames)) ? kNames[index] : "";
}

std::string SoundPaletteLabel(const std::string& name, int variants) {
  if (variants > 1) return name + " [" + std::to_string(variants) + "]";
  if (variants == 0) return name + " *";
  return name;
}

namespace {

// Rectangles are left, top, width, height with y up.
bool InsideGrown(const EditorElement& object, double x, double y, double by) {
  const double left = object.mRect[0] - by;
  const double right = object.mRect[0] + object.mRect[2] + by;
  const double top = object.mRect[1] + by;
  const double bottom = object.mRect[1] - object.mRect[3] - by;
  return x >= left && x <= right && y >= bottom && y <= top;
}

}  // namespace

std::string ElementPaletteLabel(const std::vector<EditorElement>& elements, int index) {
  if (index < 0 || index >= static_cast<int>(elements.size())) return {};
  const EditorElement& e = elements[static_cast<std::size_t>(index)];
  const char* prefix = "O: ";
  if (e.mKind == EEK_ANCHOR) prefix = "A: ";
  if (e.mKind == EEK_NOTE) prefix = "N: ";
  if (e.mKind == EEK_HARD_BOUNDS) prefix = "H: ";
  std::string label = prefix + (e.mName.empty() ? std::string("<unnamed>") : e.mName);
  if (e.mKind != EEK_ANCHOR) return label;
  for (const EditorElement& object : elements) {
    if (object.mKind != EEK_OBJECT || !InsideGrown(object, e.mPoint[0], e.mPoint[1], 1.0)) continue;
    label += " (in " + object.mName + ")";
    break;
  }
  return label;
}

sf::Vector2<double> ElementFocus(const EditorElement& element) {
  if (IsRectangleKind(element.mKind)) {
    return {element.mRect[0] + element.mRect[2] / 2.0, element.mRect[1] - element.mRect[3] / 2.0};
  }
  return {element.mPoint[0], element.mPoint[1]};
}

int MoveEditorElement(std::vector<EditorElement>& elements, int index, ElementMove move, int selected) {
  const int count = static_cast<int>(elements.size());
  if (index < 0 || index >= count) return selected;
  if (move == ElementMove::Remove) {
    elements.erase(elements.begin() + index);
    if (selected == index) return -1;
    return selected > index ? selected - 1 : selected;
  }
  const int other = move == ElementMove::Up ? index - 1 : index + 1;
  if (other < 0 || other >= count) return selected;
  std::swap(elements[static_cast<std::size_t>(index)], elements[static_cast<std::size_t>(other)]);
  if (selected == index) return other;
  if (selected == other) return index;
  return selected;
}

std::vector<ObjectPaletteEntry> BuildObjectPalette() {
  std::vector<ObjectPaletteEntry> entries;
  for (const SpecialDoorEntry& door : kSpecialDoors) {
    ObjectPaletteEntry entry;
    entry.choice.kind = ObjectChoice::kSpecial;
    entry.choice.specialName = door.name;
    entry.label = door.name;
    entries.push_back(std::move(entry));
  }

  if (gCore != nullptr && gCore->woManager != nullptr) {
    for (const ResourceID id : gCore->woManager->getSortedIds()) {
      const WOInfo* info = gCore->woManager->getInfo(id, false);
      if (info == nullptr) continue;
      std::vector<ResourceID> sprites;
      if (info->sprite != ResourceID()) sprites.push_back(info->sprite);
      for (const ResourceID sprite : info->sprites) sprites.push_back(sprite);
      for (const ResourceID sprite : sprites) {
        ObjectPaletteEntry entry;
        entry.choice.kind = ObjectChoice::kWorldObject;
        entry.choice.info = info->id;
        entry.choice.sprite = sprite;
        // Several sprites of one object are told apart by the sprite's name.
        entry.label = sprites.size() > 1 ? info->resourceName + " : " + GetResourceName(sprite) : info->resourceName;
        entry.resource = info->name;
        entries.push_back(std::move(entry));
      }
    }
  }

  if (gCore != nullptr && gCore->plantManager != nullptr) {
    for (const PlantInfo& plant : gCore->plantManager->plants) {
      ObjectPaletteEntry entry;
      entry.choice.kind = ObjectChoice::kPlant;
      entry.choice.info = ResourceID(static_cast<unsigned>(plant.id));
      entry.choice.sprite = plant.sprite;
      entry.label = plant.spriteName + " (plant)";
      entry.resource = plant.species;
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

std::vector<ItemPaletteEntry> BuildItemPalette() {
  std::vector<ItemPaletteEntry> entries;
  if (gCore == nullptr || gCore->itemManager == nullptr) return entries;
  for (const ItemInfo* info : gCore->itemManager->getAllItemInfos()) {
    if (info != nullptr) entries.push_back({info->id, info->name, info->resourceName, info->type});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ItemPaletteEntry& a, const ItemPaletteEntry& b) { return a.name < b.name; });
  return entries;
}

int BlockPaletteColumns(int current, float width) {
  constexpr float kCell = 26.0f;
  const int fit = std::max(4, static_cast<int>(std::floor((width - 4.0f) / kCell)));
  if (current <= 0) return fit;
  // Within a cell either side of the current count's range the count stays.
  return std::abs(fit - current) >= 2 ? fit : current;
}

}  // namespace tq
