// ---- the region editor's palettes ----
// The palette window of the active tool beside "Edit", the choices a click
// makes, and the block palette's fill at region entry.

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <SFML/Graphics/Texture.hpp>

#include "tq/common/fourcc.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/game/items/iteminfo.h"
#include "tq/game/items/itemmanager.h"
#include "tq/gui/itemgrid.h"
#include "tq/main/imguibinding.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/core/core.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockinfo.h"
#include "tq/world/blockmanager.h"

namespace tq {

namespace {

constexpr int kWeaponSoundMaterials = static_cast<int>(WeaponSoundMaterial::Crystal) + 1;
constexpr int kWeaponSoundTypes = static_cast<int>(WeaponSoundType::Poke) + 1;
constexpr int kTargetSoundMaterials = static_cast<int>(TargetSoundMaterial::Hide) + 1;
constexpr float kBlockButton = 24.0f;  // a block shown 3 x
const ImVec4 kGreyText(0.5f, 0.5f, 0.5f, 1.0f);

// The first frame of a sprite (its "icon" mode when asked and present)
// scaled; nothing for a sprite without a map.
void DrawSpriteImage(ResourceID id, float scale, bool preferIcon) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr && id != ResourceID() ? loader->findSpriteMap(id) : nullptr;
  if (map == nullptr) return;
  static const FourCC icon("icon");
  const SpriteResource* sprite = &map->getSprite(preferIcon && map->modes.contains(icon) ? icon : map->defaultAnimation);
  TQ_CHECK(!sprite->frames.empty());
  if (sprite->frames.empty()) return;
  const sf::Texture* tex = TextureManager::getTexture(sprite->texture);
  TQ_CHECK(tex != nullptr);
  const SpriteFrame& frame = sprite->frames[0];
  ImGuiBinding::image(tex, sf::Vector2f(static_cast<float>(frame.width) * scale, static_cast<float>(frame.height) * scale),
                      sf::IntRect(frame.left, frame.top, frame.width, frame.height));
}

void PlainText(const std::string& text) { ImGui::TextUnformatted(text.c_str()); }

// ---- Blocks ----

void BlockTooltip(const PaletteEntry& entry, const BlockInfo& info) {
  ImGui::BeginTooltip();
  const sf::Texture* tex = entry.icon.getTexture();
  if (tex != nullptr) ImGuiBinding::image(tex, sf::Vector2f(32.0f, 32.0f), entry.icon.getTextureRect());
  if (entry.block == 0) {
    PlainText("Empty Space");
    ImGui::EndTooltip();
    return;
  }
  ImGui::Text("Name: %s", info.name.c_str());
  ImGui::Text("Res: %s", info.specName.c_str());
  ImGui::Text("Type: %s %d", MiningTypeToString(info.damageType).c_str(), info.miningLevel);
  if (info.sprite.type == BLOCK_TYPE_SIMPLE_VARYING) PlainText("Varying (Click to Vary)");
  if (info.hasDecorators) PlainText("Decoratable (Control-Click)");
  if (info.isFlippableHorizontally && info.isFlippableVertically) {
    PlainText("Flippable ('H' and 'V' keys)");
  } else if (info.isFlippableHorizontally) {
    PlainText("Flippable ('H' Key)");
  } else if (info.isFlippableVertically) {
    PlainText("Flippable ('V' Key)");
  }
  if (info.naturalFoundation != FoundationLevel::NONE) {
    ImGui::Text("%s: %d", "Natural Foundation", static_cast<int>(info.naturalFoundation));
  }
  if (info.structuralFoundation != FoundationLevel::NONE) {
    ImGui::Text("%s: %d", "Structural Foundation", static_cast<int>(info.structuralFoundation));
  }
  ImGui::EndTooltip();
}

void DrawBlocksPalette(RegionScene& scene) {
  scene.beginToolWindow("Blocks");
  scene.mPaletteColumns = BlockPaletteColumns(scene.mPaletteColumns, ImGui::GetWindowWidth());
  const std::string filter = scene.mPaletteFilter[ET_BLOCKS];
  const bool fuzzy = scene.mPaletteFuzzy[ET_BLOCKS];
  int chosen = -1;
  for (const bool foreground : {true, false}) {
    PlainText(foreground ? "Foreground Blocks" : "Background Blocks");
    // Cells of 26 pixels: a 24-pixel button and 2 between.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 2.0f));
    int column = 0;
    for (int i = 0; i < static_cast<int>(scene.mPalette.size()); ++i) {
      const PaletteEntry& entry = scene.mPalette[static_cast<std::size_t>(i)];
      if (!entry.used || entry.foreground != foreground) continue;
      const BlockInfo& info = GetBlockInfo(entry.block, foreground);
      if (!BlockFilterKeeps(filter, fuzzy, info)) continue;
      if (column > 0) ImGui::SameLine();
      column = (column + 1) % scene.mPaletteColumns;
      ImGui::PushID(i);
      bool clicked = false;
      const sf::Texture* tex = entry.icon.getTexture();
      if (entry.block != 0) TQ_CHECK(tex != nullptr);
      if (entry.block == 0 || tex == nullptr) {
        clicked = ImGui::Button(entry.block == 0 ? "A" : "?", ImVec2(kBlockButton, kBlockButton));
      } else {
        clicked = ImGuiBinding::imageButton(tex, sf::Vector2f(kBlockButton, kBlockButton), entry.icon.getTextureRect(),
                                            0, sf::Color::Transparent, sf::Color::White);
      }
      if (entry.selected) {
        ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                            IM_COL32(255, 255, 190, 255), 0.0f, 0, 2.0f);
      }
      if (ImGui::IsItemHovered()) BlockTooltip(entry, info);
      if (clicked) chosen = i;
      ImGui::PopID();
    }
    ImGui::PopStyleVar();
  }
  if (chosen >= 0) scene.choosePaletteBlock(chosen);
  ImGui::End();
}

// ---- Objects ----

const char* AttachmentLine(AttachmentType type) {
  switch (type) {
    case AttachmentType::Normal: return "Type: Normal";
    case AttachmentType::Hanging: return "Type: Hanging";
    case AttachmentType::Directional: return "Type: Directional";
    case AttachmentType::Side: return "Type: Side";
    case AttachmentType::Wall: return "Type: Wall";
    case AttachmentType::Door: return "Type: Door";
    case AttachmentType::HDoor: return "Type: HDoor";
    case AttachmentType::Floating: return "Type: Floating";
    case AttachmentType::Internal: return "Type: Internal";
    default: return "Type: Invalid";
  }
}

const char* PlantLine(PlantType type) {
  switch (type) {
    case PlantType::Flower: return "Type: Flower";
    case PlantType::Mushroom: return "Type: Mushroom";
    case PlantType::Fruit: return "Type: Fruit";
    case PlantType::Grass: return "Type: Grass";
    case PlantType::HangingPlant: return "Type: Hanging Plant";
    default: return "Type: Normal";
  }
}

void ObjectTooltip(const ObjectPaletteEntry& entry) {
  const ObjectChoice& choice = entry.choice;
  if (choice.kind == ObjectChoice::kSpecial) {
    for (const SpecialDoorEntry& door : kSpecialDoors) {
      if (choice.specialName != door.name) continue;
      ImGui::BeginTooltip();
      ImGui::Text("%s", door.name);
      ImGui::Text("(%s)", door.description);
      ImGui::EndTooltip();
    }
    return;
  }
  if (choice.kind == ObjectChoice::kPlant) {
    const PlantInfo* plant = GetPlantInfo(static_cast<int>(choice.info.value));
    if (plant == nullptr) return;
    ImGui::BeginTooltip();
    ImGui::Text("Species: %s", plant->species.c_str());
    ImGui::Text("Res: %s", plant->spriteName.c_str());
    PlainText(PlantLine(plant->type));
    ImGui::EndTooltip();
    return;
  }
  const WOInfo* info = FindWOInfo(choice.info);
  if (info == nullptr) return;
  ImGui::BeginTooltip();
  DrawSpriteImage(choice.sprite, 3.0f, false);
  ImGui::Text("Name: %s", info->name.c_str());
  ImGui::Text("Res: %s", info->resourceName.c_str());
  ImGui::Text("Sprite: %s", GetResourceName(choice.sprite).c_str());
  PlainText(AttachmentLine(info->attachment));
  if (info->attachment == AttachmentType::Door) ImGui::Text("Height: %d", info->doorSize);
  if (info->attachment == AttachmentType::HDoor) ImGui::Text("Width: %d", info->doorSize);
  if (info->flippableH) PlainText("Flippable");
  ImGui::EndTooltip();
}

bool SameObject(const ObjectChoice& a, const ObjectChoice& b) {
  return a.kind == b.kind && a.info == b.info && a.sprite == b.sprite && a.specialName == b.specialName;
}

void DrawObjectsPalette(RegionScene& scene) {
  scene.beginToolWindow("Objects");
  const std::string filter = scene.mPaletteFilter[ET_OBJECTS];
  const bool fuzzy = scene.mPaletteFuzzy[ET_OBJECTS];
  if (!scene.mObjectPaletteEntries) scene.mObjectPaletteEntries = BuildObjectPalette();
  const std::vector<ObjectPaletteEntry>& entries = *scene.mObjectPaletteEntries;
  std::optional<ObjectChoice> chosen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ObjectPaletteEntry& entry = entries[i];
    if (!PaletteFilterKeeps(filter, fuzzy, entry.label, entry.resource)) continue;
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(entry.label.c_str(), SameObject(entry.choice, scene.mObjectChoice))) chosen = entry.choice;
    if (ImGui::IsItemHovered()) ObjectTooltip(entry);
    ImGui::PopID();
  }
  if (chosen) scene.chooseObject(*chosen);
  ImGui::End();
}

// ---- Mobs ----

void DrawMobsPalette(RegionScene& scene) {
  scene.beginToolWindow("Mobs");
  const std::string filter = scene.mPaletteFilter[ET_MOBS];
  const bool fuzzy = scene.mPaletteFuzzy[ET_MOBS];
  int id = 0;
  for (const std::string& name : scene.mKindNames) {
    ImGui::PushID(id++);
    if (PaletteFilterKeeps(filter, fuzzy, name, "")) {
      const bool selected = scene.mMobKind == ResourceID() && scene.mCustomMobName == name;
      if (ImGui::Selectable(name.c_str(), selected)) scene.chooseMob(ResourceID(), name);
      if (ImGui::IsItemHovered()) {
        // A spawner name has no resource of its own.
        ImGui::BeginTooltip();
        ImGui::Text("Name: %s", name.c_str());
        ImGui::Text("Res: %s", "");
        ImGui::Text("Custom: %s", name.c_str());
        ImGui::EndTooltip();
      }
    }
    ImGui::PopID();
  }
  if (gCore->mobManager != nullptr) {
    for (const MobInfo* info : gCore->mobManager->getAllMobInfos()) {
      ImGui::PushID(id++);
      if (PaletteFilterKeeps(filter, fuzzy, info->name, info->resourceName)) {
        if (ImGui::Selectable(info->name.c_str(), scene.mMobKind == info->id)) scene.chooseMob(info->id, "");
        if (ImGui::IsItemHovered()) {
          ImGui::BeginTooltip();
          ImGui::Text("Name: %s", info->name.c_str());
          ImGui::Text("Res: %s", info->resourceName.c_str());
          ImGui::EndTooltip();
        }
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

// ---- Items ----

void ItemTooltip(const ItemInfo& info) {
  ImGui::BeginTooltip();
  DrawSpriteImage(info.sprite, 2.0f, true);
  ImGui::Text("Name: %s", info.name.c_str());
  ImGui::Text("Res: %s", info.resourceName.c_str());
  ImGui::Text("Type: %s", ItemTypeName(info.type));
  ImGui::Text("Desc: %s", info.description.c_str());
  ImGui::Text("Joke: %s", info.joke.c_str());
  ImGui::Text("Spr: %s", info.spriteName.c_str());
  ImGui::EndTooltip();
}

void DrawItemsPalette(RegionScene& scene) {
  scene.beginToolWindow("Items");
  const std::string filter = scene.mPaletteFilter[ET_ITEMS];
  const bool fuzzy = scene.mPaletteFuzzy[ET_ITEMS];
  if (!scene.mItemPaletteEntries) scene.mItemPaletteEntries = BuildItemPalette();
  const std::vector<ItemPaletteEntry>& items = *scene.mItemPaletteEntries;
  ResourceID chosen;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemPaletteEntry& item = items[i];
    if (!ItemTypeInGroup(item.type, scene.mItemTypeFilter)) continue;
    if (!PaletteFilterKeeps(filter, fuzzy, item.name, item.resource)) continue;
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(item.name.c_str(), scene.mChosenItem == item.id)) chosen = item.id;
    if (ImGui::IsItemHovered()) {
      if (const ItemInfo* info = FindItemInfo(item.id)) ItemTooltip(*info);
    }
    ImGui::PopID();
  }
  if (chosen != ResourceID()) scene.chooseItem(chosen);
  ImGui::End();
}

// ---- Sounds ----

void DrawMiningTable(RegionScene& scene) {
  const bool enabled = scene.mSoundMode.failure;
  if (!enabled) ImGui::PushStyleColor(ImGuiCol_Text, kGreyText);
  if (ImGui::BeginTable("mining", 3)) {
    const int rows = std::max({kWeaponSoundMaterials, kWeaponSoundTypes, kTargetSoundMaterials});
    for (int row = 0; row < rows; ++row) {
      ImGui::TableNextRow();
      for (int column = 0; column < 3; ++column) {
        ImGui::TableSetColumnIndex(column);
        std::string name;
        bool selected = false;
        if (column == 0 && row < kWeaponSoundMaterials) {
          name = WeaponSoundMaterialToString(static_cast<WeaponSoundMaterial>(row));
          selected = scene.mSoundMode.weaponMaterial == row;
        } else if (column == 1 && row < kWeaponSoundTypes) {
          name = WeaponSoundTypeToString(static_cast<WeaponSoundType>(row));
          selected = scene.mSoundMode.weaponType == row;
        } else if (column == 2 && row < kTargetSoundMaterials) {
          name = TargetSoundMaterialToString(static_cast<TargetSoundMaterial>(row));
          selected = scene.mSoundMaterial == row;
        } else {
          continue;
        }
        ImGui::PushID(column * 1000 + row);
        if (ImGui::Selectable(name.c_str(), selected, 0, ImVec2(60.0f, 20.0f))) scene.chooseMiningColumn(column, row);
        ImGui::PopID();
      }
    }
    ImGui::EndTable();
  }
  if (!enabled) ImGui::PopStyleColor();
}

void DrawBlockSounds(RegionScene& scene, bool placing) {
  for (int material = 0; material < kTargetSoundMaterials; ++material) {
    const std::string name = TargetSoundMaterialToString(static_cast<TargetSoundMaterial>(material));
    const bool chosen = (placing ? scene.mSoundMode.placing : scene.mSoundMode.destruction) &&
                        scene.mSoundMaterial == material;
    ImGui::PushID(material);
    if (ImGui::Selectable(name.c_str(), chosen)) scene.chooseBlockSound(placing, material);
    ImGui::PopID();
  }
}

void DrawSoundsPalette(RegionScene& scene) {
  scene.beginToolWindow("Sounds");
  SoundManager* sounds = gCore->soundManager;
  const std::string filter = scene.mPaletteFilter[ET_SOUNDS];
  const bool fuzzy = scene.mPaletteFuzzy[ET_SOUNDS];
  if (sounds != nullptr && ImGui::TreeNode("Sounds")) {
    for (int sfx = 0; sfx < SoundManager::kSfxCount; ++sfx) {
      const std::string name = SfxIdToString(sfx);
      if (!PaletteFilterKeeps(filter, fuzzy, name, "")) continue;
      ImGui::PushID(sfx);
      const std::string label = SoundPaletteLabel(name, sounds->getSfxVariantCount(sfx));
      if (ImGui::Selectable(label.c_str(), scene.mSoundId == sfx)) scene.chooseSound(sfx, ResourceID());
      ImGui::PopID();
    }
    ImGui::TreePop();
  }
  if (ImGui::TreeNode("Mining Sounds")) {
    bool fail = scene.mSoundMode.failure;
    if (ImGui::Checkbox("fail", &fail)) scene.chooseMiningFail(fail);
    DrawMiningTable(scene);
    ImGui::TreePop();
  }
  if (ImGui::TreeNode("Destruction")) {
    DrawBlockSounds(scene, false);
    ImGui::TreePop();
  }
  if (ImGui::TreeNode("Placing")) {
    DrawBlockSounds(scene, true);
    ImGui::TreePop();
  }
  if (sounds != nullptr && ImGui::TreeNode("Raw Wavs")) {
    int id = 0;
    for (const ResourceID file : sounds->getSoundFiles()) {
      const std::string name = GetResourceName(file);
      ImGui::PushID(id++);
      if (PaletteFilterKeeps(filter, fuzzy, name, "") &&
          ImGui::Selectable(name.c_str(), scene.mSoundId == 0 && scene.mRawSound == file)) {
        scene.chooseSound(0, file);
      }
      ImGui::PopID();
    }
    ImGui::TreePop();
  }
  ImGui::End();
}

// ---- Templates ----

void TemplateTooltip(const Template* t) {
  if (t == nullptr) return;
  ImGui::BeginTooltip();
  ImGui::Text("Name: %s", t->name.c_str());
  ImGui::Text("Dimensions: %dx%d", t->w, t->h);
  ImGui::EndTooltip();
}

void DrawTemplatesPalette(RegionScene& scene) {
  // The package's templates as they were when the window first opened.
  static const std::vector<std::string> packageNames =
      gCore->templateManager != nullptr ? gCore->templateManager->names : std::vector<std::string>();
  scene.beginToolWindow("Templates");
  const std::string filter = scene.mPaletteFilter[ET_TEMPLATES];
  const bool fuzzy = scene.mPaletteFuzzy[ET_TEMPLATES];
  std::string chosen;
  bool chosenFromPackage = false;
  int id = 0;
  for (const auto& exported : scene.mExportedTemplates) {
    ImGui::PushID(id++);
    if (exported != nullptr && PaletteFilterKeeps(filter, fuzzy, exported->name, "")) {
      const bool selected = !scene.mTemplateFromPackage && scene.mTemplateName == exported->name;
      if (ImGui::Selectable(("+" + exported->name).c_str(), selected)) chosen = exported->name;
      if (ImGui::IsItemHovered()) TemplateTooltip(exported.get());
    }
    ImGui::PopID();
  }
  for (const std::string& name : packageNames) {
    ImGui::PushID(id++);
    if (PaletteFilterKeeps(filter, fuzzy, name, "")) {
      const bool selected = scene.mTemplateFromPackage && scene.mTemplateName == name;
      if (ImGui::Selectable(name.c_str(), selected)) {
        chosen = name;
        chosenFromPackage = true;
      }
      if (ImGui::IsItemHovered() && gCore->templateManager != nullptr) {
        const auto found = gCore->templateManager->templates.find(name);
        if (found != gCore->templateManager->templates.end()) TemplateTooltip(found->second.get());
      }
    }
    ImGui::PopID();
  }
  if (!chosen.empty()) scene.chooseTemplate(chosen, chosenFromPackage);
  ImGui::End();
}

// ---- Elements ----

void DrawElementsPalette(RegionScene& scene) {
  scene.beginToolWindow("Elements");
  int chosen = -1;
  int moved = -1;
  ElementMove move = ElementMove::Up;
  for (int i = 0; i < static_cast<int>(scene.mEditorElements.size()); ++i) {
    ImGui::PushID(i);
    if (ImGui::SmallButton("^")) {
      moved = i;
      move = ElementMove::Up;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("V")) {
      moved = i;
      move = ElementMove::Down;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("X")) {
      moved = i;
      move = ElementMove::Remove;
    }
    ImGui::SameLine();
    const std::string label = ElementPaletteLabel(scene.mEditorElements, i);
    if (ImGui::Selectable(label.c_str(), scene.mSelectedElement == i)) chosen = i;
    ImGui::PopID();
  }
  // The list changes only after it was drawn.
  if (moved >= 0) {
    scene.moveElement(moved, move);
  } else if (chosen >= 0) {
    scene.chooseElement(chosen);
  }
  ImGui::End();
}

}  // namespace

void RegionScene::drawEditorPalette() {
  if (ImGui::GetCurrentContext() == nullptr) return;
  switch (mEditorTool) {
    case ET_BLOCKS: DrawBlocksPalette(*this); break;
    case ET_OBJECTS: DrawObjectsPalette(*this); break;
    case ET_MOBS:
      if (!mMobCreate) break;
      if (mKindNames.empty()) buildConsoleNames();
      DrawMobsPalette(*this);
      break;
    case ET_ITEMS: DrawItemsPalette(*this); break;
    case ET_SOUNDS: DrawSoundsPalette(*this); break;
    case ET_TEMPLATES: DrawTemplatesPalette(*this); break;
    case ET_ELEMENTS: DrawElementsPalette(*this); break;
    default: break;
  }
}

void RegionScene::fillBlockPalette() {
  for (PaletteEntry& entry : mPalette) entry = PaletteEntry();
  mPaletteGrid = std::make_unique<gui::ItemGrid>(kPaletteGridColumns, kPaletteGridRows);
  gui::ItemGrid& grid = *mPaletteGrid;
  grid.mCellSize = static_cast<int>(2.0f * grid.mScale);
  grid.mCompact = true;
  grid.updateSize();
  {
    const auto [width, height] = gCore->getWindowSize();
    placePaletteGrid(static_cast<int>(width), static_cast<int>(height));
  }
  // The editor window takes the palette's clicks; the grid's own go nowhere.
  grid.onCellHovered.connect([](int, int) {});
  grid.onCellUnhovered.connect([](int, int) {});
  grid.onCellActivated.connect([](int, int) {});
  grid.onCellAltActivated.connect([](int, int) {});

  // Icons only where there are textures: a headless core made none.
  const BlockSpriteManager* sheet = gCore->headless ? nullptr : gCore->blockSprites;
  const std::size_t cells = std::min(mPalette.size(), static_cast<std::size_t>(grid.mColumns * grid.mRows));
  std::size_t cell = 0;
  const auto fill = [&](const std::vector<std::uint16_t>& ids, bool foreground) {
    for (const std::uint16_t id : ids) {
      if (cell >= cells) return;
      const int column = static_cast<int>(cell) % grid.mColumns;
      const int row = static_cast<int>(cell) / grid.mColumns;
      PaletteEntry& entry = mPalette[cell++];
      entry.foreground = foreground;
      entry.block = id;
      entry.used = true;
      if (sheet != nullptr && id != 0) {
        entry.icon = foreground ? sheet->makeBlockSprite(id) : sheet->makeWallSprite(id);
        entry.icon.setScale(3.0f, 3.0f);
      }
      grid.setCellSprite(column, row, entry.icon);
    }
  };
  fill(mForegroundPalette, true);
  fill(mBackgroundPalette, false);
}

void RegionScene::placePaletteGrid(int width, int height) {
  if (mPaletteGrid == nullptr) return;
  mPaletteGrid->setPosition(width / 2 - mPaletteGrid->mWidth / 2, height - mPaletteGrid->mHeight - 12);
}

void RegionScene::updateEditorItemGrid(float seconds) {
  if (mPaletteGrid != nullptr) mPaletteGrid->update(seconds);
}

void RegionScene::choosePaletteBlock(int index) {
  if (index < 0 || index >= static_cast<int>(mPalette.size())) return;
  PaletteEntry& entry = mPalette[static_cast<std::size_t>(index)];
  if (!entry.used) return;
  for (PaletteEntry& other : mPalette) other.selected = false;
  entry.selected = true;
  const Block brush(entry.block);
  mBrushBlock = brush;
  mBrushBlockInfo = &GetBlockInfo(entry.block, entry.foreground);
  mPaintForeground = entry.foreground;
  (entry.foreground ? mForegroundBrush : mBackgroundBrush) = brush;
  // A new brush starts cycling afresh.
  mKeepVariant = false;
  mKeepOrientation = false;
  mPaintArmed = false;
}

void RegionScene::chooseObject(const ObjectChoice& choice) {
  mObjectChoice = choice;
  mFlipObject = false;
  mPlaceArmed = false;
}

void RegionScene::chooseMob(ResourceID mob, const std::string& customName) {
  mMobKind = mob;
  mCustomMobName = mob == ResourceID() ? customName : std::string();
  mMobCreate = true;
  mMobSelect = false;
  mSpawnArmed = false;
}

void RegionScene::chooseItem(ResourceID item) {
  mChosenItem = item;
  mItemArmed = false;
}

void RegionScene::playPaletteSound() {
  mSoundArmed = false;
  const sf::Vector2<double> at = gCore->soundManager != nullptr ? gCore->soundManager->mListener
                                                                 : sf::Vector2<double>(0.0, 0.0);
  applySoundTool(at);
}

void RegionScene::chooseSound(int sfx, ResourceID rawSound) {
  mSoundId = sfx;
  mRawSound = sfx != 0 ? ResourceID() : rawSound;
  playPaletteSound();
}

void RegionScene::chooseMiningFail(bool fail) {
  mSoundId = 0;
  mRawSound = ResourceID();
  mSoundMode.failure = fail;
  mSoundMode.mining = !fail;
  mSoundMode.destruction = false;
  mSoundMode.placing = false;
  playPaletteSound();
}

void RegionScene::chooseMiningColumn(int column, int value) {
  // The table takes clicks only while "fail" is checked.
  if (!mSoundMode.failure) return;
  if (column == 0) mSoundMode.weaponMaterial = value;
  if (column == 1) mSoundMode.weaponType = value;
  if (column == 2) mSoundMaterial = value;
  mSoundId = 0;
  mRawSound = ResourceID();
  playPaletteSound();
}

void RegionScene::chooseBlockSound(bool placing, int material) {
  mSoundId = 0;
  mRawSound = ResourceID();
  mSoundMode.mining = false;
  mSoundMode.failure = false;
  mSoundMode.destruction = !placing;
  mSoundMode.placing = placing;
  mSoundMaterial = material;
  playPaletteSound();
}

void RegionScene::chooseTemplate(const std::string& name, bool fromPackage) {
  mTemplateName = name;
  mTemplateFromPackage = fromPackage;
  mTemplate = nullptr;
  if (fromPackage) {
    if (gCore->templateManager != nullptr) {
      const auto found = gCore->templateManager->templates.find(name);
      if (found != gCore->templateManager->templates.end()) mTemplate = found->second.get();
    }
  } else {
    for (const auto& exported : mExportedTemplates) {
      if (exported != nullptr && exported->name == name) {
        mTemplate = exported.get();
        break;
      }
    }
  }
  mStampArmed = false;
}

void RegionScene::chooseElement(int index) {
  if (index < 0 || index >= static_cast<int>(mEditorElements.size())) return;
  mSelectedElement = index;
  selectEditorElement(index);
  mFreeCamera = ElementFocus(mEditorElements[static_cast<std::size_t>(index)]);
}

void RegionScene::moveElement(int index, ElementMove move) {
  const int before = mSelectedElement;
  const int after = MoveEditorElement(mEditorElements, index, move, before);
  mSelectedElement = after;
  // The edit buffers follow the selected element (or clear with it).
  if (after != before) selectEditorElement(after);
}

}  // namespace tq
