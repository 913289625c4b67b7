// The render system's per-frame update: set-up of new renderables, culling,
// effects, death animations, the procedural animations, the placement of
// delegates and children on their parents, the depth-sorted draw list and the
// glow grid that drawing consults.

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SFML/Graphics/Transform.hpp>

#include "tq/common/random/crandom.h"
#include "tq/common/log.h"
#include "tq/common/random/noise.h"
#include "tq/common/tween.h"
#include "tq/component/particleemitter.h"
#include "tq/component/renderable.h"
#include "tq/component/spritedriver.h"
#include "tq/renderer/rendersystem.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/gameplay/particlesystem.h"

namespace tq {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Usable draw-list entries: one of the 4096 always stays free.
constexpr int kDrawListUsable = RenderSystem::kDrawListSize - 1;
// The glow grid covers the centre chunk (blocks 256 to 511) in 4 x 4 cells.
constexpr int kGlowOrigin = 256;
constexpr int kGlowCellBlocks = 4;

int GlowCell(int v) { return (v - kGlowOrigin) / kGlowCellBlocks; }

// The point mapped by a scale and then a rotation (degrees), so rotated first
// and scaled second, as SFML composes them.
sf::Vector2f ScaleRotate(sf::Vector2f scale, double degrees, sf::Vector2f point) {
  sf::Transform t;
  t.scale(scale);
  t.rotate(static_cast<float>(degrees));
  return t.transformPoint(point);
}

sf::Vector2f Times(sf::Vector2f a, sf::Vector2f b) { return {a.x * b.x, a.y * b.y}; }

// Wind values within 0.05 of calm count as calm; stronger ones lose 0.05.
double DeadZone(double v) {
  if (v < -0.05) return v + 0.05;
  if (v > 0.05) return v - 0.05;
  return 0.0;
}

void TakePalette(Renderable& to, const Renderable& from) {
  if (!to.inheritPalette) return;
  std::copy(std::begin(from.paletteOverride), std::end(from.paletteOverride), std::begin(to.paletteOverride));
  std::copy(std::begin(from.palette), std::end(from.palette), std::begin(to.palette));
  to.updatePaletteVectors();
}

// Rotation and scale of a delegate or attached child, relative to the
// parent's render transform.
void InheritRotationAndScale(Renderable& child, const Renderable& parent) {
  child.renderRotation = child.rotation + (child.inheritRotation ? parent.renderRotation : 0.0);
  child.renderScale = child.scale;
  if (child.inheritScale) child.renderScale = Times(child.renderScale, parent.renderScale);
}

void ClearVisible(EntitySystem& entities, Entity& entity, Renderable& renderable) {
  renderable._visible = false;
  for (const EntityID childId : renderable.children) {
    if (childId == entity.id) continue;
    Entity& child = entities.getEntity(childId);
    if (child.id != childId || !child.has<Renderable>()) continue;
    ClearVisible(entities, child, child.get<Renderable>());
  }
}

bool DrawnAtLevel(bool editing, int graphicsLevel, const Entity& entity) {
  return editing || graphicsLevel >= entity.mMinGraphicsLevel;
}

}  // namespace

void RenderSystem::update(int phase, double dt) {
  if (phase != 2) return;

  mLights.clear();
  if (!mPaused) mTime += dt;
  ++mFrameCounter;
  mDrawListCount = 0;
  mDrawRuns.clear();
  mDrawRunEntries.clear();
  // Sizes the grid on first use too; every cell and the spare read 0.
  mGlowGrid.resize(kGlowGridSize, kGlowGridSize, 0);
  mAdditiveCount = 0;
  mEmitterKind2Count = 0;
  mEmitterKind3Count = 0;

  PackedArray<Renderable>& renderables = gCore->entitySystem->getComponentArray<Renderable>();
  bool drawListFull = false;
  for (Renderable& renderable : renderables) {
    processRenderable(renderable, dt, drawListFull);
    if (drawListFull) break;
  }
  orderDrawList();
  for (Renderable& renderable : renderables) renderable.scaleMultiplier = {1.0f, 1.0f};
}

void RenderSystem::orderDrawList() {
  // Newest first, then by depth keeping that order among equal depths: each
  // tree lands before the trees of its depth listed before it.
  std::vector<std::int32_t>& order = mDrawRunOrder;
  order.resize(mDrawRuns.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(order.size() - 1 - i);
  std::stable_sort(order.begin(), order.end(), [this](std::int32_t x, std::int32_t y) {
    return mDrawRuns[static_cast<std::size_t>(x)].depth < mDrawRuns[static_cast<std::size_t>(y)].depth;
  });
  DrawEntry* out = mDrawList;
  for (const std::int32_t index : order) {
    const DrawRun& run = mDrawRuns[static_cast<std::size_t>(index)];
    out = std::copy_n(mDrawRunEntries.begin() + run.first, run.count, out);
  }
}

void RenderSystem::processRenderable(Renderable& r, double dt, bool& drawListFull) {
  Entity& e = r.getEntity();
  if (!r.initialised) {
    setUpRenderable(e, r);
    r.initialised = true;
    r.randomA = static_cast<float>(CRand()) * (1.0f / 32766.0f);
    r.randomB = static_cast<float>(CRand()) * (1.0f / 32766.0f);
  }
  if (!mPaused) r.age += dt;
  if (r.hasParent) return;
  if (!e.valid()) return;

  const int graphicsLevel = gCore->graphicsSettings.graphicsLevel;
  const double left = mViewRect.left;
  const double top = mViewRect.top;
  const bool inView = e.position.x >= left - r.cullMargin.x &&
                      e.position.x <= left + mViewRect.width + r.cullMargin.x &&
                      e.position.y >= top - mViewRect.height - r.cullMargin.y && e.position.y <= top + r.cullMargin.y;
  const bool seen = DrawnAtLevel(mEditing, graphicsLevel, e) && inView;
  r._visible = seen;
  if (!seen || (!r.show && r.skipWhenHidden)) {
    ClearVisible(*gCore->entitySystem, e, r);
    // A delegate draws in its parent's place, so its tree is still built.
    if (!r.hasDelegate) return;
  }

  if (!mPaused) updateEffects(e, r, dt);
  advanceDeathAnimations(r, dt);

  // Transform.
  double rotation = r.rotation;
  if (r.spawnWobble && r.age < 0.2) {
    const double t = r.age / 0.2;
    const double c = (t - 2.0) * t;
    rotation = (10.0 + 6.0 * c) * std::sin((8.0 - 4.0 * c) * t) + r.rotation;
  }
  sf::Vector2f p(0.0f, 0.0f);
  if (r.pivot != sf::Vector2f(0.0f, 0.0f)) p = ScaleRotate(r.scale, rotation, -r.pivot);
  r.renderPosition = r.offset + e.position + sf::Vector2<double>(p);
  r.renderRotation = rotation;
  r.renderScale = r.scale;

  // Procedural animations.
  const double time = mTime;
  const double a = static_cast<float>(r.randomA * kPi);
  const double b = r.randomB;
  if (r.pulse) {
    const double f = std::pow(std::cos(std::sin(2.0 * time + a)), 4.0);
    r.renderScale *= static_cast<float>(1.0 + 0.1 * f);
  }
  if (r.sway) r.renderRotation += 3.0 * std::sin(1.66 * time + a);
  if (r.swayInWind) {
    sf::Vector2<double> local(0.0, 0.0);
    sf::Vector2<double> global(0.0, 0.0);
    if (gCore->particleSystem != nullptr) {
      local = gCore->particleSystem->windAt(r.renderPosition);
      global = gCore->particleSystem->wind();
    }
    const double g = DeadZone((local.y - global.y) * 0.5 + global.y);
    const double h = DeadZone((local.x - global.x) * 0.5 + global.x);
    const double i = r.randomA * 0.5 + 0.25;
    const double k = (0.5 - 0.5 * i) * 2.0 * g;
    r.renderScale.y *= static_cast<float>(1.0 + k);
    r.renderScale.x *= static_cast<float>(1.0 - k);
    const double n = PerlinNoise((0.1 * b + 1.0) * 3.0 * time + r.randomA, 0.0, 0.0);
    const double m = std::max(std::abs(2.0 * h) - 0.1, 0.0);
    r.renderRotation = 5.0 * n * m - (15.0 - 15.0 * i) * 2.0 * h;
  }
  if (r.breathe) {
    const double s = 2.0 * time + a;
    const float sn = static_cast<float>(std::sin(s));
    const float cs = static_cast<float>(std::cos(s));
    r.renderScale.x *= 1.0f + 0.1f * (sn * sn * sn * sn);
    r.renderScale.y *= 1.0f + 0.1f * (cs * cs * cs * cs);
  }
  if (r.squash) {
    const double q = time * (0.1 * b + 0.05) + r.randomA;
    const double f = std::fmod(q, 1.0);
    if (f < 0.05) {
      const double j = 0.05 * std::sin(kPi * f / 0.05);
      r.renderScale.x *= static_cast<float>(1.0 + j);
      r.renderScale.y *= static_cast<float>(1.0 - j);
    }
  }
  if (r.growIn) {
    r.growTimer += dt;
    if (r.growTimer > 0.5) {
      r.growIn = false;
    } else {
      r.scaleMultiplier *= static_cast<float>(EaseOutBounce(2.0 * r.growTimer));
    }
  }

  r.shaderOptionThisFrame = r.shaderOption;
  r.renderScale = Times(r.renderScale, r.scaleMultiplier);

  mTreeItems.clear();
  collectTree(e, r, dt);
  if (r._visible) mTreeItems.push_back(TreeItem{e.id, r.depth, &e, &r});

  std::sort(mTreeItems.begin(), mTreeItems.end(),
            [](const TreeItem& x, const TreeItem& y) { return x.depth < y.depth; });
  const int count = static_cast<int>(mTreeItems.size());
  if (mDrawListCount + count > kDrawListUsable) {
    drawListFull = true;
    return;
  }

  // The whole tree goes in one run at the root's depth (orderDrawList).
  mDrawRuns.push_back(DrawRun{r.depth, static_cast<std::int32_t>(mDrawRunEntries.size()), count});
  for (int n = 0; n < count; ++n) mDrawRunEntries.push_back(DrawEntry{mTreeItems[n].entity, r.depth, 0, 0});

  // Glow bookkeeping.
  if (graphicsLevel < 1) {
    for (const TreeItem& item : mTreeItems) {
      if (item.renderable->additive) ++mAdditiveCount;
    }
  } else {
    bool any = false;
    float uLeft = 0.0f, uTop = 0.0f, uWidth = 0.0f, uHeight = 0.0f;
    for (const TreeItem& item : mTreeItems) {
      const Renderable& ir = *item.renderable;
      if (!ir.additive) continue;
      const float x = static_cast<float>(ir.glowRect[0] + ir.renderPosition.x);
      const float y = static_cast<float>(ir.glowRect[1] + ir.renderPosition.y);
      const float w = ir.glowRect[2];
      const float h = ir.glowRect[3];
      if (!any || uWidth == 0.0f) {
        uLeft = x, uTop = y, uWidth = w, uHeight = h;
        any = true;
      } else if (w != 0.0f) {
        const float l = std::min(uLeft, x);
        const float rt = std::max(uLeft + uWidth, x + w);
        const float t = std::max(uTop, y);
        const float bt = std::min(uTop - uHeight, y - h);
        uLeft = l, uTop = t, uWidth = rt - l, uHeight = t - bt;
      }
    }
    if (any) {
      markGlow(static_cast<int>(uLeft), static_cast<int>(uTop), static_cast<int>(uWidth), static_cast<int>(uHeight));
    }
  }

  for (const TreeItem& item : mTreeItems) {
    if (!item.owner->has<ParticleEmitter>()) continue;
    const std::int32_t type = item.owner->get<ParticleEmitter>().particleRenderType;
    if (type == 2) ++mEmitterKind2Count;
    if (type == 3) ++mEmitterKind3Count;
  }
  mDrawListCount += count;
}

void RenderSystem::collectTree(Entity& entity, Renderable& node, double dt) {
  EntitySystem& entities = *gCore->entitySystem;
  const int graphicsLevel = gCore->graphicsSettings.graphicsLevel;
  node.showThisFrame = true;

  Entity* driverOwner = &entity;
  if (node.hasDelegate) {
    Entity& de = entities.getEntity(node.delegate);
    // A delegate that is already gone has no record to write into.
    if (de.id == node.delegate && de.has<Renderable>()) {
      Renderable& d = de.get<Renderable>();
      d._visible = true;
      TakePalette(d, node);
      advanceDeathAnimations(d, dt);
      d.renderPosition = node.renderPosition;
      InheritRotationAndScale(d, node);
      d.renderScale = Times(d.renderScale, node.scaleMultiplier);
      d.scaleMultiplier = node.scaleMultiplier;
      d.flash = node.flash;
      if (DrawnAtLevel(mEditing, graphicsLevel, de)) mTreeItems.push_back(TreeItem{de.id, node.depth + 1, &de, &d});
      collectTree(de, d, dt);
      driverOwner = &de;
    }
  }

  const SpriteDriver* driver = driverOwner->has<SpriteDriver>() ? &driverOwner->get<SpriteDriver>() : nullptr;
  for (const EntityID childId : node.children) {
    Entity& ce = entities.getEntity(childId);
    if (ce.id != childId || !ce.valid() || !ce.has<Renderable>()) continue;
    Renderable& c = ce.get<Renderable>();

    const sf::Vector2<double> startPosition = c.attachToParent ? node.renderPosition : ce.position + c.offset;
    const double startRotation = c.attachToParent ? node.renderRotation : c.rotation;
    const sf::Vector2f startScale = c.attachToParent ? node.renderScale : c.scale;

    c._visible = true;
    TakePalette(c, node);
    advanceDeathAnimations(c, dt);

    if (!c.attachToParent) {
      c.renderPosition = startPosition;
      c.renderRotation = startRotation;
      c.renderScale = startScale;
    } else {
      sf::Vector2<double> attach(0.0, 0.0);
      if (driver != nullptr) {
        const SpriteResource& sprite = driver->getSpriteResource();
        const int k = c.attachPoint;
        const int frames = static_cast<int>(sprite.frames.size());
        if (k >= 0 && k < sprite.pivotCount && frames > 0) {
          int f = driver->frame;
          if (f >= frames) {
            TQ_LOG(WARN) << "Sprite frame " << f << ">=" << frames << "\n"
                         << entity.id << "\n"
                         << entity.name << "\n";
            f = frames - 1;
          }
          // A negative frame (a driver not started yet) reads the first one.
          if (f < 0) f = 0;
          const SpriteFrame& frame = sprite.frames[static_cast<std::size_t>(f)];
          const SpriteFrame::Pivot& pivot = frame.pivots[k];
          const sf::Vector2f local(static_cast<float>(pivot.x - frame.originX) / 8.0f,
                                   static_cast<float>(frame.originY - pivot.y) / 8.0f);
          attach = sf::Vector2<double>(ScaleRotate(node.renderScale, node.renderRotation, local));
          c.renderPosition = node.renderPosition + c.offset + attach;
        } else {
          c.renderPosition = node.renderPosition + c.offset;
        }
      } else {
        c.renderPosition = node.renderPosition;
      }
      InheritRotationAndScale(c, node);
    }

    const sf::Vector2f multiplier = Times(c.scaleMultiplier, node.scaleMultiplier);
    c.renderScale = Times(c.renderScale, multiplier);
    c.scaleMultiplier = multiplier;
    c.flash = node.flash;
    c.shaderOptionThisFrame = node.shaderOptionThisFrame;

    if (DrawnAtLevel(mEditing, graphicsLevel, ce)) mTreeItems.push_back(TreeItem{ce.id, c.depth, &ce, &c});
    collectTree(ce, c, dt);
  }
}

void RenderSystem::advanceDeathAnimations(Renderable& renderable, double dt) {
  auto& animations = renderable.deathAnimations;
  std::size_t n = 0;
  while (n < animations.size()) {
    Renderable::DeathAnimation& anim = animations[n];
    if (mPaused) {
      anim.progress = 1.0f;
    } else {
      // A zero duration (or a NaN step) finishes the animation at once.
      const float p = static_cast<float>(anim.progress + dt / anim.duration);
      anim.progress = p < 1.0f ? p : 1.0f;
    }
    const double t = anim.progress;
    const float e = static_cast<float>(1.0 + std::pow(2.0, -10.0 * t) * std::sin(-6.5 * kPi * (t + 1.0)));
    const float ie = 1.0f - e;
    renderable.offset = anim.fromOffset * static_cast<double>(ie) + anim.toOffset * static_cast<double>(e);
    renderable.rotation = anim.toRotation * e + anim.fromRotation * ie;
    renderable.pivot = anim.fromPivot * ie + anim.toPivot * e;
    renderable.scale = anim.fromScale * ie + anim.toScale * e;
    if (anim.progress >= 1.0f) {
      animations.erase(animations.begin() + n);
    } else {
      ++n;
    }
  }
}

void RenderSystem::markGlow(int x, int y, int width, int height) {
  if (width < 4 && height < 4) {
    const int i = GlowCell(x + width / 2);
    const int j = GlowCell(y - height / 2);
    if (mGlowGrid.inBounds(i, j)) {
      mGlowGrid.at(i, j) = 1;
      ++mAdditiveCount;
    }
    return;
  }
  if (width < 0) return;
  const int i0 = GlowCell(x);
  const int j0 = GlowCell(y - height);
  const int i1 = i0 + width / 4;
  const int j1 = j0 + height / 4;
  for (int i = i0; i <= i1; ++i) {
    for (int j = j0; j <= j1; ++j) {
      if (mGlowGrid.inBounds(i, j)) mGlowGrid.at(i, j) = 1;
    }
  }
  ++mAdditiveCount;
}

bool RenderSystem::isNearGlow(int x, int y) const {
  if (mAdditiveCount == 0) return false;
  const int cx = GlowCell(x);
  const int cy = GlowCell(y);
  static constexpr int kOffsets[3] = {0, -1, 1};
  for (const int dx : kOffsets) {
    for (const int dy : kOffsets) {
      if (mGlowGrid.at(cx + dx, cy + dy) != 0) return true;
    }
  }
  return false;
}

}  // namespace tq
