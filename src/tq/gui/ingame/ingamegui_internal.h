#pragma once
// Small lookups the in-game GUI's source files share (not for other code).

#include <array>
#include <cstdint>
#include <string>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "tq/common/strongalias.h"

namespace tq {
struct Inventory;
struct ItemInfo;
struct Item;
struct Status;
}  // namespace tq

namespace tq::gui {

class RichLabel;
class RichString;
enum class GadgetType : int;

inline constexpr float kPi = 3.14159265358979f;
// The health bar's hurt pulse and its slide to a new value, in seconds.
inline constexpr double kHurtPulseTime = 0.1;
inline constexpr double kHealthChangeTime = 0.2;
// From full health (or a fresh item) to nearly none: the health bar's fills
// and the durability bar's wear ramp.
inline const std::array<sf::Color, 4> kHealthLevelColours{sf::Color(0x009D23FFu), sf::Color(0x84AD30FFu),
                                                          sf::Color(0xBA714AFFu), sf::Color(0xBA5555FFu)};
// The tint of the empty equipment and quick-slot pictures.
inline const sf::Color kEmptySlotTint(0x02, 0x2B, 0x3F, 0xFF);

// A game controller is the active input device.
bool ControllerActive();
// The core's mouse position in window pixels; (0, 0) without a core.
sf::Vector2i CoreMousePosition();
// The item record of a live item entity; null for the invalid id, an entity
// that is gone or being removed, or one without an item.
const Item* LiveItem(EntityID item);
// Its count; 0 where LiveItem gives null.
int LiveItemCount(EntityID item);
tq::Inventory* LiveInventory(EntityID entity);
bool IsBlockItem(const Item& item);
bool IsOrdinaryItem(const Item& item);
// A status the status bar shows an icon for (its help counts in the same order).
bool IsStatusShown(const Status& status);
// The GUI scale (1 without a core) and the HUD's text scale, max(scale - 1.5, 2).
float HudGuiScale();
float HudTextScale();
// The help label's box fitted to its text, on one unwrapped line.
void FitHelpLabel(RichLabel& label);
// A block's tooltip title: its icon with the count, its name and "Block" or
// "Wall Block"; false (nothing appended) for an unknown block.
bool AppendBlockTitle(RichString& text, std::uint16_t blockType, bool foreground, int count);
// An item's tooltip title: its icon with the count (when the type has a
// sprite), the name in the colour, then the body on a new line.
void AppendItemTitle(RichString& text, const ItemInfo& info, const std::string& name, int count, int colour,
                     const std::string& body);
// What a gadget of the type is for.
std::string GadgetHintText(GadgetType type);

}  // namespace tq::gui
