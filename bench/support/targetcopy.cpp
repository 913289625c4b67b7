#include "support/targetcopy.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <GL/glew.h>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "tq/renderer/gl/rendercontext.h"

namespace tq::bench {

double FullTargetCopySeconds(sf::RenderTexture* target, int samples) {
  if (target == nullptr || samples <= 0) return 0.0;
  sf::RenderTexture source;
  if (!source.create(target->getSize().x, target->getSize().y)) return 0.0;
  source.clear(sf::Color(90, 120, 200));
  source.display();
  std::vector<double> times;
  RenderContext context(target, "Main");
  context.pushView(ViewMode::Screen);
  const sf::Sprite sprite(source.getTexture());
  glFinish();
  for (int i = 0; i < samples; ++i) {
    const auto start = std::chrono::steady_clock::now();
    context.draw(sprite, sf::RenderStates(sf::BlendNone));
    context.flush();
    glFinish();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  context.popView();
  std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
  return times[static_cast<std::size_t>(samples / 2)];
}

}  // namespace tq::bench
