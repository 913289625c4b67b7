#pragma once
// The yardstick of the drawing benches: one full-target copy (no blending)
// into a render texture, timed up to glFinish.

namespace sf {
class RenderTexture;
}

namespace tq::bench {

// The median over that many copies of a plain picture of the target's size
// into the target, seconds; 0 when no source picture can be made.
double FullTargetCopySeconds(sf::RenderTexture* target, int samples = 31);

}  // namespace tq::bench
