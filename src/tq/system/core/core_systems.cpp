// The one place that fixes the order in which the core makes, registers and
// deletes its systems and managers, and the window hooks they fill. The steps
// of the resource pass on the loading thread (loadResources) are in
// core_resources.cpp.
//
// Set but not read: the renderer's guide display (mShowGuide) and background
// blend (mBackgroundBlend), which the region editor switches; nothing draws
// them.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <filesystem>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/controllers/aicontroller.h"
#include "tq/controllers/animalcontroller.h"
#include "tq/controllers/humanoidcontroller.h"
#include "tq/controllers/playercontroller.h"
#include "tq/game/items/itemmanager.h"
#include "tq/system/gameplay/combatsystem.h"
#include "tq/gui/gui.h"
#include "tq/main/folders.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/sprites/blockspritemanager.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/sprites/compositespritesystem.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/gl/namedrendertextures.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/renderhost.h"
#include "tq/renderer/rendersystem.h"
#include "tq/renderer/gl/rendertexturemanager.h"
#include "tq/renderer/gl/shader.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spritesystem.h"
#include "tq/renderer/gl/texturemanager.h"
#include "tq/renderer/tiles/tilerenderer.h"
#include "tq/system/gameplay/charactermanager.h"
#include "tq/game/names/namegenerator.h"
#include "tq/system/core/core.h"
#include "tq/system/core/coreresources.h"
#include "tq/system/gameplay/decorationsystem.h"
#include "tq/system/gameplay/effectsystem.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/system/gameplay/inventorysystem.h"
#include "tq/system/gameplay/healthsystem.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/gameplay/particlesystem.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"
#include "tq/system/audio/musicmanager.h"
#include "tq/system/audio/soundmanager.h"
#include "tq/system/audio/soundbuffer.h"
#include "tq/system/mobs/mobspawner.h"
#include "tq/system/gameplay/spawnersystem.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockdatabase.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"
#include "tq/world/worldobjectsystem.h"

namespace tq {

namespace {

template <typename T>
void Delete(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

// Shutdown step 3, for the managers in this build, in its order.
void deleteResourceManagers(CoreSystem& core) {
  Delete(core.templateManager);
  Delete(core.plantManager);
  Delete(core.itemManager);
  Delete(core.mobManager);
  Delete(core.musicManager);
  Delete(core.soundManager);
  Delete(core.woManager);
  if (core.spriteLoader != nullptr) SetActiveSpriteLoader(nullptr);
  Delete(core.spriteLoader);
  Delete(core.imageLoader);
}

// Shutdown step 7, for what is in this build, in its order.
void deleteResourceSide(CoreSystem& core) {
  Delete(core.blockManager);
  Delete(core.resourceManager);
  Delete(core.resources);
  Delete(core.resourcePackage);
}

}  // namespace

void CoreSystem::registerResourceLoaders() {
  // 1. The resource table, 2000 entries reserved.
  resources = new ResourceTable(2000);

  // 2. In this order: resourceManager, imageLoader, spriteLoader, blockManager, itemManager,
  //    mobManager, woManager, soundManager, musicManager, templateManager.
  resourceManager = new ResourceManager;
  imageLoader = new ImageResourceLoader;
  spriteLoader = new SpriteLoader;
  spriteLoader->setFileSource(&GetPackageSpriteFiles());
  SetActiveSpriteLoader(spriteLoader);
  blockManager = new BlockManager;
  itemManager = new ItemManager;
  mobManager = new MobManager;
  woManager = new WOManager;
  soundManager = new SoundManager;
  musicManager = new MusicManager;
  templateManager = new TemplateManager;
  BlockManager* blocks = blockManager;
  TemplateBlockLookup lookup;
  lookup.blockTableId = [blocks](const std::string& name, bool wall) {
    return wall ? blocks->findWallId(name) : blocks->findBlockId(name);
  };
  lookup.builtinListId = [](const std::string& name, bool wall) {
    return wall ? FindWallBlockId(name) : FindForegroundBlockId(name);
  };
  templateManager->setBlockLookup(std::move(lookup));

  // 3. Resource kinds. A kind the game has no loader for is ignored (counted, not loaded).
  ResourceManager& rm = *resourceManager;
  auto kind = [](const char* type) { return static_cast<int>(GetResourceTypeID(type)); };
  rm.ignoreType(kind("bin"));
  rm.registerLoader<Dictionary>(kind("json"), &LoadJsonResource, LoadedObjects::FreedByResourceManager);
  SpriteLoader* sprites = spriteLoader;
  rm.registerLoader<CompositeSprite>(kind("comp"), &SpriteLoader::loadComposite, LoadedObjects::FreedByResourceManager);
  rm.registerPostLoad<CompositeSprite>([sprites](void* composite) { sprites->resolveComposite(composite); });
  if (headless) {
    for (const char* type : {"ogg", "png", "frag"}) rm.ignoreType(kind(type));
  } else {
    if (settings->get<bool>("debug_disable_oggs", false)) {
      musicManager->setEnabled(false);
      rm.ignoreType(kind("ogg"));
    } else if (!musicManager->hasOutput()) {
      // No sound device: the tracks would never be heard.
      rm.ignoreType(kind("ogg"));
    } else {
      rm.registerLoader<OggData>(kind("ogg"), &LoadOggResource, LoadedObjects::FreedByResourceManager);
    }
    rm.registerLoader<ImageResource>(kind("png"), &ImageResourceLoader::load, LoadedObjects::FreedByResourceManager);
    rm.registerLoader<ShaderSource>(kind("frag"), &LoadShaderSource, LoadedObjects::FreedByResourceManager);
  }
  rm.registerLoader<BlockInfo>(kind("block"), [blocks](const std::string& path, const std::string& name,
                                                       ResourceID id) { return blocks->loadBlock(path, name, id); },
                              LoadedObjects::KeptByLoader);
  // Without its loader (headless, or "debug_disable_wavs") the sound manager
  // has no sounds and stays quiet.
  if (headless) {
    for (const char* type : {"ttf", "wav"}) rm.ignoreType(kind(type));
    soundManager->mEnabled = false;
  } else {
    rm.registerLoader<Font>(kind("ttf"), &LoadFontResource, LoadedObjects::FreedByResourceManager);
    if (settings->get<bool>("debug_disable_wavs", false)) {
      soundManager->mEnabled = false;
      rm.ignoreType(kind("wav"));
    } else if (!soundManager->hasOutput()) {
      // No sound device: a sound buffer cannot even be made without one.
      rm.ignoreType(kind("wav"));
    } else {
      SoundManager* sounds = soundManager;
      rm.registerLoader<SoundBuffer>(kind("wav"), [sounds](const std::string& path, const std::string& name,
                                                         ResourceID id) { return sounds->loadSound(path, name, id); },
                                    LoadedObjects::FreedByResourceManager);
    }
  }
  ItemManager* items = itemManager;
  // The records come from the item manager's pool and live for the whole run.
  rm.registerLoader<ItemInfo>(kind("item"), [items](const std::string& path, const std::string& name,
                                                    ResourceID id) { return items->loadItem(path, name, id); },
                              LoadedObjects::KeptByLoader);
  TemplateManager* templates = templateManager;
  rm.registerLoader<Template>(kind("template"), [templates](const std::string& path, const std::string& name,
                                                            ResourceID id) { return templates->load(path, name, id); },
                             LoadedObjects::KeptByLoader);
  MobManager* mobs = mobManager;
  // The resource table frees the loaded records; the manager keeps copies.
  rm.registerLoader<MobInfo>(
      kind("mob"), [mobs](const std::string& path, const std::string& name, ResourceID id) { return mobs->loadMob(path, name, id); },
      LoadedObjects::FreedByResourceManager);
  WOManager* wo = woManager;
  // The manager's cache only points at its records; they go with the table.
  rm.registerLoader<WOInfo>(
      kind("wo"), [wo](const std::string& path, const std::string& name, ResourceID id) { return wo->loadInfo(path, name, id); },
      LoadedObjects::FreedByResourceManager);
}

void CoreSystem::loadSystems() {
  TQ_LOG(INFO) << kCorePrefix << "Loading systems";

  // Made in this order:
  camera = new Camera();
  entitySystem = new EntitySystem();
  // The world's chunk storage, 3 x 3 slots with the centre allocated.
  AllocateWorldChunks();
  worldObjectSystem = new WorldObjectSystem();
  spriteSystem = new SpriteSystem();
  physicsSystem = new PhysicsSystem();
  compositeSpriteSystem = new CompositeSpriteSystem();
  renderSystem = new RenderSystem();
  inventorySystem = new InventorySystem();
  animalController = new AnimalController();
  playerController = new PlayerController();
  humanoidController = new HumanoidController();
  aiController = new AIController();
  particleSystem = new ParticleSystem();
  healthSystem = new HealthSystem();
  combatSystem = new CombatSystem();
  effectSystem = new EffectSystem();
  characterManager = new CharacterManager();
  nameGenerator = new NameGenerator();
  decorationSystem = new DecorationSystem();

  // Component systems registered with the entity system in exactly this order (the spawner
  // system is not in the list): world object, sprite, physics, composite sprite, render,
  // inventory, animal, player, humanoid, AI, particle, health, combat, effect, decoration.
  entitySystem->mSystems.push_back(worldObjectSystem);
  entitySystem->mSystems.push_back(spriteSystem);
  entitySystem->mSystems.push_back(physicsSystem);
  entitySystem->mSystems.push_back(compositeSpriteSystem);
  entitySystem->mSystems.push_back(renderSystem);
  entitySystem->mSystems.push_back(inventorySystem);
  entitySystem->mSystems.push_back(animalController);
  entitySystem->mSystems.push_back(playerController);
  entitySystem->mSystems.push_back(humanoidController);
  entitySystem->mSystems.push_back(aiController);
  entitySystem->mSystems.push_back(particleSystem);
  entitySystem->mSystems.push_back(healthSystem);
  entitySystem->mSystems.push_back(combatSystem);
  entitySystem->mSystems.push_back(effectSystem);
  entitySystem->mSystems.push_back(decorationSystem);

  // blockSprites: 1024 block sprites and 1024 sprite resources, foreground then walls.
  blockSprites = new BlockSpriteManager();

  // Then: fluidManager, fireManager, mobSpawner, spawnerSystem (made, not registered: nothing
  // places spawners yet),
  fluidManager = new FluidManager;
  fireManager = new FireManager;
  mobSpawner = new MobSpawner();
  spawnerSystem = new SpawnerSystem();
  inputManager = new InputManager;
  textureManager = new TextureManager(settings->get<int>("texture_maximum_size", 2048));
  plantManager = new PlantManager;
  guiSettings = new gui::GuiSettings(1.0f);
  if (!headless) installGuiAssets(true);
  renderTextureManager = new RenderTextureManager(*textureManager);
  renderer = new Renderer();
  {
    // Debug images and frame dumps go to a folder of the user folder.
    const std::string debugFolder = GetDebugPath();
    renderer->mFrameWritePath = debugFolder;
    renderer->mDebugImagePath = debugFolder;
  }

  // What the window set-up asks of these systems from now on.
  windowHooks.clearRenderTextures = [this] { renderTextureManager->destroyRenderTextures(); };
  windowHooks.setRenderTextureSize = [this](unsigned width, unsigned height) {
    renderTextureManager->createRenderTextures(static_cast<int>(width), static_cast<int>(height));
  };
  windowHooks.releaseGpuTextures = [this] { textureManager->releaseGpuTextures(); };
  windowHooks.restoreGpuTextures = [this] { textureManager->recreateGpuTextures(); };
  windowHooks.resizeRenderTextures = [this] {
    textureManager->resizeRenderTextures(renderTargetSize.first, renderTargetSize.second);
  };
  windowHooks.restoreGpuResources = [this] { renderer->restoreGpuResources(); };
  windowHooks.setPixelScale = [this](float scale) { camera->setZoom(scale); };
  windowHooks.setSpawnViewCells = [this](int cellsX, int cellsY) { mobSpawner->setViewSize(cellsX, cellsY); };

  mSystemsLoaded = true;
  // The renderer looks through the camera made above.
  publishRenderHost();
}

void CoreSystem::shutdown() {
  TQ_LOG(INFO) << kCorePrefix << "Shutting down systems";
  CoreSystem* core = gCore;
  if (core == nullptr) return;

  if (core->mSystemsLoaded) {
    // 1. Shaders.
    Delete(core->defaultTexturedShader);
    Delete(core->defaultUntexturedShader);
    Delete(core->windowCompositeShader);
    Delete(core->renderSpriteShader);
    Delete(core->renderMaskShader);
    // 2. renderLayerMainFBO, then renderLayerUIFBO, back to the render-texture manager; the
    //    pool's working textures with them, while their texture manager still exists.
    core->releaseSceneLayers();
    if (core->renderTextureManager != nullptr) core->renderTextureManager->destroyRenderTextures();
    //    The renderer's tile renderer gives its images back the same way.
    if (core->renderer != nullptr) core->renderer->mTileRenderer.reset();
    // 3. Deleted and cleared in this order:
    Delete(core->templateManager);
    //    fireManager, fluidManager, mobSpawner, spawnerSystem,
    Delete(core->fireManager);
    Delete(core->fluidManager);
    Delete(core->mobSpawner);
    Delete(core->spawnerSystem);
    Delete(core->inputManager);
    core->installGuiAssets(false);
    Delete(core->guiSettings);
    Delete(core->plantManager);
    Delete(core->textureManager);
    //    musicManager, soundManager, mobManager, itemManager,
    //    woManager, spriteLoader, imageLoader,
    deleteResourceManagers(*core);
    //    blockSprites.
    Delete(core->blockSprites);
    // 4. The world's chunk storage.
    FreeWorldChunks();
    // 5. entitySystem. The effects of the renderables still stored are the
    //    render system's to delete, and it finds them through the stores.
    if (core->renderSystem != nullptr && core->entitySystem != nullptr) core->renderSystem->clearFrameState();
    delete core->entitySystem;
    core->entitySystem = nullptr;
    // 6. Component systems: animal, player, humanoid, AI, particle, health, combat, effect,
    //    decoration, inventory, render, composite sprite, physics, sprite, world object.
    Delete(core->animalController);
    Delete(core->playerController);
    Delete(core->humanoidController);
    Delete(core->aiController);
    Delete(core->particleSystem);
    Delete(core->healthSystem);
    Delete(core->combatSystem);
    Delete(core->effectSystem);
    Delete(core->decorationSystem);
    Delete(core->inventorySystem);
    Delete(core->renderSystem);
    Delete(core->compositeSpriteSystem);
    Delete(core->physicsSystem);
    Delete(core->spriteSystem);
    Delete(core->worldObjectSystem);
    // 7. nameGenerator, characterManager, renderTextureManager, renderer,
    //    camera, world (if a region left one), blockManager, resourceManager,
    //    resources, resourcePackage.
    Delete(core->nameGenerator);
    Delete(core->characterManager);
    Delete(core->renderTextureManager);
    Delete(core->renderer);
    Delete(core->camera);
    deleteResourceSide(*core);
    core->mSystemsLoaded = false;
  }
  // Made by Initialise and findResourcePackage, so freed even when the systems never were.
  deleteResourceManagers(*core);
  deleteResourceSide(*core);

  for (sf::Font*& font : core->fonts) {
    delete font;
    font = nullptr;
  }
  for (TextStyle& style : core->textStyles) style.font = nullptr;

  // The debug GUI binding shuts down, then the window goes; the scene layers
  // were given back above (a window made without systems gives them back here).
  core->releaseSceneLayers();
  Delete(core->layerTextures);
  core->windowHooks = WindowHooks();
  core->closeWindow();
  gRenderHost = RenderHost();

  delete core;
  gCore = nullptr;
}

}  // namespace tq
