#include "tq/gui/richlabel.h"

#include <algorithm>
#include <cmath>

#include "tq/common/random/random.h"
#include "tq/gui/gui.h"
#include "tq/gui/richtextcolours.h"
#include "tq/gui/richtextenvironment.h"

namespace tq::gui {

namespace {

using Part = RichStringTokeniser::Part;

bool IsTransparent(const sf::Color& colour) { return colour.a == 0; }

float Trunc(float v) { return std::trunc(v); }

// Font metrics of one layout, all in pixels.
struct Metrics {
  float m = 0;      // height of "M"
  float sw = 0;     // width of a blank
  float step = 1;   // font pixel step
  float th = 0;     // height of a full line of ink
  float bo = 0;     // offset that puts a line's ink on a common baseline
  float sp = 1;     // sprite pixel size
  float cell = 8;   // one character cell
  float d = 0;      // margin
  float la = 0;     // line advance
  float g = 0;      // gap between lines
  float pg = 0;     // paragraph gap
};

}  // namespace

RichLabel::RichLabel() : mSeed(RandSeed()) {}

void RichLabel::setMinSize(sf::Vector2i size) {
  if (size != mMinSize) {
    mMinSize = size;
    mDirty = true;
  }
}

void RichLabel::setShadowColour(sf::Color colour) {
  if (IsTransparent(colour)) {
    mShadow = false;
  } else if (!mShadow || mShadowColour != colour) {
    mShadow = true;
    mShadowColour = colour;
  }
}

void RichLabel::clear() {
  mMarkup.clear();
  mSprites.clear();
  mTexts.clear();
  mRules.clear();
  mDirty = true;
}

sf::IntRect RichLabel::getBounds(const RichTextEnvironment& env, sf::Vector2f position, sf::Vector2f anchor) {
  if (mDirty) {
    layout(env);
  }
  return sf::IntRect(static_cast<int>(position.x - mSize.x * anchor.x) + static_cast<int>(mBounds.left),
                     static_cast<int>(position.y - mSize.y * anchor.y) + static_cast<int>(mBounds.top),
                     static_cast<int>(mBounds.width), static_cast<int>(mBounds.height));
}

void RichLabel::layout(const RichTextEnvironment& env) {
  mSprites.clear();
  mTexts.clear();
  mRules.clear();
  mDirty = false;
  Random random(static_cast<std::uint32_t>(mSeed));

  const bool perCharacter = (mShadow || mJitter) && env.graphicsLevel() >= 0 && !env.firstFontIsPlain();

  const RichStringTokeniser tokens(mMarkup, mWrapWidth, env);
  mFirstParagraphLines = tokens.firstParagraphLines;
  mLineCount = tokens.lineCount;
  const auto& parts = tokens.parts;
  const std::size_t count = parts.size();

  auto measure = [&](float size, const std::string& text, int font, bool wide) {
    return env.measureText(size, text, font, wide);
  };

  Metrics k;
  {
    const RichTextMeasure full = measure(mScale, "MTPnjgp", mFont, false);
    k.m = measure(mScale, "M", mFont, false).bounds.height;
    k.sw = measure(mScale, " ", mFont, false).bounds.width;
    k.step = full.pixelStep;
    k.th = full.bounds.height;
    k.bo = (k.th - measure(mScale, "MTPn", mFont, false).bounds.height) * 0.5f - full.bounds.top;
    k.sp = std::round(1.25f * k.step);
    k.cell = 8 * k.sp;
    k.d = mSpacing * mScale;
    k.la = 4 * k.step + k.m;
    k.g = 5 * mScale;
    k.pg = k.la / 2 + k.g;
  }
  mPixelStep = k.step;
  mLineAdvance = k.la;

  // The first part after the first paragraph, when the first paragraph is
  // set apart in a box of its own.
  std::size_t titleTransition = count;
  if (!IsTransparent(mTitleBoxColour)) {
    for (std::size_t i = 1; i < count; ++i) {
      if (!parts[i].firstLine && parts[i - 1].firstLine) {
        titleTransition = i;
        break;
      }
    }
  }

  // A wrapped line starts under the first word of its paragraph unless it
  // starts with a sprite or is empty.
  auto hangs = [&](std::size_t i) {
    if (!mHangingIndent || !parts[i].wrapped || i + 1 >= count) {
      return false;
    }
    const Part& next = parts[i + 1];
    return !next.lineBreak && !next.paragraph && next.sprite < 0;
  };

  // Measure pass: the content width and height.
  int headerCount = 0;
  float contentW = 0;
  float contentH = 0;
  {
    float x = 0;
    int ix = 0;
    float maxW = 0;
    int firstWordX = -1;
    bool afterHeader = false;
    bool styledSpriteSeen = false;
    auto grow = [&] {
      maxW = std::max(maxW, x);
      contentH = std::max(contentH, k.th);
    };
    for (std::size_t i = 0; i < count; ++i) {
      const Part& part = parts[i];
      if (i == titleTransition) {
        contentH += k.g / 2;
      }
      if (part.lineBreak) {
        contentH += k.g + k.la;
        if (hangs(i)) {
          ix = firstWordX >= 1 ? firstWordX : 0;
          x = static_cast<float>(ix);
        } else {
          x = 0;
          ix = 0;
          firstWordX = -1;
        }
        afterHeader = false;
      } else if (part.paragraph || part.soft) {
        x = 0;
        ix = 0;
        contentH += k.pg;
        firstWordX = -1;
        afterHeader = false;
      } else if (part.sprite >= 0 && part.header) {
        ++headerCount;
        afterHeader = true;
      } else if (part.sprite >= 0) {
        const float w = std::ceil(static_cast<float>(part.cells) * k.cell);
        x += Trunc(w) + mScale;
        ix = static_cast<int>(static_cast<float>(ix) + Trunc(w) + mScale);
        grow();
        afterHeader = false;
        styledSpriteSeen = styledSpriteSeen || part.styled;
      } else if (part.badge) {
        if (!afterHeader && i + 1 < count) {
          x += 3 * mScale;
          ix = static_cast<int>(static_cast<float>(ix) + 3 * mScale);
          grow();
        }
      } else {
        const std::string text = tokens.textOf(part);
        afterHeader = false;
        if (text == " ") {
          x += k.sw;
          ix = static_cast<int>(static_cast<float>(ix) + k.sw);
        } else {
          if (firstWordX == -1) {
            firstWordX = ix;
          }
          if (part.styled || !perCharacter) {
            const float w = measure(mScale, text, mFont, part.group).bounds.width;
            x += w;
            ix += static_cast<int>(w);
            if (part.styled) {
              x += k.sw;
              ix = static_cast<int>(static_cast<float>(ix) + k.sw);
            }
          } else {
            for (char c : text) {
              const float w = Trunc(measure(mScale, std::string(1, c), mFont, part.group).bounds.width);
              x += w + mScale;
              ix = static_cast<int>(static_cast<float>(ix) + w + mScale);
            }
            x -= mScale;
            ix = static_cast<int>(static_cast<float>(ix) + mScale);
          }
        }
        grow();
      }
    }
    if (!IsTransparent(mTitleBoxColour) || styledSpriteSeen) {
      contentH += k.g;
    }
    contentW = maxW;
  }

  contentW += 2 * mScale;
  if (mMinSize.x > 0) {
    contentW = std::max(contentW, static_cast<float>(mMinSize.x) - 4 * k.d);
  }
  if (mMinSize.y > 0) {
    contentH = std::max(contentH, static_cast<float>(mMinSize.y) - 4 * k.d);
  }
  mSize = sf::Vector2f(contentW + 2 * k.d, contentH + 2 * k.d);
  mBounds = sf::FloatRect(Trunc(-k.d), Trunc(-k.d), Trunc(contentW + 4 * k.d), Trunc(contentH + 4 * k.d));

  // Placing pass.
  float x = k.d;
  float y = k.d;
  sf::Vector2f anchor(k.d, k.d);  // where a badge hangs: the end of the last element
  sf::Color badgeColour = sf::Color::Transparent;
  int firstWordX = -1;
  bool afterStyled = false;
  bool snappedRight = false;
  std::vector<float> lineCentres;
  std::vector<float> previousCentres;
  const float n = static_cast<float>(headerCount);
  float headerX = contentW / 2 + k.d - ((2 * k.sp + k.cell) * n + (n - 1) * mScale) / 2;
  const float headerY = mBounds.top - k.cell / 2 - 6 * mScale;
  mHasHeader = headerCount > 0;

  auto nextLine = [&] {
    previousCentres.insert(previousCentres.end(), lineCentres.begin(), lineCentres.end());
    lineCentres.clear();
    badgeColour = sf::Color::Transparent;
    afterStyled = false;
    snappedRight = false;
  };
  auto addText = [&](LabelText text) {
    text.index = static_cast<int>(mTexts.size());
    mTexts.push_back(std::move(text));
  };
  // A text (with its shadow first) at a position.
  auto placeText = [&](const Part& part, const std::string& text, const RichTextMeasure& m, sf::Vector2f at) {
    LabelText placed;
    placed.text = text;
    placed.size = mScale;
    placed.font = mFont;
    placed.wide = part.group;
    placed.pixelStep = m.pixelStep;
    if (mShadow) {
      LabelText shadow = placed;
      shadow.position = at + sf::Vector2f(m.pixelStep, m.pixelStep);
      shadow.colour = mShadowColour;
      addText(shadow);
    }
    placed.position = at;
    placed.colour = RichTextColour(part.colour, mTextColour);
    placed.styled = part.styled;
    placed.starred = part.starred;
    placed.styleColour = part.styleColour;
    addText(placed);
  };

  for (std::size_t i = 0; i < count; ++i) {
    const Part& part = parts[i];
    if (i == titleTransition) {
      y += k.g / 2;
      anchor = sf::Vector2f(x, y);
      badgeColour = sf::Color::Transparent;
    }
    if (part.lineBreak) {
      y += k.g + k.la;
      x = k.d;
      if (hangs(i)) {
        x = static_cast<float>(firstWordX >= 1 ? firstWordX : 0) + k.d;
      } else {
        firstWordX = -1;
      }
      nextLine();
      anchor = sf::Vector2f(x, y);
    } else if (part.paragraph || part.soft) {
      if (part.paragraph && !part.firstLine) {
        mRules.push_back(y);
      }
      y += k.pg;
      x = k.d;
      firstWordX = -1;
      nextLine();
      anchor = sf::Vector2f(k.d, y);
    } else if (part.sprite >= 0) {
      const float w = static_cast<float>(part.cells) * k.cell;
      LabelSprite placed;
      placed.index = static_cast<int>(mSprites.size());
      placed.sprite = tokens.sprites[static_cast<std::size_t>(part.sprite)];
      placed.scale = k.sp;
      placed.styled = part.styled;
      if (part.header) {
        placed.position = sf::Vector2f(headerX + k.sp + w / 2, headerY + k.sp + w / 2);
        placed.header = true;
        placed.starred = true;
        placed.styleColour = ColourBadgeGrey;
        anchor = sf::Vector2f(headerX + w + k.sp + mScale, headerY + 2 * k.sp + k.bo + mScale + k.la);
        headerX += 2 * k.sp + w + mScale;
      } else {
        float cx = x + w / 2;
        for (float c : previousCentres) {
          if (std::fabs(c - cx) < 2 * (mScale + 1) && (cx <= c || !snappedRight)) {
            if (c > cx) {
              snappedRight = true;
            }
            cx = c;
            break;
          }
        }
        lineCentres.push_back(cx);
        placed.position = sf::Vector2f(cx, y + k.la / 2);
        placed.starred = part.starred;
        placed.styleColour = part.styleColour;
        x += w + mScale;
        anchor = sf::Vector2f(x, y);
        afterStyled = afterStyled || part.styled;
      }
      badgeColour = part.styled ? part.styleColour : sf::Color::Transparent;
      mSprites.push_back(placed);
    } else if (part.badge) {
      const std::string text = tokens.textOf(part);
      const bool atCursor = anchor == sf::Vector2f(x, y);
      if (text != " ") {
        const float size = k.step * 0.75f;
        LabelText placed;
        placed.text = text;
        placed.size = size;
        placed.font = 2;
        placed.wide = false;
        placed.pixelStep = measure(size, text, 2, false).pixelStep;
        placed.originBottomCentre = true;
        placed.position = atCursor ? sf::Vector2f(x, k.la + k.bo + y) : anchor;
        placed.colour = RichTextColour(part.colour, mTextColour);
        placed.styled = part.styled;
        placed.starred = part.starred;
        placed.styleColour = part.styleColour;
        if (!part.styled) {
          placed.badgeBox = !IsTransparent(badgeColour);
          placed.styleColour = badgeColour;
        }
        addText(placed);
      }
      if (!atCursor) {
        x += 3 * mScale;
        anchor = sf::Vector2f(x, y);
        badgeColour = sf::Color::Transparent;
      }
    } else {
      const std::string text = tokens.textOf(part);
      if (text == " ") {
        x += k.sw;
      } else {
        snappedRight = false;
        if (firstWordX == -1) {
          firstWordX = static_cast<int>(x - k.d);
        }
        const float lower = afterStyled ? Trunc(k.step) : 0.0f;
        const float textY = y + k.bo + lower;
        if (part.styled || !perCharacter) {
          const RichTextMeasure m = measure(mScale, text, mFont, part.group);
          placeText(part, text, m, sf::Vector2f(x, textY));
          x = Trunc(m.bounds.width) + mScale + x;
        } else {
          for (char c : text) {
            const std::string glyph(1, c);
            const RichTextMeasure m = measure(mScale, glyph, mFont, part.group);
            // The advance counts the letter's ink only, so its ink starts at x
            // whatever the font's side bearing: every letter then stands one
            // scale step from the last (an upright "N" after a wide "A" would
            // stand apart otherwise).
            sf::Vector2f at(x - m.bounds.left, textY);
            if (mJitter && random.uniform() < 1.0 / 32.0) {
              const double a = random.normal(0.0, 0.2);
              const double b = random.normal(0.0, 0.2);
              at += sf::Vector2f(mScale * static_cast<float>(a), mScale * static_cast<float>(b));
            }
            placeText(part, glyph, m, at);
            x += Trunc(m.bounds.width) + mScale;
          }
          x += mScale;
        }
      }
      anchor = sf::Vector2f(x, y);
      badgeColour = sf::Color::Transparent;
    }
  }
}

void SetLabelScale(RichLabel& label, float scale) {
  const float s = scale > 0.0f ? scale : 0.01f;
  if (label.mScale == s) return;
  label.mScale = s;
  label.mDirty = true;
}

void SetMenuDescription(RichLabel& label, const std::string& markup) {
  if (label.mMarkup != markup) {
    label.mMarkup = markup;
    label.mDirty = true;
  }
  if (label.mWrapWidth != 50) {
    label.mWrapWidth = 50;
    label.mDirty = true;
  }
  SetLabelScale(label, GetOverlayScale());
  label.mBackgroundColour = sf::Color::Transparent;
}

}  // namespace tq::gui
