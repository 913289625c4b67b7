// The region editor's ImGui windows: "Edit" with the tool buttons, the save
// and export controls, the display options and the active tool's controls,
// and the tool windows below it (region list, key help, panels, recording).

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/common/data/resourceid.h"
#include "tq/component/aicontrol.h"
#include "tq/component/animal.h"
#include "tq/component/humanoid.h"
#include "tq/component/interactive.h"
#include "tq/component/inventory.h"
#include "tq/component/item.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/game/gameservices.h"
#include "tq/game/gamestate.h"
#include "tq/game/items/itemfactory.h"
#include "tq/physics/physicsoperations.h"
#include "tq/renderer/renderer.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/scene/editor/editorwindow.h"
#include "tq/scene/region/scene/regionscene.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/events/events.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/gameplay/startingkit.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/region.h"
#include "tq/world/regiontype.h"

namespace tq {

std::string ReplaceUnsafeNameCharacters(const std::string& text) {
  return ReplaceCharsWithUnderscore(text, " !@#$%^&*()/\\");
}

std::string SafeSaveName(const std::string& text) { return text.empty() ? "1" : ReplaceUnsafeNameCharacters(text); }

std::string RegionListLine(int index, const Region& region, bool current) {
  const std::string type = RegionTypeToString(region.type);
  std::string line = current ? "* " : "";
  line += std::to_string(index) + ": " + (type.size() > 3 ? type.substr(3) : std::string()) + " -- " + region.name;
  if (region.visited) line += " (visited)";
  line += " [" + std::to_string(region.doors.size()) + "]";
  return line;
}

namespace {

constexpr ImGuiWindowFlags kToolWindowFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove;

std::string SaveStem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

struct KeyHelp {
  const char* key;
  const char* action;
};
constexpr KeyHelp kKeyHelp[] = {
    {"F1", "Profiling"},
    {"Shift + F1", "Renderer Snapshot"},
    {"Shift + Ctrl + F1", "Dump Render Cache"},
    {"F2", "Show System Messages"},
    {"F3", "Toggle Vulnerability"},
    {"F4", "Editor: Recording"},
    {"F5", "Trigger player emote (lshift, lctrl)"},
    {"F6", "Editor"},
    {"F7", "Toggle Mob Spawning"},
    {"F8", "Misc tests"},
    {"(Shift + )F10", "Enter Cutscene"},
    {"F11", "Editor: Map"},
    {"lshift + lctrl + end", "Force a crash"},
    {"C", "Toggle camera tracking"},
    {"H", "Flip block/item/object horizontally"},
    {"V", "Flip block vertically"},
    {"Comma", "Decrease Lighting Iterations"},
    {"Shift + Comma", "Increase Lighting Iterations"},
    {"P", "Spawn particles"},
    {"L", "Damage player"},
    {"T", "Teleport player"},
    {"/", "Spawn arrow"},
    {"Shift + /", "Spawn flaming arrow"},
    {"/", "Spawn flaming arrow"},
    {"*", "Slow-Time"},
    {"-/+", "Modify Time"},
    {"F", "Toggle fg layer"},
    {"(shift+) Z", "Zoom In/Out"},
    {"Shift Tab", "Toggle UI"},
    {"Tab", "Enter spawn mode"},
    {"Home", "(OLD) Cycle the moon"},
    {"PgUp/PgDown", "(OLD) Change moon and star speed"},
    {"Delete", "Kill thing under cursor"},
};

// A "Recording" button: the character and its weapon, hat, armour and
// shield (empty: none).
struct CharacterPreset {
  std::string name;
  int character = 0;
  std::vector<std::string> kit;
};

// The fixed presets, then "Default " and the name of every character that is
// not hidden, once.
const std::vector<CharacterPreset>& CharacterPresets() {
  static const std::vector<CharacterPreset> presets = [] {
    std::vector<CharacterPreset> list = {
        {"Random", 0, {"", "", "", ""}},
        {"Tovrin w Giant Sword", 0, {"item/giant_sword", "", "", ""}},
        {"Fibb w Dagger",
         16,
         {"item/dagger", "item/snail_hat", "item/armour_light_rags_yellow", "item/shield_wooden_torch"}},
        {"Crusader w Big Mace", 260, {"item/giant_mace", "item/merchants_hat", "", "item/shield_wooden_tower"}},
        {"Human Male w Tree Spirit Mask",
         32,
         {"item/pickaxe", "item/tree_spirit_mask", "item/armour_light_rags_brown", ""}},
        {"Crystal Helm Dude", 32, {"item/golden_pick", "item/crystal_helmet", "item/armour_jade", "item/shield_magic"}},
        {"Scorpion", 32, {"item/sword", "item/black_scorpion_mask", "item/armour_gloom", "item/shield_royal"}},
        {"Golden Boy",
         0,
         {"item/silver_halberd", "item/plumed_gold_helmet", "item/armour_gold_regalia", "item/shield_gold_2"}},
        {"Frog Boy", 0, {"item/dungeon_axe", "item/frog_mask", "item/armour_forest", "item/shield_spider"}},
        {"Crossbow Crawl", 130, {"item/crossbow", "item/captains_hat", "item/armour_light_rags", ""}},
        {"Mountainside Climber",
         32,
         {"item/sword", "item/plumed_iron_helmet", "item/armour_iron_clunker", "item/shield_wooden"}},
        {"Earth Staff", 256, {"item/earth_staff", "item/fern_hat", "item/armour_light_moon", ""}},
    };
    if (gCore != nullptr && gCore->characterManager != nullptr) {
      for (const PlayableCharacter& character : gCore->characterManager->characters) {
        if (character.unlock.id == static_cast<int>(CharacterUnlock::Hidden)) continue;
        list.push_back({"Default " + character.name, character.id, {"", "", "", ""}});
      }
    }
    return list;
  }();
  return presets;
}

template <std::size_t N>
const char* Pick(const char* const (&list)[N]) {
  return list[static_cast<std::size_t>(CRand()) % N];
}

// "Random": a character and one item of each list, drawn uniformly.
CharacterPreset DrawRandomPreset() {
  static constexpr int kCharacters[] = {0, 33, 40, 260, 272, 1, 8, 16, 256};
  static constexpr const char* kWeapons[] = {
      "item/sword",          "item/shovel",      "item/giant_sword", "item/earth_staff",
      "item/crossbow",       "item/dungeon_axe", "item/silver_halberd", "item/golden_pick",
      "item/pickaxe",        "item/giant_mace",  "item/dagger"};
  static constexpr const char* kHats[] = {
      "item/leaf_hat",         "item/plumed_iron_helmet", "item/snail_hat",           "item/merchants_hat",
      "item/tree_spirit_mask", "item/crystal_helmet",     "item/black_scorpion_mask", "item/plumed_gold_helmet",
      "item/frog_mask",        "item/captains_hat",       "item/plumed_iron_helmet",  "item/fern_hat"};
  static constexpr const char* kArmours[] = {
      "item/armour_light_rags", "item/armour_light_rags_yellow", "item/armour_light_rags_brown",
      "item/armour_light_moon", "item/armour_jade",              "item/armour_iron_clunker",
      "item/armour_iron",       "item/armour_gloom",             "item/armour_gold_regalia",
      "item/armour_forest"};
  static constexpr const char* kShields[] = {
      "item/shield_wooden", "item/shield_spider",       "item/shield_gold_2",         "item/shield_royal",
      "item/shield_magic",  "item/shield_wooden_tower", "item/shield_wooden_torch"};
  CharacterPreset preset;
  preset.name = "Random";
  preset.character = kCharacters[static_cast<std::size_t>(CRand()) % std::size(kCharacters)];
  preset.kit = {Pick(kWeapons), Pick(kHats), Pick(kArmours), Pick(kShields)};
  return preset;
}

// The brush kinds of the blocks tool, as the window sets them.
enum BrushKind { kSquare, kRound, kSmoothDraw, kSmooth, kFill };

}  // namespace

// ---- actions --------------------------------------------------------------

bool RegionScene::renameWorld(char* buffer, std::size_t capacity) {
  GameServices* game = mGame;
  if (game == nullptr) return false;
  const std::string name = SafeSaveName(buffer);
  const std::filesystem::path folder = std::filesystem::path(game->getSavePath()).parent_path();
  const std::string path = (folder / (name + ".sav")).string();
  if (game->renameSave(path)) {
    game->saveGame();
    game->saveCurrentRegion();
    CopyToBuffer(buffer, capacity, name);
    return true;
  }
  CopyToBuffer(buffer, capacity, SaveStem(game->getSavePath()));
  return false;
}

bool RegionScene::runEditorExport() {
  if (mGame != nullptr) {
    mGame->backupSave(false);
    mGame->saveCurrentRegion();
  }
  const bool exported = exportTemplate();
  mTemplateName.clear();
  mTemplate = nullptr;
  mTemplateFromPackage = false;
  return exported;
}

void RegionScene::chooseEditorRegion(int index) {
  if (mGame == nullptr) return;
  if (index == mGame->currentRegionIndex()) {
    TQ_LOG(INFO) << "Already in that region";
    return;
  }
  mEditorCloseRequest = true;
  mGame->requestRegionChange(index);
}

void RegionScene::startRecording(int character, const std::vector<std::string>& kit, bool destroyItems) {
  Entity* player = LivePlayer(mEventState);
  if (player == nullptr) {
    stream(EvRespawnPlayer());
    return;
  }
  // A character swap's death in debug mode keeps the inventory (less what
  // "Destroy Existing Items" drops), so the new body gets it back.
  RegionEventState& state = mEventState;
  const bool flag3 = state.mDeathFlag3;
  state.mDeathFlag3 = destroyItems;
  ResourceID items[4];
  for (std::size_t i = 0; i < 4 && i < kit.size(); ++i) {
    if (!kit[i].empty()) items[i] = GetResourceID(kit[i]);
  }
  std::copy(std::begin(items), std::end(items), std::begin(state.mRememberedItems));
  state.mRememberedPosition = player->position;

  mTimers.clear();
  const bool paused = mGamePaused;
  setGamePaused(false);
  mCameraHold = true;
  mCharacterSwap = true;
  EvKillEntity kill;
  kill.entity = player->id;
  stream(kill);
  if (mGame != nullptr) mGame->setPlayerCharacter(character);

  addTimer(
      [this, character, flag3] {
        RegionEventState& s = mEventState;
        s.mDeathFlag3 = flag3;
        if (s.mAlive || gCore == nullptr) return;
        createRespawnedPlayer();
        Entity* body = LivePlayer(s);
        if (body == nullptr) return;
        const EntityID id = body->id;
        loadPlayerInventory(s.mSavedInventory);
        body->position = s.mRememberedPosition;
        SetEntityPosition(id, s.mRememberedPosition.x, s.mRememberedPosition.y, true);
        if (!body->has<Inventory>()) return;
        // Into the same stream after the restored inventory's events, so the
        // kit lands on top of what the body kept.
        GiveCharacterKit(id, static_cast<std::int16_t>(character), s.mRememberedItems,
                         static_cast<std::uint32_t>(CurrentGameState().gameSeed), *this);
      },
      0.2);
  addTimer([this, paused] { setGamePaused(paused); }, 0.5);
}

void RegionScene::editorMobAction(const std::string& action) {
  Entity* mob = FindLiveEntity(mSelectedMob);
  if (mob == nullptr) return;
  const EntityID id = mob->id;
  static const char* const kWearParts[] = {"Remove helm", "Remove armour", "Remove shield"};
  for (int part = 0; part < 3; ++part) {
    if (action != kWearParts[part]) continue;
    EvWearItem wear;
    wear.entity = id;
    wear.itemId = InvalidID;
    wear.part = static_cast<Wearable>(part);
    stream(wear);
  }
  if (action == "Remove weapon" && mob->has<Humanoid>() && mob->has<Inventory>()) {
    const int slot = static_cast<int>(mob->get<Humanoid>().heldSlot);
    if (HasInventoryItem(id, slot)) {
      Entity* item = FindLiveEntity(GetInventorySlot(id, slot).item);
      const int count = item != nullptr && item->has<Item>() ? item->get<Item>().count : 1;
      if (gCore->inventorySystem != nullptr) gCore->inventorySystem->destroyNumItemsAtIndex(id, slot, count);
      EvWieldItem wield;
      wield.entity = id;
      wield.itemIndex = slot;
      stream(wield);
    }
  }
  const bool halt = action == "Halt##mob";
  const bool flee = action == "Flee##mob";
  const bool friendly = action == "Friendly##mob";
  const bool unfriendly = action == "Unfriendly##mob";
  if (mob->has<Humanoid>() && mob->has<AIControl>()) {
    AIControl& ai = mob->get<AIControl>();
    if (halt) ai.halted = true;
    if (friendly || unfriendly) {
      mob->get<Humanoid>().isVillager = friendly;
      ai.friendly = friendly;
      ai.halted = false;
      // Through the entity, so the systems hear of the change.
      if (mob->has<Interactive>() && mob->get<Interactive>().enabled != friendly) {
        if (friendly) {
          mob->enable<Interactive>();
        } else {
          mob->disable<Interactive>();
        }
      }
    }
  } else if (mob->has<Animal>() && gCore->animalController != nullptr) {
    if (halt || flee || friendly || unfriendly) gCore->animalController->debugSetState(id, flee ? 2 : 0);
    if (friendly || unfriendly) mob->get<Animal>().mFriendly = friendly;
  }
  mEditorWorldStep = std::max(mEditorWorldStep, 0.025f);
}

void RegionScene::editorOption(const std::string& option) {
  Renderer* renderer = gCore != nullptr ? gCore->renderer : nullptr;
  if (option == "Light" && renderer != nullptr) {
    renderer->toggleLighting();
  } else if (option == "FOW" && renderer != nullptr) {
    if (!renderer->mFogOfWarEnabled) renderer->resetFogOfWar();
    renderer->mFogOfWarEnabled = !renderer->mFogOfWarEnabled;
  } else if (option == "FG" && renderer != nullptr) {
    renderer->mEditorTileView = !renderer->mEditorTileView;
  } else if (option == "Guide" && renderer != nullptr) {
    renderer->mShowGuide = !renderer->mShowGuide;
  } else if (option == "Fire/Fluid") {
    mFluidsFrozen = !mFluidsFrozen;
    TQ_LOG(INFO) << (mFluidsFrozen ? "Fire and fluid disabled." : "Fire and fluid enabled");
  } else if (option == "Pause") {
    setGamePaused(!mGamePaused);
    TQ_LOG(INFO) << (mGamePaused ? "Paused." : "Unpaused.");
  }
}

// ---- windows --------------------------------------------------------------

void RegionScene::beginToolWindow(const char* title) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0.0f, mEditWindowSize.y), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(mEditWindowSize.x, std::max(0.0f, display.y - mEditWindowSize.y)),
                           ImGuiCond_Always);
  ImGui::Begin(title, nullptr, kToolWindowFlags);
}

void RegionScene::drawEditorWindow() {
  static char worldName[128] = {};
  static bool worldNameFilled = false;
  static std::string exportStatus;
  if (!worldNameFilled && mGame != nullptr) {
    CopyToBuffer(worldName, sizeof worldName, SaveStem(mGame->getSavePath()));
    worldNameFilled = true;
  }

  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
  ImGui::Begin("Edit", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_AlwaysAutoResize);

  static constexpr struct {
    const char* label;
    int tool;
  } kModes[] = {{"BL", ET_BLOCKS},    {"OB", ET_OBJECTS}, {"MO", ET_MOBS}, {"IT", ET_ITEMS}, {"SFX", ET_SOUNDS},
                {"FL", ET_FLUIDS},    {"TE", ET_TEMPLATES}, {"ELS", ET_ELEMENTS}, {"RE", ET_LOOK},
                {"CON", ET_CON},      {"INF", ET_INF},    {"MAP", ET_MAP}, {"REC", ET_REC}};
  ImGui::TextUnformatted("Mode: ");
  for (const auto& mode : kModes) {
    ImGui::SameLine();
    if (ImGui::Button(mode.label)) {
      mEditorTool = mode.tool;
      if (mode.tool == ET_OBJECTS) mObjectChoice = ObjectChoice();
    }
  }

  if (ImGui::InputText("World Name", worldName, sizeof worldName, ImGuiInputTextFlags_EnterReturnsTrue)) {
    renameWorld(worldName, sizeof worldName);
  }
  if (ImGui::Button("Backup") && mGame != nullptr) {
    mGame->backupSave(false);
    mGame->saveCurrentRegion();
    mGame->backupSave(true);
  }
  ImGui::SameLine();
  if (ImGui::Button("Export")) exportStatus = runEditorExport() ? "Export Succeeded!" : "Export Failed!";
  if (!exportStatus.empty()) ImGui::Text("%s", exportStatus.c_str());

  ImGui::Separator();
  ImGui::TextUnformatted("Options");
  bool first = true;
  for (const char* option : {"Light", "FOW", "FG", "Guide", "Fire/Fluid", "Pause"}) {
    if (!first) ImGui::SameLine();
    first = false;
    if (ImGui::Button(option)) editorOption(option);
  }

  ImGui::Separator();
  drawEditorToolControls();
  mEditWindowSize = {ImGui::GetWindowSize().x, ImGui::GetWindowSize().y};
  ImGui::End();

  drawEditorPalette();

  switch (mEditorTool) {
    case ET_MAP:
      beginToolWindow("Regions");
      if (mGame != nullptr) {
        const int current = mGame->currentRegionIndex();
        for (int i = 0; i < mGame->regionCount(); ++i) {
          const Region* region = mGame->region(i);
          if (region == nullptr) continue;
          const std::string line = RegionListLine(i, *region, i == current);
          if (ImGui::Selectable(line.c_str())) chooseEditorRegion(i);
        }
      }
      ImGui::End();
      break;
    case ET_INF:
      beginToolWindow("God Mode Shortcuts");
      for (const KeyHelp& row : kKeyHelp) ImGui::Text("%s: %s", row.key, row.action);
      ImGui::End();
      break;
    case ET_CON:
      beginToolWindow("Panels");
      if (ImGui::Button("Show Mob Panel")) mShowMobPanel = !mShowMobPanel;
      ImGui::End();
      break;
    case ET_REC: {
      static bool destroyItems = false;
      beginToolWindow("Recording");
      ImGui::Checkbox("Destroy Existing Items", &destroyItems);
      for (const CharacterPreset& preset : CharacterPresets()) {
        if (!ImGui::Button(preset.name.c_str())) continue;
        if (LivePlayer(mEventState) == nullptr) {
          stream(EvRespawnPlayer());
        } else if (preset.name == "Random") {
          const CharacterPreset drawn = DrawRandomPreset();
          startRecording(drawn.character, drawn.kit, destroyItems);
        } else {
          startRecording(preset.character, preset.kit, destroyItems);
        }
      }
      ImGui::End();
      break;
    }
    default:
      break;
  }
}

void RegionScene::drawEditorToolControls() {
  auto filter = [this](int tool) {
    ImGui::InputText("Filter", mPaletteFilter[tool], kPaletteFilterSize);
  };
  switch (mEditorTool) {
    case ET_BLOCKS: {
      const BrushKind kind = mFloodFill               ? kFill
                             : mBrushShape.smooth     ? kSmooth
                             : mBrushShape.smoothDraw ? kSmoothDraw
                             : mBrushShape.square     ? kSquare
                                                      : kRound;
      static constexpr const char* kKinds[] = {"Square", "Round", "SmoothDraw", "Smooth", "Fill"};
      for (int k = kSquare; k <= kFill; ++k) {
        if (ImGui::Selectable(kKinds[k], kind == k)) {
          mBrushShape.draw = k == kSquare || k == kRound;
          mBrushShape.square = k == kSquare || k == kSmoothDraw;
          mBrushShape.smoothDraw = k == kSmoothDraw;
          mBrushShape.smooth = k == kSmooth;
          mFloodFill = k == kFill;
        }
        if (k == kFill && ImGui::IsItemHovered()) ImGui::SetTooltip("Flood Fill. Note: Hold CTRL to use.");
      }
      if (ImGui::Checkbox("#FG", &mPaintForeground)) switchPaintLayer(false);
      if (ImGui::IsItemHovered()) ImGui::SetTooltip("Note: Use 'f' to toggle modes.");
      ImGui::SliderInt("Brush Size", &mBrushSize, 1, 8, "%.0f");
      ImGui::Checkbox("Loose Fill", &mLooseFill);
      if (ImGui::Checkbox("Recompute FOW", &mRecomputeFow) && mRecomputeFow && gCore != nullptr &&
          gCore->renderer != nullptr) {
        gCore->renderer->resetFogOfWar();
      }
      filter(ET_BLOCKS);
      ImGui::Checkbox("Fuzzy", &mPaletteFuzzy[ET_BLOCKS]);
      break;
    }
    case ET_OBJECTS: {
      const WOInfo* info = mObjectChoice.kind == ObjectChoice::kWorldObject && mObjectChoice.info != ResourceID()
                               ? FindWOInfo(mObjectChoice.info)
                               : nullptr;
      const bool flippable = info != nullptr && info->flippableH;
      ImGui::PushStyleVar(ImGuiStyleVar_Alpha, flippable ? 1.0f : 0.5f);
      ImGui::Checkbox("Flip H", &mFlipObject);
      ImGui::PopStyleVar();
      ImGui::Checkbox("Fuzzy Filter", &mPaletteFuzzy[ET_OBJECTS]);
      filter(ET_OBJECTS);
      break;
    }
    case ET_FLUIDS: {
      if (ImGui::Selectable("Paint", mFluidPaint)) {
        mFluidPaint = true;
        mFluidFill = false;
      }
      if (ImGui::Selectable("Fill", mFluidFill)) {
        mFluidPaint = false;
        mFluidFill = true;
      }
      ImGui::TextUnformatted("Fluid Types");
      static constexpr struct {
        const char* name;
        std::uint8_t kind;
      } kFluids[] = {{"Water", 0}, {"Swamp", 1}, {"Lava", 2}, {"Mud", 4}};
      for (const auto& fluid : kFluids) {
        if (ImGui::Selectable(fluid.name, mFluidKind == fluid.kind)) mFluidKind = fluid.kind;
      }
      break;
    }
    case ET_MOBS: {
      auto create = [this] {
        mMobCreate = true;
        mMobSelect = false;
      };
      if (ImGui::Selectable("Create", mMobCreate)) create();
      if (ImGui::Checkbox("Make NPC", &mMakeNpc)) create();
      if (ImGui::Selectable("Select", mMobSelect)) {
        mMobCreate = false;
        mMobSelect = true;
      }
      if (mMobCreate) {
        filter(ET_MOBS);
        break;
      }
      if (!mMobSelect) break;
      const Entity* mob = FindLiveEntity(mSelectedMob);
      ImGui::Text("Selected: %s", mob != nullptr ? mob->name.c_str() : "None");
      ImGui::TextUnformatted("Sub Modes");
      if (ImGui::Selectable("Select##mob", !mMobMove)) mMobMove = false;
      if (ImGui::Selectable("Move##mob", mMobMove)) mMobMove = true;
      ImGui::TextUnformatted("Functions");
      for (const char* action : {"Remove helm", "Remove armour", "Remove shield", "Remove weapon"}) {
        if (ImGui::Button(action)) editorMobAction(action);
      }
      ImGui::TextUnformatted("AI State");
      for (const char* action : {"Halt##mob", "Flee##mob", "Friendly##mob", "Unfriendly##mob"}) {
        if (ImGui::Button(action)) editorMobAction(action);
      }
      break;
    }
    case ET_ITEMS: {
      if (ImGui::Selectable("Spawn", mItemSpawn)) {
        mItemSpawn = true;
        mItemGive = false;
      }
      if (ImGui::Selectable("Give", mItemGive)) {
        mItemSpawn = false;
        mItemGive = true;
      }
      filter(ET_ITEMS);
      ImGui::Combo("item_type", &mItemTypeFilter, kItemTypeGroupNames,
                   static_cast<int>(std::size(kItemTypeGroupNames)));
      break;
    }
    case ET_SOUNDS:
      if (ImGui::Button("Stop All##sounds") && gCore != nullptr && gCore->soundManager != nullptr) {
        gCore->soundManager->stopAll();
      }
      filter(ET_SOUNDS);
      break;
    case ET_TEMPLATES:
      ImGui::Checkbox("Flip H", &mFlipTemplate);
      filter(ET_TEMPLATES);
      break;
    case ET_ELEMENTS: {
      ImGui::TextUnformatted("Create: ");
      static constexpr struct {
        const char* label;
        int kind;
      } kCreate[] = {{"Object", EEK_OBJECT}, {"Note", EEK_NOTE}, {"Anchor", EEK_ANCHOR}, {"HBounds", EEK_HARD_BOUNDS}};
      for (const auto& button : kCreate) {
        ImGui::SameLine();
        if (ImGui::Button(button.label)) createEditorElement(button.kind);
      }
      const ImGuiInputTextFlags readOnly = mEditorElements.empty() ? ImGuiInputTextFlags_ReadOnly : 0;
      if (ImGui::InputText("Name", mNameEdit, sizeof mNameEdit, readOnly)) renameSelectedElement(mNameEdit);
      const bool selected = mSelectedElement >= 0 && mSelectedElement < static_cast<int>(mEditorElements.size());
      if (ImGui::InputTextMultiline("Notes", mNoteEdit, sizeof mNoteEdit,
                                    ImVec2(0.0f, ImGui::GetTextLineHeight() * 4.0f),
                                    readOnly | ImGuiInputTextFlags_AllowTabInput) &&
          selected) {
        mEditorElements[mSelectedElement].mNote = mNoteEdit;
      }
      if (selected && mEditorElements[mSelectedElement].mKind == EEK_OBJECT) {
        ImGui::Checkbox("export_bg", &mEditorElements[mSelectedElement].mExportBackground);
      } else {
        ImGui::TextUnformatted("<no properties>");
      }
      break;
    }
    case ET_LOOK:
      drawColourLevelsEditor();
      break;
    default:
      break;
  }
}

}  // namespace tq
