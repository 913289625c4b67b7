// The sound-effect table as data. Folder names keep their spaces, "&", "@"
// and parentheses: they are resource names as the package lists them.

#include "tq/system/audio/sfxtable.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "tq/common/data/resourceid.h"

namespace tq {

namespace {

struct SfxRowText {
  int id;
  const char* name;
  std::initializer_list<const char*> files;
  float volume;
  float volumeVariation;
  float pitch;
  float pitchVariation;
};

const SfxRowText kRows[] = {
    {1, "SFX_GENERIC_DESTROY", {"wav/r5/Placement&Destroy/Generic_Destroy_03", "wav/r5/Placement&Destroy/Generic_Destroy_07", "wav/r5/Placement&Destroy/Generic_Destroy_08"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {2, "SFX_GENERIC_PLACE", {"wav/r5/Placement&Destroy/Generic_Place_02"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {3, "SFX_SOIL_DESTROY", {"wav/r6/Destruction and placement/Soil_Destroy_06", "wav/r6/Destruction and placement/Soil_Destroy_07", "wav/r6/Destruction and placement/Soil_Destroy_08"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {4, "SFX_SOIL_PLACE", {"wav/r6/Destruction and placement/Soil_Place_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {5, "SFX_SAND_DESTROY", {"wav/dirt_break"}, 0.75f, 0.1f, 1.2f, 0.05f},
    {6, "SFX_SAND_PLACE", {"wav/dirt_place"}, 0.75f, 0.1f, 1.2f, 0.05f},
    {7, "SFX_CLAY_DESTROY", {"wav/r6/Destruction and placement/Clay_Destroy_01", "wav/r6/Destruction and placement/Clay_Destroy_03", "wav/r6/Destruction and placement/Clay_Destroy_04"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {8, "SFX_WOODTRUNK_DESTROY", {"wav/r5/Placement&Destroy/Wood_Trunk_Destroy_01", "wav/r5/Placement&Destroy/Wood_Trunk_Destroy_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {9, "SFX_WOODWALL_DESTROY", {"wav/r5/Placement&Destroy/Wood_Wall_Destroy_01", "wav/r5/Placement&Destroy/Wood_Wall_Destroy_03"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {10, "SFX_WOODWALL_PLACE", {"wav/r5/Placement&Destroy/Wood_Wall_Place_01", "wav/r5/Placement&Destroy/Wood_Wall_Place_02"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {11, "SFX_WOODTHIN_DESTROY", {"wav/r6/Destruction and placement/Wood_Thin_Destroy_00", "wav/r6/Destruction and placement/Wood_Thin_Destroy_02"}, 0.8f, 0.1f, 1.1f, 0.1f},
    {12, "SFX_WOODTHIN_PLACE", {"wav/r6/Destruction and placement/Wood_Thin_Place_00", "wav/r6/Destruction and placement/Wood_Thin_Place_01"}, 0.8f, 0.1f, 1.1f, 0.1f},
    {13, "SFX_CRUMBLYROCK_DESTROY", {"wav/r5/Placement&Destroy/Crumbly_Rock_Destroy_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {14, "SFX_CRUMBLYROCK_PLACE", {"wav/r5/Placement&Destroy/Crumbly_Rock_Place_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {15, "SFX_SOLIDSTONE_DESTROY", {"wav/r5/Placement&Destroy/Solid_Stone_Destroy_04"}, 1.0f, 0.1f, 0.9f, 0.1f},
    {16, "SFX_SOLIDSTONE_PLACE", {"wav/r5/Placement&Destroy/Solid_Stone_Place_01", "wav/r5/Placement&Destroy/Solid_Stone_Place_03"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {17, "SFX_STONEBRICK_DESTROY", {"wav/r6/Destruction and placement/Stone_Brick_Destroy_05"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {18, "SFX_STONEBRICK_PLACE", {"wav/r6/Destruction and placement/Stone_Brick_Place_00", "wav/r6/Destruction and placement/Stone_Brick_Place_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {19, "SFX_SLATE_DESTROY", {"wav/r6/Destruction and placement/Slate_Destroy_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {20, "SFX_SLATE_PLACE", {"wav/r6/Destruction and placement/Slate_Place_01", "wav/r6/Destruction and placement/Slate_Place_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {21, "SFX_METALSOLID_DESTROY", {"wav/r6/Destruction and placement/Metal_Solid_Destroy_00", "wav/r6/Destruction and placement/Metal_Solid_Destroy_01"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {22, "SFX_METALSOLID_PLACE", {"wav/r6/Destruction and placement/Metal_Solid_Place_00"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {24, "SFX_GLASS_PLACE", {"wav/r5/Placement&Destroy/Glass_Place_01"}, 0.7f, 0.1f, 1.0f, 0.05f},
    {23, "SFX_GLASS_DESTROY", {"wav/r5/Placement&Destroy/Glass_Destroy_02"}, 0.8f, 0.1f, 1.0f, 0.05f},
    {25, "SFX_PLANTMUSHROOM_DESTROY", {"wav/r6/Destruction and placement/Mushroom_Destroy_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {26, "SFX_GENERIC_HIT_FAIL", {"wav/r5/Fails/Generic_Hit_Fail_04"}, 1.2f, 0.1f, 1.0f, 0.1f},
    {27, "SFX_METAL_HIT_BASH_FAIL", {"wav/r5/Fails/Metal_Hit_Bash_Fail_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {28, "SFX_METAL_HIT_SLASH_FAIL", {"wav/r5/Fails/Metal_Hit_Slash_Fail_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {29, "SFX_WOOD_HIT_BASH_FAIL", {"wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Wood_Hit_Bash_Fail_03"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {30, "SFX_WOOD_HIT_CHOP_SLASH_FAIL", {"wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Wood_Hit_Slash_Fail_06"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {31, "SFX_STONE_HIT_BASH_FAIL", {"wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Stone_Hit_Bash_Fail_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {32, "STONE_HIT_CHOP_SLASH_FAIL", {"wav/r6/Weapon Fails/Weapon_Failed_With_Silence@Front/Stone_Hit_Slash_Fail_11"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {33, "SFX_VS_GENERIC", {"wav/r5/VS_Material (Part)/VS_Generic_07", "wav/r5/VS_Material (Part)/VS_Generic_09"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {34, "SFX_VS_GENERIC_FAIL", {"wav/r5/VS_Material (Part)/VS_Generic_Fail_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {35, "SFX_VS_SAND", {"wav/dirt_dig_1", "wav/dirt_dig_2", "wav/dirt_dig_3"}, 0.75f, 0.1f, 1.2f, 0.05f},
    {36, "SFX_VS_SOIL", {"wav/r6/VS_Materials/VS_Soil_01", "wav/r6/VS_Materials/VS_Soil_02", "wav/r6/VS_Materials/VS_Soil_05"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {37, "SFX_VS_SOIL_FAIL", {"wav/r6/VS_Materials/VS_Soil_Fail_00"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {38, "SFX_VS_SMALL_CREATURE", {"wav/r4/VS_Small_Creature"}, 0.8f, 0.1f, 1.2f, 0.1f},
    {39, "SFX_VS_SMALL_BUG", {"wav/r4/VS_Small_Bug"}, 0.8f, 0.1f, 1.3f, 0.1f},
    {40, "SFX_VS_CLAY", {"wav/r6/VS_Materials/VS_Clay_00", "wav/r6/VS_Materials/VS_Clay_03"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {41, "SFX_VS_CLAY_FAIL", {"wav/r6/VS_Materials/VS_Clay_Fail_00"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {42, "SFX_VS_FLESH", {"wav/r5/VS_Material (Part)/VS_Flesh_03"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {43, "SFX_VS_HIDE", {"wav/r5/VS_Material (Part)/VS_Hide_01"}, 1.0f, 0.1f, 0.9f, 0.1f},
    {44, "SFX_VS_TRUNK", {"wav/r6/VS_Materials/VS_Trunk_00", "wav/r6/VS_Materials/VS_Trunk_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {45, "SFX_VS_TRUNK_FAIL", {"wav/r6/VS_Materials/VS_Trunk_Fail_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {46, "SFX_VS_CRUMBLYROCK", {"wav/r6/VS_Materials/VS_Crumbly_Rock_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {47, "SFX_VS_CRUMBLYROCK_FAIL", {"wav/r6/VS_Materials/VS_Crumbly_Rock_Fail_00"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {48, "SFX_VS_ORE", {"wav/r6/VS_Materials/VS_Ore_00", "wav/r6/VS_Materials/VS_Ore_04"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {49, "SFX_VS_ORE_FAIL", {"wav/r6/VS_Materials/VS_Ore_Fail_00", "wav/r6/VS_Materials/VS_Ore_Fail_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {50, "SFX_VS_STONE", {"wav/r6/VS_Materials/VS_Stone_03"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {51, "SFX_VS_STONE_FAIL", {"wav/r6/VS_Materials/VS_Stone_Fail_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {52, "SFX_VS_METALSOLID", {"wav/r6/VS_Materials/VS_Metal_Solid_01"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {53, "SFX_VS_METALSOLID_FAIL", {"wav/r6/VS_Materials/VS_Metal_Solid_Fail_00"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {54, "SFX_VS_METALARMOUR", {"wav/r5/VS_Material (Part)/VS_Metal_Armour_02"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {55, "SFX_VS_METALARMOUR_FAIL", {"wav/r5/VS_Material (Part)/VS_Metal_Armour_Fail_01", "wav/r5/VS_Material (Part)/VS_Metal_Armour_Fail_04"}, 0.9f, 0.1f, 1.0f, 0.1f},
    {56, "SFX_VS_GLASS", {"wav/r5/VS_Material (Part)/VS_Glass_02"}, 0.8f, 0.1f, 1.1f, 0.05f},
    {57, "SFX_VS_SNOW", {"wav/r6/VS_Materials/VS_Snow_01"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {58, "SFX_VS_LEAVES", {"wav/r6/VS_Materials/VS_Leaves_03"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {59, "SFX_VS_PLANTLEAFY", {"wav/r6/VS_Materials/VS_Plant_Leafy_00"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {60, "SFX_VS_PLANTMUSHROOM", {"wav/r6/VS_Materials/VS_Mushroom_00", "wav/r6/VS_Materials/VS_Mushroom_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {61, "SFX_VS_SPIDEREGGS", {"wav/r5/VS_Material (Part)/VS_Spider_Eggs_01", "wav/r5/VS_Material (Part)/VS_Spider_Eggs_02"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {62, "SFX_VS_BONE", {"wav/r5/VS_Material (Part)/VS_Bone_05"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {63, "SFX_MENU_SHOW", {"wav/talk"}, 1.0f, 0.1f, 1.0f, 0.2f},
    {64, "SFX_MENU_HIDE", {"wav/talk"}, 1.0f, 0.1f, 0.8f, 0.2f},
    {65, "SFX_MENU_CLICK", {"wav/more/mouse_over"}, 0.5f, 0.0f, 1.0f, 0.0f},
    {66, "SFX_MENU_HOVER", {"wav/more/mouse_over"}, 0.25f, 0.0f, 1.0f, 0.0f},
    {67, "SFX_MENU_SELECT", {"wav/r3/Misc_Pickup_Item_03"}, 0.4f, 0.0f, 0.8f, 0.0f},
    {68, "SFX_MENU_SWITCH_CHARACTER", {"wav/more/menu_switch"}, 0.5f, 0.0f, 1.0f, 0.0f},
    {69, "SFX_MENU_SELECT_CHARACTER", {"wav/more/menu_confirm"}, 0.6f, 0.0f, 1.0f, 0.0f},
    {70, "SFX_WOOSH_OUT", {"wav/woosh"}, 0.5f, 0.0f, 1.0f, 0.0f},
    {71, "SFX_WOOSH_IN", {"wav/woosh"}, 0.5f, 0.0f, 0.8f, 0.0f},
    {72, "SFX_TINK", {"wav/tink"}, 0.5f, 0.1f, 1.0f, 0.05f},
    {73, "SFX_TINK_LOW", {"wav/tink"}, 0.5f, 0.1f, 0.7f, 0.05f},
    {74, "SFX_PICKUP_ITEM", {"wav/r5/MISC/Misc_pickup_item_01"}, 0.9f, 0.1f, 1.0f, 0.15f},
    {75, "SFX_EAT_FOOD", {"wav/eat"}, 1.0f, 0.1f, 1.0f, 0.04f},
    {76, "SFX_DRINK_POTION", {"wav/drink"}, 1.0f, 0.1f, 1.0f, 0.05f},
    {77, "SFX_DROWN", {"wav/r4/Drown"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {78, "SFX_DOOR_WOOD_OPEN", {"wav/r6/MISC/Door_Wood_Open_01"}, 0.5f, 0.05f, 1.0f, 0.05f},
    {79, "SFX_DOOR_WOOD_CLOSE", {"wav/r6/MISC/Door_Wood_Close_01"}, 0.5f, 0.05f, 1.0f, 0.05f},
    {80, "SFX_DOOR_METAL_OPEN", {"wav/r6/MISC/Door_Metal_Open_01"}, 0.4f, 0.05f, 1.0f, 0.05f},
    {81, "SFX_DOOR_METAL_CLOSE", {"wav/r6/MISC/Door_Metal_Close_01"}, 0.4f, 0.05f, 1.0f, 0.05f},
    {82, "SFX_ITEM_LANDED", {"wav/r6/MISC/Item_Landed (Tinks)/Tink_05", "wav/r6/MISC/Item_Landed (Tinks)/Tink_07", "wav/r6/MISC/Item_Landed (Tinks)/Tink_08", "wav/r6/MISC/Item_Landed (Tinks)/Tink_11"}, 0.5f, 0.1f, 1.0f, 0.15f},
    {83, "SFX_BLOCK_LANDED", {"wav/block_landed"}, 1.0f, 0.1f, 1.0f, 0.15f},
    {84, "SFX_SPACESHIP", {"wav/more/spaceship"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {85, "SFX_SWISH_OLD", {"wav/swish_1", "wav/swish_2", "wav/swish_3"}, 0.6f, 0.1f, 1.0f, 0.1f},
    {86, "SFX_SWISH_SMALL", {"wav/r5/Swishes/Swish_Small_02"}, 0.7f, 0.1f, 1.1f, 0.1f},
    {87, "SFX_SWISH_MED_SLASH", {"wav/r5/Swishes/Swish_Medium_Slash_01"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {88, "SFX_SWISH_LARGE_SLASH", {"wav/r5/Swishes/Swish_Large_Slash_03"}, 0.9f, 0.1f, 0.9f, 0.1f},
    {89, "SFX_GENERIC_JUMP", {"wav/r4/Jump_01", "wav/r4/Jump_02", "wav/r4/Jump_03"}, 0.4f, 0.1f, 1.0f, 0.1f},
    {90, "SFX_LANDING_SOFT", {"wav/r4/Landing_Soft_01", "wav/r4/Landing_Soft_02", "wav/r4/Landing_Soft_03"}, 0.4f, 0.1f, 1.0f, 0.1f},
    {91, "SFX_LANDING_HARD", {"wav/r4/Landing_Hard_01", "wav/r4/Landing_Hard_02", "wav/r4/Landing_Hard_03"}, 0.6f, 0.1f, 1.0f, 0.1f},
    {92, "SFX_CROSSBOW_FIRE_SUCCESS", {"wav/r6/Weapons/Crossbow_Fire_01"}, 0.8f, 0.1f, 1.0f, 0.05f},
    {93, "SFX_CROSSBOW_FIRE_FAIL", {"wav/r6/Weapons/Crossbow_Fail_01"}, 0.6f, 0.1f, 1.0f, 0.05f},
    {94, "SFX_LASER_ONESHOT", {"wav/more/laser_oneshot"}, 0.4f, 0.1f, 1.0f, 0.05f},
    {95, "SFX_LASER_FIRE", {"wav/more/laser_glass"}, 0.25f, 0.1f, 1.0f, 0.05f},
    {96, "SFX_LASER_FIRE", {"wav/more/laser_fire"}, 0.3f, 0.1f, 1.0f, 0.05f},
    {97, "SFX_PISTOL_FIRE_SUCCESS", {"wav/r6/Weapons/Pistol_Fire_01", "wav/r6/Weapons/Pistol_Fire_02", "wav/r6/Weapons/Pistol_Fire_04"}, 0.8f, 0.1f, 1.0f, 0.05f},
    {98, "SFX_PISTOL_FIRE_FAIL", {"wav/r6/Weapons/Pistol_Fail_01"}, 0.6f, 0.1f, 1.0f, 0.05f},
    {99, "SFX_INV_HOVER_ITEM", {"wav/menu_cluck"}, 0.3f, 0.0f, 1.3f, 0.0f},
    {100, "SFX_INV_PICKUP_ITEM", {"wav/menu_cluck"}, 1.0f, 0.1f, 1.0f, 0.05f},
    {101, "SFX_DROP_ITEM", {"wav/r3/Wear_Item"}, 0.33333334f, 0.1f, 0.8f, 0.1f},
    {102, "SFX_WIELD_ITEM", {"wav/r3/Wield_Item"}, 0.5f, 0.1f, 1.0f, 0.1f},
    {103, "SFX_GENERIC_ITEM_BREAK", {"wav/r3/Item_Break"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {104, "SFX_WEAR_GENERIC", {"wav/r3/Wear_Item"}, 0.33333334f, 0.1f, 1.0f, 0.05f},
    {105, "SFX_UNWEAR_GENERIC", {"wav/r3/Wear_Item"}, 0.26666668f, 0.1f, 1.3f, 0.05f},
    {106, "SFX_OPEN_INVENTORY", {"wav/r3/Open_Inventory"}, 0.5f, 0.1f, 1.0f, 0.05f},
    {107, "SFX_OPEN_FURNACE", {"wav/r6/MISC/Furnace_Open_01", "wav/r6/MISC/Furnace_Open_02"}, 0.6f, 0.1f, 1.0f, 0.05f},
    {108, "SFX_OPEN_CHEST", {"wav/r6/MISC/Chest_Open_01", "wav/r6/MISC/Chest_Open_02"}, 0.6f, 0.1f, 1.0f, 0.05f},
    {109, "SFX_OPEN_GENERIC", {"wav/r3/Open_Generic"}, 0.5f, 0.1f, 1.0f, 0.05f},
    {110, "SFX_CLOSE_GENERIC", {"wav/r3/Close_Generic"}, 0.5f, 0.1f, 1.0f, 0.05f},
    {111, "SFX_CRAFT_ITEM", {"wav/r3/Craft_Item"}, 0.7f, 0.1f, 1.0f, 0.1f},
    {112, "SFX_PLACE_OBJECT", {"wav/r5/Placement&Destroy/Object_Place_01", "wav/r5/Placement&Destroy/Object_Place_02"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {113, "SFX_EFFECT_POSITIVE", {"wav/more/effect_positive"}, 0.6f, 0.0f, 1.0f, 0.0f},
    {114, "SFX_EFFECT_NEGATIVE", {"wav/more/effect_negative"}, 0.6f, 0.0f, 1.0f, 0.0f},
    {115, "SFX_EXPLOSION_FIRE", {"wav/r4/Explosion_Fire"}, 1.5f, 0.1f, 1.0f, 0.1f},
    {116, "SFX_EXPLOSION_POISON", {"wav/r4/Explosion_Poison"}, 1.2f, 0.1f, 1.0f, 0.1f},
    {117, "SFX_EARTHQUAKE", {"wav/r4/Earthquake"}, 2.0f, 0.1f, 0.6f, 0.05f},
    {118, "SFX_TELEPORT", {"wav/more/teleport"}, 0.8f, 0.0f, 1.0f, 0.0f},
    {119, "SFX_SQUISH_OLD", {"wav/squish"}, 0.6f, 0.1f, 1.0f, 0.1f},
    {120, "SFX_SQUISH_LITTLE", {"wav/r5/Squish and Gib/Squish_Little_01", "wav/r5/Squish and Gib/Squish_Little_03"}, 0.6f, 0.1f, 1.2f, 0.1f},
    {121, "SFX_SQUISH_MEDIUM", {"wav/r5/Squish and Gib/Squish_Medium_01"}, 0.6f, 0.1f, 1.0f, 0.1f},
    {122, "SFX_GIBS_SMALL_CREATE", {"wav/r5/Squish and Gib/Gibs_Small_Create_01"}, 0.5f, 0.1f, 1.2f, 0.1f},
    {123, "SFX_GIBS_SMALL_LAND", {"wav/r5/Squish and Gib/Gibs_Small_Land_02"}, 0.3f, 0.1f, 1.2f, 0.15f},
    {124, "SFX_GIBS_MEDIUM_CREATE", {"wav/r5/Squish and Gib/Squish_Medium_02"}, 0.5f, 0.1f, 1.2f, 0.1f},
    {125, "SFX_GIBS_MEDIUM_LAND", {"wav/r5/Squish and Gib/Gibs_Medium_Land_01"}, 0.4f, 0.1f, 1.0f, 0.15f},
    {126, "SFX_GIBS_BONES", {"wav/r5/Squish and Gib/Gibs_Bones_01", "wav/r5/Squish and Gib/Gibs_Bones_02", "wav/r5/Squish and Gib/Gibs_Bones_03"}, 0.5f, 0.1f, 1.0f, 0.1f},
    {127, "SFX_HUMAN_INTERACT", {"wav/r4/Human_Interact"}, 0.7f, 0.1f, 1.0f, 0.1f},
    {128, "SFX_GENERIC_TINY_EMOTE", {"wav/r4/Creatures/Tiny_Emote_01"}, 0.4f, 0.1f, 1.4f, 0.1f},
    {129, "SFX_GENERIC_SMALL_EMOTE", {"wav/r4/Creatures/Small_Emote_01", "wav/r4/Creatures/Small_Emote_02", "wav/r4/Creatures/Small_Emote_03"}, 0.5f, 0.1f, 1.2f, 0.1f},
    {130, "SFX_GENERIC_SMALL_HURT", {"wav/r4/Creatures/Small_Hurt_01", "wav/r4/Creatures/Small_Hurt_02", "wav/r4/Creatures/Small_Hurt_03"}, 0.6f, 0.1f, 1.2f, 0.1f},
    {131, "SFX_GENERIC_SMALL_JUMP", {"wav/r4/Creatures/Small_Jump_01", "wav/r4/Creatures/Small_Jump_02", "wav/r4/Creatures/Small_Jump_03", "wav/r4/Creatures/Small_Jump_04"}, 0.3f, 0.1f, 1.2f, 0.1f},
    {132, "SFX_SPIDER_JUMP", {"wav/r4/Creatures/Spider_Jump_01", "wav/r4/Creatures/Spider_Jump_02"}, 0.5f, 0.1f, 1.0f, 0.1f},
    {133, "SFX_SPIDERSMALL_JUMP", {"wav/r4/Creatures/Spider_Jump_01"}, 0.3f, 0.1f, 1.5f, 0.1f},
    {134, "SFX_MOTH_FLUTTER", {"wav/r4/Creatures/Moth_Flutter"}, 0.3f, 0.1f, 1.0f, 0.1f},
    {135, "SFX_BUG_SCUTTLE", {"wav/r4/Creatures/Bug_Scuttle"}, 0.3f, 0.1f, 1.0f, 0.1f},
    {136, "SFX_GENERIC_MEDIUM_EMOTE", {"wav/r4/Creatures/Medium_Emote_01"}, 0.7f, 0.1f, 1.0f, 0.1f},
    {137, "SFX_GENERIC_MEDIUM_HURT", {"wav/r4/Creatures/Medium_Hurt_01"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {138, "SFX_GENERIC_HUMAN_HURT", {"wav/r4/Human_Hurt"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {139, "SFX_SMALL_BITING", {"wav/r4/Creatures/Small_Biting"}, 0.5f, 0.1f, 1.1f, 0.1f},
    {140, "SFX_GENERIC_LARGE_EMOTE", {"wav/r4/Creatures/Large_Emote_01", "wav/r4/Creatures/Large_Emote_02"}, 1.0f, 0.1f, 0.8f, 0.1f},
    {141, "SFX_GENERIC_LARGE_HURT", {"wav/r4/Creatures/Large_Hurt_01", "wav/r4/Creatures/Large_Hurt_02", "wav/r4/Creatures/Large_Hurt_03", "wav/r4/Creatures/Large_Hurt_04"}, 1.0f, 0.1f, 0.8f, 0.1f},
    {142, "SFX_HOUND_EMOTE", {"wav/r4/Creatures/Hound_Emote"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {143, "SFX_HOUND_HURT", {"wav/r4/Creatures/Hound_Hurt_01", "wav/r4/Creatures/Hound_Hurt_02"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {144, "SFX_KOMODO_EMOTE", {"wav/r4/Creatures/Komodo_Emote"}, 0.9f, 0.1f, 0.9f, 0.1f},
    {145, "SFX_KOMODO_SPIT", {"wav/r4/Creatures/Komodo_Spit_01", "wav/r4/Creatures/Komodo_Spit_02"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {146, "SFX_HORSE_EMOTE", {"wav/r4/Creatures/Horse_Emote"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {147, "SFX_BRUTE_EMOTE", {"wav/r4/Creatures/Brute_Emote"}, 1.0f, 0.1f, 0.7f, 0.1f},
    {148, "SFX_BRUTE_HURT", {"wav/r4/Creatures/Brute_Hurt"}, 1.0f, 0.1f, 0.7f, 0.1f},
    {149, "SFX_ZOMBIE_EMOTE", {"wav/zombie1", "wav/zombie3"}, 0.8f, 0.1f, 1.0f, 0.1f},
    {150, "SFX_AMBIENCE_MARSH", {"wav/zombie2"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {151, "SFX_AMBIENCE_CAVE", {"wav/more/ambient_loop_cave_simpler"}, 0.4f, 0.0f, 1.0f, 0.0f},
    {152, "SFX_AMBIENCE_FOREST", {"wav/more/ambient_loop_cave_simpler"}, 1.0f, 0.1f, 1.0f, 0.1f},
    {153, "SFX_AMBIENCE_WIND", {"wav/ambient_loop_wind"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {154, "SFX_AMBIENCE_RAIN", {"wav/ambient_loop_rain"}, 3.0f, 0.0f, 1.0f, 0.0f},
    {155, "SFX_FIRE_SMALL", {"wav/r3/Fire_Normal_04"}, 0.0625f, 0.05f, 1.6f, 0.1f},
    {156, "SFX_FIRE_NORMAL", {"wav/r5/Environmental/Fire_Normal_01"}, 1.8f, 0.0f, 1.0f, 0.0f},
    {157, "SFX_WATER_COLLECT", {"wav/r3/Water_Exit"}, 0.3f, 0.05f, 1.2f, 0.2f},
    {158, "SFX_WATER_EXIT", {"wav/r5/Environmental/Water_Splash_04_Fast"}, 0.3f, 0.1f, 1.0f, 0.1f},
    {159, "SFX_WATER_SPLASH", {"wav/r5/Environmental/Water_Splash_05_Fast", "wav/r5/Environmental/Water_Splash_03_Fast", "wav/r5/Environmental/Water_Splash_00_Slow"}, 0.3f, 0.05f, 1.0f, 0.1f},
    {160, "SFX_WATER_FLOW", {"wav/r6/Environmental/Water_Flow_00_mono"}, 0.5f, 0.0f, 1.0f, 0.0f},
    {161, "SFX_UNDERWATER", {"wav/r5/Environmental/Underwater_02"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {162, "SFX_LAVA_NOISE", {"wav/r6/Environmental/Lava_01"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {163, "SFX_MOON_MACHINE", {"wav/more/moon_machine"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {164, "SFX_MOONSTONE", {"wav/more/twinkle_new"}, 0.9f, 0.0f, 1.0f, 0.0f},
    {163, "SFX_MOON_MACHINE", {"wav/more/moon_machine"}, 1.0f, 0.0f, 1.0f, 0.0f},
    {165, "SFX_SPECIAL_OBJECT", {"wav/twinkle"}, 0.2f, 0.0f, 1.0f, 0.0f},
};


std::vector<SoundDataRow> BuildRows() {
  std::vector<SoundDataRow> rows;
  rows.reserve(std::size(kRows));
  for (const SfxRowText& text : kRows) {
    SoundDataRow row;
    row.id = text.id;
    row.name = text.name;
    if (text.files.size() == 1) {
      row.effect.single = GetResourceID(*text.files.begin());
    } else {
      for (const char* file : text.files) row.effect.files.push_back(GetResourceID(file));
    }
    row.effect.volume = text.volume;
    row.effect.volumeVariation = text.volumeVariation;
    row.effect.pitch = text.pitch;
    row.effect.pitchVariation = text.pitchVariation;
    row.effect.spatial = true;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The material columns by TargetSoundMaterial value 0..33: hit, fail,
// destroy, place.
struct MaterialSounds {
  SfxId hit, fail, destroy, place;
};
constexpr MaterialSounds kMaterials[] = {
    {SFX_NONE, SFX_NONE, SFX_NONE, SFX_NONE},                                                         // NONE
    {SFX_VS_GENERIC, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                    // GENERIC
    {SFX_VS_SOIL, SFX_VS_SOIL_FAIL, SFX_GENERIC_DESTROY, SFX_SOIL_PLACE},                             // SOIL
    {SFX_VS_SNOW, SFX_VS_SOIL_FAIL, SFX_GENERIC_DESTROY, SFX_SAND_PLACE},                             // SAND
    {SFX_VS_CLAY, SFX_VS_CLAY_FAIL, SFX_GENERIC_DESTROY, SFX_SOIL_PLACE},                             // CLAY
    {SFX_VS_TRUNK, SFX_VS_TRUNK_FAIL, SFX_WOODTRUNK_DESTROY, SFX_WOODWALL_PLACE},                     // TRUNK
    {SFX_VS_TRUNK, SFX_VS_TRUNK_FAIL, SFX_WOODWALL_DESTROY, SFX_WOODWALL_PLACE},                      // WOODWALL
    {SFX_VS_TRUNK, SFX_VS_TRUNK_FAIL, SFX_WOODTHIN_DESTROY, SFX_WOODTHIN_PLACE},                      // WOODTHIN
    {SFX_VS_CRUMBLYROCK, SFX_VS_CRUMBLYROCK_FAIL, SFX_CRUMBLYROCK_DESTROY, SFX_CRUMBLYROCK_PLACE},    // CRUMBLYROCK
    {SFX_VS_CRUMBLYROCK, SFX_VS_ORE_FAIL, SFX_CRUMBLYROCK_DESTROY, SFX_CRUMBLYROCK_PLACE},            // ORE
    {SFX_VS_STONE, SFX_VS_STONE_FAIL, SFX_SOLIDSTONE_DESTROY, SFX_STONEBRICK_PLACE},                  // SOLIDSTONE
    {SFX_VS_STONE, SFX_VS_STONE_FAIL, SFX_STONEBRICK_DESTROY, SFX_STONEBRICK_PLACE},                  // STONEBRICK
    {SFX_VS_STONE, SFX_VS_STONE_FAIL, SFX_SLATE_DESTROY, SFX_SLATE_PLACE},                            // SLATE
    {SFX_VS_METALSOLID, SFX_VS_METALSOLID_FAIL, SFX_METALSOLID_DESTROY, SFX_METALSOLID_PLACE},        // METALSOLID
    {SFX_VS_METALARMOUR, SFX_VS_METALARMOUR_FAIL, SFX_METALSOLID_DESTROY, SFX_METALSOLID_PLACE},      // METALARMOUR
    {SFX_VS_GLASS, SFX_VS_GENERIC_FAIL, SFX_GLASS_DESTROY, SFX_GLASS_PLACE},                          // GLASS
    {SFX_VS_SNOW, SFX_VS_GENERIC_FAIL, SFX_VS_SNOW, SFX_GENERIC_PLACE},                               // SNOW
    {SFX_VS_LEAVES, SFX_VS_GENERIC_FAIL, SFX_VS_LEAVES, SFX_GENERIC_PLACE},                           // LEAVES
    {SFX_VS_PLANTLEAFY, SFX_VS_GENERIC_FAIL, SFX_VS_LEAVES, SFX_GENERIC_PLACE},                       // PLANTLEAFY
    {SFX_VS_LEAVES, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                     // PLANTSMALL
    {SFX_VS_PLANTMUSHROOM, SFX_VS_GENERIC_FAIL, SFX_PLANTMUSHROOM_DESTROY, SFX_GENERIC_PLACE},        // PLANTMUSHROOM
    {SFX_VS_STONE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                      // PLANTCORAL
    {SFX_VS_SNOW, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                       // WEBS
    {SFX_VS_SPIDEREGGS, SFX_VS_GENERIC_FAIL, SFX_PLANTMUSHROOM_DESTROY, SFX_GENERIC_PLACE},           // SPIDEREGGS
    {SFX_VS_GLASS, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                      // CRYSTAL
    {SFX_VS_PLANTLEAFY, SFX_VS_GENERIC_FAIL, SFX_VS_LEAVES, SFX_GENERIC_PLACE},                       // CLOTH
    {SFX_VS_BONE, SFX_VS_TRUNK_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                         // BONE
    {SFX_VS_BONE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                       // SHELL
    {SFX_SQUISH_LITTLE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                 // SQUISH
    {SFX_SQUISH_MEDIUM, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                 // SQUISH_BIG
    {SFX_VS_SMALL_CREATURE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},             // SMALL
    {SFX_VS_SMALL_BUG, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                  // SMALLBUG
    {SFX_VS_FLESH, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                      // FLESH
    {SFX_VS_HIDE, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY, SFX_GENERIC_PLACE},                       // HIDE
};
constexpr MaterialSounds kOtherMaterial = {SFX_VS_GENERIC, SFX_VS_GENERIC_FAIL, SFX_GENERIC_DESTROY,
                                           SFX_GENERIC_PLACE};

const MaterialSounds& SoundsOf(TargetSoundMaterial material) {
  const auto value = static_cast<std::int64_t>(material);
  if (value < 0 || value >= static_cast<std::int64_t>(std::size(kMaterials))) return kOtherMaterial;
  return kMaterials[value];
}

}  // namespace

const std::vector<SoundDataRow>& soundData() {
  static const std::vector<SoundDataRow> rows = BuildRows();
  return rows;
}

std::string SfxIdToString(int id) {
  for (const SoundDataRow& row : soundData()) {
    if (row.id == id) return row.name;
  }
  return "SFX_NONE";
}

SfxId HitSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).hit; }
SfxId FailSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).fail; }
SfxId DestroySoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).destroy; }
SfxId PlaceSoundForMaterial(TargetSoundMaterial material) { return SoundsOf(material).place; }

}  // namespace tq
