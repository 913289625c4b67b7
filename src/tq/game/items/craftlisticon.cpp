#include "tq/game/items/craftlisticon.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/itemmanager.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/system/core/core.h"

namespace tq {

namespace {

CraftIconTextureSource& TextureSource() {
  static CraftIconTextureSource source;
  return source;
}

const sf::Texture* IconTexture(ResourceID image) {
  if (TextureSource()) return TextureSource()(image);
  // A headless core loads no pictures (the region tool populates regions
  // without any): the icon keeps its rectangle and origin.
  if (gCore != nullptr && gCore->headless) return nullptr;
  return TextureManager::getTexture(image);
}

struct IconRow {
  const char* sprite;
  std::initializer_list<RecipeListType> lists;
};

// The lists of each icon after the special and basic ones; any other list
// shows the misc icon.
const IconRow kIconRows[] = {
    {"sprite/gui/i_craft_build", {RL_WORKBENCH, RL_CARPENTER, RL_STONEMASON}},
    {"sprite/gui/i_craft",
     {RL_BLOOMERY, RL_TOOLBOX_BONES, RL_TOOLBENCH_BONES, RL_MECHANICAL_TOOLBENCH, RL_MAGICAL_TOOLBENCH, RL_MINT,
      RL_TOOL_MERCHANT, RL_BONE_CARVER, RL_BONE_MASTER, RL_MERCHANT_BASIC, RL_MERCHANT_RANGER}},
    {"sprite/gui/i_craft_sword",
     {RL_IRON_FORGE, RL_ADVANCED_IRON_FORGE, RL_RUSTED_FORGE, RL_FROZEN_FORGE, RL_SILVER_FORGE,
      RL_ADVANCED_SILVER_FORGE, RL_GOLD_FORGE, RL_ADVANCED_GOLD_FORGE, RL_PRIMAL_TOOLBENCH, RL_IRON_WEAPON_MASTER,
      RL_SILVERSMITH, RL_ADVANCED_SILVERSMITH, RL_GOLDSMITH, RL_ADVANCED_GOLDSMITH, RL_SINISTER_MERCHANT}},
    {"sprite/gui/i_craft_food", {RL_CAULDRON, RL_FRUIT_SELLER}},
    {"sprite/gui/i_craft_armour",
     {RL_LOOM, RL_IRON_ARMOURSMITH, RL_MASK_MAKER, RL_HAT_MAKER, RL_CLOAK_MAKER, RL_LEATHER_MAKER, RL_GROVE_WEAVER,
      RL_FOREST_WEAVER, RL_SHIELDSMITH}},
};

const char* CraftListIconName(int recipeList) {
  if (recipeList == RL_TOOLBOX_MINER || recipeList == RL_BONE_CARVER_MINER) return "sprite/gui/i_craft_special";
  if (IsBasicRecipeList(recipeList)) return "sprite/gui/i_craft_basic";
  for (const IconRow& row : kIconRows) {
    if (std::find(row.lists.begin(), row.lists.end(), recipeList) != row.lists.end()) return row.sprite;
  }
  return "sprite/gui/i_craft_misc";
}

}  // namespace

void SetCraftIconTextureSource(CraftIconTextureSource source) { TextureSource() = std::move(source); }

sf::Sprite GetCraftListIcon(int recipeList) { return GetSpriteMapIcon(GetResourceID(CraftListIconName(recipeList))); }

sf::Sprite GetSpriteMapIcon(ResourceID spriteMap) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* smap = loader != nullptr ? loader->findSpriteMap(spriteMap) : nullptr;
  TQ_CHECK(smap != nullptr);
  if (smap == nullptr) return sf::Sprite();
  const SpriteResource& sprite = smap->getSprite(smap->defaultAnimation);
  TQ_CHECK(sprite.valid());
  if (!sprite.valid() || sprite.frames.empty()) return sf::Sprite();

  const SpriteFrame& frame = sprite.frames[0];
  sf::Sprite icon;
  icon.setTextureRect(sf::IntRect(frame.left, frame.top, frame.width, frame.height));
  if (const sf::Texture* texture = IconTexture(sprite.texture)) icon.setTexture(*texture);
  icon.setOrigin(static_cast<float>(frame.originX), static_cast<float>(frame.originY));
  return icon;
}

}  // namespace tq
