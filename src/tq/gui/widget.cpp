#include "tq/gui/widget.h"

#include "tq/gui/gui.h"
#include "tq/system/core/core.h"

namespace tq::gui {

namespace {

// The core's widget scale, or 1 before the GUI settings exist.
float CurrentScale() {
  if (gCore != nullptr && gCore->guiSettings != nullptr) {
    return gCore->guiSettings->getScale();
  }
  return 1.0f;
}

}  // namespace

Widget::Widget() : mScale(CurrentScale()) {}

Widget::~Widget() = default;

void Widget::update(double) {}

bool Widget::handleInput(const sf::Event&) { return false; }

void Widget::refreshScale() { mScale = CurrentScale(); }

void Widget::setSpriteShader(Shaders::render_sprite* shader) { mSpriteShader = shader; }

void Widget::setMaskShader(Shaders::render_mask* shader) { mMaskShader = shader; }

void Widget::setPosition(sf::Vector2i position) { setPosition(position.x, position.y); }

void Widget::setPosition(int x, int y) {
  mX = x;
  mY = y;
  mBounds = sf::IntRect(mX, mY, mWidth, mHeight);
}

void Widget::setSize(sf::Vector2i size) { setSize(size.x, size.y); }

void Widget::setSize(int width, int height) {
  mWidth = width;
  mHeight = height;
  mBounds = sf::IntRect(mX, mY, mWidth, mHeight);
}

void Widget::setScale(float scale) { mScale = scale; }

bool Widget::isMouseOver() const { return HitTestWithMargin(mBounds, mScale, gMousePosition); }

bool HitTestWithMargin(const sf::IntRect& bounds, float scale, sf::Vector2i point) {
  const int m = static_cast<int>(2.0f * scale);
  return bounds.left - m <= point.x && point.x < bounds.left + bounds.width + m && bounds.top - m <= point.y &&
         point.y < bounds.top + bounds.height + m;
}

}  // namespace tq::gui
