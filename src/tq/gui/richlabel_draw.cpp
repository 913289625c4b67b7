// Drawing of a laid-out rich label: its boxes, separator lines, the boxes
// behind styled pieces, sprites, texts with their wobble, and the title.

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "tq/common/colour.h"
#include "tq/common/random/random.h"
#include "tq/gui/drawhelpers.h"
#include "tq/gui/gamerichtext.h"
#include "tq/gui/guiassets.h"
#include "tq/gui/guicanvas.h"
#include "tq/gui/richlabel.h"
#include "tq/gui/richtextcolours.h"
#include "tq/renderer/textcreation.h"

namespace tq::gui {

namespace {

// Where a label's origin lands for a position and anchor: (px, py) the
// origin, (ax, ay) the anchor point inside the label, both whole pixels.
struct Placement {
  float px = 0;
  float py = 0;
  float ax = 0;
  float ay = 0;
};

Placement Place(const RichLabel& label, GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor) {
  Placement at;
  at.ax = std::trunc(label.mSize.x * anchor.x);
  at.ay = std::trunc(label.mSize.y * anchor.y);
  at.px = std::trunc(position.x - at.ax);
  at.py = std::trunc(position.y - at.ay);
  if (label.mClampToTarget) {
    const sf::Vector2f view = canvas.getViewSize();
    const float vw = std::trunc(view.x);
    const float vh = std::trunc(view.y);
    const float d = label.mSpacing * label.mScale;
    if (d > at.px) at.px = std::trunc(d);
    if (d > at.py) at.py = std::trunc(d);
    if (at.px + label.mSize.x + 3 * d > vw) at.px = std::trunc(vw - label.mSize.x - 3 * d);
    if (at.py + label.mSize.y + 3 * d > vh) at.py = std::trunc(vh - label.mSize.y - 3 * d);
  }
  return at;
}

sf::Color WithAlpha(sf::Color colour, float alpha) {
  colour.a = static_cast<sf::Uint8>(std::clamp(alpha, 0.0f, 255.0f));
  return colour;
}

// The style colour faded by the label's alpha.
sf::Color Faded(sf::Color style, sf::Uint8 alpha) {
  return WithAlpha(style, std::ceil(static_cast<float>(style.a) * static_cast<float>(alpha) / 255.0f));
}

// The ready sprite of a rich-text sprite, centred on its origin; empty when
// its picture is missing.
Sprite MakeRichSprite(const RichSprite& description) {
  Sprite sprite;
  switch (description.kind) {
    case RichSprite::Kind::Sprite:
      sprite = MakeSprite(description.resource, description.animation, 1.0f);
      break;
    case RichSprite::Kind::Block:
      sprite = MakeBlockSprite(description.foreground, 1.0f, description.block, false);
      break;
    case RichSprite::Kind::Image: {
      const GuiAssets* assets = GetGuiAssets();
      const sf::Texture* texture = assets != nullptr ? assets->getTexture(description.resource) : nullptr;
      if (texture != nullptr) {
        const sf::Vector2u size = texture->getSize();
        sprite = Sprite(*texture, sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)));
      }
      break;
    }
  }
  const sf::IntRect rect = sprite.getTextureRect();
  sprite.setOrigin(static_cast<float>(rect.width) / 2, static_cast<float>(rect.height) / 2);
  return sprite;
}

// Restores the canvas's two state flags when the draw ends.
class StateFlagsCleared {
 public:
  explicit StateFlagsCleared(GuiCanvas& canvas)
      : mCanvas(canvas), mSaved{canvas.getStateFlag(0), canvas.getStateFlag(1)} {
    canvas.setStateFlag(0, false);
    canvas.setStateFlag(1, false);
  }
  ~StateFlagsCleared() {
    mCanvas.setStateFlag(0, mSaved[0]);
    mCanvas.setStateFlag(1, mSaved[1]);
  }
  StateFlagsCleared(const StateFlagsCleared&) = delete;
  StateFlagsCleared& operator=(const StateFlagsCleared&) = delete;

 private:
  GuiCanvas& mCanvas;
  bool mSaved[2];
};

sf::Text MakeLabelText(const RichLabel::LabelText& placed) {
  sf::Text text = CreateText(placed.text, placed.font, placed.size, placed.wide).text;
  text.setFillColor(placed.colour);
  text.setOutlineColor(placed.colour);
  if (placed.originBottomCentre) {
    const sf::FloatRect local = text.getLocalBounds();
    text.setOrigin(local.left + local.width / 2, local.top + local.height);
  }
  text.setPosition(placed.position);
  return text;
}

}  // namespace

void RichLabel::layout() { layout(GetGameRichTextEnvironment()); }

sf::IntRect RichLabel::getBounds(sf::Vector2f position, sf::Vector2f anchor) {
  return getBounds(GetGameRichTextEnvironment(), position, anchor);
}

sf::IntRect RichLabel::getClampedBounds(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor) {
  if (mDirty) {
    layout();
  }
  const Placement at = Place(*this, canvas, position, anchor);
  return sf::IntRect(static_cast<int>(mBounds.left) + static_cast<int>(at.px),
                     static_cast<int>(mBounds.top) + static_cast<int>(at.py), static_cast<int>(mBounds.width),
                     static_cast<int>(mBounds.height));
}

float RichTextPulse(double t, double p) {
  const double c = 1.0 + 0.3 * p;
  const double u = std::fmod(c * p + t, c);
  const double q = c / 4;
  auto smooth = [](double v) { return (3.0 - 2.0 * v) * v * v; };
  if (u < q) return 0.0f;
  if (u < 2 * q) return static_cast<float>(smooth((u - q) / q));
  if (u < 3 * q) return static_cast<float>(1.0 - smooth((u - 2 * q) / q));
  return 0.0f;
}

void RichLabel::draw(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor, float scale,
                     const sf::Transform& transform) {
  if (mMarkup.empty()) {
    return;
  }
  StateFlagsCleared flags(canvas);
  const RichTextEnvironment& env = GetGameRichTextEnvironment();
  const int level = env.graphicsLevel();
  if (mDirty) {
    layout(env);
  }

  const float step = mPixelStep;
  const float sp = std::round(1.25f * step);
  const sf::FloatRect bounds = mBounds;
  const sf::Uint8 alpha = mTextColour.a;
  const Placement at = Place(*this, canvas, position, anchor);

  sf::Transform boxes = transform;
  boxes.translate(at.px, at.py).translate(at.ax, at.ay).scale(scale, scale).translate(-at.ax, -at.ay);
  sf::Transform content = transform;
  content.translate(at.px, at.py);
  if (mScaleContent) {
    content.translate(at.ax, at.ay).scale(scale, scale).translate(-at.ax, -at.ay);
  }

  const bool titleBox = mTitleBoxColour.a != 0;
  const bool firstParagraph = mFirstParagraphLines > 0;
  const bool onlyFirstParagraph = mFirstParagraphLines >= mLineCount;

  // Header box behind the header sprites.
  if (mHasHeader) {
    float height = std::max(1.0f, bounds.height) + 6 * mScale;
    if (titleBox && firstParagraph) {
      height -= mScale;
    }
    const sf::FloatRect rect(bounds.left, bounds.top - 6 * mScale, std::max(1.0f, bounds.width), height);
    DrawPanel(canvas, rect, step, ColourBadgeGrey, boxes, PanelAll);
    DrawPanelOutline(canvas, rect, step, ShiftColor(ColourBadgeGrey, 15), boxes);
    if (level > 0) {
      DrawPanelOutline(canvas, rect, step, ColourBadgeGrey, boxes);
    }
  }

  // Background.
  if (mBackgroundColour.a != 0 && !(titleBox && onlyFirstParagraph)) {
    const sf::Color c = mHighlight ? BrightenColor(mBackgroundColour, 0.15f) : mBackgroundColour;
    if (!mOutline) {
      DrawPanel(canvas, bounds, step, c, boxes, mPanelFlags);
    } else {
      DrawPanel(canvas, bounds, step, c, boxes, PanelAll);
      if (c != sf::Color::White) {
        DrawPanelOutline(canvas, bounds, step, ShiftColor(c, 15), boxes);
      }
      DrawPanelOutline(canvas, bounds, step, mHasHeader ? ColourBadgeGrey : ShiftColor(c, 15), boxes);
    }
  }

  // The first paragraph's own box.
  if (mBackgroundColour.a != 0 && titleBox && firstParagraph) {
    const sf::Color c2 = mHighlight ? BrightenColor(mTitleBoxColour, 0.15f) : mTitleBoxColour;
    const float lines = static_cast<float>(mFirstParagraphLines);
    const float height = lines * mLineAdvance + lines * 3 * mScale + 3 * mSpacing * mScale + sp;
    const sf::FloatRect rect(bounds.left, bounds.top, bounds.width, height);
    DrawPanel(canvas, rect, step, c2, boxes, mLineCount > mFirstParagraphLines ? PanelShadowed : PanelAll);
    if (mOutline) {
      DrawPanelOutline(canvas, rect, step, mHasHeader ? ColourBadgeGrey : ShiftColor(c2, 30), boxes);
    }
  }

  // Separator lines.
  {
    const float t = std::trunc(2 * step);
    for (float y : mRules) {
      sf::RectangleShape line(sf::Vector2f(bounds.width, t / 2));
      line.setPosition(bounds.left, y + t);
      line.setFillColor(sf::Color(255, 255, 255, 32));
      canvas.draw(line, sf::RenderStates(boxes));
    }
  }

  // Sprites, each on its box when styled.
  for (const LabelSprite& placed : mSprites) {
    if (placed.styled) {
      const float margin = placed.starred ? sp : 2 * sp;
      const float side = 2 * margin + 8 * sp;
      const sf::Vector2f corner = placed.position - sf::Vector2f(4 * sp + margin, 4 * sp + margin);
      const sf::FloatRect box(corner.x, corner.y, side, side);
      if (level > 0) {
        const sf::Color style = placed.styleColour;
        if (style.r + style.g + style.b < 32) {
          DrawPanel(canvas, sf::FloatRect(box.left, box.top + sp, box.width, box.height), mScale,
                    sf::Color(255, 255, 255, 32), boxes, PanelAll);
        }
        if (placed.header) {
          const sf::FloatRect shadow(box.left - sp, box.top - sp, std::max(1.0f, box.width + 2 * sp),
                                     std::max(1.0f, box.height + 2 * sp));
          DrawPanel(canvas, shadow, step, sf::Color(0, 0, 0, static_cast<sf::Uint8>(std::ceil(alpha / 255.0f * 32))),
                    content, PanelAll);
        }
      }
      DrawPanel(canvas, box, step, Faded(placed.styleColour, alpha), content, PanelAll);
    }
    Sprite sprite = MakeRichSprite(placed.sprite);
    if (sprite.getTexture() == nullptr) {
      continue;  // an empty sprite draws nothing
    }
    sprite.setPosition(placed.position);
    sprite.setScale(placed.scale, placed.scale);
    sprite.setColor(sf::Color(255, 255, 255, alpha));
    canvas.drawWithShader(sprite, sf::RenderStates(content));
  }

  // Texts.
  const bool mayWobble = level > 0 && mJitter && mWobble && !env.firstFontIsPlain();
  for (const LabelText& placed : mTexts) {
    const sf::Text text = MakeLabelText(placed);
    const sf::FloatRect global = text.getGlobalBounds();
    const sf::Vector2f centre(global.left + global.width / 2, global.top + global.height / 2);
    Random random(static_cast<std::uint32_t>(mSeed) + static_cast<std::uint32_t>(placed.index));
    if (placed.badgeBox && !placed.styled) {
      const float radius = std::max(global.width, global.height) / 2 + mScale;
      sf::CircleShape circle(radius, 16);
      circle.setOrigin(radius, radius);
      circle.setPosition(centre);
      circle.setOutlineThickness(0);
      circle.setFillColor(ShiftColor(placed.styleColour, 15));
      canvas.draw(circle, sf::RenderStates(content));
    }
    if (placed.styled) {
      const sf::FloatRect box(std::trunc(global.left - 3 * mScale), std::trunc(centre.y - 4 * step - 3 * mScale),
                              std::max(1.0f, global.width + 6 * mScale),
                              std::max(1.0f, std::trunc(8 * step + 6 * mScale)));
      DrawPanel(canvas, box, step, Faded(placed.styleColour, alpha), content, PanelAll);
    }
    sf::Transform states = content;
    if (mayWobble && random.uniform() < 0.1) {
      const double phase = random.uniform();
      const float grow = 1.0f + 0.2f * RichTextPulse(mClock, phase);
      states.scale(grow, grow, centre.x, centre.y);
    }
    canvas.draw(text, sf::RenderStates(states));
  }

  // Title on the box's top edge.
  if (!mTitle.empty()) {
    sf::Text title = CreateText(mTitle, 2, step * 0.75f, false).text;
    title.setFillColor(sf::Color::White);
    title.setOutlineColor(sf::Color::White);
    const sf::FloatRect local = title.getLocalBounds();
    title.setOrigin(local.left + local.width / 2, local.top + local.height);
    float y = bounds.top;
    if (!(titleBox && firstParagraph)) {
      y -= 2 * mScale;
    }
    title.setPosition(bounds.left + bounds.width / 2, y);
    const sf::Color boxColour = mTitleTextBoxColour.a != 0 ? mTitleTextBoxColour : mTitleBoxColour;
    if (boxColour.a != 0) {
      const sf::FloatRect global = title.getGlobalBounds();
      const sf::FloatRect box(global.left - 5 * mScale, global.top - 3 * mScale,
                              std::max(1.0f, global.width + 10 * mScale), std::max(1.0f, global.height + 6 * mScale));
      DrawPanel(canvas, box, mScale, boxColour, content, PanelAll);
      if (boxColour != sf::Color::White) {
        DrawPanelOutline(canvas, box, mScale, ShiftColor(boxColour, 15), content);
      }
    }
    canvas.draw(title, sf::RenderStates(content));
  }

  mDrawnBounds = sf::IntRect(static_cast<int>(bounds.left) + static_cast<int>(at.px),
                             static_cast<int>(bounds.top) + static_cast<int>(at.py), static_cast<int>(bounds.width),
                             static_cast<int>(bounds.height));
}

sf::IntRect DrawRichText(GuiCanvas& canvas, int font, sf::Vector2f position, sf::Vector2f anchor, float scale,
                         const std::string& markup, sf::Color background, bool clamp, int wrapWidth) {
  RichLabel label;
  label.mFont = font;
  label.mBackgroundColour = background;
  label.mMarkup = markup;
  label.mScale = scale <= 0.0f ? 0.01f : scale;
  label.mClampToTarget = clamp;
  label.mWrapWidth = wrapWidth;
  label.draw(canvas, position, anchor, 1.0f, sf::Transform::Identity);
  return label.mDrawnBounds;
}

sf::IntRect DrawColouredRichText(GuiCanvas& canvas, sf::Vector2f position, sf::Vector2f anchor, float scale,
                                 const std::string& markup, sf::Color textColour, sf::Color background) {
  RichLabel label;
  label.mFont = 3;
  label.mTextColour = textColour;
  label.mBackgroundColour = background;
  label.mMarkup = markup;
  label.mScale = scale <= 0.0f ? 0.01f : scale;
  label.mClampToTarget = false;
  label.mWrapWidth = 24;
  label.draw(canvas, position, anchor, 1.0f, sf::Transform::Identity);
  return label.mDrawnBounds;
}

}  // namespace tq::gui
