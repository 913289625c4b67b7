#pragma once
// Particle presets: free functions that put one fixed visual effect into the
// world as one to four emitter entities and then let go of it. The particle
// system runs the emitters and the render system draws them.
//
// Following presets hang their emitters on a target entity (they move with
// it and die with it) and return the emitter ids, one per emitter in the
// order they were made, so that the caller can remove them when the effect
// ends. Positional presets put short bursts at a world position that stop by
// themselves; the particle system removes them once their particles are gone.

#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"

namespace tq {

struct ParticleEmitter;

// A new emitter entity attached to the target, drawn at the target's layer
// plus layerOffset, at the point `anchor` of the target's sprite (-1: the
// whole entity); it dies with the target.
ParticleEmitter& CreateFollowingEmitter(int layerOffset, int anchor, EntityID target);
// A new stand-alone emitter entity at the world position, drawn on the layer.
ParticleEmitter& CreateEmitterAt(int layer, sf::Vector2<double> position);

// An emission box relative to an entity.
struct EmitterBox {
  float x = 0.0f;  // left
  float y = 0.0f;  // top
  float width = 0.0f;
  float height = 0.0f;
};
// The entity's body: its physics box (the hit rectangle when it has one,
// else its bounds), or without physics its drawing scale standing on its
// position (1 x 1 without a Renderable).
EmitterBox GetBodyRectangle(EntityID entity);
// A box over the entity's body (its physics box, else its drawing scale
// standing on its position), shrunk about its centre to the fraction; never
// thinner than 0.1. Humanoids lose the lower half block, where their feet are.
EmitterBox GetEmitterBox(EntityID entity, float fraction);

// ---- following presets ----
std::vector<EntityID> CreateHealEmitters(EntityID target);
std::vector<EntityID> CreatePoisonEmitters(EntityID target);
// A cloud of the size (blocks) above the target, at most 5 particles each.
std::vector<EntityID> CreatePoisonCloudEmitters(EntityID target, float size);
std::vector<EntityID> CreateGreyCloudEmitters(EntityID target, float size);
std::vector<EntityID> CreateCurseEmitters(EntityID target);
std::vector<EntityID> CreateFlameEmitters(EntityID target);
std::vector<EntityID> CreateBuffEmitters(EntityID target);
std::vector<EntityID> CreateDebuffEmitters(EntityID target);
// Mist and sparks in front of and behind the target (the white attached
// emitters).
std::vector<EntityID> CreateFrostEmitters(EntityID target);
std::vector<EntityID> CreateBleedEmitters(EntityID target, sf::Color blood);
// The metal shimmer; density grows with strength. The colour is not used:
// every metal shimmers in the same pale grey.
std::vector<EntityID> CreateMetalEffectEmitter(EntityID target, sf::Color colour, double strength);
// The glow at the tip (sprite point 0) of a charged staff.
std::vector<EntityID> CreateStaffChargeEmitters(EntityID item, sf::Color colour);
std::vector<EntityID> CreateSprayEmitter(EntityID target);

// ---- positional presets (layer 300 unless named) ----
std::vector<EntityID> SpawnPoisonBurst(sf::Vector2<double> position);
std::vector<EntityID> SpawnFireBurst(sf::Vector2<double> position);
std::vector<EntityID> SpawnFaintFireBurst(sf::Vector2<double> position);
std::vector<EntityID> SpawnTealBurst(sf::Vector2<double> position);
std::vector<EntityID> SpawnDustBurst(sf::Vector2<double> position);
std::vector<EntityID> SpawnPuff(sf::Vector2<double> position);
// Small rising bubbles thrown along the velocity (blocks per second); the
// variant picks their tint (BubbleTint).
std::vector<EntityID> SpawnBubbleParticles(int variant, sf::Vector2<double> position, sf::Vector2<double> velocity);
// A short bright white-blue crackle: a beam weapon hurting its user, a found
// moonstone.
std::vector<EntityID> SpawnShockParticles(sf::Vector2<double> position);
// Droplets thrown along the direction (y up).
void SpawnSplash(int layer, sf::Vector2<double> position, sf::Vector2<double> direction);
// One-particle flashes in the colour of the bullet type, on layer 200.
void SpawnBulletFlash(BulletType bulletType, sf::Vector2<double> position);
void SpawnShotSparks(BulletType bulletType, sf::Vector2<double> position);
// The flash of a hit on a creature, on layer 200.
void SpawnHitFlash(sf::Vector2<double> position);

// The colours of a bullet type's flash and of its shot sparks (opaque).
sf::Color BulletFlashColour(BulletType bulletType);
sf::Color ShotSparkColour(BulletType bulletType);
// The bubble tint of a variant (opaque): 1 pink, 2 green, 3 yellow; every
// other variant pale blue.
sf::Color BubbleTint(int variant);

}  // namespace tq
