// The humanoid controller: worn items. Wearing turns an inventory item into
// sprites on the body: the item itself or pieces made from its sprites hang
// on the body's parts, some body parts are hidden or replaced, decorations
// are added, the shield gets its fixture and worn pieces share their glow.

#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/humanoidcontroller_internal.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/decoration.h"
#include "tq/component/effectable.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"

namespace tq {

namespace {

constexpr int kHelmet = 0;
constexpr int kArmour = 1;
constexpr int kShield = 2;


// "low" 0, "medium" 1, anything above 2.
int GraphicsLevel() { return std::clamp(gCore->graphicsSettings.graphicsLevel, 0, 2); }

bool Live(EntityID id) { return gCore->entitySystem->has(id); }

const SpriteMap* FindSpriteMap(ResourceID sprite) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  return loader == nullptr || sprite == ResourceID() ? nullptr : loader->findSpriteMap(sprite);
}

bool SpriteHasAnimation(ResourceID sprite, const char* animation) {
  const SpriteMap* map = FindSpriteMap(sprite);
  return map != nullptr && map->modes.contains(FourCC(animation));
}

bool PartHasAnimation(EntityID owner, int part, const char* animation) {
  const EntityID partEntity = GetCompositePartEntity(owner, part);
  if (!GetEntity(partEntity).has<SpriteDriver>()) return false;
  return gCore->spriteSystem->hasAnimation(partEntity, FourCC(animation));
}

bool InList(const std::vector<ResourceID>& list, ResourceID id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

std::vector<ResourceID> ResourceIDs(std::initializer_list<const char*> names) {
  std::vector<ResourceID> ids;
  for (const char* name : names) ids.push_back(GetResourceID(name));
  return ids;
}

// Stiff plumes.
const std::vector<ResourceID>& PlumeSetA() {
  static const std::vector<ResourceID> set =
      ResourceIDs({"sprite/armour/attach/plume_red", "sprite/armour/attach/plume_red_short",
                   "sprite/armour/attach/plume_tribal"});
  return set;
}

// Plumes that follow their helmet without smoothing.
const std::vector<ResourceID>& PlumeSetB() {
  static const std::vector<ResourceID> set =
      ResourceIDs({"sprite/armour/attach/plume_red", "sprite/armour/attach/plume_red_short",
                   "sprite/armour/attach/plume_frog", "sprite/armour/attach/plume_pink_short"});
  return set;
}

// Head wear that sits lower on the head: the head is drawn smaller under it.
const std::vector<ResourceID>& HelmetsAndMasks() {
  static const std::vector<ResourceID> list = ResourceIDs({
      "item/iron_helmet",          "item/plumed_iron_helmet",   "item/plumed_soldiers_helmet",
      "item/iron_king_helmet",     "item/plumed_gold_helmet",   "item/gold_helmet",
      "item/mossy_helmet",         "item/lords_helm",           "item/jade_helmet",
      "item/interlocked_helm",     "item/blacksmiths_silver_helmet", "item/blacksmiths_iron_helmet",
      "item/blacksmiths_gold_helmet", "item/bell_helmet",       "item/greater_demon_mask",
      "item/demon_mask",           "item/lesser_demon_mask",    "item/greater_imp_mask",
      "item/imp_mask",             "item/lesser_imp_mask",      "item/pink_kabuki_mask",
      "item/mossy_kabuki_mask",    "item/horned_kabuki_mask",   "item/white_kabuki_mask",
      "item/skull_mask",           "item/skull_mask_2",         "item/skull_mask_3",
  });
  return list;
}

// Hangs the piece on a body part and shows it.
void AttachPiece(EntityID owner, int part, EntityID piece, int layerOffset, bool replacesPart, int attachPoint) {
  AttachToCompositePart(owner, part, piece, layerOffset, replacesPart, attachPoint);
  Entity& e = GetEntity(piece);
  e.enable<SpriteDriver>();
  e.enable<Renderable>();
}

void ShowEntity(EntityID id) {
  Entity& e = GetEntity(id);
  e.enable<SpriteDriver>();
  e.enable<Renderable>();
}

void ApplyItemGlow(Renderable& r, const ItemInfo& info, int part) {
  if (!info.glowEffect) return;
  r.glowC = true;
  r.glowValue = part == kArmour ? 0.15f : 0.25f;
}

void ApplyItemPalette(Renderable& r, const ItemInfo& info) {
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    r.paletteOverride[i] = info.hasColour[i];
    r.palette[i] = sf::Color(info.colour[i]);
  }
  r.updatePaletteVectors();
}

// The wearer's first eight colours under the item's own, the item's metal
// and its glow.
void ApplyWornPalette(Renderable& r, const Renderable& wearer, const ItemInfo& info, int part) {
  for (int i = 0; i < 8; ++i) {
    r.paletteOverride[i] = wearer.paletteOverride[i];
    r.palette[i] = wearer.palette[i];
  }
  for (int i = 0; i < Renderable::kPaletteSize; ++i) {
    if (!info.hasColour[i]) continue;
    r.paletteOverride[i] = true;
    r.palette[i] = sf::Color(info.colour[i]);
  }
  r.updatePaletteVectors();
  r.shaderOption = info.metalEffect;
  ApplyItemGlow(r, info, part);
}

sf::Color Lightened(sf::Color c) {
  const auto toWhite = [](sf::Uint8 v) { return static_cast<sf::Uint8>(v + (255 - v) / 10); };
  return sf::Color(toWhite(c.r), toWhite(c.g), toWhite(c.b), toWhite(c.a));
}

void ApplyCapeColours(Renderable& r, const WearableInfo& wearable) {
  for (int i = 0; i < 5; ++i) {
    const sf::Color colour(wearable.capeColour[i]);
    if (colour.a != 0) {
      r.paletteOverride[i] = true;
      r.palette[i] = colour;
    } else if (i == 4) {
      // An unset fifth colour is the second one, a little lighter.
      r.paletteOverride[i] = true;
      r.palette[i] = Lightened(sf::Color(wearable.capeColour[1]));
    } else {
      r.paletteOverride[i] = false;
    }
  }
  r.updatePaletteVectors();
}

// A sprite entity hung on a part of the body as a decoration of the tors.
EntityID MakeTorsoDecoration(Humanoid& h, ResourceID sprite, const char* name, int layerOffset, int attachPoint,
                             const Decoration& decoration) {
  if (sprite == ResourceID()) return InvalidID;
  const EntityID id = CreateBasicSpriteEntity(sprite, false, 0.5f, 0.5f);
  if (id == InvalidID) return InvalidID;
  GetEntity(id).name = name;
  AttachToCompositePart(h.entityId, h.parts.tors, id, layerOffset, false, attachPoint);
  MarkAsDecoration(GetEntity(id).get<Renderable>());
  ShowEntity(id);
  GetEntity(id).add(decoration);
  return id;
}

void SetEntityAnimation(EntityID id, const char* animation, bool loop) {
  Entity& e = GetEntity(id);
  if (id == InvalidID || !e.has<SpriteDriver>()) return;
  SetSpriteAnimation(e.get<SpriteDriver>(), loop, FourCC(animation));
}

// The shield fixture's offset from the shield box: bulky armour holds the
// shield further out.
sf::Vector2f ShieldOffset(const Humanoid& h) {
  return h.armourBulky ? sf::Vector2f(1.0f, 0.5f) : sf::Vector2f(0.75f, 0.25f);
}

void SetReflectedGlow(EntityID id, bool lit, float strength, bool skipGlowing) {
  Entity& e = GetEntity(id);
  if (id == InvalidID || !e.has<Renderable>()) return;
  Renderable& r = e.get<Renderable>();
  if (skipGlowing && IsRenderableGlowing(r)) return;
  r.reflectedGlow = lit;
  r.reflectedGlowStrength = strength;
}

bool IsEntityGlowing(EntityID id) {
  Entity& e = GetEntity(id);
  return id != InvalidID && e.has<Renderable>() && IsRenderableGlowing(e.get<Renderable>());
}

}  // namespace

ResourceID BackAttachmentSprite(int kind) {
  switch (kind) {
    case 1: return GetResourceID("sprite/armour/attach/back_pack_1");
    case 2: return GetResourceID("sprite/armour/attach/back_pack_2");
    case 3: return GetResourceID("sprite/armour/attach/back_plate");
    default: return ResourceID();
  }
}

ResourceID ChestAttachmentSprite(int kind) {
  switch (kind) {
    case 4: return GetResourceID("sprite/armour/attach/chest_amulet_plain");
    case 5: return GetResourceID("sprite/armour/attach/chest_plate");
    case 6: return GetResourceID("sprite/armour/attach/chest_skull");
    default: return ResourceID();
  }
}

ResourceID PouchAttachmentSprite(int kind) {
  switch (kind) {
    case 7: return GetResourceID("sprite/armour/attach/pouch_axe");
    case 8: return GetResourceID("sprite/armour/attach/pouch_hammer");
    case 9: return GetResourceID("sprite/armour/attach/pouch_bottle_1");
    case 10: return GetResourceID("sprite/armour/attach/pouch_bottle_2");
    case 11: return GetResourceID("sprite/armour/attach/pouch_drum");
    case 12: return GetResourceID("sprite/armour/attach/pouch_pouch");
    case 13: return GetResourceID("sprite/armour/attach/pouch_rope");
    case 14: return GetResourceID("sprite/armour/attach/pouch_skull");
    case 15: return GetResourceID("sprite/armour/attach/pouch_waterskin");
    default: return ResourceID();
  }
}

bool CanWearItemAt(EntityID item, int part) {
  if (item == InvalidID || !Live(item)) return false;
  const ItemInfo* info = FindItemInfo(GetEntity(item).get<Item>().itemInfoId);
  if (info == nullptr) return false;
  switch (part) {
    case kHelmet: return info->type == ItemType::WearableHat;
    case kArmour: return info->type == ItemType::WearableArmour;
    case kShield: return info->type == ItemType::WearableShield;
    default: return true;
  }
}

EntityID HumanoidController::wearItem(Humanoid& h, int part, int slot) {
  const EntityID id = h.entityId;
  {
    Entity& e = HumanoidEntity(h);
    TQ_GCHECK(e.has<Renderable>() && e.has<Inventory>());
    if (!(e.has<Renderable>() && e.has<Inventory>())) return InvalidID;
  }
  const EntityID item = GetInventorySlot(id, slot).item;
  if (item == InvalidID) {
    TQ_LOG(WARN) << "Trying to wear invalid item!";
    return InvalidID;
  }
  const ItemInfo* found = GetItemInfo(GetEntity(item).get<Item>().itemInfoId);
  if (found == nullptr) {
    TQ_LOG(WARN) << "Error: Trying to wear item with no item info!";
    return InvalidID;
  }
  // Any part but the three wears nothing: there is no group to keep it in.
  if (!CanWearItemAt(item, part) || !IsWornPart(part)) {
    TQ_LOG(WARN) << "Error: Can't wear that thing there!";
    return InvalidID;
  }
  const ItemInfo& info = *found;
  const WearableInfo& wearable = info.wearable;
  const HumanoidParts& parts = h.parts;

  WornItem& g = h.wornGroups[part];
  g.itemId = item;
  g.worn = true;
  g.slot = slot;
  h.wornSlot[part] = slot;
  GetEntity(item).get<Item>().worn = true;

  if (part == kHelmet) {
    g.isHat = wearable.isHat;
    const int attachPoint = wearable.isHat || wearable.isGlasses ? 0 : -1;
    AttachPiece(id, parts.head, item, 2, false, attachPoint);

    if (SpriteHasAnimation(info.sprite, "back")) {
      EntityID back = InvalidID;
      CreateItem(back, info.id);
      g.backId = back;
      if (back != InvalidID) {
        AttachPiece(id, parts.head, back, -11, false, attachPoint);
        Renderable& r = GetEntity(back).get<Renderable>();
        ApplyItemPalette(r, info);
        ApplyItemGlow(r, info, part);
      }
    }

    const EntityID plume = wearable.plume == ResourceID() ? InvalidID
                                                           : CreateBasicSpriteEntity(wearable.plume, false, 0.5f, 0.5f);
    if (plume != InvalidID) {
      GetEntity(plume).name = "decoration (plume)";
      AttachRenderable(-5, item, plume);
      MarkAsDecoration(GetEntity(plume).get<Renderable>());
      ShowEntity(plume);
      Decoration decoration;
      decoration.mKind = GraphicsLevel() >= 2 ? 2 : 0;
      decoration.mPlacement = InList(PlumeSetB(), wearable.plume) ? 0 : 1;
      decoration.mParent = item;
      decoration.mAnchor = 0;
      decoration.mBodyFlag = InList(PlumeSetA(), wearable.plume);
      GetEntity(plume).add(decoration);
      ApplyItemGlow(GetEntity(plume).get<Renderable>(), info, part);
      g.decorationId = plume;
    }

    static const ResourceID spaceHelmet = GetResourceID("item/space_helmet");
    if (plume == InvalidID && info.id == spaceHelmet) {
      const EntityID bubble = CreateBasicSpriteEntity(GetResourceID("sprite/armour/helmet_space"), false, 0.5f, 0.5f);
      if (bubble != InvalidID) {
        Entity& e = GetEntity(bubble);
        e.name = "decoration (bubble)";
        e.get<Renderable>().additive = true;
        SpriteDriver& driver = e.get<SpriteDriver>();
        SpriteSystem::setAnimation(driver, FourCC("add_"), true);
        driver.colour = sf::Color(32, 32, 48, 255);
        AttachRenderable(-1, item, bubble);
        MarkAsDecoration(GetEntity(bubble).get<Renderable>());
        ShowEntity(bubble);
        Decoration decoration;
        decoration.mKind = 0;
        decoration.mPlacement = 0;
        decoration.mParent = item;
        decoration.mAnchor = -1;
        GetEntity(bubble).add(decoration);
        g.decorationId = bubble;
        ApplyItemGlow(GetEntity(bubble).get<Renderable>(), info, part);
      }
    }

    poseWornItem(h, kHelmet);
    updateHeadScale(h);

    // The hat rule: "hat_" where the head has it, else the head stays as it is.
    const auto hatRule = [&] {
      if (PartHasAnimation(id, parts.head, "hat_")) SetCompositePartAnimation(id, parts.head, FourCC("hat_"));
    };
    static const ResourceID smorkinPipe = GetResourceID("item/smorkin_pipe");
    static const ResourceID tangleweedPipe = GetResourceID("item/tangleweed_pipe");
    if (wearable.wearableDisablesHeadSprite) {
      if (PartHasAnimation(id, parts.head, "helm")) {
        SetCompositePartAnimation(id, parts.head, FourCC("helm"));
      } else {
        SetCompositePartShown(id, parts.head, false);
      }
    } else if (info.id == spaceHelmet) {
      if (PartHasAnimation(id, parts.head, "spac")) {
        SetCompositePartAnimation(id, parts.head, FourCC("spac"));
      } else {
        hatRule();
      }
    } else if (wearable.isHat) {
      if (info.id == smorkinPipe || info.id == tangleweedPipe) {
        SetCompositePartAnimation(id, parts.head, FourCC("side"));
      } else {
        hatRule();
      }
    } else if (wearable.isGlasses) {
      SetCompositePartAnimation(id, parts.head, FourCC(PartHasAnimation(id, parts.head, "glas") ? "glas" : "side"));
    } else {
      hatRule();
    }
  } else if (part == kShield) {
    AttachPiece(id, parts.itml, item, -1, false, -1);
    const SpriteMap* map = FindSpriteMap(info.sprite);
    const SpriteResource* front =
        map != nullptr && map->modes.contains(FourCC("frnt")) ? &map->getSprite(FourCC("frnt")) : nullptr;
    // A front animation without frames has no rectangle to size the box by.
    if (front != nullptr && front->frames.empty()) front = nullptr;
    if (front != nullptr) {
      const SpriteFrame& frame = front->frames[0];
      poseWornItem(h, kShield);
      followShieldAttachment(h);
      h.shieldBox[0] = static_cast<float>(frame.width) / 8.0f;
      h.shieldBox[1] = static_cast<float>(frame.height) / 8.0f;
      h.shieldBox[2] = static_cast<float>(frame.width / 2 - frame.originX) / 8.0f;
      h.shieldBox[3] = static_cast<float>(frame.originY - frame.height / 2) / 8.0f;
    } else {
      h.shieldBox[0] = 0.5f;
      h.shieldBox[1] = 1.2f;
      h.shieldBox[2] = 0.0f;
      h.shieldBox[3] = 0.0f;
    }
    SetHumanoidShieldFacing(id, h.facingRight != 0);
    if (front != nullptr) {
      const sf::Vector2f offset = ShieldOffset(h);
      SetHumanoidShield(id, true, h.shieldBox[0], h.shieldBox[1], h.shieldBox[2] + offset.x,
                        h.shieldBox[3] + offset.y);
    } else {
      SetHumanoidShield(id, true, 0.5f, 1.2f, 0.0f, 0.0f);
    }
  } else {
    h.armourBulky = wearable.bulky;
    HumanoidEntity(h).get<Physics>().useWideHitbox = wearable.bulky;
    if (wearable.wearableOverridesUpperBody) {
      h.armourOverridesUpperBody = true;
      if (wearable.spriteChest != ResourceID()) SetCompositePartShown(id, parts.tors, false);
      if (wearable.spriteRightarm != ResourceID()) SetCompositePartShown(id, parts.rarm, false);
      if (wearable.spriteLeftarm != ResourceID()) SetCompositePartShown(id, parts.larm, false);
    }
    if (wearable.wearableOverridesHands) h.armourOverridesHands = true;

    const bool replaces = h.armourOverridesUpperBody;
    // A piece of the armour in the wearer's colours; the invalid id when its
    // sprite does not exist.
    const auto piece = [&](ResourceID sprite, int bodyPart, int layerOffset, bool replacesPart, float size) {
      const EntityID pieceId = CreateBasicSpriteEntity(sprite, true, size, size);
      if (pieceId == InvalidID) return InvalidID;
      AttachPiece(id, bodyPart, pieceId, layerOffset, replacesPart, -1);
      ApplyWornPalette(GetEntity(pieceId).get<Renderable>(), HumanoidEntity(h).get<Renderable>(), info, part);
      return pieceId;
    };

    if (wearable.spriteChest != ResourceID()) {
      WornItem& wornItem = g;
      wornItem.chestId = piece(wearable.spriteChest, parts.tors, 1, replaces, 1.0f);
      TQ_GCHECK(wornItem.chestId != InvalidID);
      if (wornItem.chestId != InvalidID) {
        Renderable& r = GetEntity(wornItem.chestId).get<Renderable>();
        r.inheritPalette = false;
        static const ResourceID lightMoon = GetResourceID("item/armour_light_moon");
        if (info.id == lightMoon) {
          r.tintedGlow = true;
          r.glowValue = 1.0f;
          r.tintedGlowColour = sf::Glsl::Vec4(sf::Color(195, 181, 112, 255));
        }
      }
    }
    if (wearable.spriteShoulders != ResourceID()) {
      g.shoulderIds[0] = piece(wearable.spriteShoulders, parts.lshl, 0, false, 0.5f);
      g.shoulderIds[1] = piece(wearable.spriteShoulders, parts.rshl, 0, false, 0.5f);
      for (EntityID shoulder : g.shoulderIds) {
        if (shoulder != InvalidID) GetEntity(shoulder).get<Renderable>().inheritPalette = false;
      }
    }
    if (wearable.spriteLeftarm != ResourceID()) {
      g.leftArmId = piece(wearable.spriteLeftarm, parts.larm, 1, replaces, 0.5f);
    }
    if (wearable.spriteRightarm != ResourceID()) {
      g.rightArmId = piece(wearable.spriteRightarm, parts.rarm, 1, replaces, 0.5f);
    }
    if (wearable.spriteRighthand != ResourceID() && wearable.wearableOverridesHands) {
      g.rightHandId = piece(wearable.spriteRighthand, parts.rhan, 1, true, 0.5f);
    }
    if (wearable.spriteCape != ResourceID()) {
      g.capeId = CreateBasicSpriteEntity(wearable.spriteCape, true, 0.5f, 0.5f);
      if (g.capeId != InvalidID) {
        AttachPiece(id, parts.cape, g.capeId, 0, false, -1);
        Renderable& r = GetEntity(g.capeId).get<Renderable>();
        ApplyCapeColours(r, wearable);
        r.inheritPalette = false;
      }
    }
    if (wearable.spriteCapeMedal != ResourceID()) {
      g.capeMedalId = CreateBasicSpriteEntity(wearable.spriteCapeMedal, true, 0.5f, 0.5f);
      if (g.capeMedalId != InvalidID) {
        AttachPiece(id, parts.capm, g.capeMedalId, 0, false, -1);
        Renderable& r = GetEntity(g.capeMedalId).get<Renderable>();
        ApplyItemPalette(r, info);
        r.inheritPalette = false;
      }
    }
    if (wearable.spriteLegs != ResourceID()) {
      if (wearable.wearableDisablesLegsSprite) SetCompositePartShown(id, parts.legs, false);
      g.legsId = piece(wearable.spriteLegs, parts.legs, 4, wearable.wearableDisablesLegsSprite, 0.5f);
    }

    const EntityID torso = GetCompositePartEntity(id, parts.tors);
    {
      Decoration back;
      back.mKind = 0;
      back.mPlacement = 2;
      back.mParent = torso;
      back.mAnchor = 2;
      back.mOffset = {0.0, 0.0};
      const ResourceID sprite = wearable.spriteDecorationBack != ResourceID() ? wearable.spriteDecorationBack
                                                                              : BackAttachmentSprite(h.backAttachment);
      g.backDecorationId = MakeTorsoDecoration(h, sprite, "decoration (back)", -50, 2, back);
    }
    {
      Decoration chest;
      chest.mKind = 0;
      chest.mPlacement = 0;
      chest.mParent = torso;
      chest.mAnchor = 2;
      const ResourceID sprite = wearable.spriteDecorationFront != ResourceID()
                                    ? wearable.spriteDecorationFront
                                    : ChestAttachmentSprite(h.chestAttachment);
      g.chestDecorationId = MakeTorsoDecoration(h, sprite, "decoration (chest)", 5, 2, chest);
    }
    if (GraphicsLevel() >= 1) {
      Decoration pouch;
      pouch.mKind = GraphicsLevel() >= 2 ? 1 : 0;
      pouch.mPlacement = 1;
      pouch.mParent = torso;
      pouch.mAnchor = -1;
      pouch.mOffset = {-0.3, 0.25};
      const ResourceID sprite = wearable.spriteDecorationPouch != ResourceID()
                                    ? wearable.spriteDecorationPouch
                                    : PouchAttachmentSprite(h.pouchAttachment);
      g.decorationId = MakeTorsoDecoration(h, sprite, "decoration (pouch)", 1, -1, pouch);
    }

    poseWornItem(h, kArmour);
    poseArmourAttachments(h);
    updateHandVisibility(h);

    const WornItem& shield = h.wornGroups[kShield];
    if (shield.worn) {
      SetHumanoidShieldFacing(id, h.facingRight != 0);
      const sf::Vector2f offset = ShieldOffset(h);
      SetHumanoidShield(id, true, h.shieldBox[0], h.shieldBox[1], h.shieldBox[2] + offset.x,
                        h.shieldBox[3] + offset.y);
      if (!shield.raised) SetHumanoidShield(id, false, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }

  refreshWornGlow(h);
  return item;
}

void HumanoidController::unwearItem(EntityID entity, int part) {
  Entity& e = GetEntity(entity);
  // Only humanoids wear anything.
  if (!e.has<Humanoid>() || !IsWornPart(part)) return;
  Humanoid& h = e.get<Humanoid>();
  const WornItem& g = h.wornGroups[part];
  if (e.has<Effectable>() && g.worn) {
    for (const Status& status : e.get<Effectable>().statuses) {
      if (status.owner != g.itemId || status.effect.durationType != EffectDuration::Used) continue;
      EvRemoveStatusEffect remove;
      remove.target = entity;
      remove.statusId = static_cast<std::uint32_t>(status.statusId);
      stream(remove, 0);
    }
  }
  takeOffWornItem(h, part);
  if (GetEntity(entity).has<PlayerControl>() && part == kHelmet && gCore->renderer != nullptr) {
    gCore->renderer->mColourCycle = false;
  }
}

void HumanoidController::poseWornItem(Humanoid& h, int part) {
  if (!IsWornPart(part)) return;
  WornItem& g = h.wornGroups[part];
  if (!g.worn) return;
  if (part == kHelmet) {
    const Item& item = GetEntity(g.itemId).get<Item>();
    if (InList(HelmetsAndMasks(), item.itemInfoId)) g.headScale = {0.9f, 0.9f};
    if (item.hasAspect(ItemAspect::Giant)) g.headScale *= 1.1f;
    SetEntityAnimation(g.itemId, "frnt", false);
    SetEntityAnimation(g.backId, "back", false);
  } else if (part == kArmour) {
    for (EntityID piece : {g.chestId, g.leftArmId, g.rightArmId, g.rightHandId}) {
      SetEntityAnimation(piece, "side", false);
    }
    SetEntityAnimation(g.capeId, "side", true);
    SetEntityAnimation(g.capeMedalId, "side", false);
    SetEntityAnimation(g.legsId, "side", false);
    SetEntityAnimation(g.shoulderIds[0], "left", false);
    SetEntityAnimation(g.shoulderIds[1], "righ", false);
    if (h.wornGroups[kShield].worn) poseWornItem(h, kShield);
    for (EntityID decoration : {g.decorationId, g.backDecorationId, g.chestDecorationId}) {
      SetEntityAnimation(decoration, "atch", false);
    }
  } else {
    g.raised = false;
    setShieldRaised(h, true);
    if (h.handsDisabled) {
      GetEntity(g.itemId).get<Renderable>().show = false;
      SetHumanoidShield(h.entityId, false, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }
}

void HumanoidController::refreshWornGlow(Humanoid& h) {
  {
    Entity& e = HumanoidEntity(h);
    TQ_GCHECK(e.has<Renderable>() && e.has<Inventory>());
    if (!(e.has<Renderable>() && e.has<Inventory>())) return;
  }
  const bool own = IsRenderableGlowing(HumanoidEntity(h).get<Renderable>());
  bool lit = own;
  for (int part : {kHelmet, kArmour}) {
    const WornItem& g = h.wornGroups[part];
    if (g.worn && IsEntityGlowing(g.itemId)) lit = true;
  }
  if (!own) {
    for (int part : h.bodyPartList) SetReflectedGlow(GetCompositePartEntity(h.entityId, part), lit, 0.15f, false);
  }
  for (int part = 0; part < Humanoid::kWornParts; ++part) {
    const WornItem& g = h.wornGroups[part];
    if (!g.worn) continue;
    const float strength = part == kArmour ? 0.15f : 0.25f;
    std::vector<EntityID> pieces = {g.itemId};
    if (part == kHelmet) {
      pieces.insert(pieces.end(), {g.backId, g.decorationId});
    } else if (part == kArmour) {
      pieces.insert(pieces.end(), {g.chestId, g.shoulderIds[0], g.shoulderIds[1], g.leftArmId, g.rightArmId,
                                   g.rightHandId, g.capeId, g.capeMedalId, g.legsId});
    }
    for (EntityID piece : pieces) SetReflectedGlow(piece, lit, strength, true);
  }
  SetReflectedGlow(h.wieldedItem, lit, 0.15f, true);
}

}  // namespace tq
