// The material columns of the effect table: what a hit, a failed hit, a
// breaking block and a placed block of each target material sound like.

#include "tq/system/audio/soundmaterials.h"

#include <array>

#include "tq/system/audio/sfxtable.h"

namespace tq {

namespace {

struct MaterialSounds {
  int hit;
  int fail;
  int destroy;
  int place;
};

// By TargetSoundMaterial value; 0 is no effect.
constexpr std::array<MaterialSounds, 34> kMaterialSounds{{
    {0, 0, 0, 0},  // NONE
    {33, 34, 1, 2},  // GENERIC
    {36, 37, 1, 4},  // SOIL
    {57, 37, 1, 6},  // SAND
    {40, 41, 1, 4},  // CLAY
    {44, 45, 8, 10},  // TRUNK
    {44, 45, 9, 10},  // WOODWALL
    {44, 45, 11, 12},  // WOODTHIN
    {46, 47, 13, 14},  // CRUMBLYROCK
    {46, 49, 13, 14},  // ORE
    {50, 51, 15, 18},  // SOLIDSTONE
    {50, 51, 17, 18},  // STONEBRICK
    {50, 51, 19, 20},  // SLATE
    {52, 53, 21, 22},  // METALSOLID
    {54, 55, 21, 22},  // METALARMOUR
    {56, 34, 23, 24},  // GLASS
    {57, 34, 57, 2},  // SNOW
    {58, 34, 58, 2},  // LEAVES
    {59, 34, 58, 2},  // PLANTLEAFY
    {58, 34, 1, 2},  // PLANTSMALL
    {60, 34, 25, 2},  // PLANTMUSHROOM
    {50, 34, 1, 2},  // PLANTCORAL
    {57, 34, 1, 2},  // WEBS
    {61, 34, 25, 2},  // SPIDEREGGS
    {56, 34, 1, 2},  // CRYSTAL
    {59, 34, 58, 2},  // CLOTH
    {62, 45, 1, 2},  // BONE
    {62, 34, 1, 2},  // SHELL
    {120, 34, 1, 2},  // SQUISH
    {121, 34, 1, 2},  // SQUISH_BIG
    {38, 34, 1, 2},  // SMALL
    {39, 34, 1, 2},  // SMALLBUG
    {42, 34, 1, 2},  // FLESH
    {43, 34, 1, 2},  // HIDE
}};

// Materials outside the table take the generic column entries.
constexpr MaterialSounds kGenericSounds{SFX_VS_GENERIC, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE};

const MaterialSounds& SoundsOf(TargetSoundMaterial material) {
  const int value = static_cast<int>(material);
  if (value < 0 || value >= static_cast<int>(kMaterialSounds.size())) return kGenericSounds;
  return kMaterialSounds[static_cast<std::size_t>(value)];
}

}  // namespace

int HitSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).hit; }
int FailSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).fail; }
int DestroySoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).destroy; }
int PlaceSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).place; }

}  // namespace tq
