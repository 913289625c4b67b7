// The one place that fixes the order in which the core makes, registers and
// deletes its systems and managers. A subsystem that is not built yet keeps
// its line here, marked "not built yet"; when it arrives, its line becomes the
// real call at the same place.

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "tq/common/dictionary.h"
#include "tq/common/log.h"
#include "tq/system/core.h"
#include "tq/system/entity.h"

namespace tq {

void CoreSystem::registerResourceLoaders() {
  // 1. resources := a new ResourceTable, 2000 entries reserved.        (resources: not built yet)
  // 2. In this order: resourceManager, imageLoader, spriteLoader, blockManager, itemManager,
  //    mobManager, woManager, soundManager, musicManager, templateManager. (not built yet)
  // 3. Resource kinds, through the resource manager:                   (not built yet)
  //    "bin" ignored; "json" the Dictionary loader;
  //    headless: "ogg", "comp", "png", "frag" ignored; otherwise "ogg" the OggData loader unless
  //      "debug_disable_oggs" (then the music manager is disabled and "ogg" ignored), "comp" and the
  //      CompositeSprite post-load step of the sprite loader, "png" imageLoader, "frag" shader sources;
  //    "block" blockManager;
  //    headless: "ttf", "wav" ignored; otherwise "ttf" the font loader, "wav" soundManager unless
  //      "debug_disable_wavs" (then the sound manager is disabled and "wav" ignored);
  //    "item" itemManager, "template" templateManager, "mob" mobManager, "wo" woManager.
}

void CoreSystem::loadSystems() {
  TQ_LOG(INFO) << kCorePrefix << "Loading systems";

  // Made in this order:
  //   camera                                    (renderer core: not built yet)
  entitySystem = new EntitySystem();
  //   the world's chunk storage, 3 x 3 slots with the centre allocated (world: not built yet)
  //   worldObjectSystem, spriteSystem, physicsSystem, compositeSpriteSystem, renderSystem,
  //   inventorySystem, animalController, playerController, humanoidController, aiController,
  //   particleSystem, healthSystem, combatSystem, effectSystem, characterManager (empty),
  //   nameGenerator, decorationSystem           (not built yet)

  // Component systems registered with the entity system in exactly this order (the spawner
  // system is not in the list): world object, sprite, physics, composite sprite, render,
  // inventory, animal, player, humanoid, AI, particle, health, combat, effect, decoration.
  //                                            (not built yet)

  // blockSprites: 1024 records of the first kind, then 1024 of the second, in one allocation.
  //                                            (sprites: not built yet)

  // Then: fluidManager, fireManager, mobSpawner, spawnerSystem, inputManager, textureManager,
  //   plantManager, guiSettings (scale 1.0), renderTextureManager, renderer. (not built yet)

  mSystemsLoaded = true;
}

void CoreSystem::shutdown() {
  TQ_LOG(INFO) << kCorePrefix << "Shutting down systems";
  CoreSystem* core = gCore;
  if (core == nullptr) return;

  if (core->mSystemsLoaded) {
    // 1. Shaders: defaultTexturedShader, defaultUntexturedShader, windowCompositeShader,
    //    renderSpriteShader, renderMaskShader.   (renderer core: not built yet)
    // 2. renderLayerMainFBO, then renderLayerUIFBO, back to the render-texture manager.
    //                                            (not built yet)
    // 3. Deleted and cleared in this order: templateManager, fireManager, fluidManager,
    //    mobSpawner, spawnerSystem, inputManager, guiSettings, plantManager, textureManager,
    //    musicManager, soundManager, mobManager, itemManager, woManager, spriteLoader,
    //    imageLoader, blockSprites.              (not built yet)
    // 4. The world's chunk storage.              (not built yet)
    // 5. entitySystem.
    delete core->entitySystem;
    core->entitySystem = nullptr;
    // 6. Component systems: animal, player, humanoid, AI, particle, health, combat, effect,
    //    decoration, inventory, render, composite sprite, physics, sprite, world object.
    //                                            (not built yet)
    // 7. nameGenerator, characterManager, renderTextureManager, renderer, camera, world (if a
    //    region left one), blockManager, resourceManager, resources, resourcePackage.
    //                                            (not built yet)
    core->mSystemsLoaded = false;
  }

  for (sf::Font*& font : core->fonts) {
    delete font;
    font = nullptr;
  }
  for (TextStyle& style : core->textStyles) style.font = nullptr;

  if (core->window) {
    // The debug GUI binding shuts down here, before the window goes.  (not built yet)
    delete core->window;
    core->window = nullptr;
  }

  delete core;
  gCore = nullptr;
}

}  // namespace tq
