#include "tq/gui/drawhelpers.h"

#include <cmath>
#include <set>
#include <utility>

#include <SFML/Graphics/Texture.hpp>

#include "tq/common/colour.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/gui/guiassets.h"
#include "tq/gui/guicanvas.h"
#include "tq/renderer/sprites/spriteloader.h"
#include "tq/renderer/sprites/spriteresource.h"
#include "tq/renderer/textcreation.h"

namespace tq::gui {

namespace {

const GuiAssets* gAssets = nullptr;

void AddQuad(sf::VertexArray& quads, float left, float top, float right, float bottom, sf::Color colour) {
  quads.append(sf::Vertex({left, top}, colour));
  quads.append(sf::Vertex({right, top}, colour));
  quads.append(sf::Vertex({right, bottom}, colour));
  quads.append(sf::Vertex({left, bottom}, colour));
}

FourCC IconAnimation() {
  static const FourCC icon = FourCCOf("icon");
  return icon;
}

// The sprite resource of a sprite's animation (or its default animation), or
// null when the sprite has no such map.
const SpriteResource* FindAnimation(ResourceID sprite, FourCC animation) {
  const SpriteLoader* loader = GetActiveSpriteLoader();
  const SpriteMap* map = loader != nullptr ? loader->findSpriteMap(sprite) : nullptr;
  if (map == nullptr || map->modes.size() == 0) {
    return nullptr;
  }
  const FourCC wanted = animation == FourCC() ? IconAnimation() : animation;
  const FourCC mode = map->modes.contains(wanted) ? wanted : map->defaultAnimation;
  return &map->getSprite(mode);
}

// A sprite over the resource's first frame, or an empty one.
Sprite SpriteOf(const SpriteResource& resource, float scale) {
  const sf::Texture* texture = gAssets != nullptr && resource.valid() ? gAssets->getTexture(resource.texture) : nullptr;
  if (texture == nullptr) {
    return Sprite();
  }
  const SpriteFrame& frame = resource.frames[0];
  Sprite sprite(*texture, sf::IntRect(frame.left, frame.top, frame.width, frame.height));
  sprite.setScale(scale, scale);
  return sprite;
}

void CentreOrigin(Sprite& sprite) {
  const sf::FloatRect bounds = sprite.getLocalBounds();
  sprite.setOrigin(std::floor(bounds.width / 2), std::floor(bounds.height / 2));
}

}  // namespace

void SetGuiAssets(const GuiAssets* assets) { gAssets = assets; }

const GuiAssets* GetGuiAssets() { return gAssets; }

sf::VertexArray BuildPanel(const sf::FloatRect& rect, float unit, sf::Color colour, int flags) {
  const float u = unit;
  const float l = rect.left;
  const float t = rect.top;
  const float r = rect.left + rect.width;
  const float b = rect.top + rect.height;
  const bool top = (flags & PanelTop) != 0;
  const bool bottom = (flags & PanelBottom) != 0;
  const bool topLeft = top && (flags & PanelLeft) != 0;
  const bool topRight = top && (flags & PanelRight) != 0;
  const bool bottomLeft = bottom && (flags & PanelLeft) != 0;
  const bool bottomRight = bottom && (flags & PanelRight) != 0;

  sf::VertexArray quads(sf::Quads);
  AddQuad(quads, l, topLeft ? t + 2 * u : t, l + u, bottomLeft ? b - 2 * u : b, colour);
  AddQuad(quads, l + u, topLeft ? t + u : t, l + 2 * u, bottomLeft ? b - u : b, colour);
  AddQuad(quads, l + 2 * u, t, r - 2 * u, b, colour);
  AddQuad(quads, r - u, topRight ? t + 2 * u : t, r, bottomRight ? b - 2 * u : b, colour);
  AddQuad(quads, r - 2 * u, topRight ? t + u : t, r - u, bottomRight ? b - u : b, colour);
  if (!bottom) {
    AddQuad(quads, l, b, r, b + 2 * u, sf::Color(0, 0, 0, 64));
    AddQuad(quads, l, b + 2 * u, r, b + 3 * u, sf::Color(255, 255, 255, 32));
  }
  return quads;
}

sf::VertexArray BuildPanelOutline(const sf::FloatRect& rect, float unit, sf::Color colour) {
  const float u = unit;
  const float l = rect.left;
  const float t = rect.top;
  const float r = rect.left + rect.width;
  const float b = rect.top + rect.height;
  const sf::Color lit = ShiftColor(colour, 3);

  sf::VertexArray quads(sf::Quads);
  AddQuad(quads, l, t + 2 * u, l + u, b - 2 * u, colour);
  AddQuad(quads, r - u, t + 2 * u, r, b - 2 * u, colour);
  AddQuad(quads, l + 2 * u, t, r - 2 * u, t + u, lit);
  AddQuad(quads, l + 2 * u, b - u, r - 2 * u, b, colour);
  AddQuad(quads, l + u, t + u, l + 2 * u, t + 2 * u, lit);
  AddQuad(quads, r - 2 * u, t + u, r - u, t + 2 * u, lit);
  AddQuad(quads, l + u, b - 2 * u, l + 2 * u, b - u, colour);
  AddQuad(quads, r - 2 * u, b - 2 * u, r - u, b - u, colour);
  return quads;
}

void DrawPanel(GuiCanvas& canvas, const sf::FloatRect& rect, float unit, sf::Color colour,
               const sf::Transform& transform, int flags) {
  canvas.draw(BuildPanel(rect, unit, colour, flags), sf::RenderStates(transform));
}

void DrawPanelOutline(GuiCanvas& canvas, const sf::FloatRect& rect, float unit, sf::Color colour,
                      const sf::Transform& transform) {
  canvas.draw(BuildPanelOutline(rect, unit, colour), sf::RenderStates(transform));
}

sf::IntRect DrawTextPanel(GuiCanvas& canvas, int font, sf::Vector2f position, sf::Vector2f anchor, float size,
                          const std::string& text, sf::Color textColour, sf::Color boxColour) {
  const float s = size;
  TextRecord made = CreateText(text, font, s, false);
  made.text.setFillColor(textColour);
  made.text.setOutlineColor(textColour);
  const float pad = 4 * s;
  const sf::FloatRect bounds = made.text.getGlobalBounds();
  const float boxWidth = 2 * pad + 2 * s + bounds.width;
  const float boxHeight = 4 * s + bounds.height;
  const float x = std::trunc(position.x - anchor.x * boxWidth);
  const float y = std::trunc(position.y - anchor.y * boxHeight);
  const sf::FloatRect rect(x - s, y - s, boxWidth + 2 * s, boxHeight + 2 * s);
  if (boxColour.a != 0) {
    DrawPanel(canvas, rect, s + 1, boxColour, sf::Transform::Identity, PanelAll);
    if (boxColour != sf::Color::White) {
      DrawPanelOutline(canvas, rect, s + 1, ShiftColor(boxColour, 15), sf::Transform::Identity);
    }
  }
  made.text.setPosition(x + s + pad, y + s);
  canvas.draw(made.text, sf::RenderStates::Default);
  return sf::IntRect(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.width),
                     static_cast<int>(rect.height));
}

Sprite MakeSprite(ResourceID sprite, FourCC animation, float scale) {
  const SpriteResource* resource = FindAnimation(sprite, animation);
  if (resource == nullptr) {
    // Each missing sprite and animation is reported once.
    static std::set<std::pair<std::uint32_t, std::uint32_t>> reported;
    if (reported.emplace(static_cast<std::uint32_t>(sprite), animation.value).second) {
      TQ_LOG(WARN) << "Couldn't find sprite " << GetResourceName(sprite);
    }
    return Sprite();
  }
  return SpriteOf(*resource, scale);
}

Sprite MakeItemSprite(bool centre, float scale, ResourceID item, FourCC animation) {
  const std::optional<ResourceID> spriteId = gAssets != nullptr ? gAssets->getItemSprite(item) : std::nullopt;
  if (!spriteId) {
    return Sprite();
  }
  const SpriteResource* resource = FindAnimation(*spriteId, animation);
  if (resource == nullptr) {
    return Sprite();
  }
  Sprite sprite = SpriteOf(*resource, scale);
  if (centre && sprite.getTexture() != nullptr) {
    CentreOrigin(sprite);
  }
  return sprite;
}

Sprite MakeBlockSprite(bool foreground, float scale, std::uint16_t block, bool centre) {
  if (block == 0 || gAssets == nullptr) {
    return Sprite();
  }
  Sprite sprite = gAssets->getBlockSprite(block, foreground);
  if (sprite.getTexture() == nullptr) {
    return Sprite();
  }
  sprite.setOrigin(-1, -1);
  sprite.setScale(scale, scale);
  if (centre) {
    CentreOrigin(sprite);
  }
  return sprite;
}

}  // namespace tq::gui
