#pragma once
// The pictures of items: one silhouette per item family (pick, sword, hat,
// ingot, coin, fruit, potion, ...) and one colour per material (iron grey,
// gold yellow, ...), so that a player tells items apart at a glance.
//
// An item map named "sprite/item/<key>" without a shape of its own takes the
// family its key names, and without a colour the material its key names:
// "sprite/item/iron_ingot" is an ingot bar in iron grey, "golden_shovel" a
// shovel with a gold blade. Item shapes (manifest "shape" of kind item):
//   tools and weapons: pick, shovel, axe, hammer, mace, sword, dagger, spear,
//     trident, scythe, rake, broom, net, gauntlet, umbrella, guitar, stick,
//     flail, crossbow, sling, gun, staff, wand, arrow, pellet, torch, lantern
//   wearables: hat, glasses, helmet, mask, pipe, horns, armour, robe, rags,
//     skin, shield
//   materials and goods: ingot, ore, stone, rock (raw stone), pebbles,
//     coin, gem, moonstone, fruit, fish, snail, meat, pie, potion, orb, egg,
//     key, book, scroll, feather, bone, hide, leaf, mushroom, coil, planks,
//     powder, container, bell, gear, dial, spyglass, doll, skull, icicle,
//     sparkle, battery
//   placeables: bed, chair, table, crate, chest, door, crafter, bridge
//   and "gem", "tool", "blob" (the plain pictures), "invalid".

#include <string>
#include <vector>

#include <SFML/Graphics/Color.hpp>

namespace tq::tools {

class PixelCanvas;

// The family shape an item map's name gives ("" when it names none).
std::string ItemShapeForName(const std::string& mapName);

// The colour of the material an item map's name gives; false when it names
// none.
bool ItemMaterialColourForName(const std::string& mapName, sf::Color& colour);

// Whether the shape is one of the family pictures above.
bool IsItemFamilyShape(const std::string& shape);
// Every family picture's shape, in the order above.
std::vector<std::string> ItemFamilyShapes();

// Draws the family picture, scaled to the canvas: the material parts in base
// (dark at their edges, light where the picture shines), the fixed parts
// (wooden handles, glass, flames, bone) in their own colours.
void DrawItemFamily(const std::string& shape, sf::Color base, sf::Color dark, sf::Color light, PixelCanvas& canvas);

}  // namespace tq::tools
