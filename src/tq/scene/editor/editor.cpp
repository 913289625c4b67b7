// The region editor's own part of the scene: the mouse (a click only arms an
// action that the editor step carries out), the elements a designer marks and
// their names, the free camera and the overlay drawn over the world.

#include "tq/scene/region/scene/regionscene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <imgui.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "tq/common/log.h"
#include "tq/component/mob.h"
#include "tq/physics/physicscomponent.h"
#include "tq/physics/physicsoperations.h"
#include "tq/physics/physicssystem.h"
#include "tq/renderer/camera.h"
#include "tq/renderer/gl/rendercontext.h"
#include "tq/renderer/renderer.h"
#include "tq/renderer/textcreation.h"
#include "tq/scene/editor/editorpalettes.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/input/inputaction.h"
#include "tq/system/input/inputmanager.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/world.h"

namespace tq {

namespace {

constexpr double kCameraSpeed = 96.0;       // blocks per second
constexpr double kLeftShiftFactor = 0.3;
constexpr double kRightShiftFactor = 0.05;
constexpr double kCameraMargin = 32.0;      // blocks beyond the region's edges
constexpr double kMobPickRadius = 0.0625;
constexpr float kMinWorldStep = 0.025f;
constexpr float kHitMargin = 10.0f;         // pixels around an element's outline
constexpr float kCornerGrab = 20.0f;        // pixels from two edges pick a corner
constexpr double kMinDragSize = 0.5;

const sf::Color kSelectedColour(255, 255, 190, 255);
const sf::Color kElementColour(200, 200, 125, 196);
const sf::Color kBoxFill(200, 200, 200, 64);

const char* KindWord(int kind) {
  switch (kind) {
    case EEK_ANCHOR:
      return "anchor";
    case EEK_NOTE:
      return "note";
    default:
      return "object";
  }
}

// The number of a name "<stem>_<digits>", or -1 when it is not of that form
// (or the number does not fit).
long long NumberedSuffix(const std::string& name, const std::string& stem) {
  if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '_') {
    return -1;
  }
  const char* first = name.data() + stem.size() + 1;
  const char* last = name.data() + name.size();
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return -1;
  long long value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return -1;
  return value;
}

sf::Vector2<double> CameraCentre(sf::Vector2<double> fallback) {
  return gCore != nullptr && gCore->camera != nullptr ? gCore->camera->getCentre() : fallback;
}

sf::Vector2i MouseCell() {
  const sf::Vector2<double> m = GetMouseWorldPosition();
  return {static_cast<int>(std::floor(m.x)), static_cast<int>(std::floor(m.y))};
}

Block BlockAt(sf::Vector2i cell, bool foreground) {
  if (gCore == nullptr || gCore->world == nullptr || cell.x < 0 || cell.y < 0) return Block();
  return gCore->world->getBlockInLayer(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y),
                                       foreground);
}

sf::FloatRect Grow(const sf::FloatRect& r, float by) {
  return sf::FloatRect(r.left - by, r.top - by, r.width + 2 * by, r.height + 2 * by);
}

// Shrunk by the margin; empty (contains nothing) when too small.
sf::FloatRect Shrink(const sf::FloatRect& r, float by) {
  return sf::FloatRect(r.left + by, r.top + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by));
}

// The window-pixel box of a world rectangle whose corners are the two points.
sf::FloatRect ScreenBox(const Camera& camera, sf::Vector2<double> a, sf::Vector2<double> b) {
  const sf::Vector2i p = camera.worldToScreen(a);
  const sf::Vector2i q = camera.worldToScreen(b);
  const float left = static_cast<float>(std::min(p.x, q.x));
  const float top = static_cast<float>(std::min(p.y, q.y));
  return sf::FloatRect(left, top, static_cast<float>(std::abs(q.x - p.x)), static_cast<float>(std::abs(q.y - p.y)));
}

sf::FloatRect RectangleBox(const Camera& camera, const EditorElement& e) {
  return ScreenBox(camera, {e.mRect[0], e.mRect[1]}, {e.mRect[0] + e.mRect[2], e.mRect[1] - e.mRect[3]});
}

sf::FloatRect AnchorBox(const Camera& camera, const EditorElement& e, double half) {
  return ScreenBox(camera, {e.mPoint[0] - half, e.mPoint[1] + half}, {e.mPoint[0] + half, e.mPoint[1] - half});
}

float LabelSize(const Camera& camera) { return std::max(0.5f, camera.getZoom() * 0.5f); }

TextRecord MakeLabel(const std::string& text, const Camera& camera, sf::Color colour) {
  TextRecord label = CreateText(text, 0, LabelSize(camera), false);
  label.text.setFillColor(colour);
  return label;
}

// The note's box around its text at the point, in window pixels.
sf::FloatRect NoteBox(const Camera& camera, const EditorElement& e, sf::Text* text) {
  const sf::Vector2i at = camera.worldToScreen({e.mPoint[0], e.mPoint[1]});
  TextRecord label = MakeLabel(e.mNote, camera, sf::Color::White);
  label.text.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  const sf::FloatRect bounds = label.text.getGlobalBounds();
  const float pad = 2.0f * LabelSize(camera);
  if (text != nullptr) *text = label.text;
  return sf::FloatRect(static_cast<float>(at.x) - pad, static_cast<float>(at.y) - pad, bounds.width + 2 * pad,
                       std::max(bounds.height, 1.0f) + 2 * pad);
}

void DrawBox(RenderContext& context, const sf::FloatRect& box, float thickness, sf::Color outline, sf::Color fill) {
  sf::RectangleShape shape({box.width, box.height});
  shape.setPosition(box.left, box.top);
  shape.setFillColor(fill);
  shape.setOutlineColor(outline);
  // Drawn inside the box, so the box is the shape's bounds.
  shape.setOutlineThickness(-thickness);
  context.draw(shape, sf::RenderStates::Default);
}

void DrawLabel(RenderContext& context, const std::string& text, const Camera& camera, sf::Color colour,
               sf::Vector2f at) {
  TextRecord label = MakeLabel(text, camera, colour);
  label.text.setPosition(at);
  context.draw(label.text, sf::RenderStates::Default);
}

}  // namespace

// ---- elements ----

void RegionScene::selectEditorElement(int index) {
  if (index == -1) {
    mSelectedElement = -1;
    std::memset(mNameEdit, 0, sizeof(mNameEdit));
    std::memset(mNoteEdit, 0, sizeof(mNoteEdit));
    return;
  }
  if (index < 0 || index >= static_cast<int>(mEditorElements.size())) {
    TQ_LOG(FATAL) << "Check failed: (index >= 0 && index < (int) mEditorElements.size()): ";
    return;
  }
  mSelectedElement = index;
  const EditorElement& element = mEditorElements[static_cast<std::size_t>(index)];
  CopyToBuffer(mNameEdit, element.mName);
  CopyToBuffer(mNoteEdit, element.mNote);
  mSelectedKind = element.mKind;
}

std::string RegionScene::makeElementName(int kind) {
  const bool selected = mSelectedElement >= 0 && mSelectedElement < static_cast<int>(mEditorElements.size());
  if (selected) {
    const std::string taken = mEditorElements[static_cast<std::size_t>(mSelectedElement)].mName;
    const bool used = std::any_of(mEditorElements.begin(), mEditorElements.end(), [&](const EditorElement& e) {
      return e.mKind == kind && e.mName == taken;
    });
    if (!used) return TruncatedElementName(taken);
    const std::size_t underscore = taken.rfind('_');
    const std::string stem = underscore == std::string::npos ? taken : taken.substr(0, underscore);
    long long largest = 0;
    for (const EditorElement& e : mEditorElements) largest = std::max(largest, NumberedSuffix(e.mName, stem));
    if (largest > 0 && largest < INT64_MAX) return TruncatedElementName(stem + "_" + std::to_string(largest + 1));
  }
  return TruncatedElementName(KindWord(kind));
}

void RegionScene::createEditorElement(int kind) {
  const sf::Vector2<double> p = CameraCentre(mFreeCamera);
  const bool hasSelection = mSelectedElement >= 0 && mSelectedElement < static_cast<int>(mEditorElements.size());

  EditorElement element;
  element.mKind = kind;
  element.mName = makeElementName(kind);
  switch (kind) {
    case EEK_NOTE:
      element.mPoint[0] = p.x;
      element.mPoint[1] = p.y;
      element.mNote = "This is a note.";
      break;
    case EEK_ANCHOR: {
      sf::Vector2<double> at = p;
      if (hasSelection) {
        const EditorElement& object = mEditorElements[static_cast<std::size_t>(mSelectedElement)];
        if (object.mKind == EEK_OBJECT) at = ElementFocus(object);
      }
      element.mPoint[0] = at.x;
      element.mPoint[1] = at.y;
      break;
    }
    default:
      element.mRect[0] = p.x - 1.0;
      element.mRect[1] = p.y + 1.0;
      element.mRect[2] = 2.0;
      element.mRect[3] = 2.0;
      if (kind == EEK_HARD_BOUNDS) {
        // The bounds belong to the last object: its name, its area less half
        // a block on each side.
        for (const EditorElement& object : mEditorElements) {
          if (object.mKind != EEK_OBJECT) continue;
          element.mName = object.mName;
          element.mRect[0] = object.mRect[0] + 0.5;
          element.mRect[1] = object.mRect[1] - 0.5;
          element.mRect[2] = object.mRect[2] - 1.0;
          element.mRect[3] = object.mRect[3] - 1.0;
        }
      }
      break;
  }
  TruncateElementName(element);

  const std::size_t at = hasSelection ? static_cast<std::size_t>(mSelectedElement) + 1 : mEditorElements.size();
  mEditorElements.insert(mEditorElements.begin() + static_cast<std::ptrdiff_t>(at), std::move(element));
  selectEditorElement(static_cast<int>(at));
}

void RegionScene::renameSelectedElement(const char* text) {
  std::string name(text != nullptr ? text : "", text != nullptr ? strnlen(text, sizeof(mNameEdit) - 1) : 0);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    } else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
      c = '_';
    }
  }
  CopyToBuffer(mNameEdit, name);
  if (mSelectedElement < 0 || mSelectedElement >= static_cast<int>(mEditorElements.size())) return;
  EditorElement& element = mEditorElements[static_cast<std::size_t>(mSelectedElement)];
  element.mName = name;
  TruncateElementName(element);
}

void RegionScene::dragEditorElement() {
  if (mSelectedElement < 0 || mSelectedElement >= static_cast<int>(mEditorElements.size())) return;
  EditorElement& e = mEditorElements[static_cast<std::size_t>(mSelectedElement)];
  const sf::Vector2<double> m = GetMouseWorldPosition();
  const sf::Vector2<double> p = m - mDragOffset;
  e.mPoint[0] = p.x;
  e.mPoint[1] = p.y;
  if (!IsRectangleKind(e.mKind)) return;

  double& x = e.mRect[0];
  double& y = e.mRect[1];
  double& w = e.mRect[2];
  double& h = e.mRect[3];
  if (mDragCorner == 0) {
    x = p.x;
    y = p.y;
    return;
  }
  // One corner follows the mouse, the opposite one stays.
  const bool left = mDragCorner == 1 || mDragCorner == 3;
  const bool top = mDragCorner == 1 || mDragCorner == 2;
  if (left) {
    w = x + w - m.x;
    x = m.x;
  } else {
    w = m.x - x;
  }
  if (top) {
    h = m.y - (y - h);
    y = m.y;
  } else {
    h = y - m.y;
  }
  w = std::max(w, kMinDragSize);
  h = std::max(h, kMinDragSize);
}

// ---- mouse ----

bool RegionScene::handleEditorMouse(const sf::Event& event) {
  if (event.type == sf::Event::MouseButtonReleased) {
    if (mPaintArmed && mRecomputeFow && gCore != nullptr && gCore->renderer != nullptr) {
      gCore->renderer->resetFogOfWar();
    }
    mPaintArmed = mPlaceArmed = mSpawnArmed = mItemArmed = mSoundArmed = mStampArmed = false;
    mDragging = false;
    mKeepVariant = false;
    mKeepOrientation = false;
    return true;
  }
  if (event.type != sf::Event::MouseButtonPressed || !IsMouseInWindow()) return false;

  if (event.mouseButton.button == sf::Mouse::Right) {
    if (mEditorTool != ET_BLOCKS) return false;
    const Block picked = BlockAt(MouseCell(), mPaintForeground);
    mBrushBlock = picked;
    mBrushBlockInfo = &GetBlockInfo(picked.type, mPaintForeground);
    for (PaletteEntry& entry : mPalette) {
      entry.selected = entry.foreground == mPaintForeground && entry.block == picked.type;
    }
    return true;
  }
  if (event.mouseButton.button != sf::Mouse::Left) return false;

  switch (mEditorTool) {
    case ET_BLOCKS:
      mPaintArmed = true;
      return true;
    case ET_OBJECTS: {
      const bool chosenById =
          mObjectChoice.kind == ObjectChoice::kWorldObject || mObjectChoice.kind == ObjectChoice::kPlant;
      if (!chosenById || mObjectChoice.info != ResourceID{}) mPlaceArmed = true;
      return true;
    }
    case ET_MOBS:
      pickEditorMob();
      return true;
    case ET_ITEMS:
      if (mChosenItem != ResourceID{} && (mItemSpawn || mItemGive)) mItemArmed = true;
      return true;
    case ET_SOUNDS:
      if (mSoundId != 0 || mRawSound != ResourceID{}) mSoundArmed = true;
      return true;
    case ET_TEMPLATES:
      if (!mTemplateName.empty()) {
        if (mTemplateFromPackage) {
          mStampArmed = gCore != nullptr && gCore->templateManager != nullptr &&
                        gCore->templateManager->findByName(mTemplateName) != nullptr;
        } else {
          mStampArmed = std::any_of(mExportedTemplates.begin(), mExportedTemplates.end(),
                                    [&](const auto& t) { return t != nullptr && t->name == mTemplateName; });
        }
      }
      return true;
    case ET_ELEMENTS:
      grabEditorElement();
      return true;
    default:
      return false;
  }
}

void RegionScene::pickEditorMob() {
  const sf::Vector2<double> m = GetMouseWorldPosition();
  if (mMobCreate) {
    if (mMobKind != ResourceID{} || !mCustomMobName.empty()) mSpawnArmed = true;
    return;
  }
  if (!mMobSelect) return;
  if (mMobMove && FindLiveEntity(mSelectedMob) != nullptr) {
    SetEntityPosition(mSelectedMob, m.x, m.y, true);
    mEditorWorldStep = std::max(mEditorWorldStep, kMinWorldStep);
    return;
  }
  mSelectedMob = InvalidID;
  if (gCore == nullptr || gCore->physicsSystem == nullptr) return;
  for (const EntityID id : gCore->physicsSystem->queryEntitiesAtPoint(false, m.x, m.y, kMobPickRadius)) {
    const Entity* entity = FindLiveEntity(id);
    if (entity != nullptr && entity->has<Mob>()) {
      mSelectedMob = id;
      return;
    }
  }
}

void RegionScene::grabEditorElement() {
  if (gCore == nullptr) return;
  const sf::Vector2f mouse(static_cast<float>(gCore->mousePosition.first),
                           static_cast<float>(gCore->mousePosition.second));
  for (std::size_t i = 0; i < mEditorElements.size(); ++i) {
    const EditorElement& e = mEditorElements[i];
    if (!e.mHitBox.contains(mouse) || e.mInnerBox.contains(mouse)) continue;
    selectEditorElement(static_cast<int>(i));
    mDragging = true;
    mDragCorner = 0;
    const sf::Vector2<double> m = GetMouseWorldPosition();
    if (IsRectangleKind(e.mKind)) {
      if (gCore->camera != nullptr) {
        const sf::FloatRect box = RectangleBox(*gCore->camera, e);
        const float left = std::fabs(mouse.x - box.left);
        const float right = std::fabs(mouse.x - (box.left + box.width));
        const float top = std::fabs(mouse.y - box.top);
        const float bottom = std::fabs(mouse.y - (box.top + box.height));
        if (left < kCornerGrab && top < kCornerGrab) {
          mDragCorner = 1;
        } else if (right < kCornerGrab && top < kCornerGrab) {
          mDragCorner = 2;
        } else if (left < kCornerGrab && bottom < kCornerGrab) {
          mDragCorner = 3;
        } else if (right < kCornerGrab && bottom < kCornerGrab) {
          mDragCorner = 4;
        }
      }
      mDragOffset = m - sf::Vector2<double>(e.mRect[0], e.mRect[1]);
    } else {
      mDragOffset = m - sf::Vector2<double>(e.mPoint[0], e.mPoint[1]);
    }
    return;
  }
}

// ---- brush layer ----

void RegionScene::switchPaintLayer(bool flip) {
  if (flip) mPaintForeground = !mPaintForeground;
  mBrushBlock = mPaintForeground ? mForegroundBrush : mBackgroundBrush;
  mBrushBlockInfo = &GetBlockInfo(mBrushBlock.type, mPaintForeground);
  bool marked = false;
  for (PaletteEntry& entry : mPalette) {
    const bool match = !marked && entry.foreground == mPaintForeground && entry.block == mBrushBlock.type;
    entry.selected = match;
    marked = marked || match;
  }
}

// ---- free camera ----

void RegionScene::updateEditorCamera(float seconds) {
  if (mDebugTextEntry) return;
  InputManager* input = gCore != nullptr ? gCore->inputManager : nullptr;
  if (input != nullptr && isActive() && !ImGuiWantsKeyboard()) {
    double dx = 0.0;
    double dy = 0.0;
    if (IsEitherActionDown(IA_MOVE_LEFT, IA_PLAYER_MOVE_LEFT)) dx = -1.0;
    if (IsEitherActionDown(IA_MOVE_RIGHT, IA_PLAYER_MOVE_RIGHT)) dx = 1.0;
    if (IsEitherActionDown(IA_MOVE_UP, IA_PLAYER_MOVE_UP)) dy = 1.0;
    if (IsEitherActionDown(IA_MOVE_DOWN, IA_PLAYER_MOVE_DOWN)) dy = -1.0;
    double speed = kCameraSpeed;
    if (input->isKeyDown(sf::Keyboard::LShift)) speed *= kLeftShiftFactor;
    if (input->isKeyDown(sf::Keyboard::RShift)) speed *= kRightShiftFactor;
    mFreeCamera.x += dx * speed * seconds;
    mFreeCamera.y += dy * speed * seconds;
  }
  const double left = mCameraBounds.left;
  const double top = mCameraBounds.top;
  mFreeCamera.x = std::clamp(mFreeCamera.x, left - kCameraMargin, left + mCameraBounds.width + kCameraMargin);
  mFreeCamera.y = std::clamp(mFreeCamera.y, top - mCameraBounds.height - kCameraMargin, top + kCameraMargin);
}

// ---- overlay ----

void RegionScene::refreshEditorHitBoxes() {
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  for (EditorElement& e : mEditorElements) {
    if (IsRectangleKind(e.mKind)) {
      const sf::FloatRect box = RectangleBox(camera, e);
      e.mHitBox = Grow(box, kHitMargin);
      e.mInnerBox = Shrink(box, kHitMargin);
    } else {
      const sf::FloatRect box = e.mKind == EEK_NOTE ? NoteBox(camera, e, nullptr) : AnchorBox(camera, e, 0.5);
      e.mHitBox = Grow(box, kHitMargin);
      e.mInnerBox = sf::FloatRect();
    }
  }
}

void RegionScene::drawEditorOverlay(RenderContext& context) {
  if (context.getViewMode() != ViewMode::Screen) {
    TQ_LOG(FATAL) << "Check failed: (context.getViewMode() == ViewMode::Screen): ";
    return;
  }
  if (gCore == nullptr || gCore->camera == nullptr) return;
  const Camera& camera = *gCore->camera;
  const float zoom = camera.getZoom();

  if (mEditorTool == ET_OBJECTS && mPlacementValid) {
    if (mPlacementSide != sf::Vector2i(0, 0)) {
      // The direction markers of a directional attachment, as the player's aim shows them.
      const AttachSpot spot{mPlacementCell.x, mPlacementCell.y, mPlacementSide.x, mPlacementSide.y};
      sf::Sprite sprite = aimMarkerSprite(static_cast<int>(AttachmentType::Directional), spot);
      const sf::Vector2i at = camera.worldToScreen({mPlacementCell.x + 0.5, mPlacementCell.y + 0.5});
      sprite.setPosition(static_cast<float>(at.x), static_cast<float>(at.y));
      sprite.setScale(zoom, zoom);
      sprite.setColor(sf::Color(255, 255, 255, gCore->isControllerMode() ? 255 : 128));
      context.draw(sprite, sf::RenderStates::Default);
    } else {
      drawBlockCursor(context, mPlacementCell.x, mPlacementCell.y, false);
    }
  }

  if (mEditorTool == ET_MOBS && mMobSelect) {
    Entity* mob = FindLiveEntity(mSelectedMob);
    if (mob != nullptr && mob->has<Physics>()) {
      const sf::Rect<double> body = GetPhysicsBounds(mob->get<Physics>());
      const sf::FloatRect box =
          ScreenBox(camera, {body.left, body.top}, {body.left + body.width, body.top - body.height});
      DrawBox(context, box, 2.0f, kSelectedColour, kBoxFill);
      DrawLabel(context, mob->name.c_str(), camera, kSelectedColour, {box.left + box.width + 4.0f, box.top});
    }
  }

  if (mEditorTool == ET_TEMPLATES && !mTemplateName.empty()) {
    const Template* tmpl = mTemplate;
    if (tmpl == nullptr) {
      TQ_LOG(FATAL) << "Check failed: (tmpl != nullptr): ";
      return;
    }
    // The template's anchor cell lies under the mouse; rows count from the top.
    const sf::Vector2i mouse = MouseCell();
    const int ax = mFlipTemplate ? tmpl->w - tmpl->anchorX - 1 : tmpl->anchorX;
    for (int row = 0; row < tmpl->h; ++row) {
      for (int col = 0; col < tmpl->w; ++col) {
        const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(tmpl->w) +
                              static_cast<std::size_t>(col);
        const bool fg = i < tmpl->foreground.size() && tmpl->foreground[i].type != 0;
        const bool bg = i < tmpl->background.size() && tmpl->background[i].type != 0;
        if (!fg && !bg) continue;
        const int column = mFlipTemplate ? tmpl->w - col - 1 : col;
        drawBlockCursor(context, mouse.x + column - ax, mouse.y + tmpl->anchorY - row, false);
      }
    }
  }

  refreshEditorHitBoxes();
  for (std::size_t i = 0; i < mEditorElements.size(); ++i) {
    const EditorElement& e = mEditorElements[i];
    const bool selected = static_cast<int>(i) == mSelectedElement;
    const sf::Color colour = selected ? kSelectedColour : kElementColour;
    const std::string label = e.mNote.empty() ? e.mName : e.mName + "*";
    if (IsRectangleKind(e.mKind)) {
      const sf::FloatRect box = RectangleBox(camera, e);
      const float thickness = e.mKind == EEK_OBJECT ? (selected ? 4.0f : 2.0f) : (selected ? 2.0f : 1.0f);
      DrawBox(context, box, thickness, colour, sf::Color::Transparent);
      const float height = MakeLabel(label, camera, colour).text.getGlobalBounds().height;
      DrawLabel(context, label, camera, colour, {box.left, box.top - height - 4.0f});
    } else if (e.mKind == EEK_ANCHOR) {
      const float thickness = selected ? 2.0f : 1.0f;
      const sf::FloatRect outer = AnchorBox(camera, e, 0.5);
      DrawBox(context, outer, thickness, colour, kBoxFill);
      DrawBox(context, AnchorBox(camera, e, 0.25), thickness, colour, kBoxFill);
      DrawLabel(context, label, camera, colour, {outer.left + outer.width + 4.0f, outer.top});
    } else {
      sf::Text text;
      const sf::FloatRect box = NoteBox(camera, e, &text);
      DrawBox(context, box, selected ? 2.0f : 1.0f, colour, kBoxFill);
      text.setFillColor(colour);
      context.draw(text, sf::RenderStates::Default);
    }
  }
}

}  // namespace tq
