#pragma once
// The game's small enumerations. Records store them as plain integers of the
// widths fixed here (event records and saved forms depend on those widths).

#include <cstdint>

namespace tq {

// Damage types; the code of each is its text form in data files.
enum class DamageType : std::int32_t {
  NRM = 0,
  BSH = 1,
  SLA = 2,
  POK = 3,
  FIRE = 4,
  COLD = 5,
  POIS = 6,
  VOID = 7,
  MINING = 8,
  MAGIC = 9,
  BLEED = 10,
  RUST = 11,
};

// Mining types, from fine work and nets to chopping, ore and smashing.
enum class MiningType : std::int32_t {
  NON = 0,
  FIN = 1,
  NET = 2,
  HRV = 3,
  DIG = 4,
  CHP = 5,
  ORE = 6,
  SMS = 7,
};

// Fluid kinds of the fluid simulation: 0 water, 1 swamp water, 2 lava, 4 mud.
enum class Fluid : std::uint8_t {};

// Projectile kinds.
enum class BulletType : std::int32_t {
  LASER = 0,
  CUSTOM = 1,
  FIRE = 2,
  CHAOS = 3,
  EARTH = 4,
  EATER = 5,
  SNOW = 6,
  QUANTISER = 7,
  BULLET = 8,
  POISON = 9,
};

// What caused a damage event.
enum class DamageCause : std::int32_t {};

// Item aspects (the item subsystem names the values it tests).
enum class ItemAspect : std::int32_t {};

// Wearable parts: 0 helm, 1 armour, 2 shield.
enum class Wearable : std::int32_t {};

}  // namespace tq
